// The player in the sandbox city, driven by scripted pointer input through the whole game.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "gameplay/unit/Player.h"
#include "scenario/HeadlessGame.h"
#include "scenario/TraceRuns.h"
#include "utils/timers/WaitTimer.h"
#include "view/hub/ObjectView.h"

using namespace Modules::Vardok;

// Drives the player with pointer input in two ways. The first test replays a recorded walk through
// RunTraced and counts the events it leaves, while the second presses, drags and releases step by
// step and reads the player's transform and components between the steps.
TEST(SandboxPlayer, ScriptedWalkCrushesAndStrikesPropsLevelsUpAndTracesIt)
{
    const auto run = Scenario::RunTraced({"--scene", "scenes/sandbox_player.json", "--seconds", "40", "--seed", "3",
                                          "--input", VARDOK_ASSETS_DIR "/input/sandbox_walk.json"});
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Output;
    EXPECT_GT(run.Count("destroyed", {{"destroyer", "player"}, {"victim", "prop"}}), 0);
    EXPECT_GT(run.Count("destroyed", {{"destroyer", "player"}, {"victim", "crowd"}}), 0);
    EXPECT_GE(run.HighestLevel("player"), 1) << "enough points raise the level";
    EXPECT_GT(run.Count("haptic"), 0);
    EXPECT_EQ(run.Count("log", {{"level", "error"}}), 0);
}

TEST(SandboxPlayer, DragMovesThePlayerOnTheGroundFacingTheStickAndOnlyTheReleaseStrikes)
{
    Scenario::HeadlessGame game("scenes/sandbox_player.json", 5);
    ASSERT_TRUE(game.Booted);
    game.Frames(10);
    const Ecs::Entity player = game.First<Player::Components::Player>();
    ASSERT_TRUE(player.IsAlive());
    // `body` refers to the live transform while `start` below is a copy, so their difference after
    // the drag is the way walked.
    Engine::Transform& body = *player.Get<Modules::ViewHub::ObjectView>().Transform;
    const glm::vec3 start = body.Position();

    game.Press({540, 700});
    game.Frames(2);
    game.Move({740, 700});  // stick to the right
    game.Frames(60);
    const glm::vec3 moved = body.Position() - start;
    // Height is left out, so only ground covered counts as walking.
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 2.0f) << "a second of dragging walks";
    EXPECT_NEAR(body.Position().y, 9.23f, 0.05f) << "on the navigation mesh";
    const glm::vec3 facing = body.Forward();
    // A dot product of unit vectors above 0.9 keeps facing and movement within about 26 degrees of
    // each other.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(facing.x, facing.z)), glm::normalize(glm::vec2(moved.x, moved.z))), 0.9f);
    // The timer comes with a strike, so its absence here and its presence after the release pin
    // the strike to the release.
    EXPECT_FALSE(player.Has<Modules::Utils::WaitTimer>()) << "holding never strikes";

    game.Release({740, 700});
    game.Frames(2);
    EXPECT_TRUE(player.Has<Modules::Utils::WaitTimer>()) << "the release starts a strike and its cool-down";
}
