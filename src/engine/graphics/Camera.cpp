// Camera projection, picking rays and the registry behind Camera::Main.
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // Non-owning pointers in the order the cameras were enabled, which decides ties in Main.
        // Being a function-local static, the list is built at first use.
        std::vector<Camera*>& Registered()
        {
            static std::vector<Camera*> cameras;
            return cameras;
        }

        void Unregister(Camera* camera)
        {
            std::erase(Registered(), camera);
        }
    }

    Camera::~Camera()
    {
        // Keeps a dangling pointer out of the registry; it does nothing if OnDisable has already
        // removed the camera.
        Unregister(this);
    }

    void Camera::OnEnable()
    {
        // Removing first keeps the entry unique if the camera is already listed, and moves it to
        // the end.
        Unregister(this);
        Registered().push_back(this);
    }

    void Camera::OnDisable()
    {
        Unregister(this);
    }

    void Camera::Fields(FieldVisitor& v)
    {
        v.Field("fieldOfView", FieldOfView);
        v.Field("nearClip", NearClip);
        v.Field("farClip", FarClip);
        v.Field("clearColor", ClearColor);
        v.Field("taggedMain", TaggedMain);
    }

    Camera* Camera::Main()
    {
        Camera* first = nullptr;
        for (Camera* camera : Registered())
        {
            if (!camera->IsActiveAndEnabled())
                continue;
            // A tagged camera wins at once, even over an untagged one enabled earlier; the first
            // active one is only remembered as the fallback.
            if (camera->TaggedMain)
                return camera;
            if (!first)
                first = camera;
        }
        return first;
    }

    std::vector<Camera*> Camera::AllCameras()
    {
        // Returns a copy, so the caller can enable or disable cameras while iterating over it.
        std::vector<Camera*> out;
        for (Camera* camera : Registered())
            if (camera->IsActiveAndEnabled())
                out.push_back(camera);
        return out;
    }

    float Camera::Aspect() const
    {
        const Screen& screen = Screen::Current();
        return screen.Height > 0 ? static_cast<float>(screen.Width) / static_cast<float>(screen.Height) : 1.0f;
    }

    glm::mat4 Camera::ViewMatrix() const
    {
        const Transform& t = GetTransform();
        // The inverse of the camera's placement: move by the negated position, then undo the
        // rotation, whose conjugate is its inverse for a unit quaternion. Scale is left out. An
        // unrotated camera at z = -10 sees the world origin at view z = 10.
        return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
    }

    glm::mat4 Camera::ProjectionMatrix() const
    {
        // LH matches the +z forward view, and NO maps depth to -1..1, the OpenGL convention.
        return glm::perspectiveLH_NO(glm::radians(FieldOfView), Aspect(), NearClip, FarClip);
    }

    glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
    {
        const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec4 clip = ProjectionMatrix() * view;
        // For this projection w equals the view depth, so it is zero for points in the camera's
        // own plane; they get the picture's centre, 0.5, instead of a division by zero. Behind the
        // camera w is negative and x and y come out mirrored, so callers must check z.
        const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
        return {ndc * 0.5f + 0.5f, view.z};
    }

    glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const
    {
        // Half the height of the visible area at that depth: 60 degrees at depth 10 gives tan(30°)
        // * 10, about 5.77. Viewport 0..1 is then stretched to -1..1 of it, with the width scaled
        // by the aspect.
        const float halfHeight = std::tan(glm::radians(FieldOfView) * 0.5f) * viewport.z;
        const glm::vec3 view{(viewport.x * 2.0f - 1.0f) * halfHeight * Aspect(), (viewport.y * 2.0f - 1.0f) * halfHeight,
                             viewport.z};
        const Transform& t = GetTransform();
        return t.Position() + t.Rotation() * view;
    }

    glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
    {
        const Screen& screen = Screen::Current();
        const glm::vec3 v = WorldToViewportPoint(world);
        return {v.x * static_cast<float>(screen.Width), v.y * static_cast<float>(screen.Height), v.z};
    }

    glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
    {
        const Screen& s = Screen::Current();
        // The lower limit of 1 avoids dividing by zero while the screen has no size.
        return ViewportToWorldPoint(
            {screen.x / static_cast<float>(std::max(s.Width, 1)), screen.y / static_cast<float>(std::max(s.Height, 1)),
             screen.z});
    }

    Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const
    {
        // Both points lie on one line through the camera, one unit apart in depth, so their
        // difference is the ray's direction. Away from the centre it is longer than 1, hence the
        // normalize.
        const glm::vec3 origin = ViewportToWorldPoint({viewport, NearClip});
        const glm::vec3 through = ViewportToWorldPoint({viewport, NearClip + 1.0f});
        return {origin, glm::normalize(through - origin)};
    }

    Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
    {
        const Screen& s = Screen::Current();
        return ViewportPointToRay(
            {screen.x / static_cast<float>(std::max(s.Width, 1)), screen.y / static_cast<float>(std::max(s.Height, 1))});
    }
}
