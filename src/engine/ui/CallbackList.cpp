// Invoking callback lists: authored entries through the method registry, then code callbacks.
#include "engine/ui/CallbackList.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/CallbackMethods.h"

namespace Engine
{
    namespace
    {
        // Runs callbacks in two passes, authored entries first and stored functions second. An
        // authored entry goes from target object to registered method to converted argument; a
        // failed step logs an error and ends that entry alone. Nothing resolved is kept, so each
        // call sees the methods registered at that time.
        const char* KindName(CallbackArg arg)
        {
            switch (arg)
            {
            case CallbackArg::Bool: return "true or false";
            case CallbackArg::Number: return "a number";
            case CallbackArg::String: return "a string";
            case CallbackArg::None: break;
            }
            return "nothing";
        }

        void Run(const CallbackList::Entry& e)
        {
            GameObject* target = e.Target.Get();
            if (!target)
            {
                Log::Error("Callback '" + e.Method + "': its target object is missing or destroyed");
                return;
            }
            CallbackMethods::Binding binding;
            if (!CallbackMethods::Find(*target, e.Method, binding))
            {
                Log::Error("Callback '" + e.Method + "': no such method on '" + target->Name() + "'");
                return;
            }
            CallbackValue value;
            // The binding says which kind the text must read as, so conversion has to follow the
            // lookup.
            if (!CallbackMethods::Convert(binding.Arg, e.Arg, value))
            {
                Log::Error("Callback '" + e.Method + "' on '" + target->Name() + "': arg \"" + e.Arg + "\" is not " +
                           KindName(binding.Arg));
                return;
            }
            binding.Call(value);
        }
    }

    void CallbackList::Entry::Fields(FieldVisitor& v)
    {
        v.Field("target", Target);
        v.Field("method", Method);
        v.Field("arg", Arg);
    }

    void CallbackList::Add(Callback callback) { _calls.push_back({std::move(callback), nullptr}); }

    // Keeps the owner's lifetime record rather than the owner, so the flag can still be read after
    // the object is gone.
    void CallbackList::Add(const Object& owner, Callback callback) { _calls.push_back({std::move(callback), owner.Life()}); }

    void CallbackList::Clear()
    {
        _entries.clear();
        _calls.clear();
    }

    void CallbackList::Invoke() const
    {
        // Looping over the members themselves would break when a callback adds to or clears this
        // list, since that invalidates the iterators and may destroy the function being run.
        const std::vector<Entry> entries = _entries;
        const std::vector<Call> calls = _calls;
        for (const Entry& e : entries)
            Run(e);
        // The flag is read just before each call, so an owner destroyed by an earlier callback is
        // already skipped in this pass.
        for (const Call& call : calls)
            if (!call.Owner || call.Owner->Alive)
                call.Function();
    }
}
