// Forward declarations of the scene components that unit records point to.
#pragma once

namespace Modules::Vardok::Weapon::SceneComponents
{
    class FieldOfView;  // gameplay/weapon/FieldOfView.h
}

namespace Modules::Vardok::Unit::SceneComponents
{
    class UnitAnimator;  // gameplay/unit/UnitAnimator.h
}
