// What a unit's attack zone lists, with the shipped player and enemy templates facing each
// other: a body counts when it is in the zone's box, and two zones touching count for nothing
// (before, each unit listed the other as soon as the zones met, so a unit was struck from
// about zone plus zone away instead of the zone plus a body's radius that is drawn).
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/EntityInRange.h"
#include "gameplay/weapon/FOV.h"
#include "gameplay/weapon/FieldOfView.h"
#include "scenario/HeadlessGame.h"
#include "view/hub/EntityRef.h"
#include "view/hub/ObjectView.h"

using namespace Modules;

namespace
{
    // Names the objects of the colliders that enter its object's trigger.
    struct EnterProbe final : Engine::Component
    {
        std::vector<std::string> Entered;
        void OnTriggerEnter(Engine::Collider& other) override { Entered.push_back(other.Owner().Name()); }
    };

    bool Lists(Ecs::Entity unit, Ecs::Entity other)
    {
        const auto& refs = unit.Get<Vardok::Weapon::Components::EntityInRange>().Refs;
        return refs && std::any_of(refs->begin(), refs->end(), [&](const auto& ref) { return ref && ref->Entity == other; });
    }
}

TEST(AttackReach, AUnitIsListedOnlyWhenItsBodyIsInTheOthersZone)
{
    // Level 0: the player's zone reaches 1.8 ahead, the enemy's 1.7; bodies are 0.45 wide.
    struct Case
    {
        float Distance;
        bool PlayerListsEnemy;
        bool EnemyListsPlayer;
    };
    const Case cases[] = {
        {2.0f, true, true},    // each body inside the other's zone
        {2.2f, true, false},   // within the player's reach only (2.25 against 2.15)
        {3.0f, false, false},  // zones overlap (1.8 + 1.7 > 3), bodies are out of reach
    };
    for (const Case& c : cases)
    {
        Scenario::HeadlessGame game("scenes/sandbox_player.json", 5);
        ASSERT_TRUE(game.Booted);
        game.Frames(3);
        const Ecs::Entity player = game.First<Vardok::Player::Components::Player>();
        const Ecs::Entity enemy = game.First<Vardok::Enemy::Components::Enemy>();
        ASSERT_TRUE(player.IsAlive() && enemy.IsAlive());

        Engine::Transform& playerBody = *player.Get<ViewHub::ObjectView>().Transform;
        Engine::Transform& enemyBody = *enemy.Get<ViewHub::ObjectView>().Transform;
        const glm::vec3 at = playerBody.Position();
        playerBody.SetRotation(Engine::LookRotation({0.0f, 0.0f, 1.0f}));
        if (Engine::NavMeshAgent* agent = enemy.Get<Vardok::Enemy::Components::Enemy>().Agent.Get())
            agent->SetStopped(true);
        enemyBody.SetPosition(at + glm::vec3(0.0f, 0.0f, c.Distance));
        enemyBody.SetRotation(Engine::LookRotation({0.0f, 0.0f, -1.0f}));
        game.Frames(2);  // the collision world sees both where they now stand

        EXPECT_EQ(Lists(player, enemy), c.PlayerListsEnemy) << "distance " << c.Distance;
        EXPECT_EQ(Lists(enemy, player), c.EnemyListsPlayer) << "distance " << c.Distance;
    }
}

TEST(AttackReach, TwoZonesAreNeverPairedByTheCollisionWorld)
{
    // Zones overlapping and the enemy's body in the player's zone: the player's zone object
    // hears the body, and nothing from the other zone, which it would only ignore.
    Scenario::HeadlessGame game("scenes/sandbox_player.json", 5);
    ASSERT_TRUE(game.Booted);
    game.Frames(3);
    const Ecs::Entity player = game.First<Vardok::Player::Components::Player>();
    const Ecs::Entity enemy = game.First<Vardok::Enemy::Components::Enemy>();
    ASSERT_TRUE(player.IsAlive() && enemy.IsAlive());
    auto* zone = player.Get<Vardok::Weapon::Components::FOV>().FieldOfView.Get();
    ASSERT_NE(zone, nullptr);
    auto& probe = zone->Owner().AddComponent<EnterProbe>();

    Engine::Transform& playerBody = *player.Get<ViewHub::ObjectView>().Transform;
    Engine::Transform& enemyBody = *enemy.Get<ViewHub::ObjectView>().Transform;
    playerBody.SetRotation(Engine::LookRotation({0.0f, 0.0f, 1.0f}));
    if (Engine::NavMeshAgent* agent = enemy.Get<Vardok::Enemy::Components::Enemy>().Agent.Get())
        agent->SetStopped(true);
    enemyBody.SetPosition(playerBody.Position() + glm::vec3(0.0f, 0.0f, 2.0f));
    enemyBody.SetRotation(Engine::LookRotation({0.0f, 0.0f, -1.0f}));
    game.Frames(2);

    EXPECT_EQ(probe.Entered, std::vector<std::string>{"Model"});
    EXPECT_TRUE(Lists(player, enemy));
}
