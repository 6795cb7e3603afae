// Test components that record their lifecycle hooks into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace SceneTest
{
    using Journal = std::vector<std::string>;

    struct Recorder : Engine::Component
    {
        // The journal is kept as a plain pointer and not owned, so it must outlive the component,
        // including the Destroyed hook that runs while its scene is torn down.
        Recorder(Journal& journal, std::string tag) : Log(&journal), Tag(std::move(tag)) {}
        Journal* Log;
        std::string Tag;
        std::function<void(Recorder&)> OnUpdate;  // runs inside Update
        std::function<void(Recorder&)> OnDestroyed;  // runs inside Destroyed

        void Created() override { Log->push_back(Tag + ".Created"); }
        void Start() override { Log->push_back(Tag + ".Start"); }
        void OnEnable() override { Log->push_back(Tag + ".OnEnable"); }
        void OnDisable() override { Log->push_back(Tag + ".OnDisable"); }
        void Update() override
        {
            // The entry is written before the callback runs, so whatever the callback causes
            // stands after it in the journal.
            Log->push_back(Tag + ".Update");
            if (OnUpdate)
                OnUpdate(*this);
        }
        void LateUpdate() override { Log->push_back(Tag + ".LateUpdate"); }
        void Destroyed() override
        {
            // Same order as in Update: if the callback destroys another object, that object's
            // entries follow this one.
            Log->push_back(Tag + ".Destroyed");
            if (OnDestroyed)
                OnDestroyed(*this);
        }
    };

    // Overrides no hooks, so the frame step has nothing to call on it. Tests use it for lookups
    // and as a component that is not stepped.
    struct Marker : Engine::Component
    {
    };

    // A second type with the same content, so that lookups can show they go by type.
    struct OtherMarker : Engine::Component
    {
    };
}
