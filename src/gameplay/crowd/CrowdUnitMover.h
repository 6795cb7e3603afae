// Steers the crowd a few times a second: a first random destination, fleeing from any
// fighting unit in range, and a new random destination on arrival or when one is kept
// too long.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "gameplay/crowd/OnMove.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CrowdUnit.h"
#include "root/time/TimeService.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Crowd::Systems
{
    class CrowdUnitMover final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::CrowdUnit>, Ecs::Exc<Components::OnMove>>* _nonTargeted = nullptr;
        Ecs::Filter<Ecs::Inc<Components::CrowdUnit, ViewHub::ObjectView, Components::OnMove>>* _targeted = nullptr;
        Ecs::Filter<Ecs::Inc<Unit::Components::Unit, ViewHub::ObjectView>>* _units = nullptr;
        Ecs::Filter<Ecs::Inc<Vardok::Components::NavMeshData>>* _navmesh = nullptr;
        Utils::TimeService* _time = nullptr;
        std::shared_ptr<Data::CrowdConfig> _crowdConfig;
        float _checkDelta;
        float _lastChecked = 0.0f;
        glm::vec3 _direction{0.0f};
        // The fighting units' positions by axis, taken once a check (steering moves no
        // transform), and their squared distances from the unit being steered.
        std::array<std::vector<float>, 3> _unitAxes;
        std::vector<float> _unitDistancesSq;
        std::vector<glm::vec3> _fleeTargets;  // of the unit being steered; reused

    public:
        // Distance of a flee destination from the world origin.
        static constexpr float FleeDistance = 10.0f;

        // Steers at most once every `checkDelta` seconds of game time.
        // @warning Without a config the crowd is not steered (logged).
        CrowdUnitMover(std::shared_ptr<Data::CrowdConfig> crowdConfig, float checkDelta);

        void Inject(Ecs::Injector& in) override { in(_nonTargeted, _targeted, _units, _navmesh, _time); }
        void Run() override;

    private:
        void Steer(const Vardok::Components::NavMeshData& navmesh, int crowdIndex);
    };
}
