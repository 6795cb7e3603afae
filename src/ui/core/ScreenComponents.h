// Screen requests, the registry of created screens and the refresh signals.
#pragma once

#include "engine/scene/Ptr.h"

namespace UICoreECS
{
    class ECSUIScreen;

    // Shows the screen (Layer, ID) and hides the others of that layer. Placed alone on a fresh
    // entity, which the switcher destroys once served.
    struct ShowScreenTag
    {
        // Names no screen: the request hides every screen of its layer.
        static constexpr int HideAll = -100;
        int Layer = 0;
        int ID = 0;
    };

    // One per created screen, on an entity of its own; never removed while the world lives.
    struct UIScreen
    {
        int Layer = 0;
        int ID = 0;
        bool Active = false;  // the last command given was show
        Engine::Ptr<ECSUIScreen> Screen;
    };

    // On a screen's entity from the run that showed it until the head of the next "UICore" run.
    struct ScreenUpdateTag
    {
    };

    // Asks screen contents to refresh; on a fresh entity, removed by the end-frame group.
    struct UIUpdate
    {
    };
}
