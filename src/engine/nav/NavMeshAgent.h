// A scene object that walks the navigation mesh: it paths to a destination, keeps clear
// of other agents, stops short by its stopping distance and turns toward where it goes.
// The world's Step moves it and writes its object's position and rotation; setting the
// object's position by hand moves the agent there too, as Warp does, keeping the
// destination.
#pragma once

#include <glm/glm.hpp>

#include <span>

#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;
    class NavCrowd;
    class NavMeshWorld;

    // How hard an agent works to steer around other agents.
    enum class NavAvoidance
    {
        None,
        Low,
        Medium,
        Good,
        High
    };

    class NavMeshAgent final : public Component
    {
    public:
        float Speed = 3.5f;             // top speed, units per second
        float Acceleration = 8.0f;      // also the braking rate before the stop
        float AngularSpeed = 120.0f;    // degrees per second the object turns toward its motion
        float StoppingDistance = 0.0f;  // the agent halts once its path is this short
        float Radius = 0.5f;            // keeps agents apart; walls are kept off by the mesh's own radius
        float Height = 2.0f;
        NavAvoidance Avoidance = NavAvoidance::Medium;

        ~NavMeshAgent() override;

        // Paths to the point of the mesh nearest `target` (within 100 units). The path is
        // found at once, so RemainingDistance is meaningful right after the call. False
        // when the agent is not on the mesh (logged once) or no walkable ground lies
        // within 100 units of the target; the old path is then kept.
        bool SetDestination(const glm::vec3& target);
        // The same as SetDestination with each target in turn (the result is the last call's),
        // but only the path searches that decide the final path are made: when consecutive
        // goals lie apart, every target before the last such jump is superseded unsearched.
        bool SetDestinations(std::span<const glm::vec3> targets);
        // The point of the mesh the agent paths to; its own position when it has none.
        [[nodiscard]] glm::vec3 Destination() const;
        // Forgets the destination; the agent slows to a halt.
        void ResetPath();
        [[nodiscard]] bool HasPath() const;
        // A destination is set but no path exists yet (the agent is waiting to be placed
        // on a mesh, or its path was cut and is being searched again).
        [[nodiscard]] bool PathPending() const;
        // Partial when the destination cannot be reached and the path ends as close as
        // the mesh allows; Invalid without a path.
        [[nodiscard]] NavPathStatus PathStatus() const;
        // Length of the straight path through the path's corners to its end: +infinity
        // while the path is pending or when no path could be found; 0 without a
        // destination. An unreachable destination gives the distance to the closest point.
        [[nodiscard]] float RemainingDistance() const;
        // RemainingDistance() <= distance, without walking the path's corners when the
        // straight line to the path's end is already longer.
        [[nodiscard]] bool RemainingDistanceAtMost(float distance) const;

        // A stopped agent stands still at once but keeps its path; resuming walks on.
        [[nodiscard]] bool IsStopped() const { return _stopped; }
        void SetStopped(bool stopped);

        [[nodiscard]] glm::vec3 Velocity() const;
        // Placed on the mesh (enabled, active, near walkable ground).
        [[nodiscard]] bool IsOnNavMesh() const;

        // Jumps to the mesh point nearest `position` (within 2 units) and forgets the path.
        bool Warp(const glm::vec3& position);
        // Slides by `offset` along the mesh surface, keeping the path; walls stop it.
        void Move(const glm::vec3& offset);

        void Fields(FieldVisitor& v);
        [[nodiscard]] const char* TypeName() const override { return "NavMeshAgent"; }

    protected:
        // Enabling places the agent on the current world's mesh at its object's
        // position; disabling takes it off (the path is lost, the object no longer moved).
        void OnEnable() override;
        void OnDisable() override;

    private:
        friend class NavCrowd;
        friend class NavDestinationBatch;
        friend class NavMeshWorld;
        // The crowd, with this agent's path repaired if tiles changed since it was last used.
        [[nodiscard]] NavCrowd* Crowd() const;

        NavMeshWorld* _world = nullptr;
        int _slot = -1;
        int _crowdIndex = -1;  // in the crowd's agent list
        bool _hasDestination = false;
        bool _stopped = false;
        bool _warnedOffMesh = false;
        glm::vec3 _destination{0.0f};
        glm::vec3 _written{0.0f};  // position last given to the object
        mutable float _remaining = 0.0f;
        mutable bool _remainingValid = false;
        mutable unsigned int _repairedAt = 0;  // the crowd's tile-change count when last repaired
    };
}
