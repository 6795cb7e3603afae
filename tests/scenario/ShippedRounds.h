// Rounds of the shipped game (build scene 0 onward, the real catalogue, levels and screens),
// driven as a player would: wait for the start screen, tap it, play, press the end panel's
// button. Outcomes a test needs at once are forced the way the game itself makes them: a
// destruction is a DestroySignal naming its destroyer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "flow/handlers/MainScreens.h"
#include "flow/states/GameStates.h"
#include "gameplay/enemy/AdditionalSpawn.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "scenario/HeadlessGame.h"
#include "ui/core/ScreenComponents.h"
#include "ui/screens/ECSUIScreen.h"

namespace Scenario
{
    using Modules::Vardok::UI::MainScreens;

    // Steps until `done` holds, at most `seconds` of game time; whether it came to hold.
    inline bool StepUntil(HeadlessGame& game, const std::function<bool()>& done, double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
        {
            if (done())
                return true;
            game.Frames(1);
        }
        return done();
    }

    // The created screen of the main layer with this ID, or null.
    inline UICoreECS::ECSUIScreen* MainScreen(HeadlessGame& game, MainScreens id)
    {
        if (!game.HasWorld())
            return nullptr;
        auto& screens = game.World().GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::UIScreen>>>();
        for (int i = 0; i < screens.Count(); ++i)
            if (screens.Get1(i).Layer == 0 && screens.Get1(i).ID == static_cast<int>(id))
                return screens.Get1(i).Screen.Get();
        return nullptr;
    }

    inline bool Showing(HeadlessGame& game, MainScreens id)
    {
        UICoreECS::ECSUIScreen* screen = MainScreen(game, id);
        return screen && screen->Owner().ActiveInHierarchy() && game.HasWorld() && [&] {
            auto& screens = game.World().GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::UIScreen>>>();
            for (int i = 0; i < screens.Count(); ++i)
                if (screens.Get1(i).Screen.Get() == screen)
                    return screens.Get1(i).Active;
            return false;
        }();
    }

    template <typename State>
    bool InState(HeadlessGame& game)
    {
        return game.HasWorld() && game.Count<State>() > 0;
    }

    // A tap (press, then release two frames later) at a screen point.
    inline void Tap(HeadlessGame& game, glm::vec2 at)
    {
        game.Press(at);
        game.Frames(2);
        game.Release(at);
        game.Frames(2);
    }

    // The centre of a UI object, in screen pixels.
    inline glm::vec2 CentreOf(const Engine::GameObject& object)
    {
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        if (!rect)
            return {0.0f, 0.0f};
        const Engine::PixelRect r = rect->ScreenRect();
        return {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f};
    }

    // The object at a path below a screen's object ("Content/Panel/NextButton"), or null.
    inline Engine::GameObject* Below(UICoreECS::ECSUIScreen* screen, const std::string& path)
    {
        if (!screen)
            return nullptr;
        Engine::GameObject* at = &screen->Owner();
        std::size_t from = 0;
        while (at && from <= path.size())
        {
            const std::size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            Engine::GameObject* next = nullptr;
            for (Engine::Transform* child : at->GetTransform().Children())
                if (child->Owner().Name() == name)
                {
                    next = &child->Owner();
                    break;
                }
            at = next;
            if (slash == std::string::npos)
                break;
            from = slash + 1;
        }
        return at;
    }

    // From wherever the game is to play: the start screen shown, then tapped (half a second
    // later, once whatever it replaced has gone; `atOnce` taps in the next frame).
    inline bool StartRound(HeadlessGame& game, bool atOnce = false, double seconds = 15.0)
    {
        if (!StepUntil(game, [&] { return Showing(game, MainScreens::TTS); }, seconds))
            return false;
        game.Frames(atOnce ? 1 : 30);
        Tap(game, {540.0f, 700.0f});
        return StepUntil(game, [&] { return InState<Modules::EventGroup::GamePlayState>(game); }, 1.0);
    }

    // Every enemy in play, later waves included, destroyed by the player until the round
    // is completed.
    inline bool WinRound(HeadlessGame& game, double seconds = 30.0)
    {
        using namespace Modules::Vardok;
        return StepUntil(
            game,
            [&] {
                if (InState<Modules::EventGroup::RoundCompletedState>(game))
                    return true;
                const Ecs::Entity player = game.First<Player::Components::Player>();
                auto& enemies = game.World().GetFilter<Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy, Components::DestructibleTag>,
                                                                     Ecs::Exc<Components::IgnoreTag>>>();
                for (int i = 0; i < enemies.Count(); ++i)
                    enemies.GetEntity(i).Get<Components::DestroySignal>().Destroyer = player;
                return false;
            },
            seconds);
    }

    // The player destroyed by nobody until the round is failed.
    inline bool LoseRound(HeadlessGame& game, double seconds = 5.0)
    {
        using namespace Modules::Vardok;
        const Ecs::Entity player = game.First<Player::Components::Player>();
        if (!player.IsAlive())
            return false;
        player.Get<Components::DestroySignal>();
        return StepUntil(game, [&] { return InState<Modules::EventGroup::RoundFailedState>(game); }, seconds);
    }

    // Presses the button of the end panel that is showing (next level or retry).
    inline bool PressEndButton(HeadlessGame& game, double seconds = 5.0)
    {
        const bool won = InState<Modules::EventGroup::RoundCompletedState>(game);
        const MainScreens id = won ? MainScreens::RoundCompleted : MainScreens::RoundFailed;
        const std::string path = won ? "Content/Panel/NextButton" : "Content/Panel/RetryButton";
        // The panel slides in first; pressed once it stands still.
        if (!StepUntil(game, [&] { return Showing(game, id); }, seconds))
            return false;
        game.Seconds(1.0);
        Engine::GameObject* button = Below(MainScreen(game, id), path);
        if (!button)
            return false;
        Tap(game, CentreOf(*button));
        return StepUntil(game, [&] { return InState<Modules::EventGroup::NextLevelState>(game); }, 1.0);
    }
}
