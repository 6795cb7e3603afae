// A perspective camera looking along its object's forward (+z) with +x to the right of
// the picture and +y up (a left-handed view). Its aspect is the screen's.
// Authored fields: "fieldOfView", "nearClip", "farClip", "clearColor", "taggedMain".
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Ray.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;

    class Camera final : public Component
    {
    public:
        ~Camera() override;

        float FieldOfView = 60.0f;  // vertical, degrees
        float NearClip = 0.3f;
        float FarClip = 1000.0f;
        Color ClearColor{0.55f, 0.75f, 0.9f, 1.0f};
        // The main camera is the first enabled camera tagged main, or else the first enabled one.
        bool TaggedMain = false;

        // Screen width over height (Screen::Current()).
        [[nodiscard]] float Aspect() const;
        [[nodiscard]] glm::mat4 ViewMatrix() const;
        [[nodiscard]] glm::mat4 ProjectionMatrix() const;
        [[nodiscard]] glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
        [[nodiscard]] Frustum GetFrustum() const { return Frustum::FromViewProjection(ViewProjectionMatrix()); }
        [[nodiscard]] bool CanSee(const Bounds& bounds) const { return GetFrustum().Intersects(bounds); }

        // Viewport: x and y from 0 to 1 across the picture, origin bottom-left; z is the
        // distance in front of the camera along its forward (negative behind it).
        [[nodiscard]] glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
        [[nodiscard]] glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
        // Screen: pixels of Screen::Current(), origin bottom-left; z as for the viewport.
        [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
        [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
        // A ray from the near plane through the point, pointing away from the camera.
        [[nodiscard]] Ray ViewportPointToRay(const glm::vec2& viewport) const;
        [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen) const;

        // The main camera, or nullptr when no camera is enabled on an active object.
        [[nodiscard]] static Camera* Main();
        // Enabled cameras on active objects, in the order they were enabled.
        [[nodiscard]] static std::vector<Camera*> AllCameras();

        void Fields(FieldVisitor& v);
        void OnEnable() override;
        void OnDisable() override;
        [[nodiscard]] const char* TypeName() const override { return "Camera"; }
    };
}
