// Shared fixture for navigation tests: a world made current, a scene, and helpers that
// lay out grounds, blocking boxes, obstacles and agents in a few lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine::NavTest
{
    // The level ground height the game's content uses.
    constexpr float GroundY = 9.23f;
    constexpr float Frame = 1.0f / 60.0f;

    // The same layouts for tests that keep several worlds: call them with the world the
    // surface joins made current.
    inline GameObject& AddGround(Scene& scene, float sizeX, float sizeZ, const glm::vec3& center = {0.0f, GroundY, 0.0f})
    {
        GameObject& object = scene.CreateObject("ground");
        object.GetTransform().LocalPosition = center;
        auto& surface = object.AddComponent<NavMeshSurface>();
        surface.Size = {sizeX, 0.0f, sizeZ};
        return object;
    }

    // A box standing on the ground, walkable on top or blocking.
    inline GameObject& AddBlock(Scene& scene, const glm::vec3& footprintCenter, const glm::vec3& size, bool walkable = false,
                                float yawDegrees = 0.0f)
    {
        GameObject& object = scene.CreateObject(walkable ? "platform" : "wall");
        object.GetTransform().LocalPosition = footprintCenter + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
        object.GetTransform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
        auto& surface = object.AddComponent<NavMeshSurface>();
        surface.Shape = NavMeshSurface::SurfaceShape::Box;
        surface.Size = size;
        surface.Walkable = walkable;
        return object;
    }

    struct NavWorldTest : ::testing::Test
    {
        NavMeshWorld world;
        NavMeshWorld::ScopedCurrent current{world};
        Scene scene{"nav"};

        GameObject& Ground(float sizeX, float sizeZ, const glm::vec3& center = {0.0f, GroundY, 0.0f})
        {
            return AddGround(scene, sizeX, sizeZ, center);
        }

        // A box standing on the ground, walkable on top or blocking.
        GameObject& Block(const glm::vec3& footprintCenter, const glm::vec3& size, bool walkable = false, float yawDegrees = 0.0f)
        {
            return AddBlock(scene, footprintCenter, size, walkable, yawDegrees);
        }

        // A prop standing on the ground with a carving obstacle of its own size.
        NavMeshObstacle& Prop(const glm::vec3& footprintCenter, const glm::vec3& size, float yawDegrees = 0.0f,
                              NavMeshObstacle::ObstacleShape shape = NavMeshObstacle::ObstacleShape::Box)
        {
            GameObject& object = scene.CreateObject("prop");
            object.GetTransform().LocalPosition = footprintCenter;
            object.GetTransform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
            auto& obstacle = object.AddComponent<NavMeshObstacle>();
            obstacle.Shape = shape;
            obstacle.Center = {0.0f, size.y * 0.5f, 0.0f};
            obstacle.Size = size;
            obstacle.Radius = size.x * 0.5f;
            obstacle.Height = size.y;
            return obstacle;
        }

        NavMeshAgent& Agent(const glm::vec3& position, const std::string& name = "agent")
        {
            GameObject& object = scene.CreateObject(name);
            object.GetTransform().LocalPosition = position;
            return object.AddComponent<NavMeshAgent>();
        }

        void Run(float seconds)
        {
            for (int i = 0, frames = static_cast<int>(seconds / Frame + 0.5f); i < frames; ++i)
                world.Step(Frame);
        }

        // A walkable point at (x, z) of the ground.
        [[nodiscard]] static glm::vec3 At(float x, float z) { return {x, GroundY, z}; }
    };
}
