// Position, rotation and scale of a scene object relative to its parent.
// Axes: right-handed (GLM), +Y up, +Z forward, +X the object's "right" axis.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
    class GameObject;

    class Transform
    {
    public:
        explicit Transform(GameObject& owner) : _owner(&owner) {}

        [[nodiscard]] GameObject& Owner() const { return *_owner; }
        [[nodiscard]] Transform* Parent() const { return _parent; }
        [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
        [[nodiscard]] Transform* Find(const std::string& childPath) const;  // "a/b/c" below this one

        // Re-parents, keeping the world pose if worldPositionStays; nullptr makes it a scene root.
        // The object joins the parent's scene and becomes its last child.
        // @warning Refused (logged) when `parent` is this object or one of its descendants,
        // or when either object is destroyed.
        void SetParent(Transform* parent, bool worldPositionStays = true);
        [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;  // strictly below it

        glm::vec3 LocalPosition{0.0f};
        glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 LocalScale{1.0f};

        [[nodiscard]] glm::vec3 LocalEulerAngles() const;  // degrees
        void SetLocalEulerAngles(const glm::vec3& degrees);

        // World pose, computed from the parent chain on demand.
        [[nodiscard]] glm::mat4 LocalToWorldMatrix() const;
        [[nodiscard]] glm::mat4 WorldToLocalMatrix() const;
        [[nodiscard]] glm::vec3 Position() const;
        void SetPosition(const glm::vec3& world);
        [[nodiscard]] glm::quat Rotation() const;
        void SetRotation(const glm::quat& world);
        [[nodiscard]] glm::vec3 EulerAngles() const;  // world, degrees
        [[nodiscard]] glm::vec3 LossyScale() const;
        [[nodiscard]] glm::vec3 Forward() const;  // +Z of the object in world space
        [[nodiscard]] glm::vec3 Right() const;    // +X
        [[nodiscard]] glm::vec3 Up() const;       // +Y

        [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
        [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
        [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const;

        // Turns so that Forward points at the target, with Up as close to worldUp as possible.
        void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    private:
        friend class GameObject;
        friend class Scene;
        GameObject* _owner;
        Transform* _parent = nullptr;
        std::vector<Transform*> _children;
    };

    // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
    // A zero forward gives the identity; a forward parallel to `up` keeps +X as right.
    glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

    // Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y): q = Y * X * Z.
    [[nodiscard]] glm::quat EulerToQuat(const glm::vec3& degrees);
    // Inverse of EulerToQuat; each angle in [0, 360).
    [[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& rotation);
}
