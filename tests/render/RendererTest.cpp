// One real frame under a display: ground, box, shadow, overlay UI and a world-space canvas
// land where the camera puts them; a thousand props stay under a hundred draw calls.
#include <chrono>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/particles/GroundDecal.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace RenderTest
{
    namespace
    {
        using Engine::Color;
        using Engine::Material;

        // Sets up a camera, a light and a green ground for each test, which then adds its own
        // objects, draws one frame and looks up pixels at projected world points.
        class RendererTest : public RenderFixture
        {
        protected:
            void SetUp() override
            {
                RenderFixture::SetUp();
                // A failed ASSERT in the base leaves only the base SetUp, so without this check
                // the code below would use a Scene that was not created.
                if (HasFatalFailure())
                    return;
                auto& cameraObject = Scene->CreateObject("Camera");
                cameraObject.GetTransform().SetPosition({0.0f, 6.0f, -8.0f});
                cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
                // A plain pointer to a component owned by the scene; it is good for as long as
                // this test's Scene.
                Camera = &cameraObject.AddComponent<Engine::Camera>();
                Camera->ClearColor = {0.2f, 0.2f, 0.25f, 1.0f};
                auto& light = Scene->CreateObject("Light");
                light.GetTransform().SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
                light.AddComponent<Engine::DirectionalLight>();
                auto& ground = Add("Ground", "plane", {0.1f, 0.7f, 0.15f, 1.0f}, {0.0f, 0.0f, 0.0f});
                ground.GetTransform().LocalScale = glm::vec3(3.0f, 1.0f, 3.0f);
            }

            // Places a mesh in the scene with a new material of its own, so objects added this way
            // share meshes by name but not materials.
            Engine::GameObject& Add(const char* name, const char* mesh, const Color& color, glm::vec3 at)
            {
                auto& object = Scene->CreateObject(name);
                object.GetTransform().SetPosition(at);
                object.AddComponent<Engine::MeshRenderer>(Engine::Primitives::Shared(mesh),
                                                          std::make_shared<Material>(name, color));
                return object;
            }

            // An element under `parent` spanning the given anchors of it, with a size added.
            static Engine::RectTransform& Element(Engine::GameObject& parent, const char* name, glm::vec2 anchorMin,
                                                  glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position)
            {
                auto& rect = parent.CreateChild(name).AddComponent<Engine::RectTransform>();
                rect.AnchorMin = anchorMin;
                rect.AnchorMax = anchorMax;
                // SizeDelta is added to the span between the anchors: with both anchors at one
                // point it is the full size, and with anchors 0 to 1 a value of -200 leaves 200
                // less than the parent.
                rect.SizeDelta = size;
                rect.SetAnchoredPosition(position);
                return rect;
            }

            // Drops the depth and keeps pixels counted from the bottom left, the form that
            // Picture::At takes.
            [[nodiscard]] glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(Camera->WorldToScreenPoint(world)); }

            Engine::Camera* Camera = nullptr;
        };

        TEST_F(RendererTest, GroundAndBoxColoursAppearWhereTheCameraProjectsThem)
        {
            Add("Box", "box", {0.9f, 0.1f, 0.1f, 1.0f}, {0.0f, 0.5f, 0.0f});
            const Picture picture = RenderAndCapture("render-ground-box");
            ASSERT_FALSE(picture.Pixels.empty());

            // The box's centre lies inside it, but its projection falls on the visible surface in
            // front.
            EXPECT_TRUE(IsReddish(picture.At(ScreenOf({0.0f, 0.5f, 0.0f}))));
            EXPECT_TRUE(IsReddish(picture.At(ScreenOf({0.0f, 1.0f, -0.3f}))));  // the lit top face
            for (glm::vec3 ground : {glm::vec3(3.0f, 0.0f, 3.0f), glm::vec3(-4.0f, 0.0f, -3.0f), glm::vec3(2.0f, 0.0f, -2.0f)})
                EXPECT_TRUE(IsGreenish(picture.At(ScreenOf(ground)))) << ground.x << "," << ground.z;
            // Above the far edge of the ground only the clear colour shows.
            const Color sky = picture.At({135.0f, 475.0f});
            // The background is not lit, so it must match ClearColor to within 0.02, about 5 steps
            // out of 255.
            EXPECT_NEAR(sky.r, 0.2f, 0.02f);
            EXPECT_NEAR(sky.b, 0.25f, 0.02f);
            // One call for the ground and one for the box.
            EXPECT_EQ(Stats.DrawCalls, 2);
        }

        TEST_F(RendererTest, AShadowCasterDarkensTheGroundAroundItsFeet)
        {
            auto& unit = Add("Unit", "capsule", {0.9f, 0.8f, 0.1f, 1.0f}, {2.0f, 1.0f, 0.0f});
            unit.GetComponent<Engine::MeshRenderer>()->CastShadow = true;
            const Picture picture = RenderAndCapture("render-shadow");
            ASSERT_FALSE(picture.Pixels.empty());
            // The two points mirror each other across the camera's centre line, x = -2 and x = 2
            // at the same depth, so they differ by the unit standing at x = 2 and not by their
            // distance from the camera.
            const Color open = picture.At(ScreenOf({-2.0f, 0.0f, -0.55f}));
            const Color shaded = picture.At(ScreenOf({2.0f, 0.0f, -0.55f}));
            EXPECT_TRUE(IsGreenish(open));
            // Asks for at least 5% less green, so rounding can't pass as a shadow: an open value
            // of 0.60 needs a shaded one below 0.57.
            EXPECT_LT(shaded.g, open.g * 0.95f);
        }

        TEST_F(RendererTest, OverlayTextAndAHalfFilledImageAreDrawnOverTheScene)
        {
            auto& canvasObject = Scene->CreateObject("Canvas");
            canvasObject.AddComponent<Engine::Canvas>();
            // Both anchors sit at the top centre, so the label keeps its 1000 by 300 size and
            // hangs 200 below the top edge.
            auto& labelRect = Element(canvasObject, "Label", {0.5f, 1.0f}, {0.5f, 1.0f}, {1000.0f, 300.0f}, {0.0f, -200.0f});
            auto& label = labelRect.Owner().AddComponent<Engine::Text>();
            label.Value = "HELLO";
            label.FontSize = 200.0f;
            // Anchored along the whole bottom edge, the bar is as wide as the canvas less 200.
            auto& barRect = Element(canvasObject, "Bar", {0.0f, 0.0f}, {1.0f, 0.0f}, {-200.0f, 200.0f}, {0.0f, 200.0f});
            auto& bar = barRect.Owner().AddComponent<Engine::Image>();
            bar.Tint = {1.0f, 0.0f, 1.0f, 1.0f};
            bar.Type = Engine::ImageType::Filled;
            bar.FillAmount = 0.5f;

            const Picture picture = RenderAndCapture("render-overlay-ui");
            ASSERT_FALSE(picture.Pixels.empty());
            const Engine::PixelRect text = labelRect.ScreenRect();
            auto white = [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
            const glm::ivec2 min(static_cast<int>(text.X), static_cast<int>(text.Y));
            const glm::ivec2 max(static_cast<int>(text.X + text.Width), static_cast<int>(text.Y + text.Height));
            const int inLabel = picture.Count(min, max, white);
            // Letters cover just part of the label's rectangle, so the check asks for a modest
            // number of white pixels and not for a share of the area.
            EXPECT_GT(inLabel, 100);
            // Nothing white may lie between the bottom of the window, 270 wide, and the label. The
            // magenta bar in that area has no green and so doesn't count.
            EXPECT_EQ(picture.Count({0, 0}, {270, min.y}, white), 0);

            const Engine::PixelRect fill = barRect.ScreenRect();
            auto magenta = [](const Color& c) { return c.r > 0.9f && c.b > 0.9f && c.g < 0.1f; };
            const float y = fill.Y + fill.Height * 0.5f;
            // A quarter along the bar is inside the filled half and three quarters along is past
            // it, which also shows that the fill starts from the left.
            EXPECT_TRUE(magenta(picture.At({fill.X + fill.Width * 0.25f, y})));
            EXPECT_FALSE(magenta(picture.At({fill.X + fill.Width * 0.75f, y})));
        }

        TEST_F(RendererTest, AWorldSpaceCanvasFacingTheCameraShowsAtItsPlace)
        {
            auto& canvasObject = Scene->CreateObject("Label");
            canvasObject.GetTransform().SetPosition({-2.5f, 2.0f, 0.0f});
            // Taking over the camera's rotation keeps the canvas parallel to the view, so it is
            // seen face on.
            canvasObject.GetTransform().SetRotation(Camera->GetTransform().Rotation());
            auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
            canvas.RenderMode = Engine::CanvasRenderMode::WorldSpace;
            canvas.WorldSize = {2.0f, 1.0f};
            // 200 by 100 canvas units cover 2 by 1 world units, so 100 canvas units make one world
            // unit.
            canvasObject.AddComponent<Engine::RectTransform>().SizeDelta = {200.0f, 100.0f};
            // Anchors from corner to corner with no size added make the fill cover the whole
            // canvas.
            auto& fill = Element(canvasObject, "Fill", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
            fill.Owner().AddComponent<Engine::Image>().Tint = {0.1f, 0.2f, 0.95f, 1.0f};

            const Picture picture = RenderAndCapture("render-world-canvas");
            ASSERT_FALSE(picture.Pixels.empty());
            EXPECT_TRUE(IsBluish(picture.At(ScreenOf({-2.5f, 2.0f, 0.0f}))));
            // One unit above the centre is beyond the canvas, whose half height is 0.5, even with
            // its tilt towards the camera.
            EXPECT_FALSE(IsBluish(picture.At(ScreenOf({-2.5f, 3.0f, 0.0f}))));
        }

        TEST_F(RendererTest, ParticlesAndGroundDecalsAreDrawnAsSoftDiscs)
        {
            Engine::ParticleSystems effects;
            // The effects object is made current before the decal and the particle system are
            // added, and it is a local that ends with this test.
            Engine::ParticleSystems::SetCurrent(&effects);
            auto& puddle = Scene->CreateObject("Puddle");
            puddle.GetTransform().SetPosition({-2.0f, 0.0f, -2.0f});
            auto& decal = puddle.AddComponent<Engine::GroundDecal>();
            decal.Tint = {0.1f, 0.1f, 0.9f, 1.0f};
            decal.Radius = 1.0f;
            auto& burst = Scene->CreateObject("Burst");
            burst.GetTransform().SetPosition({2.0f, 1.0f, -2.0f});
            auto& particles = burst.AddComponent<Engine::ParticleSystem>();
            // One particle without speed stays where it was born, so its pixel can be looked up
            // from the object's position. The 10 s lifetime far outlasts the single 0.01 s step.
            particles.BurstCount = 1;
            particles.StartSpeed = {0.0f, 0.0f};
            particles.StartSize = 1.5f;
            particles.Lifetime = 10.0f;
            particles.StartColor = {1.0f, 1.0f, 1.0f, 1.0f};
            particles.Play();
            effects.Step(0.01f);

            const Picture picture = RenderAndCapture("render-effects");
            // Cleared before the first ASSERT, which could otherwise leave the test early with the
            // current pointer aimed at a dead local.
            Engine::ParticleSystems::SetCurrent(nullptr);
            ASSERT_FALSE(picture.Pixels.empty());
            EXPECT_TRUE(IsBluish(picture.At(ScreenOf({-2.0f, 0.0f, -2.0f}))));
            // This point is 1.5 from the decal's centre, outside its radius of 1, so the ground
            // must still show.
            EXPECT_TRUE(IsGreenish(picture.At(ScreenOf({-2.0f, 0.0f, -3.5f}))));
            const Color puff = picture.At(ScreenOf({2.0f, 1.0f, -2.0f}));
            // Red and blue are checked because the green ground behind has little of either; high
            // values there come from the white particle.
            EXPECT_GT(puff.r, 0.8f);
            EXPECT_GT(puff.b, 0.8f);
        }

        // Draws many props built from a few shared meshes and materials, and checks that the
        // number of calls follows the combinations and not the props.
        TEST_F(RendererTest, AThousandPropsTakeFewerThanAHundredDrawCalls)
        {
            const char* meshes[] = {"box", "cylinder", "cone", "sphere", "capsule"};
            std::vector<std::shared_ptr<Material>> materials;
            // The red part runs from 0 to 0.7, which gives eight different materials.
            for (int i = 0; i < 8; ++i)
                materials.push_back(std::make_shared<Material>("Prop", Color(0.1f * static_cast<float>(i), 0.4f, 0.6f, 1.0f)));
            Camera->GetTransform().SetPosition({0.0f, 14.0f, -14.0f});
            Camera->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
            for (int i = 0; i < 1000; ++i)
            {
                auto& prop = Scene->CreateObject("Prop");
                // Lays out a grid of 40 columns and 25 rows, x from -7 to 6.65 and z from -6 to 6.
                // Prop 41, for example, is column 1 of row 1, at x = -6.65 and z = -5.5.
                prop.GetTransform().SetPosition(
                    {static_cast<float>(i % 40) * 0.35f - 7.0f, 0.3f, static_cast<float>(i / 40) * 0.5f - 6.0f});
                prop.GetTransform().LocalScale = glm::vec3(0.3f);
                // 5 and 8 share no factor, so i % 5 and i % 8 run through all 40 pairs of mesh and
                // material, with 25 props to a pair. The limit of 100 calls leaves room above
                // those 40.
                auto& r = prop.AddComponent<Engine::MeshRenderer>(Engine::Primitives::Shared(meshes[i % 5]), materials[i % 8]);
                // One prop in ten casts a shadow. Such an i is also a multiple of 5, so the 100
                // casters are all boxes, in the four materials with an even index.
                r.CastShadow = i % 10 == 0;
            }
            // This frame stays outside the timing, so the one-time upload doesn't raise the
            // average.
            Renderer->Draw(*Scene);  // uploads meshes
            Window->Present();
            constexpr int frames = 10;
            const auto start = std::chrono::steady_clock::now();
            Render::DrawStats stats;
            for (int i = 0; i < frames; ++i)
            {
                stats = Renderer->Draw(*Scene);
                Window->Present();
            }
            // The average covers Draw and Present together, which is why the renderer's own draw
            // time is printed beside it.
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
            EXPECT_LT(stats.DrawCalls, 100);
            // 1,000 props at the 12 triangles of a plain box make 12,000. Being above that shows
            // that the low call count is not reached by leaving most of the props out.
            EXPECT_GT(stats.Triangles, 1000u * 12u);
            // Times are printed and not checked, since they depend on the machine.
            std::printf("[ figures  ] 1,000 props at %dx%d: %d draw calls, %zu triangles, %.2f ms a frame "
                        "(draw %.2f ms)\n",
                        Window->DrawableSize().x, Window->DrawableSize().y, stats.DrawCalls, stats.Triangles, ms,
                        Renderer->DrawMilliseconds());
        }
    }
}
