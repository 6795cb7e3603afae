// Serves screen requests: shows the requested screen of a layer (creating it from the
// catalogue the first time), hides the layer's other active screens, raises UIUpdate.
#pragma once

#include <memory>

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "engine/scene/GameObject.h"
#include "ui/core/ScreenComponents.h"
#include "ui/core/ScreensCollection.h"

namespace UICoreECS
{
    class ScreenSwitchSystem final : public Ecs::IRunSystem
    {
    public:
        // New screens become children of `screensRoot`.
        ScreenSwitchSystem(std::shared_ptr<ScreensCollection> screensCollection, Engine::Ptr<Engine::GameObject> screensRoot)
            : _screensCollection(std::move(screensCollection)), _screensRoot(std::move(screensRoot))
        {
        }

        void Inject(Ecs::Injector& in) override { in(_world, _filter, _screens); }
        void Run() override;

    private:
        // Clones, initialises, registers and shows the screen; logs and creates nothing when
        // the catalogue has no usable template for it.
        void CreateScreen(const ShowScreenTag& request);

        Ecs::Filter<Ecs::Inc<ShowScreenTag>>* _filter = nullptr;
        Ecs::Filter<Ecs::Inc<UIScreen>>* _screens = nullptr;
        Ecs::World* _world = nullptr;
        bool _screenFound = false;
        std::shared_ptr<ScreensCollection> _screensCollection;
        Engine::Ptr<Engine::GameObject> _screensRoot;
    };
}
