/*
 * Checks how WorkerPool::ParallelFor cuts a range of indices into blocks and shares them among
 * threads, and how DefaultThreads picks a thread count. ParallelFor hands its callback a begin, an
 * end and a worker number, and the tests judge the pool by what those callbacks see. Most
 * callbacks record into local variables under a mutex, and the test reads these without a lock
 * once ParallelFor has returned, which relies on the call waiting for all its blocks. The test of
 * successive loops writes without a lock instead, relying on blocks that don't overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

namespace Engine
{
    namespace
    {
        using Block = std::pair<int, int>;  // begin, end

        // Runs one loop with grain 1 and returns the blocks it was cut into. A sorted set forgets
        // which block finished first, so the results of two calls can be compared directly.
        std::set<Block> Blocks(WorkerPool& pool, int count)
        {
            std::mutex mutex;
            std::set<Block> blocks;
            pool.ParallelFor(count, 1,
                             [&](int begin, int end, int worker)
                             {
                                 // The callback may run on several threads at once, and inserting
                                 // into a std::set is not thread-safe.
                                 const std::lock_guard lock(mutex);
                                 EXPECT_GE(worker, 0);
                                 // Worker numbers stay below Threads(), so a caller can use them
                                 // to index an array with one slot per worker.
                                 EXPECT_LT(worker, pool.Threads());
                                 blocks.emplace(begin, end);
                             });
            return blocks;
        }

        TEST(WorkerPoolTest, EveryIndexIsVisitedOnceInTheSameContiguousBlocksEachCall)
        {
            for (const int threads : {1, 3, 4})
            {
                WorkerPool pool(threads);
                // Covers an empty range, fewer indices than threads, 7, which divides evenly by
                // neither 3 nor 4, and a long range.
                for (const int count : {0, 1, 2, 3, 4, 7, 1000})
                {
                    const std::set<Block> first = Blocks(pool, count);
                    std::vector<int> visits(static_cast<std::size_t>(count), 0);
                    for (const auto& [begin, end] : first)
                    {
                        // No block may be empty, so a count of 0 must give no blocks at all.
                        // ASSERT ends the test here, before a bad range is walked.
                        ASSERT_LT(begin, end);
                        for (int i = begin; i < end; ++i)
                            ++visits[static_cast<std::size_t>(i)];
                    }
                    for (int i = 0; i < count; ++i)
                        EXPECT_EQ(visits[static_cast<std::size_t>(i)], 1) << threads << " threads, " << count << " indices, index " << i;
                    // Repeated because threads are scheduled differently each time; the cut must
                    // depend on the count and the pool, not on timing.
                    for (int again = 0; again < 20; ++again)
                        EXPECT_EQ(Blocks(pool, count), first) << threads << " threads, " << count << " indices";
                }
            }
        }

        TEST(WorkerPoolTest, BlocksHoldAtLeastTheGrainAndALoopOfOneBlockRunsOnTheCaller)
        {
            WorkerPool pool(4);
            struct Case
            {
                int Count;
                int Grain;
                int Blocks;  // at most four a thread
            };
            // Four threads allow at most 16 blocks, which is what 100 indices with grain 1 give.
            // Grain 30 gives 3, since a fourth block would leave only 25 indices each. Grain 50
            // just allows two blocks and 51 only one. A grain of 0 counts as 1, so 5 indices make
            // 5 blocks.
            for (const Case& c : {Case{100, 1, 16}, Case{100, 30, 3}, Case{100, 50, 2}, Case{100, 51, 1}, Case{100, 500, 1}, Case{5, 0, 5}})
            {
                std::mutex mutex;
                int blocks = 0;
                bool onCaller = true;
                const std::thread::id caller = std::this_thread::get_id();
                pool.ParallelFor(c.Count, c.Grain,
                                 [&](int begin, int end, int)
                                 {
                                     const std::lock_guard lock(mutex);
                                     ++blocks;
                                     // A range shorter than the grain still runs, as one short
                                     // block: 100 indices with grain 500 need a block of 100, not
                                     // 500.
                                     EXPECT_GE(end - begin, std::min(c.Count, std::max(c.Grain, 1)));
                                     // A single block on another thread turns this false for good.
                                     onCaller &= std::this_thread::get_id() == caller;
                                 });
                EXPECT_EQ(blocks, c.Blocks) << c.Count << " indices, grain " << c.Grain;
                // Where the work ran is checked only for one block; with more, other threads may
                // take part.
                if (c.Blocks == 1)
                {
                    EXPECT_TRUE(onCaller);
                }
            }
        }

        // A worker number is one thread throughout, so per-worker scratch is never shared.
        TEST(WorkerPoolTest, WorkerZeroIsTheCallerAndEachWorkerOneThread)
        {
            for (const int threads : {1, 4})
            {
                WorkerPool pool(threads);
                const std::thread::id caller = std::this_thread::get_id();
                std::mutex mutex;
                // One set of thread ids for each worker number, filled over all the rounds.
                std::vector<std::set<std::thread::id>> ran(static_cast<std::size_t>(threads));
                for (int round = 0; round < 200; ++round)
                    pool.ParallelFor(threads * 50, 1,
                                     [&](int, int, int worker)
                                     {
                                         const std::lock_guard lock(mutex);
                                         ran[static_cast<std::size_t>(worker)].insert(std::this_thread::get_id());
                                     });
                // Worker 0 must have run on the calling thread and on no other, and must have got
                // at least one block over the 200 rounds.
                EXPECT_EQ(ran[0], std::set<std::thread::id>{caller});
                std::set<std::thread::id> all;
                for (int worker = 1; worker < threads; ++worker)
                {
                    // None is allowed as well as one, since a worker may never get to a block
                    // before the others have taken them all.
                    EXPECT_LE(ran[static_cast<std::size_t>(worker)].size(), 1u);
                    EXPECT_FALSE(ran[static_cast<std::size_t>(worker)].contains(caller));
                    // insert reports false when the id is already there, which means an earlier
                    // worker number ran on the same thread.
                    for (const std::thread::id id : ran[static_cast<std::size_t>(worker)])
                        EXPECT_TRUE(all.insert(id).second) << "two workers on one thread";
                }
            }
        }

        // Loops back to back and after sleeps: each returns only once all its blocks are done.
        TEST(WorkerPoolTest, EachLoopSeesTheWritesOfTheLoopBefore)
        {
            WorkerPool pool(4);
            // 997 is prime, so the blocks can't all be of equal size. The remainder taken in the
            // loop below must match this size.
            std::vector<long long> values(997, 0);
            for (int round = 0; round < 3000; ++round)
            {
                // Holds in rounds 999, 1999 and 2999. The pause gives the workers time to run out
                // of work, so the next loop starts on an idle pool.
                if (round % 1000 == 999)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // Each index reads its neighbour, written by another block in the loop before.
                const std::vector<long long> before = values;
                // Each value becomes its neighbour's previous value plus one, so after round n all
                // of them equal n. A block that was skipped, or still running when the call
                // returned, would leave a wrong number that later rounds pass on.
                pool.ParallelFor(static_cast<int>(values.size()), 1,
                                 [&](int begin, int end, int)
                                 {
                                     // No lock is needed: each index is written by one block only,
                                     // and all blocks merely read the copy in before.
                                     for (int i = begin; i < end; ++i)
                                         values[static_cast<std::size_t>(i)] = before[static_cast<std::size_t>((i + 1) % 997)] + 1;
                                 });
            }
            for (const long long value : values)
                EXPECT_EQ(value, 3000);
        }

        TEST(WorkerPoolTest, TheThreadCountComesFromTheEnvironmentWhenItIsACount)
        {
            const char* saved = std::getenv("VARDOK_WORKERS");
            // Copied because setenv and unsetenv may invalidate the pointer from getenv.
            // Afterwards saved is only tested for null.
            const std::string restore = saved ? saved : "";
            unsetenv("VARDOK_WORKERS");
            // Taken with the variable unset, this is the answer that each rejected text below must
            // also give.
            const int fallback = WorkerPool::DefaultThreads();
            EXPECT_GE(fallback, 1);
            EXPECT_LE(fallback, 4);
            struct Case
            {
                const char* Text;
                int Threads;
                bool Warned;
            };
            // "6" is accepted although the fallback never exceeds 4, so that limit does not apply
            // to an explicit count. Zero, negative numbers, trailing letters and 100 are refused,
            // each with a warning that names the variable.
            for (const Case& c : {Case{"1", 1, false}, Case{"6", 6, false}, Case{"0", fallback, true}, Case{"-2", fallback, true}, Case{"3x", fallback, true},
                                  Case{"", fallback, true}, Case{"100", fallback, true}})
            {
                // A new capture for each case keeps an earlier warning from counting for a later
                // one.
                ScopedLogCapture log;
                setenv("VARDOK_WORKERS", c.Text, 1);
                EXPECT_EQ(WorkerPool::DefaultThreads(), c.Threads) << "'" << c.Text << "'";
                EXPECT_EQ(log.Contains(LogLevel::Warning, "VARDOK_WORKERS"), c.Warned) << "'" << c.Text << "'";
            }
            // A variable that was unset before is unset again, not left behind with an empty
            // value.
            if (saved)
                setenv("VARDOK_WORKERS", restore.c_str(), 1);
            else
                unsetenv("VARDOK_WORKERS");
        }
    }
}
