// What the player hears: which destructions make which sound, the strike, hit-phrase, win
// and lose cues, and the level-up burst on a rise only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "flow/states/GameStates.h"
#include "gameplay/feedback/DestructionSoundEffector.h"
#include "gameplay/feedback/GameplaySoundEffector.h"
#include "gameplay/feedback/LevelUpEffector.h"
#include "gameplay/hud/LevelUpBurstUI.h"
#include "gameplay/progression/Progression.h"
#include "support/Pipeline.h"
#include "utils/sound/SoundSettings.h"

using namespace Modules::Vardok;
using UnitProgression = Modules::Vardok::Progression::Components::Progression;

namespace
{
    // Each cue gets its own name, so a wrong choice shows up in the recorded calls. CrushSounds is
    // looked up by the victim's level: 0 and 1 are small, 2 and 3 medium, and 4, the last entry,
    // large.
    std::shared_ptr<Feedback::Data::FeedbackConfig> Config()
    {
        auto c = std::make_shared<Feedback::Data::FeedbackConfig>();
        c->CrushSounds = {"crush_small", "crush_small", "crush_medium", "crush_medium", "crush_large"};
        c->CrowdSound = "crowd";
        c->EnemyDownSound = "enemy_down";
        c->StrikeSound = "strike";
        c->BlockedSound = "blocked";
        c->HitPhraseSound = "hit_phrase";
        c->LevelUpSound = "level_up";
        c->WinSound = "win";
        c->LoseSound = "lose";
        return c;
    }

    // Runs the three effectors against an audio service that records calls instead of playing
    // them. A test puts signals on entities, steps the pipeline once and reads back the names
    // through Heard.
    struct FeedbackTest : ::testing::Test
    {
        FeedbackTest()
        {
            Engine::Clock::SetCurrent(clock);
            Engine::IAudio::SetCurrent(audio);
            Engine::Tweens::SetCurrent(&tweens);
            // This flag is static and outlives a test. One test here switches it off at its end,
            // so it is set on again before each test.
            Modules::SoundService::SoundSettings::SoundEnabled = true;
            pipe.Add<Feedback::Systems::DestructionSoundEffector>(config);
            pipe.Add<Feedback::Systems::GameplaySoundEffector>(config);
            pipe.Add<Feedback::Systems::LevelUpEffector>(config);
            // The removals are registered after the effectors, so a signal is seen in one step and
            // is gone before the next. Tests can therefore raise the same signal again without
            // clearing it first.
            pipe.OneFrame<Components::DestroySignal>()
                .OneFrame<Weapon::Components::StartAttackSignal>()
                .OneFrame<UI::Components::PlayerHittedSignal>()
                .OneFrame<Unit::Components::FailedSignal>()
                .OneFrame<Modules::EventGroup::StateEnter>()
                .OneFrame<Progression::Components::LevelChangedSignal>();
            pipe.Init();
        }
        // The world and the scene go first, while the services are still current. The globals are
        // cleared afterwards so that none keeps pointing at this fixture; the tweens are handed
        // over as a raw address of a member.
        ~FeedbackTest() override
        {
            pipe.World.DestroyWorld();
            scene.DestroyAll();
            Engine::Tweens::SetCurrent(nullptr);
            Engine::IAudio::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
        }

        // Returns the names in call order and empties the record, so each expectation covers just
        // what was played since the previous call. Leaving out a call lets old sounds leak into
        // the next check.
        std::vector<std::string> Heard()
        {
            std::vector<std::string> names;
            for (const auto& call : audio->Calls())
                names.push_back(call.Name);
            audio->Clear();
            return names;
        }
        // Makes an entity that has a level and no role. The tests add Player, Enemy or CrowdUnit
        // to it; left without one of these, a victim counts as a prop.
        Ecs::Entity Unit(int level)
        {
            Ecs::Entity e = pipe.World.NewEntity();
            e.Get<UnitProgression>().Level = level;
            return e;
        }

        // The config and the services are declared ahead of the pipeline. Members are destroyed in
        // reverse order, so they outlive the systems that were given them.
        std::shared_ptr<Feedback::Data::FeedbackConfig> config = Config();
        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        std::shared_ptr<Engine::HeadlessAudio> audio = std::make_shared<Engine::HeadlessAudio>();
        Engine::Tweens tweens;
        Engine::Scene scene{"feedback"};
        TestSupport::Pipeline pipe;
    };
}

TEST_F(FeedbackTest, DestructionsSoundByVictimAndDestroyer)
{
    enum class Kind { Prop, Crowd, Enemy, Player };
    // One row is one destruction. ByPlayer chooses the destroyer's role, and DestroyerAlive set to
    // false removes the destroyer after the signal has named it but before the step. An empty
    // Expected means silence.
    struct Case
    {
        const char* Name;
        Kind Victim;
        int Level;
        bool ByPlayer;
        bool DestroyerAlive;
        std::vector<std::string> Expected;
    };
    // The three audible prop rows walk the crush table: level 0 reads entry 0, level 3 reads entry
    // 3, and level 9 is past the last index, 4, and falls back to it.
    const Case cases[] = {
        {"a small prop the player crushes", Kind::Prop, 0, true, true, {"crush_small"}},
        {"a mid prop", Kind::Prop, 3, true, true, {"crush_medium"}},
        {"a prop above the table takes its last entry", Kind::Prop, 9, true, true, {"crush_large"}},
        {"a prop an enemy crushes is not heard", Kind::Prop, 0, false, true, {}},
        {"a prop whose destroyer is gone", Kind::Prop, 2, true, false, {}},
        {"the crowd under the player", Kind::Crowd, 0, true, true, {"crowd"}},
        {"the crowd under an enemy", Kind::Crowd, 0, false, true, {}},
        {"an enemy the player downs", Kind::Enemy, 2, true, true, {"enemy_down"}},
        {"an enemy another enemy downs", Kind::Enemy, 2, false, true, {"enemy_down"}},
        {"the player falling makes no crunch (the round's end speaks)", Kind::Player, 1, false, true, {}},
    };
    for (const Case& c : cases)
    {
        Ecs::Entity destroyer = Unit(5);
        if (c.ByPlayer)
            destroyer.Get<Player::Components::Player>();
        else
            destroyer.Get<Enemy::Components::Enemy>();
        Ecs::Entity victim = Unit(c.Level);
        if (c.Victim == Kind::Crowd)
            victim.Get<Crowd::Components::CrowdUnit>();
        else if (c.Victim == Kind::Enemy)
            victim.Get<Enemy::Components::Enemy>();
        else if (c.Victim == Kind::Player)
            victim.Get<Player::Components::Player>();
        victim.Get<Components::DestroySignal>().Destroyer = destroyer;
        // The signal already holds the handle, so the effector meets a destroyer that no longer
        // exists. It cannot be recognised as the player any more, and the row expects silence.
        if (!c.DestroyerAlive)
            destroyer.Destroy();
        pipe.Step();
        EXPECT_EQ(Heard(), c.Expected) << c.Name;
        // The pipeline is shared by the rows, so both entities are removed before the next one.
        // The destroyer may already be gone from the step above.
        victim.Destroy();
        if (destroyer.IsAlive())
            destroyer.Destroy();
    }
}

TEST_F(FeedbackTest, StrikeBlockedStrikeHitPhraseWinAndLoseAreHeardOncePerFrame)
{
    Ecs::Entity player = Unit(0);
    player.Get<Player::Components::Player>();
    Ecs::Entity enemy = Unit(0);
    enemy.Get<Enemy::Components::Enemy>();

    // The same signal is tried on the enemy first, so that the silence shows the effector looks at
    // who strikes and not just at the signal.
    enemy.Get<Weapon::Components::StartAttackSignal>();
    pipe.Step();
    EXPECT_TRUE(Heard().empty()) << "an enemy's strike is not the player's";

    player.Get<Weapon::Components::StartAttackSignal>();
    // Three signals on three entities in one step must give a single phrase sound. The expected
    // list also fixes the order, with the strike first.
    for (int i = 0; i < 3; ++i)
        pipe.World.NewEntity().Get<UI::Components::PlayerHittedSignal>();
    pipe.Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"strike", "hit_phrase"}));

    enemy.Get<Unit::Components::FailedSignal>();
    pipe.Step();
    EXPECT_TRUE(Heard().empty()) << "an enemy's failed strike is not heard";
    player.Get<Weapon::Components::StartAttackSignal>();
    // Both signals are on the player in the same step: the blocked sound is added after the strike
    // and does not replace it.
    player.Get<Unit::Components::FailedSignal>();
    pipe.Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"strike", "blocked"})) << "the player hit something bigger";

    // The state component stays on the entity, while StateEnter is gone after the first step. The
    // second step thus sees a completed round that is no longer being entered, and a second win
    // sound would show up in the list.
    Ecs::Entity won = pipe.World.NewEntity();
    won.Get<Modules::EventGroup::RoundCompletedState>();
    won.Get<Modules::EventGroup::StateEnter>();
    pipe.Step();
    pipe.Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"win"})) << "on entry only";
    // The won entity is still in the world here. Hearing just the lose cue shows that a lasting
    // state without StateEnter stays quiet.
    Ecs::Entity lost = pipe.World.NewEntity();
    lost.Get<Modules::EventGroup::RoundFailedState>();
    lost.Get<Modules::EventGroup::StateEnter>();
    pipe.Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"lose"}));

    // The strike that was heard earlier in this test is repeated, so the switch is the one thing
    // that can silence it.
    Modules::SoundService::SoundSettings::SoundEnabled = false;
    player.Get<Weapon::Components::StartAttackSignal>();
    pipe.Step();
    EXPECT_TRUE(Heard().empty()) << "the switch is off";
}

TEST_F(FeedbackTest, OnlyARiseAfterTheFirstLevelSeenSoundsAndBursts)
{
    Engine::GameObject& root = scene.CreateObject("Screen");
    auto& burst = root.AddComponent<UI::SceneComponents::LevelUpBurstUI>();
    // The label has to be in place before Init, which makes it transparent.
    burst._label = Engine::PtrOf(&root.CreateChild("Label").AddComponent<Engine::Text>());
    burst.Init(pipe.World, pipe.World.NewEntity());
    EXPECT_EQ(burst._label->Alpha(), 0.0f) << "hidden until a burst";

    // From -100 to 0 is a rise by number, yet it must stay silent, because 0 is the first level
    // the effector is told about.
    Ecs::Entity player = Unit(-100);
    player.Get<Player::Components::Player>();
    // The level is written before the signal is raised and the step is run, so the effector reads
    // the new value when it handles the change.
    auto changeTo = [&](int level) {
        player.Get<UnitProgression>().Level = level;
        player.Get<Progression::Components::LevelChangedSignal>();
        pipe.Step();
    };
    changeTo(0);
    EXPECT_TRUE(Heard().empty()) << "the first recalculation after spawn is no level up";
    EXPECT_FALSE(burst.Bursting());
    changeTo(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"level_up"}));
    EXPECT_TRUE(burst.Bursting());
    // Tweens move only when stepped by hand. After 0.2 s the label is more than half visible, and
    // 2 s more takes it past the end of the burst.
    tweens.Step(0.2f, 0.2f);
    EXPECT_GT(burst._label->Alpha(), 0.5f);
    tweens.Step(2.0f, 2.0f);
    EXPECT_FALSE(burst.Bursting());
    EXPECT_EQ(burst._label->Alpha(), 0.0f) << "faded out";
    // Going from 1 to 1 and then down to 0 is checked with one Heard call, since the record keeps
    // the calls of both steps.
    changeTo(1);
    changeTo(0);
    EXPECT_TRUE(Heard().empty()) << "no change and a fall are silent";
    EXPECT_FALSE(burst.Bursting());
}
