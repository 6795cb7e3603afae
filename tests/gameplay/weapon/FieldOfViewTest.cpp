// The attack zone's object side: the entity list from trigger callbacks, and its shape,
// trigger box and drawn mesh for a level.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/weapon/FOV.h"
#include "gameplay/weapon/FOVUpdater.h"
#include "gameplay/weapon/FieldOfView.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::Vardok::Progression::Components::LevelChangedSignal;
    using Modules::Vardok::Weapon::Components::FOV;
    using Modules::Vardok::Weapon::Data::FOVConfig;
    using Modules::Vardok::Weapon::Data::WeaponConfig;
    using Modules::Vardok::Weapon::SceneComponents::FieldOfView;
    using Modules::Vardok::Weapon::Systems::FOVUpdater;

    // Hangs an attack zone under a player unit and tests it from two sides. Trigger callbacks are
    // called directly, without physics, to check the shared entity list; level changes go through
    // FOVUpdater in the pipe to check position, trigger box and mesh.
    class FieldOfViewTest : public CombatFixture
    {
    protected:
        FieldOfViewTest()
        {
            Pipe.Add<FOVUpdater>();
            Pipe.OneFrame<LevelChangedSignal>();
            Pipe.Init();
            Unit = MakeUnit<PlayerMarker>(0);
            Engine::GameObject& zone = TransformOf(Unit).Owner().CreateChild("Zone");
            Box = &zone.AddComponent<Engine::BoxCollider>();
            Box->IsTrigger = true;
            Renderer = &zone.AddComponent<Engine::MeshRenderer>();
            // Starts hidden, so a renderer found enabled later was switched on by the zone.
            Renderer->SetEnabled(false);
            Fov = &zone.AddComponent<FieldOfView>();
            // Half the width of the near edge: the drawn quad starts at x = -0.5 and 0.5.
            Fov->_fovXVertex = 0.5f;
            Fov->_mr = Engine::PtrOf(Renderer);
            // The same component serves both as the renderer to show and as the holder of the
            // mesh.
            Fov->_viewMeshFilter = Engine::PtrOf(Renderer);
            Fov->_boxCollider = Engine::PtrOf(Box);
            Fov->EntityInit(Unit, World(), true);
            // The zone begins at the first value and ends at the second, with the third as its
            // angle. Level 0 runs from 1 to 3, a depth of 2; level 1 runs from 2 to 6, a depth of
            // 4.
            Weapon->ConfigForEachLevel = {{1.0f, 3.0f, 90.0f}, {2.0f, 6.0f, 60.0f}};
            Unit.Get<FOV>() = {Engine::PtrOf(Fov), Weapon};
        }

        // A bound object with a collider on a child, as units and props are built.
        Engine::Collider& BoundCollider(Ecs::Entity& entity)
        {
            entity = MakeProp(0);
            Engine::GameObject& part = TransformOf(entity).Owner().CreateChild("Part");
            return part.AddComponent<Engine::BoxCollider>();
        }

        // Sets the level directly and raises the signal that the updater reacts to. The signal
        // lasts one frame, so it is added anew on each call.
        void LevelTo(int level)
        {
            Unit.Get<Progression>().Level = level;
            Unit.Get<LevelChangedSignal>();
            Pipe.Step();
        }

        Ecs::Entity Unit;
        Engine::BoxCollider* Box = nullptr;
        Engine::MeshRenderer* Renderer = nullptr;
        FieldOfView* Fov = nullptr;
        std::shared_ptr<WeaponConfig> Weapon = std::make_shared<WeaponConfig>();
    };

    TEST_F(FieldOfViewTest, EntriesAreListedPerEnterAndDroppedOnePerExit)
    {
        Ecs::Entity prop;
        Engine::Collider& collider = BoundCollider(prop);
        Engine::GameObject& stray = Scene.CreateObject("Stray");
        auto& unbound = stray.AddComponent<Engine::BoxCollider>();
        const auto& refs = *Unit.Get<EntityInRange>().Refs;
        // The component and the zone hold the same list, which lets the reference above see every
        // later change.
        ASSERT_EQ(&refs, Fov->Refs().get());  // one list, shared

        Fov->OnTriggerEnter(collider);
        Fov->OnTriggerEnter(collider);
        // This collider belongs to no entity, so it adds nothing and the count stays at 2.
        Fov->OnTriggerEnter(unbound);
        ASSERT_EQ(refs.size(), 2u);
        EXPECT_EQ(refs[0]->Entity, prop);

        Fov->OnTriggerExit(collider);
        EXPECT_EQ(refs.size(), 1u);
        Fov->OnTriggerExit(collider);
        // One exit more than there are entries: it must do nothing on the empty list.
        Fov->OnTriggerExit(collider);
        EXPECT_TRUE(refs.empty());
    }

    // Zones are triggers on bound objects too, so without a distinction two units would list each
    // other as soon as their zones met. Only the body collider may add or remove an entry.
    TEST_F(FieldOfViewTest, AnotherUnitsZoneIsNotListedOnlyItsBody)
    {
        // Two units facing each other: their zones overlap before either body is in reach.
        Ecs::Entity foe = MakeUnit<PlayerMarker>(0);
        Engine::GameObject& foeObject = TransformOf(foe).Owner();
        auto& body = foeObject.CreateChild("Body").AddComponent<Engine::BoxCollider>();
        Engine::GameObject& foeZone = foeObject.CreateChild("Zone");
        auto& foeBox = foeZone.AddComponent<Engine::BoxCollider>();
        foeBox.IsTrigger = true;
        auto& foeFov = foeZone.AddComponent<FieldOfView>();
        foeFov._boxCollider = Engine::PtrOf(&foeBox);
        foeFov.EntityInit(foe, World(), true);
        const auto& refs = *Unit.Get<EntityInRange>().Refs;

        Fov->OnTriggerEnter(foeBox);
        // Checked from the other side as well, so neither unit's zone lists the other.
        foeFov.OnTriggerEnter(*Box);
        EXPECT_TRUE(refs.empty());
        EXPECT_TRUE(foeFov.Refs()->empty());

        Fov->OnTriggerEnter(body);
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_EQ(refs[0]->Entity, foe);
        // The body is still in reach, so dropping the entry here would lose a valid target.
        Fov->OnTriggerExit(foeBox);  // the zone leaving takes nothing away
        EXPECT_EQ(refs.size(), 1u);
        Fov->OnTriggerExit(body);
        EXPECT_TRUE(refs.empty());
    }

    TEST_F(FieldOfViewTest, TheZoneStartsAheadAndTheTriggerBoxSpansItsDepth)
    {
        LevelTo(0);
        // The zone moves 1 ahead of the unit. The box is centred at half its depth, 2 / 2 = 1, so
        // it starts at the zone's own origin.
        EXPECT_TRUE(Near(Fov->GetTransform().LocalPosition, {0.0f, 0.2f, 1.0f}));
        EXPECT_TRUE(Near(Box->Center, {0.0f, 2.0f, 1.0f}));
        EXPECT_TRUE(Near(Box->Size, {1.5f, 5.0f, 2.0f}));

        // With two rows, level 5 uses the row of level 1: it starts at 2 and is 6 - 2 = 4 deep.
        LevelTo(5);  // past the table: the last row
        EXPECT_TRUE(Near(Fov->GetTransform().LocalPosition, {0.0f, 0.2f, 2.0f}));
        EXPECT_TRUE(Near(Box->Size, {1.5f, 5.0f, 4.0f}));
        EXPECT_FLOAT_EQ(Fov->ViewAngle(), 60.0f);
    }

    TEST_F(FieldOfViewTest, TheDrawnZoneIsAQuadWithAClampedNearEdge)
    {
        // Any world coordinates slipping into the mesh would come out turned by 90 degrees.
        TransformOf(Unit).SetLocalEulerAngles({0.0f, 90.0f, 0.0f});  // facing does not change the local shape
        LevelTo(0);

        const auto& mesh = Fov->ViewMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Name(), "View Mesh");
        EXPECT_EQ(Renderer->GetMesh(), mesh);
        // Half of the 90 degree angle at a radius of 2 gives 2 * sin(45) = about 1.41. At 45
        // degrees sine and cosine are equal, so s serves for both x and z of the far corners.
        const float s = 2.0f * std::sin(glm::radians(45.0f));
        ASSERT_EQ(mesh->Vertices().size(), 4u);
        EXPECT_TRUE(Near(mesh->Vertices()[0], {-0.5f, 0.0f, 0.0f}));
        EXPECT_TRUE(Near(mesh->Vertices()[1], {-s, 0.0f, s}));
        EXPECT_TRUE(Near(mesh->Vertices()[2], {0.5f, 0.0f, 0.0f}));
        EXPECT_TRUE(Near(mesh->Vertices()[3], {s, 0.0f, s}));
        // Vertices run near left, far left, near right, far right. The two triangles share the
        // edge between 1 and 2.
        EXPECT_EQ(mesh->Triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
        // Texture coordinates are the vertex's own x and z, not values scaled to the range 0 to 1.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->Uv()[3], glm::vec2(s, s), 1e-4f)));
        EXPECT_EQ(mesh->Normals().size(), 4u);
    }

    TEST_F(FieldOfViewTest, TheConeLengthIsSetOnceAtTheFirstShownLevel)
    {
        LevelTo(0);
        EXPECT_TRUE(Renderer->Enabled());
        EXPECT_TRUE(Renderer->HasMaterialInstance());
        // The property name has to match the material's key letter for letter, with this spelling.
        EXPECT_FLOAT_EQ(Renderer->CurrentMaterial()->GetFloat("_ConeLenght"), 2.0f);

        LevelTo(1);
        // The radius has grown to 6 - 2 = 4, but the material keeps the 2 from the first shown
        // level.
        EXPECT_FLOAT_EQ(Renderer->CurrentMaterial()->GetFloat("_ConeLenght"), 2.0f);
        EXPECT_FLOAT_EQ(Fov->ViewRadius(), 4.0f);
    }

    TEST_F(FieldOfViewTest, AnInvisibleZoneBuildsNoMeshButItsTriggerStillFollows)
    {
        // Set before the first level change, since that is when a visible zone builds its mesh and
        // turns its renderer on.
        Fov->_isVisible = false;
        LevelTo(1);
        EXPECT_FALSE(Fov->IsInited());
        EXPECT_FALSE(Fov->ViewMesh());
        EXPECT_FALSE(Renderer->Enabled());
        // Level 1 still gives the box its depth of 4, so an undrawn zone detects targets at the
        // same range.
        EXPECT_TRUE(Near(Box->Size, {1.5f, 5.0f, 4.0f}));
    }
}
