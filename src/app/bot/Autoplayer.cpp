// The bot's choices. Skill s in [0, 1] sets how often it looks again (0.08 s at 1, 0.43 s
// at 0), how late it lets go once something is in the zone, how wide a berth it gives
// stronger enemies (and how often it forgets one), how noisy its aim is and how often it
// settles for a worse target.
#include "app/bot/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Screen.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavPath.h"

namespace App::Bot
{
    namespace
    {
        constexpr float Pi = 3.14159265f;

        glm::vec3 Ground(glm::vec3 v)
        {
            v.y = 0.0f;
            return v;
        }

        // The fallback covers vectors too short to have a direction, such as two things on the
        // same spot, and avoids dividing by zero.
        glm::vec3 Normalised(glm::vec3 v, glm::vec3 fallback)
        {
            const float length = glm::length(v);
            return length > 1e-4f ? v / length : fallback;
        }

        // Turns a vector about the vertical axis and drops its height. A positive angle turns +z
        // toward +x: (0, 0, 1) by half of Pi becomes (1, 0, 0).
        glm::vec3 Rotated(glm::vec3 v, float radians)
        {
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            return {v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c};
        }

        // The ground reach of an enemy's strike from its origin: where its zone ends, and the
        // player's body adds its own half-width (a little more, to be safe).
        float EnemyReach(const Thing& enemy) { return enemy.ZoneReach + 0.5f; }
    }

    // A null sink is replaced by one that drops every event, so _sink can be called without a
    // check everywhere else.
    Autoplayer::Autoplayer(BotSettings settings, std::shared_ptr<IPointerSink> sink)
        : _settings(settings), _sink(sink ? std::move(sink) : std::make_shared<DisconnectedSink>()), _random(settings.Seed)
    {
        // The delays and chances below are all built on 1 - skill and would turn negative with a
        // skill above 1.
        _settings.Skill = std::clamp(_settings.Skill, 0.0, 1.0);
    }

    // Every random choice draws from this one generator. Adding, removing or reordering a call
    // changes all later choices for the same seed.
    double Autoplayer::Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(_random); }

    void Autoplayer::Step(double time)
    {
        _now = time;
        const WorldSnapshot world = WorldSnapshot::Take();
        // A phase change is handled before acting. A round opens on reaching an end phase and
        // counts as played only on leaving it, while a win counts at once, so RoundsWon can run
        // one ahead of RoundsPlayed while the panel is up.
        if (world.Phase != _lastPhase)
        {
            if (world.Phase == GamePhase::Completed || world.Phase == GamePhase::Failed)
            {
                _roundOpen = true;
                if (world.Phase == GamePhase::Completed)
                    ++_roundsWon;
            }
            else if (_roundOpen && (_lastPhase == GamePhase::Completed || _lastPhase == GamePhase::Failed))
            {
                _roundOpen = false;
                ++_roundsPlayed;
            }
            // Only a steering finger is lifted here. One still tapping is released by Tap or Play,
            // which both check for it first.
            if (_finger == Finger::Steering)
                LiftFinger();
            // The button of the new phase has to prove itself still from scratch, and the first
            // decision of a new round is due at once.
            _buttonSeen.reset();
            _lastPhase = world.Phase;
            _nextDecision = time;
        }
        if (world.Phase == GamePhase::Playing)
            Play(world, time);
        else
            Tap(world, time);
    }

    // Releases where the finger last was. Clearing _moved makes the next press start afresh: no
    // strike and no learning of the stick until a move has followed it.
    void Autoplayer::LiftFinger()
    {
        _sink->Release(_fingerAt);
        _finger = Finger::Up;
        _moved = false;
    }

    // A tap takes two calls: one presses, a later one releases and then waits half a second before
    // another press.
    void Autoplayer::Tap(const WorldSnapshot& world, double time)
    {
        if (_finger == Finger::Tapping)
        {
            LiftFinger();
            _mayPressAt = time + 0.5;
            return;
        }
        if (_finger != Finger::Up || time < _mayPressAt)
            return;
        const bool wantStart = world.Phase == GamePhase::NextLevel;
        const ScreenButton* button = nullptr;
        for (const ScreenButton& candidate : world.Buttons)
            if (candidate.StartsPlay == wantStart)
            {
                button = &candidate;
                break;
            }
        if (!button)
        {
            _buttonSeen.reset();
            return;
        }
        // Panels slide in: wait until the button has stood still, as an eye would.
        if (!_buttonSeen || glm::distance(*_buttonSeen, button->Centre) > 1.0f)
        {
            // The spot is recorded only when the wait restarts, so a slow slide of less than a
            // pixel per call still adds up and restarts it.
            _buttonSeen = button->Centre;
            _buttonStableSince = time;
            return;
        }
        // From 0.25 s at skill 1 to 1 s at skill 0.
        const double patience = 0.25 + 0.75 * (1.0 - _settings.Skill);
        if (time - _buttonStableSince < patience)
            return;
        _fingerAt = button->Centre;
        _sink->Press(_fingerAt);
        _finger = Finger::Tapping;
    }

    void Autoplayer::Play(const WorldSnapshot& world, double time)
    {
        if (_finger == Finger::Tapping)
        {
            // The finger can still be down from the start button when play begins. It has to come
            // up before it can take the stick.
            LiftFinger();
            _mayPressAt = time + 0.1;
            return;
        }
        if (!world.Player)
        {
            if (_finger == Finger::Steering)
                LiftFinger();
            return;
        }
        const PlayerView& player = *world.Player;
        // Needs the player check above, as Decide dereferences world.Player. Between decisions
        // Steer goes on with the last heading.
        if (time >= _nextDecision)
            Decide(world, time);
        // Looking at the zone is quick; choosing where to go is what takes a decision.
        if (_finger == Finger::Steering && _strikeAt < 0.0 && _moved && !player.Busy && StrikeWorthwhile(world, player))
            _strikeAt = time + 0.4 * (1.0 - _settings.Skill) * (0.25 + 0.75 * Uniform());

        // Letting go of the stick is the strike. At skill 1 the delay is 0 and the release happens
        // in this same call; at skill 0 it comes 0.1 to 0.4 s later. A pending strike is not
        // called off if the zone empties meanwhile.
        if (_finger == Finger::Steering && _strikeAt >= 0.0 && time >= _strikeAt)
        {
            _strikeAt = -1.0;
            LiftFinger();
            _mayPressAt = time + 0.05;
            return;
        }
        if (_finger == Finger::Up)
        {
            if (player.Busy || time < _mayPressAt)
                return;
            // Presses at mid-width, 30 percent up from the bottom: (540, 576) on a 1080x1920
            // screen.
            const Engine::Screen& screen = Engine::Screen::Current();
            _fingerAt = {0.5f * static_cast<float>(screen.Width), 0.3f * static_cast<float>(screen.Height)};
            _sink->Press(_fingerAt);
            _finger = Finger::Steering;
            _moved = false;
            return;  // the stick takes its centre from the press; it reads movement from the next frame
        }
        if (_finger == Finger::Steering)
            Steer(world);
    }

    void Autoplayer::Steer(const WorldSnapshot& world)
    {
        // Learn the stick's travel from what it made of the last move.
        if (_moved && world.StickCentre)
        {
            // Compares the last offset sent with the deflection it gave. 114 pixels read as 0.76
            // mean a radius of 150. A reading near 1 is saturated and shows only that the radius
            // is too large, so it shrinks by a tenth, down to 8 at least; almost no reading makes
            // it grow by half.
            const float offset = glm::length(_lastOffset);
            const float magnitude = glm::length(world.StickInput);
            if (magnitude > 0.05f && magnitude < 0.98f)
                _stickRadius = offset / magnitude;
            else if (magnitude >= 0.98f)
                _stickRadius = std::max(8.0f, _stickRadius * 0.9f);
            else if (offset > 0.0f)
                _stickRadius *= 1.5f;
        }
        // Until a first move has been read, the press position stands in for the stick's centre.
        const glm::vec2 centre = world.StickCentre && _moved ? *world.StickCentre : _fingerAt;
        const glm::vec2 direction{_heading.x, _heading.z};
        // World x goes to screen x and world z to screen y. Aiming at 0.95 of full travel stays
        // under the 0.98 limit above, so a well-learnt radius keeps giving usable readings.
        glm::vec2 to = centre + direction * (_stickRadius * 0.95f);
        const Engine::Screen& screen = Engine::Screen::Current();
        to.x = std::clamp(to.x, 1.0f, static_cast<float>(screen.Width) - 1.0f);
        to.y = std::clamp(to.y, 1.0f, static_cast<float>(screen.Height) - 1.0f);
        // Taken after the clamp, so that learning uses the offset really sent near a screen edge.
        _lastOffset = to - centre;
        _fingerAt = to;
        _sink->Move(_fingerAt);
        _moved = true;
    }

    // Equal levels are no danger; Value likewise counts such an enemy as prey.
    bool Autoplayer::IsDanger(const Thing& thing, const PlayerView& player) const
    {
        return thing.Kind == ThingKind::Enemy && thing.Level > player.Level;
    }

    // Worth of a thing as prey, with 0 for anything above the player's level. At level 3 an enemy
    // is worth 10, a prop 5.5 and a crowd unit 1.5.
    float Autoplayer::Value(const Thing& thing, const PlayerView& player) const
    {
        if (thing.Level > player.Level)
            return 0.0f;
        const float level = static_cast<float>(thing.Level);
        switch (thing.Kind)
        {
        case ThingKind::Crowd:
            return 1.5f;
        case ThingKind::Enemy:
            // A unit pays half its level's threshold: nothing at level 0, though it is one rival fewer.
            return thing.Level == 0 ? 1.0f : 4.0f + 2.0f * level;
        case ThingKind::Prop:
            return 1.0f + 1.5f * level;
        }
        return 0.0f;
    }

    // The current target in the zone settles it at once. Otherwise the worths are summed, and a
    // single level 0 prop, worth 1, is already enough.
    bool Autoplayer::StrikeWorthwhile(const WorldSnapshot& world, const PlayerView& player) const
    {
        float worth = 0.0f;
        for (const Thing& thing : world.Things)
            if (thing.InPlayerZone)
            {
                worth += Value(thing, player);
                if (thing.Entity == _target && Value(thing, player) > 0.0f)
                    return true;
            }
        return worth >= 1.0f;
    }

    void Autoplayer::Decide(const WorldSnapshot& world, double time)
    {
        const double skill = _settings.Skill;
        _nextDecision = time + 0.08 + 0.35 * (1.0 - skill);
        const PlayerView& player = *world.Player;

        // Not getting anywhere (a wall, a prop too big to crush): give up on the target a while.
        if (time >= _progressCheckAt)
        {
            // Checked about once a second: the bot is stuck if it steered, was free to walk, and
            // still moved less than 0.6 units since the last check. A target younger than a second
            // is given more time.
            if (_finger == Finger::Steering && !player.Busy && glm::distance(Ground(player.Position), Ground(_lastPosition)) < 0.6f &&
                time - _targetSince > 1.0)
            {
                // ChooseHeading skips this target for 3 s, while the heading swings a quarter turn
                // to a random side for 0.6 s to get round the obstacle.
                _avoid = _target;
                _avoidUntil = time + 3.0;
                _detour = Rotated(_heading, (Uniform() < 0.5 ? 0.5f : -0.5f) * Pi);
                _detourUntil = time + 0.6;
            }
            _lastPosition = player.Position;
            _progressCheckAt = time + 1.0;
        }
        const Ecs::Entity previous = _target;
        // ChooseHeading also updates _target, so the old one is kept for comparison. _targetSince
        // restarts only on a real change, or the stuck check would never come due.
        _heading = ChooseHeading(world, player);
        if (_target != previous)
            _targetSince = time;
        if (time < _detourUntil)
            _heading = Normalised(_detour + 0.3f * _heading, _detour);
        // Aim error of up to 0.45 radians either way at skill 0, and none at skill 1.
        const float noise = static_cast<float>((Uniform() - 0.5) * (1.0 - skill) * 0.9);
        _heading = Rotated(_heading, noise);
    }

    glm::vec3 Autoplayer::ChooseHeading(const WorldSnapshot& world, const PlayerView& player)
    {
        const double skill = _settings.Skill;
        const glm::vec3 here = Ground(player.Position);
        // Clearance beyond an enemy's reach, from 0.8 at skill 0 to 3 at skill 1.
        const float margin = static_cast<float>(0.8 + 2.2 * skill);

        // Drawn again at each decision: at skill 0 every stronger enemy has a 35 percent chance of
        // being overlooked. One left out here affects neither the scores nor the push below.
        std::vector<const Thing*> dangers;
        for (const Thing& thing : world.Things)
            if (IsDanger(thing, player) && Uniform() > 0.35 * (1.0 - skill))
                dangers.push_back(&thing);
        auto nearDanger = [&](glm::vec3 at) {
            for (const Thing* danger : dangers)
                if (glm::distance(Ground(danger->Position), Ground(at)) < EnemyReach(*danger) + margin)
                    return true;
            return false;
        };

        // Best few targets by worth over distance; a weaker player sometimes settles for another.
        struct Scored
        {
            const Thing* Item;
            float Score;
        };
        std::vector<Scored> scored;
        for (const Thing& thing : world.Things)
        {
            const float value = Value(thing, player);
            if (value <= 0.0f || (thing.Entity == _avoid && _now < _avoidUntil))
                continue;
            const float distance = glm::distance(here, Ground(thing.Position));
            // The added 3 prevents a division by zero and keeps very near trifles from winning: an
            // enemy worth 8 at distance 5 scores 1, a crowd unit underfoot only 0.5.
            float score = value / (distance + 3.0f);
            // Prey near a danger is marked down, not excluded, so it can still be chosen when
            // nothing better is left.
            if (nearDanger(thing.Position))
                score *= 0.05f;
            if (thing.Entity == _target)
                score *= 1.3f;  // do not dither between equals
            scored.push_back({&thing, score});
        }
        std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.Score > b.Score; });
        const Thing* target = nullptr;
        if (!scored.empty())
        {
            // At skill 0 half the decisions pick evenly among the best five, which may still give
            // the best one. At skill 1 it is always the top score.
            std::size_t pick = 0;
            if (Uniform() < 0.5 * (1.0 - skill))
                pick = static_cast<std::size_t>(Uniform() * static_cast<double>(std::min<std::size_t>(scored.size(), 5)));
            target = scored[std::min(pick, scored.size() - 1)].Item;
        }
        if (target)
            _target = target->Entity;

        glm::vec3 pull{0.0f};
        if (target)
        {
            glm::vec3 goal = Ground(target->Position);
            // Walks to the path's second corner rather than straight at the target, so the route
            // can bend round obstacles. With fewer than two corners it heads straight there.
            const Engine::NavPath path = Engine::NavMeshWorld::Current().CalculatePath(player.Position, target->Position);
            if (path.Corners.size() >= 2)
                goal = Ground(path.Corners[1]);
            pull = Normalised(goal - here, player.Forward);
        }
        else
            pull = Normalised(-here, player.Forward);  // nothing to take: walk the middle of the town

        // Each danger pushes away harder the closer it is, from 0 at the keep distance to 2.5 at
        // its centre. With a zone reach of 2 at skill 1, keep is 8.8; at 4.4 the push is 1.25 and
        // outweighs the pull, whose length is 1.
        glm::vec3 push{0.0f};
        for (const Thing* danger : dangers)
        {
            const glm::vec3 away = here - Ground(danger->Position);
            const float distance = glm::length(away);
            const float keep = (EnemyReach(*danger) + margin) * 1.6f;
            if (distance < keep)
                push += Normalised(away, -player.Forward) * (2.5f * (keep - distance) / keep);
        }
        // If pull and push cancel out, the pull wins, so the heading keeps a direction.
        return Normalised(pull + push, pull);
    }
}
