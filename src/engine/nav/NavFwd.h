// Forward declarations of the navigation types.
#pragma once

namespace Engine
{
    struct NavBuildSettings;
    class NavGeometry;
    struct NavMeshHit;
    struct NavMeshTriangulation;
    struct NavPath;
    class NavMesh;
    class NavMeshWorld;
    class NavMeshSurface;
    class NavMeshObstacle;
    class NavMeshAgent;
}
