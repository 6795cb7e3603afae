// Entity side of a binding: the scene object the entity owns. Removing the component
// (delete, entity or world destroyed) destroys that object if it still exists.
#pragma once

#include "engine/scene/GameObject.h"

namespace Modules::ViewHub
{
    struct ObjectView
    {
        Engine::Ptr<Engine::GameObject> SceneObject;
        Engine::Transform* Transform = nullptr;  // valid while SceneObject is alive

        void AutoReset()
        {
            if (SceneObject)
                Engine::Destroy(SceneObject);
            SceneObject = nullptr;
            Transform = nullptr;
        }
    };
}
