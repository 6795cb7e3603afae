// Wallet changes: value, announcement, immediate save.
#include "currency/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "currency/CurrencyChangedSignal.h"
#include "engine/core/PreferenceStore.h"

namespace Modules::Currency
{
    Wallet::Wallet(Ecs::World& world, int id) : _id(id), _world(world) {}

    Wallet::Wallet(int id) : _id(id) {}

    void Wallet::SetWorld(Ecs::World& world) { _world = world; }

    void Wallet::SetAmount(int value)
    {
        _amount = value;
        // Get gives null when no world was set or it has been torn down; the change is then saved
        // without a signal.
        if (Ecs::World* world = _world.Get())
            world->NewEntity().Get<CurrencyChangedSignal>();
        Save();
    }

    void Wallet::Save() const
    {
        Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        store.SetInt(SaveKey(), _amount);
        store.Save();
    }

    void Wallet::Load() { _amount = Engine::PreferenceStore::Current().GetInt(SaveKey(), 0); }

    void Wallet::TransitAll(Wallet& target)
    {
        // The target is credited and saved before this wallet is emptied, so a stop between the
        // two saves cannot lose the amount. With 30 here and 100 there, the target becomes 130,
        // then this one 0.
        target.SetAmount(AddBalances(target.Amount(), Amount()));
        SetAmount(0);
    }

    int AddBalances(int a, int b)
    {
        // The sum is taken in 64 bits: 2147483647 + 1 gives 2147483648, which the clamp brings
        // back to 2147483647.
        const std::int64_t sum = std::int64_t{a} + b;
        return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}
