// Puts anything destroyed down on the ground, flattens a prop or shrinks a unit, opens its
// navigation obstacle and makes it indestructible from then on.
#pragma once

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionTags.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok
{
    class DestructorEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::DestroySignal, Components::DestructibleTag, ViewHub::ObjectView>>* _signal = nullptr;
        float _groundYPosition;
        glm::vec3 _position{0.0f};

    public:
        static constexpr float FlattenedScale = 0.01f;
        static constexpr float UnitShrinkDuration = 0.15f;
        static constexpr float PropFlattenDuration = 0.1f;

        explicit DestructorEffector(float groundYPosition) : _groundYPosition(groundYPosition) {}

        void Inject(Ecs::Injector& in) override { in(_signal); }
        void Run() override;
    };
}
