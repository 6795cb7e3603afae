// The enemy's spawn step, its level-up reaction, its destructor and its walk animation.
#include "EnemyTestWorld.h"

#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "gameplay/effects/Puddle.h"
#include "gameplay/enemy/EnemyAttackedTag.h"
#include "gameplay/enemy/EnemyDestructor.h"
#include "gameplay/enemy/EnemyMoveEffector.h"
#include "gameplay/enemy/EnemyTemplate.h"
#include "gameplay/enemy/OnEnemyLevelUp.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "levels/spawner/LevelEntityTag.h"
#include "gameplay/weapon/FOV.h"

namespace EnemyTest
{
    namespace
    {
        using Vardok::Enemy::EntityTemplates::EnemyTemplate;
        using Vardok::Progression::Components::LevelChangedSignal;
        using Vardok::Unit::SceneComponents::UnitAnimator;
        using Vardok::UI::SceneComponents::UnitProgressionUI;

        // Builds an effect template in memory: one object with a particle system. Its name is what
        // later tells which variant an instantiated effect came from.
        std::shared_ptr<Engine::ObjectTemplate> EffectTemplate(const std::string& name)
        {
            auto tpl = std::make_shared<Engine::ObjectTemplate>(
                nlohmann::json{{"name", name}, {"components", nlohmann::json::array({{{"type", "ParticleSystem"}}})}});
            return tpl;
        }

        // The fields are filled in order: body material, label tint, death effect and puddle
        // effect. The shared name prefix, as in "Blue", "BlueDeath" and "BluePuddle", lets a test
        // check that all parts come from one variant.
        Vardok::Enemy::Data::EnemyColor Variant(const std::string& name, const Engine::Color& tint)
        {
            return {std::make_shared<Engine::Material>(name, tint), tint, EffectTemplate(name + "Death"), EffectTemplate(name + "Puddle")};
        }

        // An enemy object laid out as the content template does, ready to be spawned.
        struct Spawner : EnemyScene
        {
            // Keeps an asset database with the registered types current while the spawner lives.
            // Its folder is named after the running test, so a Spawner can't be created outside
            // one.
            TestAssets assets;
            // The object built by the latest Make or Spawn. Each call replaces it along with the
            // two pointers below, so check one enemy before spawning the next.
            Engine::GameObject* root = nullptr;
            // The last template's parts; the template itself is gone once it has spawned.
            Engine::MeshRenderer* renderer = nullptr;
            UnitProgressionUI* labelUI = nullptr;

            Spawner()
            {
                // Speed, acceleration and rotation all differ, so a value copied into the wrong
                // agent field would show.
                config->MoveSpeed = 4.0f;
                config->MoveAcceleration = 9.0f;
                config->RotationSpeed = 200.0f;
                config->ProgressionConfig = std::make_shared<Vardok::Progression::Data::ProgressionConfig>();
                config->ProgressionConfig->StartPoints = 12.0f;
                Ground();
                // No system is added: the pipeline only supplies a world. Whatever signals a spawn
                // puts on the entity are therefore still there when the test looks.
                pipe.Init();
            }

            // Builds the object and wires the template's references by hand, without spawning, so
            // that a test can still change parts. The returned reference is good until Spawn,
            // which removes the template from its object.
            EnemyTemplate& Make()
            {
                root = &scene.CreateObject("Enemy");
                // Anything but 1, so the test can tell that the spawned Progression takes its
                // Scale from the object.
                root->GetTransform().LocalScale = glm::vec3(1.3f);
                EnemyTemplate* element = &root->AddComponent<EnemyTemplate>();
                element->_enemyConfig = config;
                element->_agent = Engine::PtrOf(&root->AddComponent<Engine::NavMeshAgent>());
                auto& animator = root->AddComponent<UnitAnimator>();
                animator._config = std::make_shared<Vardok::Unit::Data::AnimatorConfig>();
                element->_animator = Engine::PtrOf(&animator);
                Engine::GameObject& effects = root->CreateChild("Effects");
                animator._death = Engine::PtrOf(&effects.CreateChild("Death").AddComponent<Engine::ParticleSystem>());
                animator._puddle = Engine::PtrOf(&effects.CreateChild("Puddle").AddComponent<Engine::ParticleSystem>());
                // Effects made from a colour variant are attached under this child, in place of
                // the two created above.
                element->_vfxRoot = effects.Self();
                Engine::GameObject& model = root->CreateChild("Model");
                element->_visual = model.Self();
                renderer = &model.CreateChild("Torso").AddComponent<Engine::MeshRenderer>();
                element->_renderer = Engine::PtrOf(renderer);
                // The child names matter: the tests look up "AttackZone", "Model" and "Effects" by
                // name to compare them with what the spawn stored.
                element->_fov = Engine::PtrOf(&root->CreateChild("AttackZone").AddComponent<Vardok::Weapon::SceneComponents::FieldOfView>());
                Engine::GameObject& label = root->CreateChild("Label");
                auto& ui = label.AddComponent<UnitProgressionUI>();
                ui._color = Engine::PtrOf(&label.CreateChild("Frame").AddComponent<Engine::Image>());
                element->UI = Engine::PtrOf(&ui);
                labelUI = &ui;
                return *element;
            }

            Ecs::Entity Spawn(float customPoints = EnemyTemplate::NoCustomStartPoints)
            {
                EnemyTemplate& enemy = Make();
                // Has to precede the spawn, which turns the points into the Progression component.
                // The default argument leaves the configured start points in force.
                enemy.SetCustomStartPoints(customPoints);
                const Ecs::Entity entity = pipe.World.NewEntity();
                enemy.Spawn(entity, pipe.World);
                return entity;
            }
        };

        TEST(EnemyTemplate, SpawnBindsTheEnemyWithItsComponentsAndBaseAgentValues)
        {
            Spawner s;
            const Ecs::Entity e = s.Spawn();
            // The template has done its work once the entity is bound. Were it to stay, the same
            // object could be spawned a second time.
            EXPECT_EQ(s.root->GetComponent<EnemyTemplate>(), nullptr) << "bound once";
            EXPECT_EQ(s.root->GetComponent<Modules::ViewHub::EntityRef>()->Entity, e);
            EXPECT_EQ(e.Get<Modules::ViewHub::ObjectView>().SceneObject.Get(), s.root);

            const Engine::NavMeshAgent& agent = *s.root->GetComponent<Engine::NavMeshAgent>();
            EXPECT_FLOAT_EQ(agent.Speed, 4.0f);
            EXPECT_FLOAT_EQ(agent.Acceleration, 9.0f);
            EXPECT_FLOAT_EQ(agent.AngularSpeed, 200.0f);

            const EnemyMarker& enemy = e.Get<EnemyMarker>();
            EXPECT_EQ(enemy.Agent.Get(), &agent);
            using FieldOfView = Vardok::Weapon::SceneComponents::FieldOfView;
            // Looked up through the hierarchy instead of the template, which no longer exists at
            // this point.
            EXPECT_EQ(enemy.Fov.Get(), s.root->GetTransform().Find("AttackZone")->Owner().GetComponent<FieldOfView>());
            EXPECT_EQ(enemy.Animator.Get(), s.root->GetComponent<UnitAnimator>());
            EXPECT_EQ(enemy.Animator->OwnerEntity(), e);
            EXPECT_FALSE(enemy.Color.has_value()) << "no variants configured";

            EXPECT_TRUE(e.Has<DestructibleTag>());
            EXPECT_TRUE(e.Has<Vardok::Enemy::Components::AttackedTag>()) << "born released-to-be";
            EXPECT_EQ(e.Get<UnitMarker>().ProgressionConfig, s.config->ProgressionConfig);
            const Progression& p = e.Get<Progression>();
            EXPECT_FLOAT_EQ(p.Points, 12.0f);
            // A placeholder: spawning sets the points but works out no level. The recalculation
            // signal checked below asks for that, and with no systems in the pipeline both remain
            // visible.
            EXPECT_EQ(p.Level, -100);
            EXPECT_FLOAT_EQ(p.Progress, 0.0f);
            EXPECT_FLOAT_EQ(p.Scale, 1.3f);
            EXPECT_EQ(p.Visual.Get(), &s.root->GetTransform().Find("Model")->Owner());
            EXPECT_FALSE(p.IsBus);
            EXPECT_TRUE(e.Has<Vardok::Progression::Components::RecalculateLevelSignal>());
            EXPECT_TRUE(e.Has<Modules::LevelSpawner::LevelEntityTag>());
            EXPECT_EQ(e.Get<Vardok::Weapon::Components::FOV>().Config, s.config->WeaponConfig);
            // The weapon component and the enemy marker share one field of view, so a change to
            // the zone is seen through both.
            EXPECT_EQ(e.Get<Vardok::Weapon::Components::FOV>().FieldOfView, enemy.Fov);
            EXPECT_TRUE(e.Has<Vardok::Components::DestroyFullTag>());
        }

        TEST(EnemyTemplate, CustomStartPointsReplaceTheConfiguredOnesUnlessMinus100)
        {
            // Zero is a valid custom value and must give an enemy without points, which is why the
            // "not set" mark is -100 and not 0. The first row passes that mark and gets the
            // configured 12.
            const std::vector<std::pair<float, float>> cases = {{-100.0f, 12.0f}, {0.0f, 0.0f}, {66.5f, 66.5f}};
            for (const auto& [custom, points] : cases)
            {
                SCOPED_TRACE(custom);
                Spawner s;
                EXPECT_FLOAT_EQ(s.Spawn(custom).Get<Progression>().Points, points);
            }
        }

        TEST(EnemyTemplate, EachEnemyDrawsAColourVariantForBodyLabelAndDeathEffects)
        {
            Spawner s;
            s.config->EnemyColors = {Variant("Blue", {0, 0, 1, 1}), Variant("Green", {0, 1, 0, 1}), Variant("Pink", {1, 0.4f, 0.7f, 1})};
            // Collects the distinct material names over twelve spawns. If the three variants are
            // equally likely, all twelve agree with a chance of 3 / 3^12, about 1 in 177,000.
            std::set<std::string> drawn;
            for (int i = 0; i < 12; ++i)
            {
                const Ecs::Entity e = s.Spawn();
                const auto& color = e.Get<EnemyMarker>().Color;
                ASSERT_TRUE(color.has_value());
                drawn.insert(color->Material->Name());
                // Compares the pointers, so the body must use the variant's own material and not a
                // copy that looks the same.
                EXPECT_EQ(s.renderer->CurrentMaterial(), color->Material);
                EXPECT_EQ(s.labelUI->_color->Tint, color->Color);
                const UnitAnimator& animator = *s.root->GetComponent<UnitAnimator>();
                // The effects are replaced during the spawn, so make sure that both exist before
                // their owners are read.
                ASSERT_TRUE(animator._death);
                ASSERT_TRUE(animator._puddle);
                EXPECT_EQ(animator._death->Owner().Name(), color->Material->Name() + "Death");
                EXPECT_EQ(animator._puddle->Owner().Name(), color->Material->Name() + "Puddle");
                // The new effect must hang under the enemy's effects root; elsewhere in the scene
                // it would not follow the enemy.
                EXPECT_EQ(animator._death->GetTransform().Parent(), s.root->GetTransform().Find("Effects"));
            }
            EXPECT_GT(drawn.size(), 1u) << "each enemy draws on its own";
        }

        TEST(EnemyTemplate, WithOneVariantEveryEnemyGetsItAndWithoutAnyTheTemplateLookStays)
        {
            Spawner s;
            s.config->EnemyColors = {Variant("Blue", {0, 0, 1, 1})};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(s.Spawn().Get<EnemyMarker>().Color->Material->Name(), "Blue");

            // The templates hold this same config, so the next one spawned finds no variants.
            s.config->EnemyColors.clear();
            // Made without spawning, because the template needs a look of its own before the spawn
            // to show that it is kept.
            EnemyTemplate& plain = s.Make();
            const auto material = std::make_shared<Engine::Material>("Own");
            plain._renderer->SetSharedMaterial(material);
            // Fetched through the template while that still exists. The animator belongs to the
            // object and outlives the spawn, so the reference remains usable below.
            const UnitAnimator& animator = *plain.Animator();
            const Engine::ParticleSystem* ownDeath = animator._death.Get();
            const Ecs::Entity e = s.pipe.World.NewEntity();
            plain.Spawn(e, s.pipe.World);
            EXPECT_FALSE(e.Get<EnemyMarker>().Color.has_value());
            EXPECT_EQ(s.renderer->CurrentMaterial(), material);
            EXPECT_EQ(animator._death.Get(), ownDeath);
        }

        // One row of the level-up test: the unit's scale and level, and the agent values they
        // should lead to.
        struct LevelUpCase
        {
            float Scale;
            int Level;
            // The rows fit (1 + Scale) / 2 with a floor of 1: 1.4 gives 1.2 and 3.0 gives 2.0,
            // while 0.6 would give 0.8 and is held at 1.0.
            float SpeedFactor;
            // The rows fit the middle of the attack zone less 0.5: (1 + 3) / 2 - 0.5 = 1.5 and (2
            // + 3) / 2 - 0.5 = 2.0. Scale has no part in it, as the last two rows show.
            float StoppingDistance;
        };

        TEST_F(EnemyWorld, LevelUpScalesTheAgentAndStopsWhereTheZoneReaches)
        {
            config->MoveSpeed = 4.0f;
            config->MoveAcceleration = 10.0f;
            config->RotationSpeed = 100.0f;
            // Two rows only, so that level 7 lies beyond the table and has to be held to the last
            // row instead of reading past the end.
            config->WeaponConfig->ConfigForEachLevel = {{1.0f, 3.0f, 60.0f}, {2.0f, 3.0f, 60.0f}};
            pipe.Add<Vardok::Enemy::Systems::OnEnemyLevelUp>(config);
            pipe.Init();
            Ground();
            const std::vector<LevelUpCase> cases = {
                {0.6f, 0, 1.0f, 1.5f},  // small units keep the base speeds
                {1.4f, 1, 1.2f, 2.0f},  // zone 2..3 averages 2.5
                {3.0f, 7, 2.0f, 2.0f},  // levels past the table read its last row
            };
            std::vector<Ecs::Entity> enemies;
            for (const LevelUpCase& c : cases)
            {
                // The growing list spaces the enemies 5 apart along x, at 0, 5 and 10, well inside
                // the 60 x 60 ground their agents need.
                const Ecs::Entity e = EnemyAt({5.0f * static_cast<float>(enemies.size()), 0, 0}, c.Level, true);
                e.Get<Progression>().Scale = c.Scale;
                // Marks the unit as having changed level, which is what the system reacts to. The
                // enemy created after the loop goes without it and must keep its untouched agent.
                e.Get<LevelChangedSignal>();
                enemies.push_back(e);
            }
            const Ecs::Entity unchanged = EnemyAt({0, 0, 9}, 1, true);
            Frame();
            for (std::size_t i = 0; i < cases.size(); ++i)
            {
                SCOPED_TRACE(cases[i].Scale);
                const Engine::NavMeshAgent& agent = *enemies[i].Get<EnemyMarker>().Agent;
                EXPECT_FLOAT_EQ(agent.Speed, 4.0f * cases[i].SpeedFactor);
                EXPECT_FLOAT_EQ(agent.Acceleration, 10.0f * cases[i].SpeedFactor);
                EXPECT_FLOAT_EQ(agent.AngularSpeed, 100.0f * cases[i].SpeedFactor);
                EXPECT_FLOAT_EQ(agent.StoppingDistance, cases[i].StoppingDistance);
            }
            EXPECT_FLOAT_EQ(unchanged.Get<EnemyMarker>().Agent->StoppingDistance, 0.0f) << "only on a level change";
        }

        // Counts the enemies it sees: placed right after the destructor.
        class EnemyCounter final : public Ecs::IRunSystem
        {
            Ecs::Filter<Ecs::Inc<EnemyMarker>>* _enemy = nullptr;

        public:
            // Starts at -1 so that a counter that never ran can't be mistaken for one that found
            // no enemies.
            int Seen = -1;
            void Inject(Ecs::Injector& in) override { in(_enemy); }
            void Run() override { Seen = _enemy->Count(); }
        };

        TEST_F(EnemyWorld, ADestroyedEnemyStopsLeavesAPuddleAndIsNoEnemyForTheNextSystem)
        {
            // The order is the point of the test. The counter runs after the destructor in the
            // same frame, so it sees one enemy only if the marker is removed at once. The signal's
            // clean-up is registered last, leaving the signal in place for the destructor.
            pipe.Add<Vardok::Enemy::Systems::EnemyDestructor>();
            EnemyCounter& counter = pipe.Add<EnemyCounter>();
            pipe.OneFrame<Vardok::Components::DestroySignal>();
            pipe.Init();
            Ground();
            const Ecs::Entity e = EnemyAt({0, 0, 0}, 2, true);
            const Ecs::Entity survivor = EnemyAt({5, 0, 0}, 2, true);
            // Taken before the frame and used after it, which is sound because the destructor
            // leaves the entity's view and scene object in place.
            Engine::GameObject& object = *e.Get<Modules::ViewHub::ObjectView>().SceneObject;
            auto& animator = object.AddComponent<UnitAnimator>();
            auto& skeleton = object.AddComponent<Engine::Animator>();
            animator._animator = Engine::PtrOf(&skeleton);
            animator._config = std::make_shared<Vardok::Unit::Data::AnimatorConfig>();
            animator._puddle = Engine::PtrOf(&object.CreateChild("Puddle").AddComponent<Engine::ParticleSystem>());
            // Called once the skeleton, config and puddle are set, and tells the animator which
            // entity and world it belongs to.
            animator.Init(e, pipe.World, config->WeaponConfig);
            Engine::GameObject& zone = object.CreateChild("AttackZone");
            EnemyMarker& marker = e.Get<EnemyMarker>();
            marker.Animator = Engine::PtrOf(&animator);
            marker.Fov = Engine::PtrOf(&zone.AddComponent<Vardok::Weapon::SceneComponents::FieldOfView>());
            // Kept as a plain pointer because the marker that leads to the agent is deleted during
            // the frame. The marker reference above must not be used after that either.
            const Engine::NavMeshAgent* agent = marker.Agent.Get();
            e.Get<Vardok::Components::DestroySignal>().Destroyer = survivor;
            Frame();
            EXPECT_EQ(counter.Seen, 1);
            EXPECT_FALSE(e.Has<EnemyMarker>());
            EXPECT_TRUE(e.IsAlive()) << "the entity and its view stay with the level";
            EXPECT_TRUE(e.Get<Modules::ViewHub::ObjectView>().SceneObject);
            EXPECT_FALSE(agent->Enabled());
            EXPECT_FALSE(zone.ActiveSelf());
            EXPECT_FALSE(skeleton.Enabled()) << "the pose is frozen";
            int puddles = 0;
            // The loop is there to count the filter's matches; the test on i is true for any
            // entity index and merely puts the variable to use.
            for (int i : pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<Vardok::Unit::Components::Puddle>>>())
                puddles += i >= 0 ? 1 : 0;
            EXPECT_EQ(puddles, 1);
            // Being named as the destroyer must not cost the other enemy its marker.
            EXPECT_TRUE(survivor.Has<EnemyMarker>());
        }

        TEST_F(EnemyWorld, TheWalkAnimationFollowsTheAgentsSpeed)
        {
            pipe.Add<Vardok::Enemy::Systems::EnemyMoveEffector>();
            pipe.Init();
            Ground();
            const Ecs::Entity e = EnemyAt({0, 0, 0}, 1, true);
            Engine::GameObject& object = *e.Get<Modules::ViewHub::ObjectView>().SceneObject;
            EnemyMarker& marker = e.Get<EnemyMarker>();
            marker.Animator = Engine::PtrOf(&object.AddComponent<UnitAnimator>());
            marker.Agent->Speed = 3.0f;
            Frame();
            // The agent has a speed limit but no destination yet, so this shows that the animation
            // follows actual movement and not the Speed setting.
            EXPECT_FALSE(marker.Animator->IsMoving());
            ASSERT_TRUE(marker.Agent->SetDestination({15, 0, 0}));
            // At a speed of at most 3 the agent covers no more than 1.5 of the 15 units in half a
            // second, so it is still on its way when checked.
            Play(0.5f);
            EXPECT_TRUE(marker.Animator->IsMoving());
            marker.Agent->SetStopped(true);
            // Two frames are needed because a frame runs the systems before the agents. In the
            // first the system may still see the old velocity; the agent then stops, and the
            // second frame picks that up.
            Frame();
            Frame();
            EXPECT_FALSE(marker.Animator->IsMoving());
        }
    }
}
