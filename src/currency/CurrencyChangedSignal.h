// Announces one wallet change: one entity per change, removed by the end-frame group.
#pragma once

namespace Modules::Currency
{
    struct CurrencyChangedSignal
    {
    };
}
