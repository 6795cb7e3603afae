// Agent calls go to the crowd of the world the agent joined, after that world has
// brought its mesh up to date.
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/assets/FieldVisitor.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    // Forwards an agent's calls to the crowd of the world it has joined, and answers from its own
    // fields when it has joined none. Enabling adds it to the current world; disabling or
    // destroying it removes it from the world it joined, which need not be the current one by
    // then. Nearly every call obtains the crowd through Crowd(), so even a query can first bring
    // the world up to date.
    NavMeshAgent::~NavMeshAgent()
    {
        if (_world)
            _world->Remove(*this);
    }

    void NavMeshAgent::OnEnable() { NavMeshWorld::Current().Add(*this); }

    void NavMeshAgent::OnDisable()
    {
        if (_world)
            _world->Remove(*this);
    }

    // Null while the agent is in no world, which each caller has to handle. Being const, it serves
    // the queries too.
    NavCrowd* NavMeshAgent::Crowd() const { return _world ? &_world->SyncedCrowd(*this) : nullptr; }

    bool NavMeshAgent::SetDestination(const glm::vec3& target)
    {
        NavCrowd* crowd = Crowd();
        return crowd && crowd->SetDestination(*this, target);
    }

    bool NavMeshAgent::SetDestinations(std::span<const glm::vec3> targets)
    {
        NavCrowd* crowd = Crowd();
        return crowd && crowd->SetDestinations(*this, targets);
    }

    // Reads the stored fields without going through Crowd(), so asking for it triggers no update.
    glm::vec3 NavMeshAgent::Destination() const { return _hasDestination ? _destination : GetTransform().Position(); }

    void NavMeshAgent::ResetPath()
    {
        if (NavCrowd* crowd = Crowd())
            crowd->ResetPath(*this);
        // Cleared here as well so that the destination is forgotten even when there is no crowd to
        // ask.
        _hasDestination = false;
    }

    bool NavMeshAgent::HasPath() const
    {
        const NavCrowd* crowd = Crowd();
        return crowd && crowd->HasPath(*this);
    }

    bool NavMeshAgent::PathPending() const
    {
        const NavCrowd* crowd = Crowd();
        // Without a crowd a remembered destination counts as pending, in step with the infinite
        // distance RemainingDistance gives then.
        return crowd ? crowd->PathPending(*this) : _hasDestination;
    }

    NavPathStatus NavMeshAgent::PathStatus() const
    {
        const NavCrowd* crowd = Crowd();
        return crowd ? crowd->PathStatus(*this) : NavPathStatus::Invalid;
    }

    float NavMeshAgent::RemainingDistance() const
    {
        if (NavCrowd* crowd = Crowd())
            return crowd->RemainingDistance(*this);
        return _hasDestination ? std::numeric_limits<float>::infinity() : 0.0f;
    }

    bool NavMeshAgent::RemainingDistanceAtMost(float distance) const
    {
        if (NavCrowd* crowd = Crowd())
            return crowd->RemainingDistanceAtMost(*this, distance);
        // Reached only without a crowd: infinity fails any finite limit, while 0 without a
        // destination passes any limit from 0 up.
        return RemainingDistance() <= distance;
    }

    void NavMeshAgent::SetStopped(bool stopped)
    {
        // Stored before the crowd is asked for, so the choice holds without one too. Only stopping
        // calls Halt; resuming just clears the flag.
        _stopped = stopped;
        if (NavCrowd* crowd = Crowd(); crowd && stopped)
            crowd->Halt(*this);
    }

    glm::vec3 NavMeshAgent::Velocity() const
    {
        const NavCrowd* crowd = Crowd();
        return crowd ? crowd->Velocity(*this) : glm::vec3(0.0f);
    }

    // Crowd() comes first so that the slot is read after the world has been brought up to date.
    bool NavMeshAgent::IsOnNavMesh() const { return Crowd() && _slot >= 0; }

    bool NavMeshAgent::Warp(const glm::vec3& position)
    {
        NavCrowd* crowd = Crowd();
        return crowd && crowd->Warp(*this, position);
    }

    void NavMeshAgent::Move(const glm::vec3& offset)
    {
        if (NavCrowd* crowd = Crowd())
            crowd->Move(*this, offset);
    }

    void NavMeshAgent::Fields(FieldVisitor& v)
    {
        // Only the public settings are visited; the destination and the stopped flag are not.
        v.Field("Speed", Speed);
        v.Field("Acceleration", Acceleration);
        v.Field("AngularSpeed", AngularSpeed);
        v.Field("StoppingDistance", StoppingDistance);
        v.Field("Radius", Radius);
        v.Field("Height", Height);
        v.Field("Avoidance", Avoidance);
    }
}
