// Fits its panel into the device's safe area (the display minus notches and rounded
// corners) by setting the panel's anchors, once, when its screen is created.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ui/core/AUIEntity.h"
#include "ui/core/WorldRef.h"

namespace UICoreECS
{
    class SafeArea final : public AUIEntity
    {
    public:
        bool ConformX = true;  // false: the panel spans the full width
        bool ConformY = true;  // false: the panel spans the full height
        bool Logging = false;

        Engine::Ptr<Engine::RectTransform> Panel;
        Engine::PixelRect LastSafeArea{};
        glm::ivec2 LastScreenSize{0, 0};
        // Empty until the first fit, so that it always applies.
        std::optional<Engine::ScreenOrientation> LastOrientation;

        // Takes the panel and refreshes; without a RectTransform it logs an error and destroys
        // its own object.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // Applies the safe area when it, the screen size or the orientation changed.
        void Refresh();
        void ApplySafeArea(Engine::PixelRect r);

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("ConformX", ConformX);
            v.Field("ConformY", ConformY);
            v.Field("Logging", Logging);
        }
        [[nodiscard]] const char* TypeName() const override { return "SafeArea"; }

    private:
        WorldRef _world;
    };
}
