// Where the bot's finger goes: the same press, move and release calls a window backend makes
// on the engine's input between frames. A disconnected sink drops every event.
#pragma once

#include <glm/glm.hpp>

namespace App::Bot
{
    class IPointerSink
    {
    public:
        virtual ~IPointerSink() = default;
        // Screen pixels, origin bottom-left.
        virtual void Press(glm::vec2 position) = 0;
        virtual void Move(glm::vec2 position) = 0;
        virtual void Release(glm::vec2 position) = 0;
    };

    // Reports to Engine::Input::Current(), as the SDL backend does.
    class EngineInputSink final : public IPointerSink
    {
    public:
        void Press(glm::vec2 position) override;
        void Move(glm::vec2 position) override;
        void Release(glm::vec2 position) override;
    };

    class DisconnectedSink final : public IPointerSink
    {
    public:
        void Press(glm::vec2) override {}
        void Move(glm::vec2) override {}
        void Release(glm::vec2) override {}
    };
}
