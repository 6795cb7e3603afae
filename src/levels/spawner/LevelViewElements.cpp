// Collecting a level's view elements.
#include "levels/spawner/LevelViewElements.h"

namespace Modules::LevelSpawner
{
    // Gathers the view elements under a root and wraps each raw pointer in an engine Ptr, keeping
    // the order in which the search returned them.
    std::vector<Engine::Ptr<ViewHub::ViewElement>> CollectViewElements(const Engine::GameObject& root)
    {
        std::vector<ViewHub::ViewElement*> found;
        root.GetComponentsInChildren(found);
        std::vector<Engine::Ptr<ViewHub::ViewElement>> elements;
        elements.reserve(found.size());
        for (ViewHub::ViewElement* element : found)
            elements.push_back(Engine::PtrOf(element));
        return elements;
    }
}
