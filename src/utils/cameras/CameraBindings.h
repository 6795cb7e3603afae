// The scene's list of virtual cameras with the ids the game asks for them by.
// Authored fields: "Cameras", each {"ID": int, "Camera": path to a VirtualCamera}.
#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"

namespace Modules::CameraUtils
{
    struct CameraIDEntry
    {
        int ID = 0;
        Engine::Ptr<Engine::VirtualCamera> Camera;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("ID", ID);
            v.Field("Camera", Camera);
        }
    };

    class CameraBindings final : public Engine::Component
    {
    public:
        std::vector<CameraIDEntry> Cameras;

        void Fields(Engine::FieldVisitor& v) { v.Field("Cameras", Cameras); }
        [[nodiscard]] const char* TypeName() const override { return "CameraBindings"; }
    };
}
