// One enemy as the arrows see it, rewritten in place every frame.
#pragma once

#include "engine/graphics/Color.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Modules::Vardok::UI::SceneComponents
{
    struct EnemyView
    {
        Engine::Ptr<Engine::GameObject> Enemy;
        int Level = 0;
        Engine::Ptr<Engine::MeshRenderer> Renderer;  // the body: an arrow only while it is not drawn
        Engine::Color Color = Engine::Colors::White;
    };
}
