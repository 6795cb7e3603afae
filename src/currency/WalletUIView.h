// On a label's own entity: the wallet label that WalletUISystem refreshes.
#pragma once

#include "engine/scene/Ptr.h"

namespace Modules::Currency
{
    class WalletUI;

    struct WalletUIView
    {
        Engine::Ptr<WalletUI> View;  // tests false once the label's screen is gone
    };
}
