// A timed routine: a C++20 coroutine that the Routines scheduler runs for a component,
// suspended by co_await WaitForSeconds, WaitForSecondsRealtime or NextFrame (RoutineWaits.h).
//
//     Routine Blink(Renderer& r) { r.Hide(); co_await WaitForSeconds(0.5f); r.Show(); }
//     Routines::Current().Start(*this, Blink(renderer));
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine
{
    class Routines;

    namespace Detail
    {
        // What a suspended routine waits for.
        struct RoutineWait
        {
            enum class Kind : std::uint8_t
            {
                Step,      // the next Step
                GameTime,  // Seconds of scaled time
                RealTime   // Seconds of unscaled time
            };
            Kind What = Kind::Step;
            double Seconds = 0.0;
            double Elapsed = 0.0;
            // The first Step that counts toward the wait (and may end it).
            std::uint64_t FromStep = 0;
        };
    }

    class Routine
    {
    public:
        struct promise_type
        {
            Routines* Scheduler = nullptr;
            Detail::RoutineWait Wait;
            std::exception_ptr Error;

            Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
            // Suspended until Routines::Start, which runs it at once up to its first wait.
            std::suspend_always initial_suspend() noexcept { return {}; }
            // Kept until the scheduler frees it.
            std::suspend_always final_suspend() noexcept { return {}; }
            void return_void() noexcept {}
            void unhandled_exception() noexcept { Error = std::current_exception(); }
        };
        using Handle = std::coroutine_handle<promise_type>;

        Routine() = default;
        Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
        Routine& operator=(Routine&& other) noexcept
        {
            if (this != &other)
            {
                Reset();
                _handle = std::exchange(other._handle, {});
            }
            return *this;
        }
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;
        // A routine never started is freed without running.
        ~Routine() { Reset(); }

        [[nodiscard]] bool Valid() const { return static_cast<bool>(_handle); }

    private:
        friend class Routines;
        explicit Routine(Handle handle) : _handle(handle) {}
        Handle Release() { return std::exchange(_handle, {}); }
        void Reset()
        {
            if (_handle)
                _handle.destroy();
            _handle = {};
        }

        Handle _handle;
    };
}
