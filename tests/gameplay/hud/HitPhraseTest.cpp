// Kill streaks and the phrases they pop up: the streak windows, several kills in a frame,
// phrases past the end of the list, a new level, and the pop-up itself.
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/graphics/Screen.h"

#include "../player/PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        using V::UI::SceneComponents::HitPhraseUI;
        using V::UI::SceneComponents::HitPhraseView;
        using V::UI::SceneComponents::IHitPhrase;
        using V::UI::Systems::PlayerStreakUpdateSystem;

        // Remembers the streak of every phrase asked for.
        class RecordingPhrase final : public Engine::Component, public IHitPhrase
        {
        public:
            // The two lists grow together: entry i of each comes from the same call.
            std::vector<int> Streaks;
            std::vector<glm::vec3> Positions;
            void Hitted(const glm::vec3& position, int streak) override
            {
                Streaks.push_back(streak);
                Positions.push_back(position);
            }
        };

        // Adds a recording view to the player fixture, so the tests can compare the whole list of
        // streaks asked for instead of looking at text on a screen.
        class HitPhraseTest : public PlayerFixture
        {
        protected:
            HitPhraseTest()
            {
                Recorder = &Scene.CreateObject("Phrases").AddComponent<RecordingPhrase>();
                // The view is offered through a component on an entity, the same way the real
                // pop-up registers itself in Init, so the streak system needs no change to reach
                // the recorder.
                World().NewEntity().Get<HitPhraseView>().View = Engine::PtrOf(Recorder);
            }

            // Each kill is a signal on an entity of its own. Nothing happens until the caller runs
            // a frame, so kills raised together are handled in the same frame.
            void Kills(int count)
            {
                for (int i = 0; i < count; ++i)
                    World().NewEntity().Get<V::UI::Components::PlayerHittedSignal>();
            }
            // Runs frames until game time `t`, then one frame with `count` kills.
            void KillsAt(float t, int count = 1)
            {
                // Stops one frame short, so that the frame with the kills is the one that ends at
                // t. For t = 3 with frames of 0.05 the loop ends at 2.95. The 1e-4 keeps rounding
                // in the summed time from adding an extra frame.
                while (Pipe.Time.Time + Pipe.Time.DeltaTime < t - 1e-4f)
                    Frame(0.05f);
                Kills(count);
                Frame(0.05f);
            }

            RecordingPhrase* Recorder = nullptr;
        };

        TEST(StreakWindow, LongestGapThatKeepsTheStreakGrowsWithItsLength)
        {
            // From 1 on, the window is 3 s plus half a second per kill, up to 5 s: 1 gives 3.5 and
            // 4 gives 5, where it stays for 9. Zero does not follow this and gets the full 5 s.
            const struct
            {
                int Value;
                float Window;
            } cases[] = {{0, 5.0f}, {1, 3.5f}, {2, 4.0f}, {3, 4.5f}, {4, 5.0f}, {9, 5.0f}};
            for (const auto& c : cases)
                EXPECT_FLOAT_EQ(PlayerStreakUpdateSystem::StreakWindow(c.Value), c.Window) << "value " << c.Value;
        }

        TEST_F(HitPhraseTest, KillsInsideTheirWindowsCountUpAndALateOneStartsOver)
        {
            SpawnPlayer({2.0f, GroundY, 1.0f});
            KillsAt(0.05f);
            // The gap of about 2.95 s fits the 3.5 s window after one kill, and the next gap of
            // 3.9 s fits the 4 s window after two. With a fixed window of 3.5 s the third kill
            // would already start over.
            KillsAt(3.0f);
            KillsAt(6.9f);
            KillsAt(11.5f);  // 4.6 s after the third kill, past its 4.5 s window
            EXPECT_EQ(Recorder->Streaks, (std::vector<int>{1, 2, 3, 1}));
            EXPECT_EQ(Recorder->Positions.front(), glm::vec3(2.0f, GroundY, 1.0f)) << "shown at the player";
        }

        TEST_F(HitPhraseTest, TwoKillsInOneFrameRaiseTheStreakByTwoWithOnePhrase)
        {
            SpawnPlayer();
            KillsAt(0.05f);
            // The streak goes from 1 to 1 + 2 = 3 and the view is called once, so 2 never appears
            // in the list. The signals must also be gone after the frame, or they would be counted
            // again.
            KillsAt(1.0f, 2);
            EXPECT_EQ(Recorder->Streaks, (std::vector<int>{1, 3}));
            EXPECT_EQ(World().GetFilter<Ecs::Filter<Ecs::Inc<V::UI::Components::PlayerHittedSignal>>>().Count(), 0);
        }

        TEST_F(HitPhraseTest, NewLevelStartsANewStreak)
        {
            SpawnPlayer();
            KillsAt(0.05f);
            KillsAt(1.0f);
            // The kills at 1.0 and 2.0 are one second apart, well inside the 4 s window of a
            // streak of 2. The restart at 1 can therefore come only from the level signal.
            World().NewEntity().Get<Modules::LevelSpawner::LevelSpawnedSignal>();
            Frame(0.05f);
            KillsAt(2.0f);
            EXPECT_EQ(Recorder->Streaks, (std::vector<int>{1, 2, 1}));
        }

        TEST_F(HitPhraseTest, StrikeOnABiggerUnitShowsGetBiggerWithoutTouchingTheStreak)
        {
            const PlayerParts player = SpawnPlayer();
            InZone(player, MakeTarget(4));
            KillsAt(0.05f);
            // The player has attacked, but no kill signal is raised, and the view is asked for
            // streak -1. The next kill gives 2 and not 1, so the blocked strike neither raised nor
            // reset the count.
            player.Entity.Get<V::Weapon::Components::AttackedTag>();
            Frame(0.05f);
            KillsAt(1.0f);
            EXPECT_EQ(Recorder->Streaks, (std::vector<int>{1, -1, 2}));
        }

        // The pop-up on a real overlay: phrase choice and the tweened appearance.
        class HitPhrasePopupTest : public PlayerFixture
        {
        protected:
            // Fills in the labels by hand in streak order, so entry 0 belongs to a streak of 1.
            // The phrases start transparent, so any visibility seen later comes from a pop-up.
            HitPhrasePopupTest()
            {
                Engine::GameObject& root = Scene.CreateObject("HitPhrases");
                Phrases = &root.AddComponent<HitPhraseUI>();
                Phrases->_getBigger = Engine::PtrOf(&root.CreateChild("GetBigger").AddComponent<Engine::Text>());
                for (const char* name : {"One", "Two", "Three"})
                    Phrases->_phraseForEachStreak.push_back(Engine::PtrOf(&root.CreateChild(name).AddComponent<Engine::Text>()));
                for (const auto& text : Phrases->_phraseForEachStreak)
                    text->SetAlpha(0.0f);
            }
            HitPhraseUI* Phrases = nullptr;
        };

        TEST_F(HitPhrasePopupTest, PhraseByStreakRepeatsTheLastAndBelowOneIsGetBigger)
        {
            // A streak of n takes entry n - 1, held at the last one: 3 takes entry 2, and 5 would
            // take entry 4 but stays at 2. Below 1 the list is not used.
            const struct
            {
                int Streak;
                int Entry;  // -1: the "get bigger" phrase
            } cases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 1}, {3, 2}, {5, 2}};
            for (const auto& c : cases)
            {
                const Engine::Ptr<Engine::Text> expected =
                    c.Entry < 0 ? Phrases->_getBigger : Phrases->_phraseForEachStreak[static_cast<std::size_t>(c.Entry)];
                EXPECT_EQ(Phrases->GetPhrase(c.Streak).Get(), expected.Get()) << "streak " << c.Streak;
            }
            // With no phrases there is no last one to repeat, so a positive streak gets a null
            // pointer and not the "get bigger" label.
            Phrases->_phraseForEachStreak.clear();
            EXPECT_FALSE(Phrases->GetPhrase(2));
        }

        TEST_F(HitPhrasePopupTest, InitPutsTheViewOnTheScreensEntity)
        {
            const Ecs::Entity screen = World().NewEntity();
            Phrases->Init(World(), screen);
            ASSERT_TRUE(screen.Has<HitPhraseView>());
            // The component stores the view as its interface, so the pointer is converted to that
            // type before the two are compared.
            EXPECT_EQ(screen.Get<HitPhraseView>().View.Get(), static_cast<IHitPhrase*>(Phrases));
        }

        TEST_F(HitPhrasePopupTest, PhrasePopsUpWhereTheCameraSeesThePointAndFadesAfterHalfASecond)
        {
            const glm::vec3 point{3.0f, GroundY, 8.0f};
            // Viewport coordinates run from 0 to 1 with 0.5 at the centre, while the label is
            // placed relative to the middle of the screen. On a screen 1000 wide, a viewport x of
            // 0.75 gives (0.75 - 0.5) * 1000 = 250.
            const glm::vec3 viewport = Engine::Camera::Main()->WorldToViewportPoint(point);
            const Engine::Screen& screen = Engine::Screen::Current();
            Phrases->Hitted(point, 2);
            Engine::Text& label = *Phrases->_phraseForEachStreak[1];
            const glm::vec3 start = label.GetTransform().LocalPosition;
            EXPECT_NEAR(start.x, (viewport.x - 0.5f) * static_cast<float>(screen.Width), 1e-3f);
            EXPECT_NEAR(start.y, (viewport.y - 0.5f) * static_cast<float>(screen.Height), 1e-3f);
            const float tilt = label.GetTransform().LocalEulerAngles().z;
            // The angle may be read back in the range 0 to 360, so a tilt of -20 appears as 340.
            // Values above 180 are brought back below zero, as the limit and the sideways drift
            // both need the sign.
            const float signedTilt = tilt > 180.0f ? tilt - 360.0f : tilt;
            EXPECT_LE(std::abs(signedTilt), 30.0f + 1e-3f);

            // After 0.2 s the label has arrived at full size and opacity. The height of the rise
            // is checked as a range, while the sideways drift has to match the tilt read above.
            Tweens.Step(0.2f, 0.2f);
            const glm::vec3 risen = label.GetTransform().LocalPosition - start;
            EXPECT_NEAR(risen.x, signedTilt, 1e-2f) << "drifts sideways by its tilt";
            EXPECT_GE(risen.y, 180.0f - 1e-3f);
            EXPECT_LE(risen.y, 260.0f + 1e-3f);
            EXPECT_FLOAT_EQ(label.Alpha(), 1.0f);
            EXPECT_TRUE(glm::all(glm::epsilonEqual(label.GetTransform().LocalScale, glm::vec3(1.0f), 1e-5f)));
            Tweens.Step(0.1f, 0.1f);
            EXPECT_FLOAT_EQ(label.Alpha(), 1.0f) << "held";
            // The steps add up to 0.55 s, by which time the fade is over.
            Tweens.Step(0.25f, 0.25f);
            EXPECT_FLOAT_EQ(label.Alpha(), 0.0f);
        }

        TEST_F(HitPhrasePopupTest, PhraseShownAgainFinishesThePreviousPopupFirst)
        {
            Phrases->Hitted({0.0f, GroundY, 5.0f}, 1);
            Engine::Text& label = *Phrases->_phraseForEachStreak[0];
            Tweens.Step(0.1f, 0.1f);
            // The same streak uses the same label, so two pop-ups left running would both drive
            // its alpha and scale. The second call comes 0.1 s in, while the first is still
            // appearing.
            Phrases->Hitted({0.0f, GroundY, 5.0f}, 1);
            EXPECT_EQ(Tweens.Count(), 1u) << "the first pop-up was finished, not left running";
            EXPECT_FLOAT_EQ(label.Alpha(), 0.0f) << "the new pop-up starts from nothing";
            EXPECT_EQ(label.GetTransform().LocalScale, glm::vec3(0.0f));
            // 0.56 s is just past the length of one pop-up, counted from the second call. With no
            // tween left, nothing of the first one survived.
            Tweens.Step(0.56f, 0.56f);
            EXPECT_FLOAT_EQ(label.Alpha(), 0.0f);
            EXPECT_EQ(Tweens.Count(), 0u);
        }
    }
}
