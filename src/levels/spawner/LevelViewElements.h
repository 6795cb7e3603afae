// The view elements a loaded level brings: on an object and its active descendants.
#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "view/hub/ViewElement.h"

namespace Modules::LevelSpawner
{
    // Depth first in scene order; inactive objects (and all below them) are skipped. Collected
    // before any is spawned, since spawning removes each element (and may change the tree).
    [[nodiscard]] std::vector<Engine::Ptr<ViewHub::ViewElement>> CollectViewElements(const Engine::GameObject& root);
}
