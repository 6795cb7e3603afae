// Particle emission and simulation.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // Uniform on the unit sphere.
        glm::vec3 RandomDirection()
        {
            // Emits particles from an object and simulates them in world space. Play fires the
            // burst through Emit and opens the rate emission; Simulate first ages, moves and drops
            // the live particles, then emits what the rate owes, so a new particle makes its first
            // move in the following step. ColorAt supplies the tint both at birth and on each
            // step, and relies on the key order that Fields establishes after reading. Created
            // joins the current registry before it may call Play.
            const float z = Random::Range(-1.0f, 1.0f);
            const float phi = Random::Range(0.0f, glm::two_pi<float>());
            // Equal slices of z cover equal areas of a sphere, so a uniform z with a uniform angle
            // does not crowd the poles. The max keeps rounding from putting a negative number
            // under the root.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            return {r * std::cos(phi), r * std::sin(phi), z};
        }

        // Uniform in the unit ball.
        glm::vec3 RandomInBall()
        {
            // Volume grows with the cube of the radius, so the cube root evens out the density: a
            // draw of 0.125 lands at radius 0.5, which encloses one eighth of the ball.
            return RandomDirection() * std::cbrt(Random::Value());
        }

        // Uniform on the unit disc of the xz plane.
        glm::vec3 RandomOnDisc()
        {
            const float phi = Random::Range(0.0f, glm::two_pi<float>());
            // Area grows with the square of the radius: a draw of 0.25 lands at 0.5, which
            // encloses a quarter of the disc. Without the root, points would crowd the centre.
            const float r = std::sqrt(Random::Value());
            return {r * std::cos(phi), 0.0f, r * std::sin(phi)};
        }

        // A direction within `angleDegrees` of +Y, uniform over that cap.
        glm::vec3 RandomInCone(float angleDegrees)
        {
            // At 0 degrees cosMax is 1 and the direction is straight up; at 180 it is -1 and the
            // cap is the whole sphere.
            const float cosMax = std::cos(glm::radians(std::clamp(angleDegrees, 0.0f, 180.0f)));
            const float y = Random::Range(cosMax, 1.0f);
            const float phi = Random::Range(0.0f, glm::two_pi<float>());
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            return {r * std::cos(phi), y, r * std::sin(phi)};
        }

        bool Finite(float value) { return std::isfinite(value); }
    }

    const char* ParticleShapeName(ParticleShape shape)
    {
        switch (shape)
        {
        case ParticleShape::Sphere:
            return "sphere";
        case ParticleShape::Cone:
            return "cone";
        case ParticleShape::Point:
            break;
        }
        // Point arrives here through its break, and so would a value outside the enum, so the
        // result is never null.
        return "point";
    }

    bool ParseParticleShape(const std::string& name, ParticleShape& out)
    {
        // Comparing against ParticleShapeName keeps the two conversions in agreement. The match is
        // exact, and `out` is untouched on failure, which lets Fields keep the previous shape.
        for (ParticleShape shape : {ParticleShape::Point, ParticleShape::Sphere, ParticleShape::Cone})
            if (name == ParticleShapeName(shape))
            {
                out = shape;
                return true;
            }
        return false;
    }

    void ParticleColorKey::Fields(FieldVisitor& v)
    {
        v.Field("time", Time);
        v.Field("color", Value);
    }

    ParticleSystem::~ParticleSystem() { Leave(); }

    void ParticleSystem::Created()
    {
        if (!_registry)
            ParticleSystems::Current().Add(*this);
        if (PlayOnAwake)
            Play();
    }

    void ParticleSystem::Destroyed() { Leave(); }

    void ParticleSystem::Leave()
    {
        if (_registry)
            _registry->Remove(*this);
    }

    void ParticleSystem::Play()
    {
        // Stop does not clear this flag, so a decal waiting for HasPlayed stays triggered after
        // the effect has ended.
        _played = true;
        _emitting = true;
        _sincePlay = 0.0f;
        // Drops the fraction owed by an earlier play, so a restart does not emit its first rate
        // particle early.
        _rateCarry = 0.0f;
        Emit(BurstCount);
        if (!Loop && (RateOverTime <= 0.0f || Duration <= 0.0f))
            _emitting = false;  // a pure burst has nothing more to emit
    }

    void ParticleSystem::Stop(bool clear)
    {
        _emitting = false;
        if (clear)
            _particles.clear();
    }

    void ParticleSystem::DetachToRoot() { GetTransform().SetParent(nullptr, true); }

    void ParticleSystem::Emit(int count)
    {
        if (count <= 0)
            return;
        const Transform& transform = GetTransform();
        const glm::vec3 origin = transform.Position();
        const glm::quat rotation = transform.Rotation();
        // The emitter follows its object's world size: shape, speed and particle size.
        const float scale = std::abs(transform.LossyScale().x);
        // The pair may be authored in either order; sorting it here gives Range a proper interval.
        const float speedMin = std::min(StartSpeed.x, StartSpeed.y);
        const float speedMax = std::max(StartSpeed.x, StartSpeed.y);
        // The cap counts live particles and cuts the new ones instead of evicting old ones: with
        // 250 alive of 256, a burst of 10 emits 6.
        const int room = std::max(0, MaxParticles - static_cast<int>(_particles.size()));
        count = std::min(count, room);
        for (int i = 0; i < count; ++i)
        {
            glm::vec3 offset{0.0f};
            glm::vec3 direction{0.0f, 1.0f, 0.0f};
            switch (Shape)
            {
            case ParticleShape::Point:
                direction = RandomDirection();
                break;
            case ParticleShape::Sphere:
                offset = RandomInBall() * Radius;
                // An offset at or near the centre has no usable direction and normalizing it would
                // divide by almost zero. With Radius 0 each particle takes the random direction.
                direction = glm::length(offset) > 1e-6f ? glm::normalize(offset) : RandomDirection();
                break;
            case ParticleShape::Cone:
                offset = RandomOnDisc() * Radius;
                direction = RandomInCone(Angle);
                break;
            }
            Particle particle;
            particle.Position = origin + rotation * offset * scale;
            particle.Velocity = rotation * direction * (Random::Range(speedMin, speedMax) * scale);
            particle.StartSize = StartSize * scale;
            particle.Size = particle.StartSize;
            particle.Tint = ColorAt(0.0f);
            // A lifetime of zero or less becomes 0, so the particle is dropped by the next
            // Simulate, whose own check avoids dividing by it.
            particle.Lifetime = Lifetime > 0.0f ? Lifetime : 0.0f;
            _particles.push_back(particle);
        }
    }

    void ParticleSystem::Simulate(float dt)
    {
        // The negated comparison also rejects NaN, which `dt <= 0` would let through.
        if (!(dt > 0.0f) || !Finite(dt))
            return;
        _sincePlay += dt;

        // Age and move what is alive, then drop the particles that reached their lifetime.
        const float dragFactor = Drag > 0.0f ? std::exp(-Drag * dt) : 1.0f;
        for (Particle& p : _particles)
        {
            p.Age += dt;
            // Velocity is updated before position, so gravity and drag already act on this step's
            // movement. The exponential drag factor stays between 0 and 1 however long the step
            // is.
            p.Velocity.y -= Gravity * dt;
            p.Velocity *= dragFactor;
            p.Position += p.Velocity * dt;
            const float life = p.Lifetime > 0.0f ? std::min(p.Age / p.Lifetime, 1.0f) : 1.0f;
            // Linear from 1 to EndSizeFactor: a factor of 0.5 at half life gives 0.75 of the start
            // size.
            p.Size = p.StartSize * (1.0f + (EndSizeFactor - 1.0f) * life);
            p.Tint = ColorAt(life);
        }
        std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

        if (!_emitting)
            return;
        float emitTime = dt;
        if (!Loop)
        {
            // Only the part of this step inside the play's duration emits.
            const float before = _sincePlay - dt;
            // With Duration 1, a step from 0.9 to 1.15 emits for 0.1 s only.
            emitTime = std::max(0.0f, std::min(_sincePlay, Duration) - before);
            if (_sincePlay >= Duration)
                _emitting = false;
        }
        if (RateOverTime > 0.0f && emitTime > 0.0f)
        {
            // A particle due within float rounding counts as due (10/s over ten 0.1 s steps is 10).
            _rateCarry += RateOverTime * emitTime;
            // At 10 per second a 0.25 s step owes 2.5: two are emitted and 0.5 is carried over.
            // The rounding allowance can leave the carry slightly negative, which the next step
            // absorbs. Particles that Emit cuts at the cap are still subtracted, so they are
            // dropped rather than postponed.
            const int count = static_cast<int>(_rateCarry + 1e-3f);
            _rateCarry -= static_cast<float>(count);
            Emit(count);
        }
    }

    Color ParticleSystem::ColorAt(float lifeFraction) const
    {
        if (ColorOverLife.empty())
            return StartColor;
        const float t = std::clamp(lifeFraction, 0.0f, 1.0f);
        // Keys are authored in time order; before the first and after the last they hold.
        const ParticleColorKey* previous = &ColorOverLife.front();
        if (t <= previous->Time)
            return StartColor * previous->Value;
        for (const ParticleColorKey& key : ColorOverLife)
        {
            if (t <= key.Time)
            {
                const float span = key.Time - previous->Time;
                // For t 0.3 between keys at 0.2 and 0.6, k is 0.25.
                const float k = span > 0.0f ? (t - previous->Time) / span : 1.0f;
                return StartColor * glm::mix(previous->Value, key.Value, k);
            }
            // Two keys at the same time make a hard step: t equal to that time takes the first,
            // and anything later blends on from the second.
            previous = &key;
        }
        return StartColor * previous->Value;
    }

    void ParticleSystem::Fields(FieldVisitor& v)
    {
        v.BoundedField("burstCount", BurstCount, 0, MaxParticleCount);
        v.Field("rateOverTime", RateOverTime);
        v.Field("loop", Loop);
        v.Field("duration", Duration);
        v.Field("lifetime", Lifetime);
        v.Field("startSpeed", StartSpeed);
        v.Field("startSize", StartSize);
        v.Field("endSizeFactor", EndSizeFactor);
        v.Field("startColor", StartColor);
        v.Field("colorOverLife", ColorOverLife);
        v.Field("gravity", Gravity);
        v.Field("drag", Drag);
        std::string shape = ParticleShapeName(Shape);
        v.Field("shape", shape);
        if (v.Reading() && !ParseParticleShape(shape, Shape))
            Log::Error("ParticleSystem: unknown \"shape\" \"" + shape + "\" (expected point, sphere or cone); keeping " +
                       ParticleShapeName(Shape));
        v.Field("radius", Radius);
        v.Field("angle", Angle);
        v.Field("maxParticles", MaxParticles);
        v.Field("playOnAwake", PlayOnAwake);
        v.Field("destroyWhenDone", DestroyWhenDone);
        if (v.Reading())
        {
            if (MaxParticles < 0)
            {
                Log::Error("ParticleSystem: \"maxParticles\" must not be negative; taking 0");
                MaxParticles = 0;
            }
            if (MaxParticles > MaxParticleCount)
            {
                Log::Error("ParticleSystem: \"maxParticles\" " + std::to_string(MaxParticles) + " is above " +
                           std::to_string(MaxParticleCount) + "; taking " + std::to_string(MaxParticleCount));
                MaxParticles = MaxParticleCount;
            }
            // ColorAt walks the keys assuming ascending times. The stable sort keeps keys with
            // equal times in authored order, which decides the direction of a hard step.
            std::stable_sort(ColorOverLife.begin(), ColorOverLife.end(),
                             [](const ParticleColorKey& a, const ParticleColorKey& b) { return a.Time < b.Time; });
        }
    }
}
