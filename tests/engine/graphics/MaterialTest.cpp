// Materials: properties and the shared-versus-instance rule of mesh renderers.
#include <gtest/gtest.h>

#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using Engine::Color;
    using Engine::Material;
    using Engine::MeshRenderer;

    class MaterialTest : public testing::Test
    {
    protected:
        // Each renderer added here starts on the same _shared object, not on a copy of it, which
        // is what the sharing tests depend on. GoogleTest builds a new fixture for each test, so
        // recolouring _shared in one test does not reach the next.
        MeshRenderer& AddRenderer(const char* name)
        {
            auto& r = _scene.CreateObject(name).AddComponent<MeshRenderer>(Engine::Primitives::Shared("box"), _shared);
            return r;
        }

        Engine::Scene _scene{"MaterialTest"};
        std::shared_ptr<Material> _shared = std::make_shared<Material>("Props", Color(0.2f, 0.6f, 0.3f, 1.0f));
    };

    TEST_F(MaterialTest, PropertiesReadBackAndUnknownOnesReadAsZero)
    {
        Material m("M");
        EXPECT_EQ(m.MainColor(), Engine::Colors::White);
        EXPECT_TRUE(m.HasColor("_MainColor"));
        m.SetColor("_MainColor", Engine::Colors::Red);
        m.SetColor("_RimColor", Engine::Colors::Blue);
        m.SetFloat("_ConeLenght", 4.5f);
        EXPECT_EQ(m.MainColor(), Engine::Colors::Red);
        EXPECT_EQ(m.GetColor("_RimColor"), Engine::Colors::Blue);
        EXPECT_FLOAT_EQ(m.GetFloat("_ConeLenght"), 4.5f);
        // A colour that was never set reads as Clear, not as the White that a new material has for
        // its main colour. HasFloat is what tells an absent float from one stored as zero.
        EXPECT_EQ(m.GetColor("_Missing"), Engine::Colors::Clear);
        EXPECT_FALSE(m.HasFloat("_Missing"));
        EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
    }

    TEST_F(MaterialTest, TwoRenderersSharingAMaterialGetTwoInstances)
    {
        MeshRenderer& a = AddRenderer("A");
        MeshRenderer& b = AddRenderer("B");
        Material& ia = a.GetMaterial();
        Material& ib = b.GetMaterial();
        EXPECT_NE(&ia, &ib);
        EXPECT_EQ(&a.GetMaterial(), &ia);  // made once
        EXPECT_EQ(ia.Name(), "Props (Instance)");
        EXPECT_EQ(ia.MainColor(), _shared->MainColor());

        // Writing through ia must show up in what a currently uses, while b and _shared keep the
        // original green.
        ia.SetMainColor(Engine::Colors::Grey);
        EXPECT_EQ(a.CurrentMaterial()->MainColor(), Engine::Colors::Grey);
        EXPECT_EQ(b.CurrentMaterial()->MainColor(), _shared->MainColor());
        EXPECT_EQ(_shared->MainColor(), Color(0.2f, 0.6f, 0.3f, 1.0f));
    }

    TEST_F(MaterialTest, SharedChangesReachRenderersWithoutAnInstanceOnly)
    {
        MeshRenderer& plain = AddRenderer("Plain");
        MeshRenderer& own = AddRenderer("Own");
        // Called only for its side effect: own must have its instance before _shared turns blue,
        // or it would turn blue along with plain.
        own.GetMaterial();
        _shared->SetMainColor(Engine::Colors::Blue);
        EXPECT_EQ(plain.CurrentMaterial()->MainColor(), Engine::Colors::Blue);
        EXPECT_EQ(own.CurrentMaterial()->MainColor(), Color(0.2f, 0.6f, 0.3f, 1.0f));

        // Assigning the material it came from still drops the instance. The last check compares
        // pointers, so an equal copy would not pass.
        own.SetSharedMaterial(_shared);
        EXPECT_FALSE(own.HasMaterialInstance());
        EXPECT_EQ(own.CurrentMaterial(), _shared);
    }

    TEST_F(MaterialTest, ARendererWithoutMaterialGetsADefaultInstance)
    {
        auto& r = _scene.CreateObject("Bare").AddComponent<MeshRenderer>();
        // This has to come before GetMaterial, which creates the instance it checks for.
        EXPECT_EQ(r.CurrentMaterial(), nullptr);
        EXPECT_EQ(r.GetMaterial().MainColor(), Engine::Colors::White);
        EXPECT_TRUE(r.HasMaterialInstance());
    }
}
