// Weak references to engine objects. An object is freed the moment it is destroyed;
// a Ptr to it then tests false (it never dangles and never names a new object).
#pragma once

#include <cassert>
#include <memory>

namespace Engine
{
    // Shared between an object and every Ptr to it; outlives the object.
    struct Lifetime
    {
        bool Alive = true;
    };

    template <typename T>
    class Ptr
    {
    public:
        Ptr() = default;
        Ptr(std::nullptr_t) {}
        Ptr(T* raw, std::shared_ptr<Lifetime> life) : _raw(raw), _life(std::move(life)) {}
        template <typename U>
        Ptr(const Ptr<U>& other) : _raw(other.Raw()), _life(other.Life()) {}

        [[nodiscard]] bool Alive() const { return _raw != nullptr && _life && _life->Alive; }
        explicit operator bool() const { return Alive(); }

        // @warning Only on a live Ptr.
        T* operator->() const { assert(Alive()); return _raw; }
        T& operator*() const { assert(Alive()); return *_raw; }
        // The object if alive, else nullptr.
        [[nodiscard]] T* Get() const { return Alive() ? _raw : nullptr; }

        [[nodiscard]] T* Raw() const { return _raw; }
        [[nodiscard]] const std::shared_ptr<Lifetime>& Life() const { return _life; }

        friend bool operator==(const Ptr& a, const Ptr& b) { return a.Get() == b.Get(); }
        friend bool operator==(const Ptr& a, std::nullptr_t) { return !a.Alive(); }

    private:
        T* _raw = nullptr;
        std::shared_ptr<Lifetime> _life;
    };

    // Base of scene objects and components: owns the lifetime token its Ptrs watch.
    class Object
    {
    public:
        Object() : _life(std::make_shared<Lifetime>()) {}
        Object(const Object&) = delete;
        Object& operator=(const Object&) = delete;
        virtual ~Object() { _life->Alive = false; }

        [[nodiscard]] bool IsAlive() const { return _life->Alive; }
        [[nodiscard]] const std::shared_ptr<Lifetime>& Life() const { return _life; }

    protected:
        void MarkDead() { _life->Alive = false; }

    private:
        std::shared_ptr<Lifetime> _life;
    };

    template <typename T>
    Ptr<T> PtrOf(T* object)
    {
        return object ? Ptr<T>(object, object->Life()) : Ptr<T>();
    }
}
