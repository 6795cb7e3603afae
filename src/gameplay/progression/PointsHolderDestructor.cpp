// The point award for destructions, with the player's haptic feedback and hit signal.
#include "gameplay/progression/PointsHolderDestructor.h"

#include "engine/core/Log.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Player.h"
#include "utils/vibro/Haptic.h"

namespace Modules::Vardok::Progression::Systems
{
    namespace
    {
        using PlayerMarker = Player::Components::Player;
        using UnitMarker = Unit::Components::Unit;
    }

    // Pays for each entity that carries both Progression and DestroySignal, choosing the price by
    // the victim's kind: unit, crowd unit or prop. The points go straight into the destroyer's
    // Progression, and a RecalculateLevelSignal leaves the new level to LevelChanger. The victim
    // then loses its Progression.
    PointsHolderDestructor::PointsHolderDestructor(std::shared_ptr<Data::DestructionPoints> points) : _points(std::move(points))
    {
        if (!_points)
        {
            Engine::Log::Error("PointsHolderDestructor: no DestructionPoints given; props and crowd units pay 0");
            _points = std::make_shared<Data::DestructionPoints>();
        }
    }

    // When two units destroy each other, the one handled first as victim loses its Progression, so
    // it is no longer paid when its own victim comes up; the other has already been paid.
    void PointsHolderDestructor::Run()
    {
        for (int i : *_signal)
        {
            const Ecs::Entity victim = _signal->GetEntity(i);
            const Components::Progression& v = _signal->Get1(i);
            const Ecs::Entity destroyer = _signal->Get2(i).Destroyer;
            // A victim stops being a fighter whoever destroyed it: a destroyer that is gone, or
            // that fell in this same frame (two units destroying each other), is simply not paid.
            if (!destroyer.IsAlive() || !destroyer.Has<Components::Progression>())
            {
                if (victim.Has<UnitMarker>())
                    victim.Del<UnitMarker>();
                victim.Del<Components::Progression>();
                continue;
            }
            Components::Progression& d = destroyer.Get<Components::Progression>();

            if (victim.Has<UnitMarker>())
            {
                const auto& config = victim.Get<UnitMarker>().ProgressionConfig;
                // The victim's own table sets the price: a level whose threshold is 40 adds 20
                // points. A level absent from the table is priced by the first row.
                _point = config ? config->GetProgressionByLevel(v.Level).GetThisLevelPoints : 0.0f;
                d.Points += _point * 0.5f;
                // config refers into this component, so the marker goes only after the price is
                // read.
                victim.Del<UnitMarker>();
                if (destroyer.Has<PlayerMarker>())
                {
                    // d.Level is still the level from before this award, as adding points does not
                    // change it: a level 2 victim against a level 4 player gives -2, a medium
                    // pulse.
                    UnitDestructionVibro(v.Level - d.Level);
                    // A fresh entity per kill keeps two kills in one frame as two signals.
                    _world->Get<UI::Components::PlayerHittedSignal>(_world->NewEntity());
                }
            }
            else if (victim.Has<Crowd::Components::CrowdUnit>())
                d.Points += _points->PointsForCrowdUnit;
            else
            {
                d.Points += _points->GetPointsForLevel(v.Level);
                if (destroyer.Has<PlayerMarker>())
                    ObjectDestructionVibro(v.Level);
            }
            // LevelChanger works from the total in Points, so one recalculation covers several
            // awards to the same destroyer.
            destroyer.Get<Components::RecalculateLevelSignal>();
            // Comes last because v refers to this component. Its removal also takes the victim out
            // of the filter, so it is not paid for again.
            victim.Del<Components::Progression>();
        }
    }

    void PointsHolderDestructor::UnitDestructionVibro(int levelDiff)
    {
        VibroService::PlayHaptic(levelDiff < 0 ? Engine::HapticKind::Medium : Engine::HapticKind::Heavy);
    }

    // Levels 2 and 7, for example, both keep the light default.
    void PointsHolderDestructor::ObjectDestructionVibro(int objectLevel)
    {
        Engine::HapticKind kind = Engine::HapticKind::Light;
        if (objectLevel == 3)
            kind = Engine::HapticKind::Medium;
        else if (objectLevel >= 4 && objectLevel <= 6)
            kind = Engine::HapticKind::Heavy;
        VibroService::PlayHaptic(kind);
    }
}
