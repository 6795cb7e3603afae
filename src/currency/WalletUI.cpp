// Label set-up: one view entity per label.
#include "currency/WalletUI.h"

#include "currency/CurrencyLog.h"
#include "currency/WalletUIView.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Modules::Currency
{
    void WalletUI::Init(Ecs::World& world, Ecs::Entity)
    {
        if (!Text)
            Engine::Log::Error(std::string(LogPrefix) + "WalletUI on \"" + Owner().Name() +
                               "\": \"Text\" names no text label; the balance is not shown");
        // The entity is made even when Text is missing; WalletUISystem skips such a label on every
        // refresh.
        world.NewEntity().Get<WalletUIView>().View = Engine::PtrOf(this);
    }
}
