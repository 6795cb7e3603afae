// Writes each wallet label's balance when a wallet changed or the UI asked for a refresh.
#pragma once

#include "currency/CurrencyChangedSignal.h"
#include "currency/WalletUIView.h"
#include "currency/WalletsFacade.h"
#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "ui/core/ScreenComponents.h"

namespace Modules::Currency
{
    class WalletUISystem final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<CurrencyChangedSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<WalletUIView>>* _view = nullptr;
        Ecs::Filter<Ecs::Inc<UICoreECS::UIUpdate>>* _uiUpdate = nullptr;
        WalletsFacade* _wallets = nullptr;

    public:
        // @warning Needs a WalletsFacade injected into its pipeline (CurrencyProvider does it).
        void Inject(Ecs::Injector& in) override { in(_signal, _view, _uiUpdate, _wallets); }
        void Run() override;
    };
}
