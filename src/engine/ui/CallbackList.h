// A plain list of callables invoked in order: authored entries first (each names a target
// object in the template, a method and an optional argument), then callbacks added in code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class FieldVisitor;

    class CallbackList
    {
    public:
        using Callback = std::function<void()>;

        // One authored entry: {"target": "path/in/template", "method": "Type.Method", "arg": "text"}.
        // "target" is a reference like any other ("" is the template root); "arg" is text that
        // the method's registered kind reads (see CallbackMethods).
        struct Entry
        {
            Ptr<GameObject> Target;
            std::string Method;
            std::string Arg;

            void Fields(FieldVisitor& v);
        };

        void Add(Callback callback);
        // Skipped once `owner` is destroyed.
        void Add(const Object& owner, Callback callback);
        // Removes the code callbacks and the authored entries.
        void Clear();

        // Runs the authored entries, then the code callbacks, in order, over the list as it
        // was when the call began (a callback may change it). An entry whose target is gone,
        // whose method is unknown on it, or whose argument does not read as the method's kind
        // logs an error naming the method and the target, and is skipped.
        void Invoke() const;

        [[nodiscard]] std::size_t Size() const { return _entries.size() + _calls.size(); }
        [[nodiscard]] bool Empty() const { return Size() == 0; }

        // The authored entries; a component's Fields visits them: v.Field("_onShow", list.Entries()).
        [[nodiscard]] std::vector<Entry>& Entries() { return _entries; }
        [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; }

    private:
        struct Call
        {
            Callback Function;
            std::shared_ptr<Lifetime> Owner;  // null: always called
        };
        std::vector<Entry> _entries;
        std::vector<Call> _calls;
    };
}
