// What a tween acts on: the key Tweens::Kill matches and the lifetime that stops the tween
// silently once the object is destroyed.
#pragma once

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    struct TweenTarget
    {
        // Identity only: never dereferenced by the tween scheduler.
        const void* Key = nullptr;
        // Watched for liveness; empty means "always alive" (the caller guarantees it).
        std::shared_ptr<Lifetime> Life;

        TweenTarget() = default;
        TweenTarget(const void* key, std::shared_ptr<Lifetime> life) : Key(key), Life(std::move(life)) {}
        // A transform lives as long as its object; transform tweens target the transform.
        TweenTarget(const Transform& transform) : Key(&transform), Life(transform.Owner().Life()) {}
        // Objects and components (a UI label, a renderer) are their own targets.
        TweenTarget(const Object& object) : Key(&object), Life(object.Life()) {}

        [[nodiscard]] bool Alive() const { return !Life || Life->Alive; }
    };
}
