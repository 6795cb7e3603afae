// A field-of-view zoom setting declared with the camera utilities; kept for authored
// content, read by no system.
#pragma once

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::CameraUtils
{
    enum class FOVZoomMode
    {
        LinearZoom = 0,
        InterpolatedZoom = 1
    };

    class FOVZoomConfig final : public Engine::ConfigAsset
    {
    public:
        float DefaultFOV = 60.0f;
        float TargetFOV = 60.0f;
        float ChangeSpeed = 1.0f;
        float NormalizeSpeed = 1.0f;
        FOVZoomMode ZoomMode = FOVZoomMode::LinearZoom;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("DefaultFOV", DefaultFOV);
            v.Field("TargetFOV", TargetFOV);
            v.Field("ChangeSpeed", ChangeSpeed);
            v.Field("NormalizeSpeed", NormalizeSpeed);
            v.Field("ZoomMode", ZoomMode);
        }
    };
}
