// A particle emitter on a scene object: a burst on Play and/or a steady rate, particles
// simulated in world space (so they stay where they were emitted when the object moves).
// The emission shape, start speed and start size follow the object's world scale (its x).
//
// Authored fields (JSON keys): "burstCount", "rateOverTime", "loop", "duration",
// "lifetime", "startSpeed" [min, max], "startSize", "endSizeFactor", "startColor",
// "colorOverLife" [{"time": 0..1, "color": "#rrggbbaa"}], "gravity" (units/s² downward),
// "drag" (1/s), "shape" ("point", "sphere", "cone"), "radius", "angle" (cone, degrees about
// the object's +Y), "maxParticles", "playOnAwake", "destroyWhenDone".
// The registry that is current when the component is created steps it (ParticleSystems).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"
#include "engine/particles/Particle.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;
    class ParticleSystems;

    enum class ParticleShape
    {
        Point,   // from the object's origin in every direction
        Sphere,  // from inside a ball of `Radius`, outward from its centre
        Cone     // from a disc of `Radius`, within `Angle` of the object's +Y
    };

    // "point", "sphere", "cone", and back (false when unknown).
    [[nodiscard]] const char* ParticleShapeName(ParticleShape shape);
    [[nodiscard]] bool ParseParticleShape(const std::string& name, ParticleShape& out);

    struct ParticleColorKey
    {
        float Time = 0.0f;  // fraction of a particle's life, 0..1
        Color Value = Colors::White;

        void Fields(FieldVisitor& v);
    };

    class ParticleSystem final : public Component
    {
    public:
        static constexpr int MaxParticleCount = 100000;  // a bound on authored counts
        int BurstCount = 10;         // emitted at once by Play
        float RateOverTime = 0.0f;   // particles per second while emitting
        bool Loop = false;           // emit at the rate until Stop (else for `Duration`)
        float Duration = 1.0f;       // seconds of rate emission of one play
        float Lifetime = 1.0f;
        glm::vec2 StartSpeed{1.0f, 2.0f};  // uniform in [x, y]
        float StartSize = 0.2f;
        float EndSizeFactor = 1.0f;  // size at the end of life, as a factor of the start size
        Color StartColor = Colors::White;
        // Multiplies StartColor over a particle's life; empty means constant.
        std::vector<ParticleColorKey> ColorOverLife;
        float Gravity = 0.0f;
        float Drag = 0.0f;
        ParticleShape Shape = ParticleShape::Point;
        float Radius = 0.0f;
        float Angle = 25.0f;
        int MaxParticles = 256;
        bool PlayOnAwake = false;
        // Once played and finished, the registry destroys the object (one-shot effects that
        // were detached from what spawned them).
        bool DestroyWhenDone = false;

        ~ParticleSystem() override;

        // Emits the burst now and starts the rate emission; a new Play restarts emission
        // and keeps the particles already alive.
        void Play();
        // Ends emission; live particles play out unless `clear`.
        void Stop(bool clear = false);
        // Emitting, or particles still alive.
        [[nodiscard]] bool IsPlaying() const { return _emitting || !_particles.empty(); }
        [[nodiscard]] bool IsEmitting() const { return _emitting; }
        // Play has been called at least once.
        [[nodiscard]] bool HasPlayed() const { return _played; }
        // Seconds since the last Play.
        [[nodiscard]] float TimeSincePlay() const { return _sincePlay; }

        // Moves the object to its scene's root, keeping its world pose, so that it outlives
        // its old parent and stays where it is in the world.
        void DetachToRoot();

        // Advances emission and every particle by `dt` seconds (Engine::Random draws).
        // Usually called by ParticleSystems::Step.
        void Simulate(float dt);

        [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }

        // The tint of a particle at a fraction of its life.
        [[nodiscard]] Color ColorAt(float lifeFraction) const;

        void Created() override;
        void Destroyed() override;
        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "ParticleSystem"; }

    private:
        friend class ParticleSystems;
        void Emit(int count);
        void Leave();

        std::vector<Particle> _particles;
        ParticleSystems* _registry = nullptr;
        float _sincePlay = 0.0f;
        float _rateCarry = 0.0f;  // fraction of a particle owed by the rate
        bool _emitting = false;
        bool _played = false;
    };
}
