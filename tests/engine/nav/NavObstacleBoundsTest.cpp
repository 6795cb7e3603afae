// Obstacle volumes stay inside the world bounds: authored sizes and centres are clamped with
// a message naming the file and field, and volumes grown by scales down a tree (or broken by
// code) are bounded when carved, so a level with such a prop still loads.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "../core/TempFolder.h"
#include "NavTestWorld.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/WorldLimits.h"

namespace Engine::NavTest
{
    namespace
    {
        TEST_F(NavWorldTest, AuthoredObstacleSizesAndCentresAreClampedWithTheFileNamed)
        {
            ScopedLogCapture log;
            Testing::TempFolder folder;
            // The folder has to exist first, because opening an ofstream does not create
            // directories.
            std::filesystem::create_directories(folder.Path() / "templates");
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the template is loaded. The values go wrong in different ways: too
            // large, negative, and within range for the middle part of Size.
            std::ofstream(folder.Path() / "templates/huge_prop.json") << R"({"name": "HugeProp", "position": [0, 9.23, 0],
                "components": [{"type": "NavMeshObstacle", "Size": [1e9, 2, -4], "Center": [0, 1e30, 0], "Radius": -5, "Height": 1e12}]})";
            AssetDatabase assets(folder.Path().string());
            // Registered under the name the JSON gives as its type, and before the template that
            // uses it is loaded.
            assets.Types().RegisterComponent<NavMeshObstacle>("NavMeshObstacle");

            Ground(20.0f, 20.0f);
            Ptr<GameObject> prop = assets.Instantiate(assets.LoadTemplate("templates/huge_prop.json"), scene);
            ASSERT_TRUE(prop);
            const NavMeshObstacle& obstacle = *prop->GetComponent<NavMeshObstacle>();
            // Each part is clamped on its own: 1e9 drops to the maximum, 2 is kept and -4 rises to
            // 0.
            EXPECT_EQ(obstacle.Size, glm::vec3(WorldLimits::MaxSize, 2.0f, 0.0f));
            EXPECT_EQ(obstacle.Center, glm::vec3(0.0f, WorldLimits::MaxCoordinate, 0.0f));
            EXPECT_EQ(obstacle.Radius, 0.0f);
            EXPECT_EQ(obstacle.Height, WorldLimits::MaxSize);
            // The Center and Height entries stop before the value received, so the test does not
            // depend on how 1e30 and 1e12 are printed.
            const char* expected[] = {
                "templates/huge_prop.json: /components/0/Size: expected a value from 0 to 1000, got 1000000000; clamped to 1000",
                "templates/huge_prop.json: /components/0/Size: expected a value from 0 to 1000, got -4; clamped to 0",
                "templates/huge_prop.json: /components/0/Center: expected a value from -10000 to 10000",
                "templates/huge_prop.json: /components/0/Radius: expected a value from 0 to 1000, got -5; clamped to 0",
                "templates/huge_prop.json: /components/0/Height: expected a value from 0 to 1000",
            };
            for (const char* text : expected)
                EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << "missing: " << text;

            // The load finishes: the mesh is built and the obstacle carved.
            world.Step(Frame);
            EXPECT_TRUE(world.HasMesh());
            // The obstacle counts as carved although its depth is 0 and its centre is far above
            // the ground, so this shows that the load went through, not that a hole was cut.
            EXPECT_EQ(world.CarvedObstacleCount(), 1);
        }

        TEST_F(NavWorldTest, VolumesGrownDownATreeOrBrokenByCodeAreCarvedWithinTheBounds)
        {
            ScopedLogCapture log;
            Ground(20.0f, 20.0f);
            GameObject& giant = scene.CreateObject("giant");
            // The scales multiply down the tree: 1000 x 1000 x a Size of 1000 gives a box 1e9
            // wide, though each value alone is no more than 1000.
            giant.GetTransform().LocalScale = glm::vec3(1000.0f);
            GameObject& part = giant.CreateChild("part");
            part.GetTransform().LocalScale = glm::vec3(1000.0f);
            auto& grown = part.AddComponent<NavMeshObstacle>();
            grown.Size = glm::vec3(1000.0f);

            NavMeshObstacle& broken = Prop(At(3.0f, 3.0f), {1.0f, 2.0f, 1.0f});
            // Written straight into the transform after the prop is made, so the authoring checks
            // never see it and the carving has to cope.
            broken.GetTransform().LocalPosition.x = std::numeric_limits<float>::quiet_NaN();

            // WorldShape is called directly, which shows that the bounds are applied to the shape
            // it returns and not only later by the world.
            const NavCarveShape shape = grown.WorldShape();
            EXPECT_LE(shape.HalfExtents.x, WorldLimits::MaxSize);
            EXPECT_LE(shape.HalfExtents.z, WorldLimits::MaxSize);
            const NavCarveShape brokenShape = broken.WorldShape();
            EXPECT_TRUE(std::isfinite(brokenShape.Center.x));
            // The second step would repeat the warnings if they were given per frame, and the
            // count of two below would fail.
            world.Step(Frame);
            world.Step(Frame);
            EXPECT_TRUE(world.HasMesh());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavMeshObstacle on 'part': its volume in the world lies outside the world bounds"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavMeshObstacle on 'prop'"));
            EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 2u) << "each obstacle is reported once";
        }
    }
}
