// Registration of surfaces, obstacles and agents, lazy rebuilds, obstacle carving and
// the navigation frame.
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTiledMesh.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        NavMeshWorld* CurrentWorld = nullptr;
        constexpr float PathSnapDistance = 2.0f;
        // An obstacle is carved again once it moved or grew by this much, or turned by a degree.
        constexpr float ObstacleMoveThreshold = 0.1f;
        constexpr float ObstacleTurnThreshold = 0.0175f;

        bool Changed(const NavCarveShape& a, const NavCarveShape& b)
        {
            // The remainder brings the difference into [-pi, pi], so headings on either side of
            // the half turn compare as close: 3.14 and -3.14 differ by 6.28, which wraps to about
            // -0.003 and stays under the threshold.
            const float turn = std::abs(std::remainder(a.Yaw - b.Yaw, 2.0f * glm::pi<float>()));
            return a.Cylinder != b.Cylinder || glm::distance(a.Center, b.Center) > ObstacleMoveThreshold ||
                   glm::distance(a.HalfExtents, b.HalfExtents) > ObstacleMoveThreshold || turn > ObstacleTurnThreshold ||
                   std::abs(a.Radius - b.Radius) > ObstacleMoveThreshold || std::abs(a.Height - b.Height) > ObstacleMoveThreshold;
        }
    }

    NavMeshWorld::NavMeshWorld(const NavBuildSettings& settings) : _settings(settings), _crowd(std::make_unique<NavCrowd>()) {}

    NavMeshWorld::~NavMeshWorld()
    {
        if (CurrentWorld == this)
            CurrentWorld = nullptr;
        // Components may outlive the world. Clearing their back pointers keeps their own OnDisable
        // or destructor from calling Remove on a destroyed world, and clearing _carveRef makes
        // IsCarving report false.
        for (NavMeshSurface* surface : _surfaces)
            surface->_world = nullptr;
        for (NavMeshObstacle* obstacle : _obstacles)
        {
            obstacle->_world = nullptr;
            obstacle->_carveRef = 0;
        }
        // The crowd's agent list can hold empty entries, hence the null test.
        for (NavMeshAgent* agent : _crowd->Agents())
            if (agent)
                agent->_world = nullptr;
    }

    NavMeshWorld& NavMeshWorld::Current()
    {
        if (CurrentWorld)
            return *CurrentWorld;
        // Built on the first call that finds no world set, so a program that always sets its own
        // world never creates this one.
        static NavMeshWorld processWide;
        return processWide;
    }

    NavMeshWorld* NavMeshWorld::SetCurrent(NavMeshWorld* world)
    {
        NavMeshWorld* previous = CurrentWorld;
        CurrentWorld = world;
        return previous;
    }

    void NavMeshWorld::SetSettings(const NavBuildSettings& settings)
    {
        _settings = settings;
        _dirty = true;
    }

    void NavMeshWorld::SetGeometry(NavGeometry geometry)
    {
        _geometry = std::move(geometry);
        _dirty = true;
    }

    void NavMeshWorld::Update()
    {
        // The rebuild comes first because it replaces the mesh and empties both queues; references
        // queued against the old mesh must not reach the new one. Without a mesh the carve queue
        // is kept, and the rebuild that produces one carves every registered obstacle anyway.
        if (_dirty)
            Rebuild();
        if (!_mesh)
            return;
        // Obstacle changes wait for this point so that a level torn down and replaced
        // between two frames costs no carving of a mesh about to be rebuilt.
        for (const unsigned int ref : _uncarveQueue)
            _mesh->RemoveObstacle(ref);
        _uncarveQueue.clear();
        for (NavMeshObstacle* obstacle : _carveQueue)
            if (obstacle->Carve && obstacle->_carveRef == 0 && !obstacle->_carveFailed)
                CarveInto(*obstacle);
        _carveQueue.clear();
        // One call covers all the removals and additions above; the crowd is told only when the
        // mesh reports a change.
        if (_mesh->Update())
            _crowd->TilesChanged();
    }

    bool NavMeshWorld::HasMesh()
    {
        Update();
        return _mesh != nullptr;
    }

    void NavMeshWorld::Rebuild()
    {
        // Cleared before the build, not after it, so a build that fails or finds no geometry is
        // not repeated by every query; the next change to the sources sets it again.
        _dirty = false;
        // The crowd lets go of the mesh before it is destroyed below, and gets the new one only at
        // the end, once the obstacles are carved into it. Leaving early keeps it detached.
        _crowd->Attach(nullptr);
        _carveQueue.clear();
        _uncarveQueue.clear();
        for (NavMeshObstacle* obstacle : _obstacles)
        {
            // References belong to the mesh being dropped. Failures are forgotten too, since the
            // new mesh may have room for the obstacle.
            obstacle->_carveRef = 0;
            obstacle->_carveFailed = false;
        }
        _mesh.reset();
        // Surfaces are appended to a copy, so the geometry given in code stays as it was set and
        // surfaces do not pile up from one rebuild to the next.
        NavGeometry geometry = _geometry;
        for (const NavMeshSurface* surface : _surfaces)
            surface->AppendTo(geometry);
        if (geometry.Empty())
            return;
        auto mesh = std::make_unique<NavTiledMesh>();
        if (!mesh->Build(geometry, _settings))
            return;
        _mesh = std::move(mesh);
        for (NavMeshObstacle* obstacle : _obstacles)
            if (obstacle->Carve)
                CarveInto(*obstacle);
        _mesh->Update();
        _crowd->Attach(_mesh.get());
    }

    std::optional<NavMeshHit> NavMeshWorld::SamplePosition(const glm::vec3& point, float maxDistance)
    {
        Update();
        if (!_mesh)
            return std::nullopt;
        const std::optional<NavPoint> nearest = _mesh->Nearest(point, maxDistance);
        if (!nearest)
            return std::nullopt;
        return NavMeshHit{nearest->Position, nearest->Distance};
    }

    NavMeshTriangulation NavMeshWorld::Triangulation()
    {
        Update();
        return _mesh ? _mesh->Triangulation() : NavMeshTriangulation{};
    }

    NavPath NavMeshWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to)
    {
        Update();
        // Without a mesh the default path is returned: status Invalid and no corners, so its
        // Length is 0.
        return _mesh ? _mesh->FindPath(from, to, PathSnapDistance) : NavPath{};
    }

    void NavMeshWorld::Step(float dt)
    {
        // Runs before Update so that the removals it queues and the carves it adds reach the tiles
        // in this same frame, before the agents move.
        RecarveChanged();
        Update();
        if (_mesh)
            _crowd->Step(dt);
    }

    void NavMeshWorld::RecarveChanged()
    {
        // With a rebuild pending there is nothing to compare: Rebuild carves each obstacle afresh
        // from its current shape.
        if (!_mesh || _dirty)
            return;
        for (NavMeshObstacle* obstacle : _obstacles)
        {
            // A failed carve counts as carving here, so it is tried again only when its shape
            // differs from the one that failed, not on each frame.
            const bool carving = obstacle->_carveRef != 0 || obstacle->_carveFailed;
            if (!obstacle->Carve)
            {
                if (carving)
                    Uncarve(*obstacle);
            }
            else if (!carving || Changed(obstacle->WorldShape(), obstacle->_carved))
            {
                Uncarve(*obstacle);
                CarveInto(*obstacle);
            }
        }
    }

    void NavMeshWorld::CarveInto(NavMeshObstacle& obstacle)
    {
        // The shape is stored even if the mesh refuses it, because RecarveChanged compares against
        // it to decide on another try. A returned reference of 0 means refusal.
        obstacle._carved = obstacle.WorldShape();
        obstacle._carveRef = _mesh->AddObstacle(obstacle._carved, obstacle.Owner().Name());
        obstacle._carveFailed = obstacle._carveRef == 0;
    }

    void NavMeshWorld::Uncarve(NavMeshObstacle& obstacle)
    {
        // Only the reference is queued, not the obstacle, so the obstacle may be destroyed before
        // the next Update takes its hole out of the mesh.
        if (obstacle._carveRef != 0)
            _uncarveQueue.push_back(obstacle._carveRef);
        obstacle._carveRef = 0;
        obstacle._carveFailed = false;
    }

    int NavMeshWorld::CarvedObstacleCount() const
    {
        return static_cast<int>(std::ranges::count_if(_obstacles, [](const NavMeshObstacle* o) { return o->_carveRef != 0; }));
    }

    int NavMeshWorld::PlacedAgentCount() const { return _crowd->PlacedCount(); }

    long long NavMeshWorld::RepairedPathCount() const { return _crowd->RepairedPathCount(); }

    void NavMeshWorld::Add(NavMeshSurface& surface)
    {
        // Leaving the previous world first, even when it is this one, keeps the surface from being
        // listed twice.
        if (surface._world)
            surface._world->Remove(surface);
        surface._world = this;
        _surfaces.push_back(&surface);
        _dirty = true;
    }

    void NavMeshWorld::Remove(NavMeshSurface& surface)
    {
        std::erase(_surfaces, &surface);
        surface._world = nullptr;
        _dirty = true;
    }

    void NavMeshWorld::Add(NavMeshObstacle& obstacle)
    {
        if (obstacle._world)
            obstacle._world->Remove(obstacle);
        obstacle._world = this;
        _obstacles.push_back(&obstacle);
        _carveQueue.push_back(&obstacle);
    }

    void NavMeshWorld::Remove(NavMeshObstacle& obstacle)
    {
        Uncarve(obstacle);
        std::erase(_obstacles, &obstacle);
        // The queue holds raw pointers, so an obstacle enabled and removed again before an Update
        // must leave it as well, or Update would follow a dangling pointer.
        std::erase(_carveQueue, &obstacle);
        obstacle._world = nullptr;
    }

    void NavMeshWorld::Add(NavMeshAgent& agent)
    {
        if (agent._world)
            agent._world->Remove(agent);
        agent._world = this;
        _crowd->Add(agent);
    }

    void NavMeshWorld::Remove(NavMeshAgent& agent)
    {
        _crowd->Remove(agent);
        agent._world = nullptr;
    }

    NavCrowd& NavMeshWorld::SyncedCrowd(const NavMeshAgent& agent)
    {
        // Update may rebuild the mesh or its tiles, so it has to run before the agent's path is
        // repaired against them.
        Update();
        _crowd->RepairBeforeUse(agent);
        return *_crowd;
    }
}
