// The authored levels: the catalogue lists playable levels that load through the spawner
// without a single complaint, each with a walkable ground at the level height, one player,
// a growing number of enemies and props of every level; the additive level scene likewise.
// Past the walkable ground the levels draw more ground (no void at the map's edge) that
// the navigation mesh does not reach.
#include <set>

#include "levels/LevelTestWorld.h"
#include "scenario/WholeGameTypes.h"

#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/enemy/AdditionalSpawn.h"
#include "gameplay/player/PlayerInputProcessing.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "view/hub/ObjectView.h"

namespace LevelTest
{
    namespace
    {
        using Mode = LS::LevelSpawnerProvider::LevelSpawnerMode;
        namespace V = Modules::Vardok;
        constexpr float GroundY = 9.23f;

        [[nodiscard]] std::vector<std::string> Complaints(const Engine::ScopedLogCapture& log)
        {
            std::vector<std::string> found;
            for (const Engine::LogRecord& record : log.Records())
                if (record.Level != Engine::LogLevel::Info)
                    found.push_back(record.Message);
            return found;
        }

        struct LevelCensus
        {
            int Players = 0;
            int Enemies = 0;
            int Props = 0;
            int Buses = 0;
            std::set<int> PropLevels;
            bool Waves = false;
        };

        // The walkable ground stays around the level's things, the drawn ground reaches well past
        // it, and the navigation mesh does not.
        void CheckSurroundings(LevelWorld& w, const std::string& name)
        {
            glm::vec3 thingsMin(1e9f), thingsMax(-1e9f);
            for (const Ecs::Entity e : w.With<V::Components::DestructibleTag, Modules::ViewHub::ObjectView>())
                if (const Engine::Transform* t = e.Get<Modules::ViewHub::ObjectView>().Transform)
                {
                    thingsMin = glm::min(thingsMin, t->Position());
                    thingsMax = glm::max(thingsMax, t->Position());
                }
            std::vector<Engine::MeshRenderer*> renderers;
            Engine::SceneManager& scenes = Engine::SceneManager::Current();
            for (int i = 0; i < scenes.SceneCount(); ++i)
                for (const auto& root : scenes.GetSceneAt(i).RootObjects())
                    root->GetComponentsInChildren<Engine::MeshRenderer>(renderers);
            // Every walkable surface together.
            glm::vec3 min(1e9f), max(-1e9f);
            for (const Engine::MeshRenderer* r : renderers)
                if (const auto* surface = r->Owner().GetComponent<Engine::NavMeshSurface>(); surface && surface->Walkable)
                {
                    min = glm::min(min, r->WorldBounds().Min());
                    max = glm::max(max, r->WorldBounds().Max());
                }
            ASSERT_LT(min.x, max.x) << name << ": no walkable ground";
            constexpr float Margin = 6.0f;  // from the outermost thing to the walkable edge
            EXPECT_LE(max.x, thingsMax.x + Margin) << name << ": walkable far past the level's things";
            EXPECT_LE(max.z, thingsMax.z + Margin) << name << ": walkable far past the level's things";
            EXPECT_GE(min.x, thingsMin.x - Margin) << name << ": walkable far past the level's things";
            EXPECT_GE(min.z, thingsMin.z - Margin) << name << ": walkable far past the level's things";
            // Drawn ground reaches well past the play area on every side, at or below its top.
            constexpr float Beyond = 40.0f;
            bool covered = false;
            for (const Engine::MeshRenderer* r : renderers)
            {
                const Engine::Bounds b = r->WorldBounds();
                covered = covered || (b.Max().y <= max.y && b.Max().y > max.y - 0.5f && b.Min().x <= min.x - Beyond &&
                                      b.Max().x >= max.x + Beyond && b.Min().z <= min.z - Beyond &&
                                      b.Max().z >= max.z + Beyond);
            }
            EXPECT_TRUE(covered) << name << ": the map's edge shows the void";
            // ... and none of it is walkable: from just past each edge and corner, the player's
            // step finds no navigation mesh to stand on.
            const float y = max.y;
            const glm::vec3 centre = (min + max) * 0.5f;
            const float out = 2.0f;
            const glm::vec3 probes[] = {
                {max.x + out, y, centre.z}, {min.x - out, y, centre.z}, {centre.x, y, max.z + out},
                {centre.x, y, min.z - out}, {max.x + out, y, max.z + out}, {min.x - out, y, min.z - out},
                {max.x + 20.0f, y, centre.z}, {centre.x, y, min.z - 20.0f},
            };
            for (const glm::vec3& p : probes)
                EXPECT_FALSE(w.Nav.SamplePosition(p, V::Player::Systems::PlayerInputProcessing::SampleDistance).has_value())
                    << name << ": walkable at " << p.x << ", " << p.z;
            // The edge of the play area itself stays walkable.
            EXPECT_TRUE(w.Nav.SamplePosition({max.x - 1.0f, y, centre.z}, 1.5f).has_value()) << name;
        }

        // What the bound level holds, and whether its ground is walkable where it should be.
        LevelCensus Check(LevelWorld& w, const std::string& name)
        {
            LevelCensus census;
            census.Players = static_cast<int>(w.With<V::Player::Components::Player>().size());
            census.Enemies = static_cast<int>(w.With<V::Enemy::Components::Enemy>().size());
            census.Waves = !w.With<V::Enemy::Components::AdditionalSpawn>().empty();
            for (const Ecs::Entity e : w.With<V::Components::DestructibleTag, V::Progression::Components::Progression>())
            {
                if (e.Has<V::Unit::Components::Unit>())
                    continue;
                const auto& progression = e.Get<V::Progression::Components::Progression>();
                ++census.Props;
                census.Buses += progression.IsBus ? 1 : 0;
                census.PropLevels.insert(progression.Level);
                EXPECT_TRUE(e.Has<LS::LevelEntityTag>()) << name;
            }
            EXPECT_TRUE(w.Nav.HasMesh()) << name;
            CheckSurroundings(w, name);
            for (const Ecs::Entity e : w.With<V::Player::Components::Player, Modules::ViewHub::ObjectView>())
            {
                const glm::vec3 at = e.Get<Modules::ViewHub::ObjectView>().Transform->Position();
                EXPECT_NEAR(at.y, GroundY, 0.05f) << name;
                const auto hit = w.Nav.SamplePosition(at, 1.5f);
                EXPECT_TRUE(hit.has_value()) << name << ": the player does not stand on the navigation mesh";
                if (hit)
                {
                    EXPECT_NEAR(hit->Position.y, GroundY, 0.3f) << name;
                }
            }
            return census;
        }

        void ExpectPlayable(const LevelCensus& c, const std::string& name)
        {
            EXPECT_EQ(c.Players, 1) << name;
            EXPECT_GE(c.Enemies, 3) << name;
            EXPECT_LE(c.Enemies, 6) << name;
            EXPECT_GE(c.Props, 80) << name;
            EXPECT_LE(c.Props, 150) << name;
            EXPECT_GE(c.Buses, 1) << name;
            EXPECT_EQ(c.PropLevels, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7})) << name;
        }

        TEST(LevelContent, EveryCataloguedLevelSpawnsCleanlyAndGetsHarder)
        {
            auto w = LevelWorld::Game(RegisterWholeGameTypes);
            Engine::ScopedLogCapture log;
            const auto catalogue = w->Assets().LoadConfig<LS::LevelsCollection>("catalogues/levels.json");
            ASSERT_NE(catalogue, nullptr);
            ASSERT_GE(catalogue->Levels.size(), 3u);
            ASSERT_LE(catalogue->Levels.size(), 4u);
            LS::LevelSpawnerProvider& provider = w->Provider(Mode::addresable, {});
            provider._levels = catalogue;
            w->Start(provider);

            LevelCensus previous;
            for (int level = 0; level < static_cast<int>(catalogue->Levels.size()); ++level)
            {
                const std::string& name = catalogue->Levels[static_cast<std::size_t>(level)];
                w->Request(level);
                ASSERT_TRUE(w->StepUntilSpawned()) << name;
                const LevelCensus census = Check(*w, name);
                ExpectPlayable(census, name);
                // More enemies (or as many, with later waves) and more props to get through.
                EXPECT_GE(census.Enemies, previous.Enemies) << name;
                EXPECT_GE(census.Props, previous.Props) << name;
                EXPECT_GE(static_cast<int>(census.Waves), static_cast<int>(previous.Waves)) << name;
                previous = census;
            }
            EXPECT_TRUE(previous.Waves) << "the last level brings later enemy waves";
            const auto complaints = Complaints(log);
            EXPECT_TRUE(complaints.empty()) << complaints.front();
        }

        TEST(LevelContent, AdditiveLevelSceneSpawnsCleanly)
        {
            auto w = LevelWorld::Game(RegisterWholeGameTypes);
            Engine::ScopedLogCapture log;
            w->Build(Mode::sceneAdditive, {"level_scene_01"});
            w->Request(0);
            ASSERT_TRUE(w->StepUntilSpawned());
            ExpectPlayable(Check(*w, "level_scene_01"), "level_scene_01");
            const auto complaints = Complaints(log);
            EXPECT_TRUE(complaints.empty()) << complaints.front();
        }
    }
}
