// Marks a component that takes pointer events from the event system. An event goes to the
// nearest object, from the one hit up through its parents, that carries an enabled handler;
// every enabled component of that object then gets the hook.
#pragma once

namespace Engine
{
    class PointerHandler
    {
    public:
        virtual ~PointerHandler() = default;
    };
}
