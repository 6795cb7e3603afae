// The navigation of one level: the mesh built from the enabled NavMeshSurface components
// (and any geometry given in code), the obstacles carved into it, and the agents walking
// it. A process-wide world is current unless another is made current (tests, tools).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshTriangulation.h"
#include "engine/nav/NavPath.h"

namespace Engine
{
    class NavCrowd;
    class NavMeshAgent;
    class NavMeshObstacle;
    class NavMeshSurface;
    class NavTiledMesh;

    class NavMeshWorld
    {
    public:
        explicit NavMeshWorld(const NavBuildSettings& settings = {});
        // Components still registered are let go; they no longer affect any mesh.
        ~NavMeshWorld();
        NavMeshWorld(const NavMeshWorld&) = delete;
        NavMeshWorld& operator=(const NavMeshWorld&) = delete;

        // The world that surfaces, obstacles and agents join when they are enabled.
        [[nodiscard]] static NavMeshWorld& Current();
        // Makes `world` current (nullptr: the process-wide one); returns the one set before.
        // @warning Components stay with the world they joined while they are enabled.
        static NavMeshWorld* SetCurrent(NavMeshWorld* world);

        // Makes a world current for a scope.
        class ScopedCurrent
        {
        public:
            explicit ScopedCurrent(NavMeshWorld& world) : _previous(SetCurrent(&world)) {}
            ~ScopedCurrent() { SetCurrent(_previous); }
            ScopedCurrent(const ScopedCurrent&) = delete;
            ScopedCurrent& operator=(const ScopedCurrent&) = delete;

        private:
            NavMeshWorld* _previous;
        };

        [[nodiscard]] const NavBuildSettings& Settings() const { return _settings; }
        void SetSettings(const NavBuildSettings& settings);
        // Geometry given in code (triangle soups, boxes), built together with the surfaces.
        void SetGeometry(NavGeometry geometry);
        // Surfaces changed in place: the mesh is rebuilt at its next use.
        void MarkDirty() { _dirty = true; }

        // Rebuilds the mesh if its sources changed and applies obstacles enabled and
        // disabled since. Every query and Step does this first, so it is needed only to
        // choose the moment.
        void Update();
        [[nodiscard]] bool HasMesh();

        // The point of the mesh nearest `point` within the straight-line distance
        // maxDistance, over every area; nothing when the mesh is farther.
        [[nodiscard]] std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance);
        [[nodiscard]] NavMeshTriangulation Triangulation();
        // Path between the mesh points nearest each end (within 2 units).
        [[nodiscard]] NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to);

        // One navigation frame: re-carves obstacles that moved or changed their Carve flag,
        // moves every agent by dt and writes its object's position and rotation.
        void Step(float dt);

        [[nodiscard]] int CarvedObstacleCount() const;
        // Agents standing on the mesh.
        [[nodiscard]] int PlacedAgentCount() const;
        // Paths searched again because their corridor crossed a tile rebuilt around an
        // obstacle, since the world was made.
        [[nodiscard]] long long RepairedPathCount() const;

    private:
        friend class NavMeshSurface;
        friend class NavMeshObstacle;
        friend class NavMeshAgent;
        void Add(NavMeshSurface& surface);
        void Remove(NavMeshSurface& surface);
        void Add(NavMeshObstacle& obstacle);
        void Remove(NavMeshObstacle& obstacle);
        void Add(NavMeshAgent& agent);
        void Remove(NavMeshAgent& agent);
        // The crowd after Update, with `agent`'s path repaired, for agent calls.
        NavCrowd& SyncedCrowd(const NavMeshAgent& agent);

        void Rebuild();
        void CarveInto(NavMeshObstacle& obstacle);
        void Uncarve(NavMeshObstacle& obstacle);
        // Carves again the obstacles that moved, turned, resized or flipped Carve.
        void RecarveChanged();

        NavBuildSettings _settings;
        NavGeometry _geometry;
        std::vector<NavMeshSurface*> _surfaces;
        std::vector<NavMeshObstacle*> _obstacles;
        std::vector<NavMeshObstacle*> _carveQueue;  // enabled since the last update
        std::vector<unsigned int> _uncarveQueue;     // carves of obstacles since disabled
        std::unique_ptr<NavTiledMesh> _mesh;
        std::unique_ptr<NavCrowd> _crowd;
        bool _dirty = false;
    };
}
