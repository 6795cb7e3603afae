// Screens requested once, before the first frame, for scenes that have no game flow to ask
// for them (sandboxes, showcases). The game scene's screens are requested by the state
// handlers instead. Its group is named after the asset and holds one init system.
#pragma once

#include <memory>
#include <vector>

#include "ecs/Systems.h"
#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "root/ecs/ISystemsProvider.h"
#include "ui/core/ScreenComponents.h"

namespace UICoreECS
{
    struct ScreenRequest
    {
        int Layer = 0;
        int ID = 0;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("Layer", Layer);
            v.Field("ID", ID);
        }
    };

    // Creates one ShowScreenTag request per entry, in order, when its group is initialised.
    class InitialScreenRequests final : public Ecs::IInitSystem
    {
    public:
        explicit InitialScreenRequests(std::vector<ScreenRequest> requests) : _requests(std::move(requests)) {}
        void Inject(Ecs::Injector& in) override { in(_world); }
        void Init() override
        {
            for (const ScreenRequest& request : _requests)
                _world->NewEntity().Get<ShowScreenTag>() = {request.Layer, request.ID};
        }

    private:
        Ecs::World* _world = nullptr;
        std::vector<ScreenRequest> _requests;
    };

    class ScreenRequestsProvider final : public Engine::ConfigAsset, public Modules::Root::ECS::ISystemsProvider
    {
    public:
        std::vector<ScreenRequest> Requests;

        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& mainSystems) override;

        void Fields(Engine::FieldVisitor& v) { v.Field("Requests", Requests); }
    };
}
