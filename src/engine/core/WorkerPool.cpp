/*
 * Runs index loops on the calling thread and a fixed set of helpers, which take blocks from a
 * shared counter until none is left. Run stores the loop in plain members and then bumps
 * _generation; that release, paired with the acquire load in Serve, makes the members visible to
 * the helpers. Every helper answers each bump and then lowers _pending, and Run returns only once
 * it is zero, so the next loop can overwrite the members. Calls to Run on one pool must therefore
 * not overlap. The destructor wakes the helpers the same way to end them.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Engine
{
    namespace
    {
        // Helpers spin some 15 microseconds, about the gap between the loops of one frame,
        // then sleep, so that they burn no core between frames. The caller waits for work
        // under way, so it spins longer before it sleeps.
        constexpr int HelperSpinRounds = 500;
        constexpr int CallerSpinRounds = 4000;
        constexpr int MaxThreads = 64;
        // Blocks per thread: enough that a thread held up (by uneven work or by the system)
        // leaves its share to the others.
        constexpr int BlocksPerThread = 4;

        inline void Relax()
        {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
        }
    }

    WorkerPool::WorkerPool(int threads) : _threads(std::clamp(threads, 1, MaxThreads))
    {
        _helpers.reserve(static_cast<std::size_t>(_threads - 1));
        // Numbering starts at 1 because worker 0 is the caller. Threads start in the body, when
        // all members already have their initial values.
        for (int worker = 1; worker < _threads; ++worker)
            _helpers.emplace_back([this, worker] { Serve(worker); });
    }

    WorkerPool::~WorkerPool()
    {
        // A plain bool is enough because it is written before the release bump that the helpers
        // acquire.
        _stopping = true;
        _generation.fetch_add(1, std::memory_order_release);
        _generation.notify_all();
        for (std::thread& helper : _helpers)
            helper.join();
    }

    int WorkerPool::DefaultThreads()
    {
        if (const char* text = std::getenv("VARDOK_WORKERS"))
        {
            char* end = nullptr;
            const long value = std::strtol(text, &end, 10);
            if (end != text && *end == '\0' && value >= 1 && value <= MaxThreads)
                return static_cast<int>(value);
            Log::Warning(std::string("VARDOK_WORKERS: '") + text + "' is not a thread count from 1 to " + std::to_string(MaxThreads) +
                         "; the default is used");
        }
        const unsigned hardware = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into
        // 1.
        return std::clamp(static_cast<int>(hardware), 1, 4);
    }

    WorkerPool& WorkerPool::Shared()
    {
        static WorkerPool pool(DefaultThreads());
        return pool;
    }

    void WorkerPool::RunBlocks(int worker)
    {
        // The wider type keeps count * block from overflowing int. With 10 indices in 4 blocks the
        // cuts fall at 0, 2, 5, 7 and 10, so the blocks join without gaps. Relaxed order suffices
        // for the counter, which only has to hand out each number once.
        const long long count = _count;
        for (int block = _nextBlock.fetch_add(1, std::memory_order_relaxed); block < _blocks; block = _nextBlock.fetch_add(1, std::memory_order_relaxed))
            _job(_context, static_cast<int>(count * block / _blocks), static_cast<int>(count * (block + 1) / _blocks), worker);
    }

    void WorkerPool::Run(int count, int grain, Job job, void* context)
    {
        if (count <= 0)
            return;
        // Rounding down keeps blocks at or above the grain: 100 indices with grain 30 on 4 threads
        // give 3 blocks, of 33, 33 and 34.
        const int blocks = std::min(count / std::max(grain, 1), _threads * BlocksPerThread);
        if (_threads == 1 || blocks < 2)
        {
            job(context, 0, count, 0);
            return;
        }
        _job = job;
        _context = context;
        _count = count;
        _blocks = blocks;
        _nextBlock.store(0, std::memory_order_relaxed);
        // Counts all helpers, even those that will find no block left, and must be set before the
        // bump lets them start decrementing.
        _pending.store(_threads - 1, std::memory_order_relaxed);
        _generation.fetch_add(1, std::memory_order_release);
        _generation.notify_all();
        RunBlocks(0);
        for (int round = 0; _pending.load(std::memory_order_acquire) != 0; ++round)
        {
            if (round < CallerSpinRounds)
            {
                Relax();
                continue;
            }
            // Sleeps only while the value is still the one just read, so a decrement in between is
            // not missed. The acquire load that finally reads zero also makes the helpers' results
            // visible to the caller.
            const int left = _pending.load(std::memory_order_acquire);
            if (left != 0)
                _pending.wait(left, std::memory_order_acquire);
        }
    }

    void WorkerPool::Serve(int worker)
    {
        // Matches the initial _generation, so a loop published before this thread first runs is
        // still noticed.
        unsigned seen = 0;
        for (;;)
        {
            unsigned current = _generation.load(std::memory_order_acquire);
            for (int round = 0; current == seen && round < HelperSpinRounds; ++round)
            {
                Relax();
                current = _generation.load(std::memory_order_acquire);
            }
            if (current == seen)
            {
                _generation.wait(seen, std::memory_order_acquire);
                continue;
            }
            seen = current;
            if (_stopping)
                return;
            RunBlocks(worker);
            // Only the helper that brings the count to zero wakes the caller.
            if (_pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
                _pending.notify_one();
        }
    }
}
