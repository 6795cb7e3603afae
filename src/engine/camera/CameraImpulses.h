// The impulses in flight: each ImpulseSource adds one, the brain ages them once a frame and
// shakes the main camera by their summed displacement. One process-wide instance is
// current; tests make their own.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/ImpulseDefinition.h"

namespace Engine
{
    class CameraImpulses
    {
    public:
        CameraImpulses() = default;
        ~CameraImpulses();
        CameraImpulses(const CameraImpulses&) = delete;
        CameraImpulses& operator=(const CameraImpulses&) = delete;

        [[nodiscard]] static CameraImpulses& Current();
        // @warning A null pointer puts back the process default; an instance destroyed while
        // current does the same.
        static void SetCurrent(CameraImpulses* impulses);

        // A new impulse of age 0: it moves the camera along `velocity` × gain × signal.
        void Add(const ImpulseDefinition& definition, const glm::vec3& velocity);
        // Ages every impulse; those past their envelope are dropped.
        void Step(float deltaTime);
        // The sum of every impulse's displacement at its current age.
        [[nodiscard]] glm::vec3 Displacement() const;
        [[nodiscard]] std::size_t Count() const { return _impulses.size(); }
        void Clear() { _impulses.clear(); }

    private:
        struct Impulse
        {
            ImpulseDefinition Definition;
            glm::vec3 Velocity;
            float Age;
        };
        std::vector<Impulse> _impulses;
    };
}
