// Gathering a frame's draw list: batching by mesh, culling, shadows, drawable hooks.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawCollector.h"
#include "engine/graphics/IDrawable.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using Engine::Color;
    using Engine::Material;
    using Engine::MeshRenderer;

    // Puts one soft disc on the ground at its object, as a puddle effect would.
    class Puddle final : public Engine::Component, public Engine::IDrawable
    {
    public:
        // The collector calls this for drawables it finds in the scene. The decal ends up in the
        // list's Quads(), where the last collector test looks for it.
        void Submit(Engine::DrawList& list, const Engine::Camera&) const override
        {
            list.AddGroundDecal(GetTransform().Position(), {2.0f, 2.0f}, 0.0f, Engine::Colors::Red);
        }
    };

    // The camera stands 30 up and 30 back and looks down at the origin, so objects around the
    // origin are in view and one at z -80 is behind it.
    class DrawCollectorTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            _savedScreen = Engine::Screen::Current();
            Engine::Screen::Current().Resize(540, 960);
            auto& cameraObject = _scene.CreateObject("Camera");
            cameraObject.GetTransform().SetPosition({0.0f, 30.0f, -30.0f});
            cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
            _camera = &cameraObject.AddComponent<Engine::Camera>();
        }
        void TearDown() override { Engine::Screen::Current() = _savedScreen; }

        // Adds an object with one renderer. Primitives::Shared gives equal names the same mesh,
        // which lets props batch together. The material may be null, as several tests pass it.
        MeshRenderer& Prop(const char* mesh, const std::shared_ptr<Material>& material, glm::vec3 at)
        {
            auto& object = _scene.CreateObject("Prop");
            object.GetTransform().SetPosition(at);
            return object.AddComponent<MeshRenderer>(Engine::Primitives::Shared(mesh), material);
        }

        // Starts from an empty list on each call, so a test sees only what this one pass gathered.
        Engine::DrawList Collect()
        {
            Engine::DrawList list;
            Engine::CollectDraws(_scene, *_camera, list);
            return list;
        }

        Engine::Scene _scene{"DrawCollectorTest"};
        Engine::Camera* _camera = nullptr;
        Engine::Screen _savedScreen;
    };

    TEST_F(DrawCollectorTest, ThousandPropsOfThreeMeshesAndFiveColoursMakeThreeBatches)
    {
        const char* meshes[] = {"box", "cylinder", "cone"};
        std::vector<std::shared_ptr<Material>> materials;
        // The five colours differ in red only, from 0 to 0.8, and all have alpha 1, so none of
        // them counts as translucent.
        for (int i = 0; i < 5; ++i)
            materials.push_back(std::make_shared<Material>("M", Color(0.2f * static_cast<float>(i), 0.5f, 0.5f, 1.0f)));
        // 3 and 5 share no factor, so every mesh meets every colour. The props stand in rows of
        // 20, with x from -10 to 9 and z from -10 to 9.6, all within the camera's view.
        for (int i = 0; i < 1000; ++i)
            Prop(meshes[i % 3], materials[i % 5], {static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 0.4f - 10.0f});

        const Engine::DrawList list = Collect();
        // Three batches, not fifteen: colour travels with each instance as its tint and doesn't
        // split a batch.
        EXPECT_EQ(list.Batches().size(), 3u);
        EXPECT_EQ(list.InstanceCount(), 1000u);
        for (const Engine::MeshBatch& batch : list.Batches())
            for (std::size_t k = 0; k < batch.Instances.size(); ++k)
                EXPECT_EQ(batch.Instances[k].Tint.a, 1.0f);
        // Indices 0, 3, 6 up to 999 are boxes, which makes 334; the other two meshes get 333 each.
        // The list must count a mesh's triangles once for every instance.
        const std::size_t expected = 334 * Engine::Primitives::Shared("box")->TriangleCount() +
                                     333 * Engine::Primitives::Shared("cylinder")->TriangleCount() +
                                     333 * Engine::Primitives::Shared("cone")->TriangleCount();
        EXPECT_EQ(list.TriangleCount(), expected);
    }

    TEST_F(DrawCollectorTest, InstancesCarryTheirOwnTintAndTransform)
    {
        auto shared = std::make_shared<Material>("Props", Engine::Colors::Green);
        Prop("box", shared, {1.0f, 0.0f, 0.0f});
        MeshRenderer& dead = Prop("box", shared, {-1.0f, 0.0f, 0.0f});
        // GetMaterial gives this renderer a material of its own, so turning it grey leaves the
        // shared one green. The checks below depend on that, and on both props still sharing a
        // batch.
        dead.GetMaterial().SetMainColor(Engine::Colors::Grey);

        const Engine::DrawList list = Collect();
        ASSERT_EQ(list.Batches().size(), 1u);
        const auto& instances = list.Batches()[0].Instances;
        ASSERT_EQ(instances.size(), 2u);
        EXPECT_EQ(instances[0].Tint, Engine::Colors::Green);
        // The last column of a model matrix holds the translation, here the position given to
        // Prop.
        EXPECT_EQ(glm::vec3(instances[0].Model[3]), glm::vec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(instances[1].Tint, Engine::Colors::Grey);
    }

    // Six objects could carry a reason to be skipped or kept, but only the first prop may be
    // drawn; the total of 1 fails if any other slips in.
    TEST_F(DrawCollectorTest, HiddenDisabledAndOutOfViewRenderersAreLeftOut)
    {
        auto material = std::make_shared<Material>();
        Prop("box", material, {0.0f, 0.0f, 0.0f});
        Prop("box", material, {0.0f, 0.0f, 0.0f}).SetEnabled(false);
        Prop("box", material, {0.0f, 0.0f, 0.0f}).Owner().SetActive(false);
        Prop("box", material, {0.0f, 0.0f, -80.0f});  // behind the camera
        auto& parent = _scene.CreateObject("Parent");
        // The child itself stays active and is hidden only because its parent is switched off, so
        // the collector has to consider the whole chain of parents.
        parent.CreateChild("Child").AddComponent<MeshRenderer>(Engine::Primitives::Shared("box"), material);
        parent.SetActive(false);

        const Engine::DrawList list = Collect();
        EXPECT_EQ(list.InstanceCount(), 1u);
    }

    TEST_F(DrawCollectorTest, ARendererIsVisibleWhenTheMainCameraSeesIt)
    {
        // A null material does not make a renderer invisible; what counts is the renderer's own
        // state and what the main camera sees.
        MeshRenderer& seen = Prop("box", nullptr, {0.0f, 0.0f, 0.0f});
        MeshRenderer& behind = Prop("box", nullptr, {0.0f, 0.0f, -80.0f});
        EXPECT_TRUE(seen.IsVisible());
        EXPECT_FALSE(behind.IsVisible());
        seen.SetEnabled(false);
        EXPECT_FALSE(seen.IsVisible());
        seen.SetEnabled(true);
        // This was the only camera, so none is left to see anything, and even an enabled renderer
        // in front of it reports false.
        _camera->SetEnabled(false);
        EXPECT_FALSE(seen.IsVisible());
    }

    TEST_F(DrawCollectorTest, TranslucentTintsAndZonesBatchApartFromOpaqueOnes)
    {
        // All three use the same mesh at the same place, so only the material can keep them in
        // separate batches.
        Prop("plane", std::make_shared<Material>("Zone", Engine::Colors::White, Engine::MaterialShader::Zone), {});
        Prop("plane", std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f)), {});
        Prop("plane", std::make_shared<Material>("Ground"), {});
        const Engine::DrawList list = Collect();
        ASSERT_EQ(list.Batches().size(), 3u);
        int transparent = 0;
        for (const auto& b : list.Batches())
            transparent += b.Transparent ? 1 : 0;
        // The glass is transparent because of its alpha of 0.5, the zone because of its shader,
        // although its tint is plain white. The ground stays opaque.
        EXPECT_EQ(transparent, 2);
    }

    TEST_F(DrawCollectorTest, ShadowCastersGetABlobUnderTheirFeetAndDrawablesSubmit)
    {
        MeshRenderer& unit = Prop("capsule", nullptr, {2.0f, 1.0f, 3.0f});
        unit.CastShadow = true;
        // Doubling the scale makes the shadow test depend on the transformed mesh, not on its
        // original size.
        unit.Owner().GetTransform().LocalScale = glm::vec3(2.0f);
        // This box never sets CastShadow, so the single shadow expected below also shows that
        // casting is off by default.
        Prop("box", nullptr, {0.0f, 0.0f, 0.0f});
        _scene.CreateObject("Puddle").AddComponent<Puddle>().GetTransform().SetPosition({-3.0f, 0.0f, 1.0f});

        const Engine::DrawList list = Collect();
        ASSERT_EQ(list.Shadows().size(), 1u);
        const Engine::BlobShadow& shadow = list.Shadows()[0];
        EXPECT_NEAR(shadow.Center.x, 2.0f, 1e-4f);
        // With the centre at height 1 the feet are at -1, and the blob is lifted by 0.02 to -0.98,
        // just above them.
        EXPECT_NEAR(shadow.Center.y, 1.0f - 2.0f + 0.02f, 1e-4f);  // the capsule reaches 2 below its centre
        EXPECT_NEAR(shadow.Center.z, 3.0f, 1e-4f);
        EXPECT_GT(shadow.Radius, 1.0f);
        ASSERT_EQ(list.Quads().size(), 1u);
        EXPECT_EQ(list.Quads()[0].Center, glm::vec3(-3.0f, 0.0f, 1.0f));
        EXPECT_EQ(list.Quads()[0].Tint, Engine::Colors::Red);
    }
}
