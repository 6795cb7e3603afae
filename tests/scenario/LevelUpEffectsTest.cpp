// The level-up feedback in the sandbox city with the shipped gameplay screen and ring: the
// burst pops on the screen and the ring spreads from the player, and both go away.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "gameplay/hud/LevelUpBurstUI.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/Player.h"
#include "scenario/HeadlessGame.h"
#include "ui/core/ScreenComponents.h"
#include "ui/screens/ECSUIScreen.h"
#include "view/hub/ObjectView.h"

using namespace Modules::Vardok;

// Plays a recorded walk until the player's level reaches 1, then looks at the burst view and the
// ring at three moments: on the frame of the rise, 10 frames later and 90 frames after that. All
// three share one running game, so the frame counts add up and the order of the checks matters.
// The burst is followed through one pointer, while the ring is looked up by name each time because
// it removes itself.
TEST(LevelUpEffects, TheFirstRiseBurstsOnTheScreenAndRingsAroundThePlayerThenBothClear)
{
    Scenario::HeadlessGame game("scenes/sandbox_player.json", 3);
    ASSERT_TRUE(game.Booted);
    game.Script(VARDOK_ASSETS_DIR "/input/sandbox_walk.json");
    game.Frames(3);
    const Ecs::Entity player = game.First<Player::Components::Player>();
    ASSERT_TRUE(player.IsAlive());
    using Progression = Modules::Vardok::Progression::Components::Progression;
    int frames = 0;
    // Steps a single frame per pass, so the loop ends on the very frame that shows the new level
    // and the burst is still at its start below. The limit is 2400 frames, and a player who dies
    // ends the wait too.
    while (player.IsAlive() && player.Get<Progression>().Level < 1 && frames < 40 * 60)
    {
        game.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(player.IsAlive());
    ASSERT_GE(player.Get<Progression>().Level, 1) << "the walk levels the player up";

    auto& bursts = game.World().GetFilter<Ecs::Filter<Ecs::Inc<UI::SceneComponents::LevelUpBurstView>>>();
    ASSERT_EQ(bursts.Count(), 1) << "the gameplay screen carries the burst";
    UI::SceneComponents::LevelUpBurstUI* burst = bursts.Get1(0).View.Get();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->Bursting());
    // Beside the player, under the same parent, so that it goes with the level.
    Engine::Transform& body = *player.Get<Modules::ViewHub::ObjectView>().Transform;
    // Searches the siblings of the player's body first and falls back to the whole scene when none
    // matches or the body has no parent.
    auto findRing = [&]() -> Engine::GameObject* {
        const auto& siblings = body.Parent() ? body.Parent()->Children()
                                             : std::vector<Engine::Transform*>{};
        for (Engine::Transform* t : siblings)
            if (t->Owner().Name() == "LevelUpRing")
                return &t->Owner();
        return Engine::SceneManager::Current().ActiveScene().Find("LevelUpRing");
    };
    Engine::GameObject* ring = findRing();
    ASSERT_NE(ring, nullptr) << "the ring is under the player's feet";
    // Compares x and z only, so a ring drawn a little above or below the body's origin still
    // passes.
    EXPECT_LT(glm::distance(glm::vec2(ring->GetTransform().Position().x, ring->GetTransform().Position().z),
                            glm::vec2(body.Position().x, body.Position().z)),
              0.5f);
    game.Frames(10);
    EXPECT_GT(burst->_label->Alpha(), 0.5f);
    ASSERT_NE(findRing(), nullptr);
    EXPECT_GT(findRing()->GetTransform().LocalScale.x, 1.0f) << "spreading";

    // This makes 100 frames since the rise. The lookup below runs again instead of using `ring`,
    // whose object should be gone by now.
    game.Frames(90);
    EXPECT_FALSE(burst->Bursting());
    EXPECT_EQ(burst->_label->Alpha(), 0.0f);
    EXPECT_EQ(findRing(), nullptr) << "the ring removed itself";
}
