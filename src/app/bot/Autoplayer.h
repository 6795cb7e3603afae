// A bot that plays through the pointer, as a finger would: it taps the start screen, drags
// the floating joystick toward what it can destroy, lets go to strike when something worth
// it is in the attack zone, keeps away from stronger enemies and presses the end panels'
// buttons. It reads the world to decide and acts only through its pointer sink.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include <glm/glm.hpp>

#include "app/bot/PointerSink.h"
#include "app/bot/WorldSnapshot.h"

namespace App::Bot
{
    struct BotSettings
    {
        double Skill = 1.0;          // 0..1: reaction time, awareness of danger, choice of targets
        std::uint64_t Seed = 1;      // the bot's own choices; the game's random generator is untouched
    };

    class Autoplayer
    {
    public:
        Autoplayer(BotSettings settings, std::shared_ptr<IPointerSink> sink);

        // Call between two frames with the game time of the frame just run: looks at the
        // world and reports this gap's pointer events.
        void Step(double time);

        // Rounds that ended (won or lost) and whose end panel has been answered.
        [[nodiscard]] int RoundsPlayed() const { return _roundsPlayed; }
        [[nodiscard]] int RoundsWon() const { return _roundsWon; }

    private:
        enum class Finger
        {
            Up,
            Tapping,   // pressed on a button; lifted in a later gap
            Steering,  // holding the stick
        };

        void Play(const WorldSnapshot& world, double time);
        void Tap(const WorldSnapshot& world, double time);
        void Decide(const WorldSnapshot& world, double time);
        void Steer(const WorldSnapshot& world);
        void LiftFinger();

        // Direction to walk (ground plane, unit length) and whether the zone holds a worthy target.
        [[nodiscard]] glm::vec3 ChooseHeading(const WorldSnapshot& world, const PlayerView& player);
        [[nodiscard]] bool StrikeWorthwhile(const WorldSnapshot& world, const PlayerView& player) const;
        [[nodiscard]] bool IsDanger(const Thing& thing, const PlayerView& player) const;
        [[nodiscard]] float Value(const Thing& thing, const PlayerView& player) const;
        [[nodiscard]] double Uniform();

        BotSettings _settings;
        std::shared_ptr<IPointerSink> _sink;
        std::mt19937_64 _random;

        Finger _finger = Finger::Up;
        glm::vec2 _fingerAt{0.0f};
        glm::vec2 _lastOffset{0.0f};  // pointer minus stick centre at the last move
        float _stickRadius = 120.0f;  // pixels for full deflection, learnt from the stick's output
        bool _moved = false;          // a move has followed the press (the stick reads moves only)

        double _now = 0.0;
        glm::vec3 _heading{0.0f, 0.0f, 1.0f};
        double _nextDecision = 0.0;
        double _strikeAt = -1.0;      // when the pending release is due
        double _mayPressAt = 0.0;
        Ecs::Entity _target;
        double _targetSince = 0.0;
        glm::vec3 _lastPosition{0.0f};
        double _progressCheckAt = 0.0;
        Ecs::Entity _avoid;           // a target given up on for a while
        double _avoidUntil = 0.0;
        glm::vec3 _detour{0.0f};
        double _detourUntil = 0.0;

        GamePhase _lastPhase = GamePhase::None;
        std::optional<glm::vec2> _buttonSeen;
        double _buttonStableSince = 0.0;
        bool _roundOpen = false;
        int _roundsPlayed = 0;
        int _roundsWon = 0;
    };
}
