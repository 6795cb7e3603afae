// Transform maths (world pose from the parent chain) and re-parenting.
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneChanges.h"

namespace Engine
{
    namespace
    {
        // Computes world poses by recursing up the parent chain on each call, with nothing cached,
        // and moves objects between parents. TransformPoint goes from local space outwards, and
        // InverseTransformPoint undoes the same steps starting from the root. SetParent reads the
        // world pose first, hands over ownership, then writes the pose back through the setters,
        // which by then work against the new parent. Euler angles are only an input and output
        // form; rotations are held as quaternions.
        constexpr float Epsilon = 1e-6f;

        // Brings an angle into [0, 360): 725 gives 5, and -90 gives 270.
        float WrapDegrees(float degrees)
        {
            // fmod keeps the sign of its first argument, so negative angles need one more turn
            // added.
            float wrapped = std::fmod(degrees, 360.0f);
            if (wrapped < 0.0f)
                wrapped += 360.0f;
            // fmod of a tiny negative value rounds up to exactly 360.
            return wrapped >= 360.0f ? 0.0f : wrapped;
        }

        // A scale axis near zero has no inverse; the caller's fallback replaces the infinity or
        // NaN a plain division would give.
        float SafeDivide(float value, float by, float fallback) { return std::abs(by) > Epsilon ? value / by : fallback; }
    }

    glm::quat EulerToQuat(const glm::vec3& degrees)
    {
        const glm::vec3 r = glm::radians(degrees);
        const glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
        const glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
        const glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        // The rightmost factor acts first. QuatToEuler reads its angles off this exact product, so
        // the two must change together.
        return y * x * z;
    }

    glm::vec3 QuatToEuler(const glm::quat& rotation)
    {
        // For M = Ry * Rx * Rz: M[1][2] = -sin x, M[1][0] / M[1][1] give z, M[0][2] / M[2][2] give y
        // (row, column). GLM matrices are indexed [column][row].
        const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
        // Rounding can push the element slightly past 1, where asin returns NaN.
        const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
        float x = std::asin(sinX);
        float y;
        float z;
        // Within about 0.26 degrees of straight up or down, cos x is so small that both atan2
        // arguments below are mostly rounding noise.
        if (std::abs(sinX) < 0.99999f)
        {
            y = std::atan2(m[2][0], m[2][2]);
            z = std::atan2(m[0][1], m[1][1]);
        }
        else
        {
            // Gimbal lock: roll folds into yaw; report it as yaw with zero roll.
            y = std::atan2(-m[0][2], m[0][0]);
            // At pitch 90 only yaw minus roll can be recovered: pitch 90, yaw 30, roll 10 comes
            // back as (90, 20, 0). At pitch -90 it is their sum.
            z = 0.0f;
        }
        return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
    }

    glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up)
    {
        if (glm::length(forward) < Epsilon)
            return glm::quat(1, 0, 0, 0);
        const glm::vec3 z = glm::normalize(forward);
        // `up` need not be unit length or perpendicular to the view; only its part across z
        // affects the result, as x is normalised below.
        glm::vec3 x = glm::cross(up, z);
        if (glm::length(x) < Epsilon)
        {
            // Looking straight along `up`: keep world +X as right, tilting up as needed.
            x = glm::vec3(1, 0, 0) - z * z.x;
            // Reached when forward itself lies along the X axis, which leaves nothing of +X to
            // keep.
            if (glm::length(x) < Epsilon)
                x = glm::vec3(0, 0, 1);
        }
        x = glm::normalize(x);
        // z and x are unit length and perpendicular, so y needs no normalising.
        const glm::vec3 y = glm::cross(z, x);
        return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
    }

    // Descends one path segment per pass, looking only at direct children; the first child with a
    // matching name wins. An empty path returns this transform, and a missing segment ends the
    // loop with null.
    Transform* Transform::Find(const std::string& childPath) const
    {
        const Transform* current = this;
        std::size_t start = 0;
        while (current && start < childPath.size())
        {
            const std::size_t slash = childPath.find('/', start);
            const std::size_t end = slash == std::string::npos ? childPath.size() : slash;
            const std::string_view segment(childPath.data() + start, end - start);
            const Transform* next = nullptr;
            for (const Transform* child : current->_children)
                if (child->Owner().Name() == segment)
                {
                    next = child;
                    break;
                }
            current = next;
            // Steps past the slash, or to the end of the path after the last segment, which stops
            // the loop.
            start = slash == std::string::npos ? childPath.size() : slash + 1;
            if (slash != std::string::npos && start == childPath.size())
                return nullptr;  // trailing '/'
        }
        return const_cast<Transform*>(current);
    }

    bool Transform::IsChildOf(const Transform& ancestor) const
    {
        // Starts at the parent, so a transform is not a child of itself.
        for (const Transform* t = _parent; t; t = t->_parent)
            if (t == &ancestor)
                return true;
        return false;
    }

    void Transform::SetParent(Transform* parent, bool worldPositionStays)
    {
        GameObject& self = *_owner;
        if (parent == _parent)
            return;
        if (!self.IsAlive() || (parent && !parent->Owner().IsAlive()))
        {
            Log::Error("SetParent: '" + self.Name() + "' or its new parent is destroyed; not moved");
            return;
        }
        // IsChildOf is strict, so the object itself needs its own test. A cycle would make the
        // recursive pose methods run without end.
        if (parent && (parent == this || parent->IsChildOf(*this)))
        {
            Log::Error("SetParent: '" + parent->Owner().Name() + "' is '" + self.Name() +
                       "' or below it; not moved (it would make a cycle)");
            return;
        }
        // The world pose must be read while the old parent chain is still in place.
        const glm::vec3 position = Position();
        const glm::quat rotation = Rotation();
        const glm::vec3 scale = LossyScale();

        // Without a parent the object becomes a root of the scene it is already in.
        Scene& scene = parent ? parent->Owner().OwnerScene() : self.OwnerScene();
        SceneChanges::Note();
        // From here until the push_back or AdoptRoot below, this local pointer owns the object and
        // keeps it alive.
        std::unique_ptr<GameObject> owned = self.Detach();
        if (parent)
        {
            _parent = parent;
            parent->_children.push_back(this);
            parent->_owner->_ownedChildren.push_back(std::move(owned));
            // The whole moved subtree's count is added to the new parent in one go.
            if (self._steppedInTree != 0)
                parent->_owner->CountStepped(self._steppedInTree);
            if (&scene != self._scene)
                self.SetSceneTree(scene);
        }
        else
            scene.AdoptRoot(std::move(owned));

        // When this is false the local values stay as they are, so the object takes up the same
        // offset from its new parent.
        if (worldPositionStays)
        {
            SetPosition(position);
            SetRotation(rotation);
            const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
            // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
            // parent's scale is near zero, the old local scale is kept.
            LocalScale = {SafeDivide(scale.x, parentScale.x, LocalScale.x), SafeDivide(scale.y, parentScale.y, LocalScale.y),
                          SafeDivide(scale.z, parentScale.z, LocalScale.z)};
        }
        // Comes last, once the parent, the scene and the pose are final.
        self.SyncEnabledTree();
    }

    glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(LocalRotation); }
    void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { LocalRotation = EulerToQuat(degrees); }

    glm::mat4 Transform::LocalToWorldMatrix() const
    {
        // Read right to left, a point is scaled, then rotated, then moved, matching
        // TransformPoint.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), LocalPosition) * glm::mat4_cast(LocalRotation);
        local = glm::scale(local, LocalScale);
        return _parent ? _parent->LocalToWorldMatrix() * local : local;
    }

    glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 Transform::Position() const { return _parent ? _parent->TransformPoint(LocalPosition) : LocalPosition; }

    void Transform::SetPosition(const glm::vec3& world)
    {
        LocalPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    }

    glm::quat Transform::Rotation() const { return _parent ? _parent->Rotation() * LocalRotation : LocalRotation; }

    void Transform::SetRotation(const glm::quat& world)
    {
        // World rotation is parent times local, so the parent's inverse goes on the left.
        // Normalising stops rounding errors from building up over repeated calls.
        LocalRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world);
    }

    glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

    // Multiplies axis by axis and ignores rotations in between, so it is only approximate when a
    // rotated object sits under an unevenly scaled parent.
    glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * LocalScale : LocalScale; }

    glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
    {
        const glm::vec3 inParent = LocalPosition + LocalRotation * (LocalScale * local);
        return _parent ? _parent->TransformPoint(inParent) : inParent;
    }

    glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
    {
        // The ancestors are undone first, then this transform's offset, rotation and scale. With
        // offset 1 and scale 2 on X, local 3 maps to world 7, and back as (7 - 1) / 2 = 3.
        const glm::vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
        const glm::vec3 unrotated = glm::inverse(LocalRotation) * (inParent - LocalPosition);
        // An axis scaled to zero flattens every point onto one plane, so 0 is returned for it.
        return {SafeDivide(unrotated.x, LocalScale.x, 0.0f), SafeDivide(unrotated.y, LocalScale.y, 0.0f),
                SafeDivide(unrotated.z, LocalScale.z, 0.0f)};
    }

    // Applies rotation only: the length is kept, and position and scale play no part.
    glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp)
    {
        const glm::vec3 direction = target - Position();
        // A target at the object's own position gives no direction; LookRotation would return the
        // identity and reset the rotation.
        if (glm::length(direction) < Epsilon)
            return;
        SetRotation(LookRotation(direction, worldUp));
    }
}
