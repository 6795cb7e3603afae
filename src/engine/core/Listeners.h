// An ordered list of callbacks with stable ids, used for log sinks and service listeners.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Engine
{
    template <typename... Args>
    class Listeners
    {
    public:
        using Callback = std::function<void(Args...)>;
        using Id = int;

        Id Add(Callback callback)
        {
            const Id id = ++_lastId;
            _entries.push_back({id, std::move(callback)});
            return id;
        }

        void Remove(Id id)
        {
            std::erase_if(_entries, [id](const Entry& e) { return e.IdValue == id; });
        }

        // Calls every listener in the order added. A listener may add or remove listeners
        // meanwhile: the call goes to the set that was registered when it began.
        void Notify(Args... args) const
        {
            if (_entries.empty())
                return;
            const std::vector<Entry> snapshot = _entries;
            for (const Entry& e : snapshot)
                e.Call(args...);
        }

        [[nodiscard]] bool Empty() const { return _entries.empty(); }

    private:
        struct Entry
        {
            Id IdValue;
            Callback Call;
        };
        std::vector<Entry> _entries;
        Id _lastId = 0;
    };
}
