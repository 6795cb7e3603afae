// A screen label showing one wallet's balance. Authored fields: "Wallet" (WalletType value),
// "Text" (path of the text label inside the screen).
#pragma once

#include "currency/WalletType.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Currency
{
    class WalletUI final : public UICoreECS::AUIEntity
    {
    public:
        WalletType Wallet = WalletType::Player;
        Engine::Ptr<Engine::Text> Text;

        // Puts a WalletUIView naming this label on a new entity (the screen entity is not used).
        void Init(Ecs::World& world, Ecs::Entity screen) override;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("Wallet", Wallet);
            v.Field("Text", Text);
        }
        [[nodiscard]] const char* TypeName() const override { return "WalletUI"; }
    };
}
