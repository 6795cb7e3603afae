// The first-play hint: when it shows, what ends it, and that it is stored as seen through.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "flow/states/GameStates.h"
#include "gameplay/onboarding/OnboardingSystem.h"
#include "levels/progress/ProgressionInfo.h"
#include "support/Pipeline.h"

using namespace Modules;
using Vardok::Onboarding::SceneComponents::OnboardingHintUI;
using Vardok::Onboarding::Systems::OnboardingSystem;

namespace
{
    // Runs the onboarding system and the hint's UI in one world. The tests enter game states and
    // land strikes, then look at whether the hint is visible and at the value kept in the
    // preference store.
    struct OnboardingTest : ::testing::Test
    {
        OnboardingTest()
        {
            // The store and the clock are made current before the system and the hint are
            // initialised, so both are there from the start.
            Engine::PreferenceStore::SetCurrent(store);
            Engine::Clock::SetCurrent(clock);
            pipe.Add<OnboardingSystem>();
            pipe.OneFrame<EventGroup::StateEnter>();
            pipe.Init();
            Engine::GameObject& root = scene.CreateObject("Screen");
            hint = &root.AddComponent<OnboardingHintUI>();
            Engine::GameObject& content = root.CreateChild("Content");
            // The references that a scene would normally supply are filled in by hand, and this
            // must come before Init, which already uses the root.
            hint->_root = content.Self();
            hint->_hand = Engine::PtrOf(&content.CreateChild("Hand").AddComponent<Engine::RectTransform>());
            content.SetActive(true);  // as authored it may be either; Init hides it
            hint->Init(pipe.World, pipe.World.NewEntity());
        }
        ~OnboardingTest() override
        {
            pipe.World.DestroyWorld();
            scene.DestroyAll();
            // The current level is static and would carry over into the next test. The tests that
            // expect the hint need it at 0, the first level.
            PlayerLevel::ProgressionInfo::CurrentLevel = 0;
            Engine::Clock::SetCurrent(nullptr);
            Engine::PreferenceStore::SetCurrent(nullptr);
        }

        // Enters a state by making a new entity with the state and StateEnter, then running one
        // step. Entities of earlier states are left in the world, so it is StateEnter, gone after
        // the step, that marks the newest one.
        template <typename State>
        void Enter()
        {
            Ecs::Entity e = pipe.World.NewEntity();
            e.Get<State>();
            e.Get<EventGroup::StateEnter>();
            pipe.Step();
        }
        // The attacked tag is not among this pipeline's one-frame components. The player is
        // destroyed after the step so that the same strike is not seen again in the next one.
        void StrikeLands()
        {
            Ecs::Entity player = pipe.World.NewEntity();
            player.Get<Vardok::Player::Components::Player>();
            player.Get<Vardok::Weapon::Components::AttackedTag>();
            pipe.Step();
            player.Destroy();
        }

        std::shared_ptr<Engine::PreferenceStore> store = std::make_shared<Engine::PreferenceStore>();
        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        Engine::Scene scene{"hint"};
        TestSupport::Pipeline pipe;
        // The scene object owns the component; this pointer is valid until the destructor destroys
        // the scene's objects.
        OnboardingHintUI* hint = nullptr;
    };
}

TEST_F(OnboardingTest, ShownFromPlayOnTheFirstLevelUntilAStrikeLandsThenStored)
{
    EXPECT_FALSE(hint->Visible());
    StrikeLands();
    EXPECT_FALSE(OnboardingSystem::Done()) << "a strike before play counts for nothing";
    Enter<EventGroup::GamePlayState>();
    EXPECT_TRUE(hint->Visible());
    // A step with neither a strike nor a new state must leave the hint up.
    pipe.Step();
    EXPECT_TRUE(hint->Visible());
    StrikeLands();
    EXPECT_FALSE(hint->Visible());
    EXPECT_EQ(store->GetInt(OnboardingSystem::DoneKey), 1);
    // The level is still 0 when play is entered again, so the stored value is what keeps the hint
    // away.
    Enter<EventGroup::NextLevelState>();
    Enter<EventGroup::GamePlayState>();
    EXPECT_FALSE(hint->Visible()) << "never again";
}

TEST_F(OnboardingTest, NotShownPastTheFirstLevelOrOnceSeenAndLeavingPlayEarlyAsksAgainNextTime)
{
    PlayerLevel::ProgressionInfo::CurrentLevel = 1;
    Enter<EventGroup::GamePlayState>();
    EXPECT_FALSE(hint->Visible()) << "not the first level";

    PlayerLevel::ProgressionInfo::CurrentLevel = 0;
    Enter<EventGroup::GamePlayState>();
    ASSERT_TRUE(hint->Visible());
    // Leaving play hides the hint without storing anything. The strike that follows finds no hint
    // and must not store it either, which is why the next entry into play shows it again.
    Enter<EventGroup::RoundFailedState>();
    EXPECT_FALSE(hint->Visible());
    EXPECT_EQ(store->GetInt(OnboardingSystem::DoneKey), 0);
    StrikeLands();
    EXPECT_EQ(store->GetInt(OnboardingSystem::DoneKey), 0) << "only a strike while the hint is up ends it";
    Enter<EventGroup::GamePlayState>();
    EXPECT_TRUE(hint->Visible());

    // The value is written straight into the store while the hint is showing, so the next entry
    // into play has to go by the store and not by what happened earlier in the session.
    store->SetInt(OnboardingSystem::DoneKey, 1);
    Enter<EventGroup::NextLevelState>();
    Enter<EventGroup::GamePlayState>();
    EXPECT_FALSE(hint->Visible()) << "a save that has seen it";
}

TEST_F(OnboardingTest, TheHandDragsOutAndComesBackOnGameTime)
{
    Enter<EventGroup::GamePlayState>();
    // Offsets are measured from where the hand is before the clock first moves, so the test does
    // not depend on the authored position.
    const glm::vec2 home = hint->_hand->AnchoredPosition();
    clock->BeginFrame(0.6 * hint->_period);  // the end of the drag
    hint->Update();
    EXPECT_NEAR(hint->_hand->AnchoredPosition().x - home.x, hint->_dragDistance, 1.0f);
    // With a time scale of 0 the frame's 0.3 s adds no game time, so the hand must stay at the far
    // end of its drag.
    clock->SetTimeScale(0.0f);
    clock->BeginFrame(0.3);
    hint->Update();
    EXPECT_NEAR(hint->_hand->AnchoredPosition().x - home.x, hint->_dragDistance, 1.0f) << "paused";
    clock->SetTimeScale(1.0f);
    // The paused frame added nothing, so the hand is now at 0.6 + 0.39 = 0.99 of its period and
    // must be within a tenth of the drag distance from home.
    clock->BeginFrame(0.39 * hint->_period);  // almost back
    hint->Update();
    EXPECT_LT(hint->_hand->AnchoredPosition().x - home.x, 0.1f * hint->_dragDistance);
}
