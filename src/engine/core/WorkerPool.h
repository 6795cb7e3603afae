// A fixed set of threads that run the blocks of a loop together with the caller. A loop of
// `count` indices is cut into a few contiguous blocks per thread, the same cut for the same
// count and pool size; each thread takes the next block left until none is. Which thread
// runs a block varies, so the work of an index must depend on nothing a thread keeps from
// one index to the next: per-thread scratch is reset for each index, and what threads add up
// on their own (counts) is summed afterwards. Waiting threads spin briefly, then sleep until
// the next loop.
#pragma once

#include <atomic>
#include <thread>
#include <type_traits>
#include <vector>

namespace Engine
{
    class WorkerPool
    {
    public:
        // `threads` counts the caller; 1 runs every loop inline.
        explicit WorkerPool(int threads);
        ~WorkerPool();
        WorkerPool(const WorkerPool&) = delete;
        WorkerPool& operator=(const WorkerPool&) = delete;

        [[nodiscard]] int Threads() const { return _threads; }

        // Calls fn(begin, end, worker) for the blocks of [0, count), `worker` being the running
        // thread (0: the caller), and returns when all are done. Blocks hold at least `grain`
        // indices; a loop too short for two such blocks runs inline as one. Not re-entrant: fn must
        // not call it again.
        template <typename Fn>
        void ParallelFor(int count, int grain, Fn&& fn)
        {
            Run(count, grain, [](void* context, int begin, int end, int worker) { (*static_cast<std::remove_reference_t<Fn>*>(context))(begin, end, worker); }, &fn);
        }

        // The process's pool: VARDOK_WORKERS threads if set (1 to 64), else the hardware's
        // threads, at most 4.
        static WorkerPool& Shared();
        [[nodiscard]] static int DefaultThreads();

    private:
        using Job = void (*)(void*, int, int, int);

        void Run(int count, int grain, Job job, void* context);
        void RunBlocks(int worker);
        void Serve(int worker);

        int _threads;
        std::vector<std::thread> _helpers;
        // Bumped to start a loop; helpers wait for it to change.
        std::atomic<unsigned> _generation{0};
        // Helpers still busy with the current loop.
        std::atomic<int> _pending{0};
        bool _stopping = false;
        Job _job = nullptr;
        void* _context = nullptr;
        int _count = 0;
        int _blocks = 0;
        std::atomic<int> _nextBlock{0};
    };
}
