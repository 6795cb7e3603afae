// "VardokGame": the order is behaviour (signals made by one system are read by later ones in
// the same frame); the row numbers are the positions in the gameplay order. Rows marked
// "(trace only)" and "(feedback)" only observe: they write the trace, play sounds and show
// effects, and change nothing the other rows read.
#include "flow/assembly/VardokProvider.h"

#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "flow/assembly/GameInit.h"
#include "flow/assembly/TraceRecorders.h"
#include "flow/handlers/LevelRewardSystem.h"
#include "flow/handlers/OnGamePlayStateEnter.h"
#include "flow/handlers/OnNextLevelEnter.h"
#include "flow/handlers/OnRestartRoundEnter.h"
#include "flow/handlers/OnRoundCompletedEnter.h"
#include "flow/handlers/OnRoundFailedEnter.h"
#include "flow/trackers/PelmoraAnalyticsEventDispatcher.h"
#include "flow/trackers/RoundCompletedTracker.h"
#include "flow/trackers/RoundFailedTracker.h"
#include "flow/states/StateCleanupSystem.h"
#include "gameplay/camera/CameraDistanceScaler.h"
#include "gameplay/camera/CameraInit.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "gameplay/crowd/CrowdSpawner.h"
#include "gameplay/crowd/CrowdUnitDestructor.h"
#include "gameplay/crowd/CrowdUnitMoveEffector.h"
#include "gameplay/crowd/CrowdUnitMover.h"
#include "gameplay/effects/ChangeMaterialOnDestroyEffector.h"
#include "gameplay/effects/DestructorEffector.h"
#include "gameplay/effects/FailedEffector.h"
#include "gameplay/effects/PlayParticleOnDestroyEffector.h"
#include "gameplay/effects/PuddleCleaner.h"
#include "gameplay/effects/StompedEffector.h"
#include "gameplay/enemy/AdditionalSpawnTracker.h"
#include "gameplay/enemy/EnemyAttackProcessing.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/EnemyDestructor.h"
#include "gameplay/enemy/EnemyMoveEffector.h"
#include "gameplay/enemy/EnemyTargetRemover.h"
#include "gameplay/enemy/NavMeshDataUpdater.h"
#include "gameplay/enemy/NearPlayerTargeter.h"
#include "gameplay/enemy/OnEnemyLevelUp.h"
#include "gameplay/enemy/RemoveAgroOnFewEnemy.h"
#include "gameplay/enemy/RemoveAgroOnLevelDifference.h"
#include "gameplay/enemy/StrategyProcessing.h"
#include "gameplay/feedback/DestructionSoundEffector.h"
#include "gameplay/feedback/GameplaySoundEffector.h"
#include "gameplay/feedback/LevelUpEffector.h"
#include "gameplay/hud/PlayerStreakUpdateSystem.h"
#include "gameplay/hud/arrows/UpdateEnemyArrowSystem.h"
#include "gameplay/hud/bar/UpdateProgressBarSystem.h"
#include "gameplay/hud/UnitUIDestructor.h"
#include "gameplay/hud/UpdateUnitProgressUISystem.h"
#include "gameplay/onboarding/OnboardingSystem.h"
#include "gameplay/player/OnPlayerLevelUp.h"
#include "gameplay/player/PlayerAttackProcessing.h"
#include "gameplay/player/PlayerConfig.h"
#include "gameplay/player/PlayerDestructor.h"
#include "gameplay/player/PlayerInputProcessing.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionPoints.h"
#include "gameplay/progression/LevelChanger.h"
#include "gameplay/progression/PointsHolderDestructor.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/weapon/DestroyOnTouchProcessing.h"
#include "gameplay/weapon/FOVUpdater.h"
#include "gameplay/weapon/WeaponAttackedProcessing.h"
#include "gameplay/weapon/WeaponFailedTracker.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "input/joystick/JoysitckPanelDrawer.h"
#include "input/joystick/JoystickConfig.h"
#include "input/joystick/JoystickSystem.h"
#include "root/container/MonoContainer.h"
#include "utils/timers/WaitTimerSystem.h"

namespace Modules::Vardok
{
    // The strings are the authored keys and match the member names, underscore included.
    // ReportMissingReferences() repeats five of them as literals, so a renamed key has to be
    // changed there too.
    void VardokProvider::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_puddleAliveTime", _puddleAliveTime);
        v.Field("_joystickConfig", _joystickConfig);
        v.Field("_playerConfig", _playerConfig);
        v.Field("_enemyConfig", _enemyConfig);
        v.Field("_crowdConfig", _crowdConfig);
        v.Field("_destructionPoints", _destructionPoints);
        v.Field("_feedbackConfig", _feedbackConfig);
    }

    void VardokProvider::ReportMissingReferences() const
    {
        // A provider without a path is reported under its type name, so the message still says
        // where to look.
        const std::string file = Path().empty() ? std::string("VardokProvider") : Path();
        // Each absent reference gives one line, such as "VardokProvider: /_crowdConfig: no
        // CrowdConfig (missing, unreadable or of another type); no crowd is made". It only logs;
        // nothing is replaced by a default here. The consequence texts describe what the systems
        // do with a null config, so they need updating when that behaviour changes.
        const auto check = [&file](bool present, const char* field, const char* type, const char* consequence) {
            if (!present)
                Engine::Log::Error(file + ": /" + field + ": no " + type + " (missing, unreadable or of another type); " + consequence);
        };
        check(_joystickConfig != nullptr, "_joystickConfig", "JoystickConfig", "the joystick uses its defaults");
        check(_playerConfig != nullptr, "_playerConfig", "PlayerConfig", "the player cannot move, strike or level up");
        check(_enemyConfig != nullptr, "_enemyConfig", "EnemyConfig", "enemies cannot choose targets, strike or level up");
        check(_crowdConfig != nullptr, "_crowdConfig", "CrowdConfig", "no crowd is made");
        check(_destructionPoints != nullptr, "_destructionPoints", "DestructionPoints", "props and crowd units pay 0 points");
    }

    // Builds the gameplay group and hands its ownership to the caller. The signal types that go
    // with it are registered on the caller's endFrame, and the last parameter is not used. The
    // members are read when this runs, so the authored fields have to be filled in before the
    // call.
    std::unique_ptr<Ecs::Systems> VardokProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&)
    {
        auto group = std::make_unique<Ecs::Systems>(world, "VardokGame");
        // Without the app container the gameplay systems are not set up at all: scene 0 is
        // requested and the caller gets an empty group, not null. This return comes before the
        // OneFrame calls, so endFrame is left untouched as well.
        if (!Root::ContainerComponentModel::AppContainer::Instance())
        {
            Engine::Log::Warning(MissingContainerWarning);
            Engine::IHaptics::Current().Play(Engine::HapticKind::Vibrate);
            Engine::SceneManager::Current().LoadScene(0);
            return group;
        }

        // A missing tuning asset is named here once; the systems that take it run without it
        // (each does nothing that needs it) rather than the game stopping.
        ReportMissingReferences();
        // The configs may be null after the report above, so each is tested before its
        // ProgressionConfig is read. A null progression is passed on to the matching LevelChanger
        // rather than leaving that row out, which keeps the order the same whatever assets are
        // present.
        const auto playerProgression = _playerConfig ? _playerConfig->ProgressionConfig : nullptr;
        const auto enemyProgression = _enemyConfig ? _enemyConfig->ProgressionConfig : nullptr;

        using namespace Player::Systems;
        using namespace Enemy::Systems;
        using namespace Crowd::Systems;
        using namespace Weapon::Systems;
        using namespace Unit::Systems;
        using namespace Progression::Systems;
        using namespace Houses::Systems;
        using namespace UI::Systems;
        // Every row below is added unconditionally, so a missing asset never shifts the positions.
        // Moving a row changes which signals it sees in the current frame, so check what the rows
        // above write and the rows below read before reordering.
        Ecs::Systems& g = *group;
        // Its Init() loads the progression info before creating NextLevelState, so the first state
        // starts with the level number in place.
        g.Add<GameInit>();                                                      // 1
        g.Add<CameraInit>();                                                    // 2
        g.Add<NavMeshDataUpdater>();                                            // 3
        g.Add<RoundCompletedTracker>();                                         // 4
        g.Add<RoundFailedTracker>();                                            // 5
        // The joystick rows share one config and stand above PlayerInputProcessing, so the stick
        // data that row 8 reads can be this frame's.
        g.Add<Joystick::JoystickSystem>(_joystickConfig);                       // 6
        g.Add<Joystick::UI::JoysitckPanelDrawer>(_joystickConfig);              // 7
        g.Add<PlayerInputProcessing>(_playerConfig);                            // 8
        // Runs after the joystick and the player's input, so the position, heading and stick
        // values in one event belong to the same frame. Observers like this one carry no number,
        // which keeps the numbering to the gameplay rows.
        g.Add<Diagnostics::PlayerPoseTraceRecorder>(PlayerPosePeriod);          // (trace only)
        g.Add<PlayerAttackProcessing>(_playerConfig);                           // 9
        g.Add<AdditionalSpawnTracker>();                                        // 10
        // The enemy config goes unchecked to this row and to rows 12, 13, 15 and 40. Each of them
        // has to cope with null, as ReportMissingReferences() only logs it.
        g.Add<RemoveAgroOnFewEnemy>(_enemyConfig);                              // 11
        g.Add<StrategyProcessing>(_enemyConfig);                                // 12
        g.Add<NearPlayerTargeter>(_enemyConfig, 0.05f);                         // 13
        g.Add<RemoveAgroOnLevelDifference>();                                   // 14
        g.Add<EnemyAttackProcessing>(_enemyConfig);                             // 15
        g.Add<EnemyTargetRemover>();                                            // 16
        g.Add<EnemyMoveEffector>();                                             // 17
        // The spawner comes before the mover and its effector, so those two run after any spawning
        // of the same frame. Rows 18 and 19 both receive the crowd config, which may be null.
        g.Add<CrowdSpawner>(_crowdConfig);                                      // 18
        g.Add<CrowdUnitMover>(_crowdConfig, 0.07f);                             // 19
        g.Add<CrowdUnitMoveEffector>();                                         // 20
        g.Add<WeaponFailedTracker>();                                           // 21
        g.Add<Onboarding::Systems::OnboardingSystem>();                         // (feedback)
        g.Add<WeaponAttackedProcessing>();                                      // 22
        g.Add<DestroyOnTouchProcessing>();                                      // 23
        // Placed above the destructor rows 27 to 31, so the victim's kind and its Progression are
        // read before any of those run. The recorder tells a player, an enemy or a crowd unit by
        // its components, so it depends on them still being there.
        g.Add<Diagnostics::DestroyedTraceRecorder>();                           // (trace only)
        g.Add<Feedback::Systems::DestructionSoundEffector>(_feedbackConfig);    // (feedback)
        g.Add<StompedEffector>();                                               // 24
        g.Add<FailedEffector>();                                                // 25
        g.Add<DestructorEffector>(GroundHeight);                                // 26
        // Receives the points asset even when it is null; props and crowd units then pay 0 points,
        // as the report says.
        g.Add<PointsHolderDestructor>(_destructionPoints);                      // 27
        g.Add<EnemyDestructor>();                                               // 28
        g.Add<PlayerDestructor>();                                              // 29
        g.Add<CrowdUnitDestructor>();                                           // 30
        g.Add<UnitUIDestructor>();                                              // 31
        g.Add<PlayParticleOnDestroyEffector>();                                 // 32
        g.Add<ChangeMaterialOnDestroyEffector>();                               // 33
        // The lifetime is the authored _puddleAliveTime at the moment the group is built.
        g.Add<PuddleCleaner>(_puddleAliveTime);                                 // 34
        // One template serves both sides: the component type picks the entities and each instance
        // gets its own progression. A third kind of levelling unit would need its own instance
        // here, above the trace recorder.
        g.Add<LevelChanger<Player::Components::Player>>(playerProgression);    // 35
        g.Add<LevelChanger<Enemy::Components::Enemy>>(enemyProgression);       // 36
        // Stands below both level changers. Between them it would miss the level changes that the
        // enemy row signals later in the frame.
        g.Add<Diagnostics::LevelChangedTraceRecorder>();                        // (trace only)
        // From here to row 44 the rows run after both level changers, so whatever they read from
        // Progression already includes this frame's level changes.
        g.Add<CameraDistanceScaler>(10.0f, 10.0f);                              // 37
        g.Add<FOVUpdater>();                                                    // 38
        g.Add<OnPlayerLevelUp>();                                               // 39
        g.Add<OnEnemyLevelUp>(_enemyConfig);                                    // 40
        g.Add<UpdateProgressBarSystem>();                                       // 41
        g.Add<UpdateEnemyArrowSystem>();                                        // 42
        g.Add<UpdateUnitProgressUISystem>();                                    // 43
        g.Add<PlayerStreakUpdateSystem>();                                      // 44
        g.Add<PelmoraAnalyticsEventDispatcher>();                               // 45
        g.Add<EventGroup::StateCleanupSystem>();                                // 46
        g.Add<EventHandlers::OnRestartRoundEnter>();                            // 47
        g.Add<EventHandlers::OnNextLevelEnter>();                               // 48
        // Has no row number, yet it is not marked as an observer either, so the promise that
        // unnumbered rows change nothing does not cover it. Treat its place between rows 48 and 49
        // as part of the gameplay order.
        g.Add<EventHandlers::LevelRewardSystem>();                              // (the level's reward)
        g.Add<EventHandlers::OnGamePlayStateEnter>();                           // 49
        g.Add<EventHandlers::OnRoundCompletedEnter>();                          // 50
        g.Add<EventHandlers::OnRoundFailedEnter>();                             // 51
        g.Add<Utils::TimedDestructorSystem>();                                  // 52
        g.Add<Utils::WaitTimerSystem>();                                        // 53
        // At the end of the group these two can see signals made by any gameplay row of the frame,
        // whereas DestructionSoundEffector, which takes the same config, sits higher up beside the
        // destruction rows.
        g.Add<Feedback::Systems::GameplaySoundEffector>(_feedbackConfig);       // (feedback)
        g.Add<Feedback::Systems::LevelUpEffector>(_feedbackConfig);             // (feedback)

        // These types are registered on endFrame instead of the group, so their one-frame handling
        // stays out of the numbered order, and the last feedback rows are not cut off from them by
        // a row above. DestroySignal and LevelChangedSignal are the ones the trace recorders
        // filter on. A new signal meant to last a single frame needs its own line here.
        endFrame.OneFrame<EventGroup::StateEnter>();
        endFrame.OneFrame<Components::DestroySignal>();
        endFrame.OneFrame<Progression::Components::RecalculateLevelSignal>();
        endFrame.OneFrame<Progression::Components::LevelChangedSignal>();
        endFrame.OneFrame<Unit::Components::StompedSignal>();
        endFrame.OneFrame<Unit::Components::FailedSignal>();
        endFrame.OneFrame<Weapon::Components::StartAttackSignal>();
        endFrame.OneFrame<UI::Components::PlayerHittedSignal>();
        return group;
    }
}
