/*
 * Forwards the bot's presses, moves and releases unchanged to whichever engine input is current at
 * each call.
 */
#include "app/bot/PointerSink.h"

#include "engine/ui/Input.h"

namespace App::Bot
{
    void EngineInputSink::Press(glm::vec2 position) { Engine::Input::Current().Press(position); }
    void EngineInputSink::Move(glm::vec2 position) { Engine::Input::Current().Move(position); }
    void EngineInputSink::Release(glm::vec2 position) { Engine::Input::Current().Release(position); }
}
