// A game-flow world for system tests: the gameplay rows that decide and react to state entries,
// in "VardokGame" order, with a wallet set, an in-memory store and recorded haptics and
// analytics. A stand-in for the UI core and the level spawner (which run after "VardokGame")
// records their requests and serves them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "currency/CurrencyChangedSignal.h"
#include "currency/WalletsFacade.h"
#include "ecs/Ecs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Analytics.h"
#include "engine/core/Haptics.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/assembly/GameInit.h"
#include "flow/handlers/LevelRewardSystem.h"
#include "flow/handlers/OnGamePlayStateEnter.h"
#include "flow/handlers/OnNextLevelEnter.h"
#include "flow/handlers/OnRestartRoundEnter.h"
#include "flow/handlers/OnRoundCompletedEnter.h"
#include "flow/handlers/OnRoundFailedEnter.h"
#include "flow/states/StateCleanupSystem.h"
#include "flow/states/StateFactory.h"
#include "flow/trackers/PelmoraAnalyticsEventDispatcher.h"
#include "flow/trackers/RoundCompletedTracker.h"
#include "flow/trackers/RoundFailedTracker.h"
#include "gameplay/enemy/AdditionalSpawn.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "gameplay/unit/UnitAnimator.h"
#include "levels/progress/ProgressionInfo.h"
#include "levels/reward/LevelReward.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "support/Pipeline.h"
#include "ui/core/ScreenComponents.h"
#include "utils/vibro/VibroSettings.h"

namespace FlowTest
{
    namespace States = Modules::EventGroup;
    using Modules::PlayerLevel::ProgressionInfo;
    using PlayerMarker = Modules::Vardok::Player::Components::Player;
    using EnemyMarker = Modules::Vardok::Enemy::Components::Enemy;
    using Modules::Vardok::Enemy::Components::AdditionalSpawn;

    // One screen request reduced to the two numbers that name it. The defaulted equality is what
    // lets tests compare whole vectors of requests, order included.
    struct Screen
    {
        int Layer = 0;
        int ID = 0;
        friend bool operator==(const Screen&, const Screen&) = default;
    };

    // Everything asked of the screen switcher and the level spawner, in order.
    struct Requests
    {
        std::vector<Screen> Screens;
        std::vector<int> Levels;
        // Adds up the UIUpdate entities found in each Run, so one update seen in one frame counts
        // 1.
        int UIUpdates = 0;
    };

    // Run copies each request into the log and then removes it. Being the last row of the
    // pipeline, it sees in the same frame what the handlers before it have asked for.
    class RequestServer final : public Ecs::IRunSystem
    {
    public:
        // The log is borrowed, not owned: it has to outlive the last Run.
        explicit RequestServer(Requests& log) : _log(&log) {}
        void Inject(Ecs::Injector& in) override { in(_screens, _spawns, _updates); }
        void Run() override
        {
            for (int i : *_screens)
            {
                _log->Screens.push_back({_screens->Get1(i).Layer, _screens->Get1(i).ID});
                // A served request goes away with its entity; left in the world, it would be
                // logged again in the next frame.
                _screens->GetEntity(i).Destroy();
            }
            for (int i : *_spawns)
            {
                _log->Levels.push_back(_spawns->Get1(i).LevelID);
                _spawns->GetEntity(i).Destroy();
            }
            // Updates are only counted, not destroyed, because the pipeline removes UIUpdate
            // itself as a one-frame component.
            _log->UIUpdates += _updates->Count();
        }

    private:
        Requests* _log;
        Ecs::Filter<Ecs::Inc<UICoreECS::ShowScreenTag>>* _screens = nullptr;
        Ecs::Filter<Ecs::Inc<Modules::LevelSpawner::SpawnLevelSignal>>* _spawns = nullptr;
        Ecs::Filter<Ecs::Inc<UICoreECS::UIUpdate>>* _updates = nullptr;
    };

    class FlowFixture : public ::testing::Test
    {
    protected:
        // The services and the static flags are shared by the whole process, so each test installs
        // its own and resets the flags before any system is built. The members are already
        // constructed when this body runs, which is why Store and the others can be handed over
        // here.
        FlowFixture()
        {
            Engine::PreferenceStore::SetCurrent(Store);
            Engine::IHaptics::SetCurrent(Haptics);
            Engine::IAnalytics::SetCurrent(Analytics);
            Modules::VibroService::VibroSettings::VibroEnabled = true;
            ProgressionInfo::CurrentLevel = 0;
            // The "win" parameter has to exist under the very name that WinAnimKey gives below, as
            // Posing reads it back by that name. Parameters and states are filled in before
            // Prepare.
            Controller->Parameters = {{"win", "bool"}};
            Controller->States = {Engine::AnimatorState{"Idle", "", 1.0f, true}};
            Controller->Prepare();
            AnimatorConfig->WinAnimKey = "win";
        }
        ~FlowFixture() override
        {
            // The world goes first because player components point at animators owned by the
            // scene; destroying the scene before it would leave them dangling. The services are
            // withdrawn last, so both teardowns can still reach them.
            Pipe.World.DestroyWorld();
            Scene.DestroyAll();
            Engine::PreferenceStore::SetCurrent(nullptr);
            Engine::IHaptics::SetCurrent(nullptr);
            Engine::IAnalytics::SetCurrent(nullptr);
            Modules::VibroService::VibroSettings::VibroEnabled = true;
            ProgressionInfo::CurrentLevel = 0;
        }

        // Builds the rows with the level number `savedLevel` in the store; GameInit then enters
        // NextLevelState, which the first Step sees.
        void Start(int savedLevel = 0, bool withWallets = true)
        {
            // The number has to be in the store before the systems start. CurrentLevel was set to
            // 0 by the constructor, so a non-zero level request can only stem from this value.
            Store->SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, savedLevel);
            using namespace Modules::Vardok;
            // The order carries the rules the tests rely on. Trackers enter states before the
            // cleanup row, which drops the older state, and the handlers after it react in the
            // same frame. The restart row stands before the next-level row, so the NextLevelState
            // it makes is handled at once, while the analytics row has already run and does not
            // see that entry.
            Pipe.Add<GameInit>();                                    // 1
            Pipe.Add<RoundCompletedTracker>();                       // 4
            Pipe.Add<RoundFailedTracker>();                          // 5
            Pipe.Add<PelmoraAnalyticsEventDispatcher>();             // 45
            Pipe.Add<States::StateCleanupSystem>();                  // 46
            Pipe.Add<EventHandlers::OnRestartRoundEnter>();          // 47
            Pipe.Add<EventHandlers::OnNextLevelEnter>();             // 48
            Pipe.Add<EventHandlers::LevelRewardSystem>();            // the level's reward
            Pipe.Add<EventHandlers::OnGamePlayStateEnter>();         // 49
            Pipe.Add<EventHandlers::OnRoundCompletedEnter>();        // 50
            Pipe.Add<EventHandlers::OnRoundFailedEnter>();           // 51
            Pipe.Add<RequestServer>(Served);                         // "UICore", "LevelSpawner"
            // These components last until the end of one run. Without this, an entry or a level
            // announcement would be handled again in every later frame.
            Pipe.OneFrame<States::StateEnter>()
                .OneFrame<Modules::Currency::CurrencyChangedSignal>()
                .OneFrame<UICoreECS::UIUpdate>()
                .OneFrame<Modules::LevelSpawner::LevelSpawnedSignal>();
            // Without wallets nothing is injected and the Wallets pointer stays null, so such a
            // test must not dereference it.
            if (withWallets)
            {
                // Made on the heap and held by the fixture because the systems receive a reference
                // to it; it is injected before Init.
                Wallets = std::make_unique<Modules::Currency::WalletsFacade>(3, Pipe.World);
                Pipe.Systems.Inject(*Wallets);
            }
            Pipe.Init();
        }

        // The frame runs at the time reached so far, and dt counts from the next frame on: three
        // steps of 0.6 from zero are run at 0, 0.6 and 1.2.
        void Step(float dt = 1.0f / 60.0f) { Pipe.Step(dt); }

        // An entry made between frames, as a button makes it.
        template <typename State>
        void Enter()
        {
            States::StateFactory::CreateState<State>(Pipe.World);
        }
        // The level spawner's announcement, seen by the whole next frame.
        void LevelLoaded() { Pipe.World.NewEntity().Get<Modules::LevelSpawner::LevelSpawnedSignal>(); }

        // From the first frame to play, with a level loaded, a player and `enemies` enemies.
        // The clock stands still meanwhile, so the next frame still reads `Pipe.Time.Time`.
        void ReachPlay(int enemies = 1)
        {
            // Three frames, one event each: the first handles the entry GameInit made, the second
            // the loaded level, the third the entry into play. Merging the first two would change
            // the order of the screen requests.
            Step(0.0f);
            LevelLoaded();
            // The units have to exist before play is entered, since a play state without a player
            // counts as lost and one without enemies starts the completion grace.
            Player = MakePlayer();
            for (int i = 0; i < enemies; ++i)
                Foes.push_back(MakeEnemy());
            Step(0.0f);
            Enter<States::GamePlayState>();
            Step(0.0f);
        }

        // The marker alone makes an enemy here; destroying the returned entity is how tests defeat
        // it.
        Ecs::Entity MakeEnemy()
        {
            const Ecs::Entity enemy = Pipe.World.NewEntity();
            enemy.Get<EnemyMarker>();
            return enemy;
        }

        // A player whose animator can take the win pose; `animated` false leaves it without one.
        Ecs::Entity MakePlayer(bool animated = true)
        {
            const Ecs::Entity player = Pipe.World.NewEntity();
            auto& marker = player.Get<PlayerMarker>();
            // The marker's Animator stays unset in this case, so Posing must not be called for
            // such a player.
            if (!animated)
                return player;
            Engine::GameObject& object = Scene.CreateObject("Player");
            auto& rig = object.AddComponent<Engine::Animator>();
            rig.SetController(Controller);
            auto& animator = object.AddComponent<Modules::Vardok::Unit::SceneComponents::UnitAnimator>();
            // The rig and the config are assigned by hand before Init, and the marker gets its
            // pointer last, once the animator is ready.
            animator._animator = Engine::PtrOf(&rig);
            animator._config = AnimatorConfig;
            animator.Init(player, Pipe.World, nullptr);
            marker.Animator = Engine::PtrOf(&animator);
            return player;
        }

        // Follows the marker's Animator without a check, so it is only for players made with an
        // animator.
        [[nodiscard]] static bool Posing(Ecs::Entity player)
        {
            return player.Get<PlayerMarker>().Animator->_animator->GetBool("win");
        }

        // Counts the entities that carry all of Ts at once, not those that have just one of them.
        template <typename... Ts>
        [[nodiscard]] int Count()
        {
            return Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<Ts...>>>().Count();
        }
        // The argument only supplies its type. Both counts are needed: the first rules out a
        // second state beside the wanted one, the second checks that the single state is of the
        // wanted type. With two states alive the answer is false even if one of them matches.
        [[nodiscard]] bool Current(auto state)
        {
            using State = decltype(state);
            return Count<States::GameState>() == 1 && Count<State, States::GameState>() == 1;
        }

        // Keeps the order of the calls, so tests can check a failure pulse followed by a success
        // pulse.
        [[nodiscard]] std::vector<Engine::HapticKind> Pulses() const
        {
            std::vector<Engine::HapticKind> kinds;
            for (const auto& call : Haptics->Calls())
                kinds.push_back(call.Kind);
            return kinds;
        }

        // A new store for each test keeps saved levels and wallet amounts from leaking into the
        // next one.
        std::shared_ptr<Engine::PreferenceStore> Store = std::make_shared<Engine::PreferenceStore>();
        std::shared_ptr<Engine::HeadlessHaptics> Haptics = std::make_shared<Engine::HeadlessHaptics>();
        std::shared_ptr<Engine::HeadlessAnalytics> Analytics = std::make_shared<Engine::HeadlessAnalytics>();
        std::shared_ptr<Engine::AnimatorController> Controller = std::make_shared<Engine::AnimatorController>();
        std::shared_ptr<Modules::Vardok::Unit::Data::AnimatorConfig> AnimatorConfig =
            std::make_shared<Modules::Vardok::Unit::Data::AnimatorConfig>();
        Engine::Scene Scene{"Flow"};
        TestSupport::Pipeline Pipe;
        std::unique_ptr<Modules::Currency::WalletsFacade> Wallets;
        // RequestServer keeps this object's address. Tests may empty it with an assignment in the
        // middle of a run, as that changes the contents and not the place.
        Requests Served;
        Ecs::Entity Player;
        // Filled by ReachPlay in order of creation; Foes[0] exists only if at least one enemy was
        // asked for.
        std::vector<Ecs::Entity> Foes;
    };
}
