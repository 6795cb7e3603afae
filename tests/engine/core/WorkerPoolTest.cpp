#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

namespace Engine
{
    namespace
    {
        using Block = std::tuple<int, int, int>;  // begin, end, worker

        std::set<Block> Blocks(WorkerPool& pool, int count)
        {
            std::mutex mutex;
            std::set<Block> blocks;
            pool.ParallelFor(count,
                             [&](int begin, int end, int worker)
                             {
                                 const std::lock_guard lock(mutex);
                                 blocks.emplace(begin, end, worker);
                             });
            return blocks;
        }

        TEST(WorkerPoolTest, EveryIndexIsVisitedOnceInTheSameContiguousBlockEachCall)
        {
            for (const int threads : {1, 3, 4})
            {
                WorkerPool pool(threads);
                for (const int count : {0, 1, 2, 3, 4, 7, 1000})
                {
                    const std::set<Block> first = Blocks(pool, count);
                    std::vector<int> visits(static_cast<std::size_t>(count), 0);
                    std::set<int> workers;
                    for (const auto& [begin, end, worker] : first)
                    {
                        ASSERT_LT(begin, end);
                        ASSERT_GE(worker, 0);
                        ASSERT_LT(worker, threads);
                        EXPECT_TRUE(workers.insert(worker).second) << "a worker ran two blocks";
                        for (int i = begin; i < end; ++i)
                            ++visits[static_cast<std::size_t>(i)];
                    }
                    for (int i = 0; i < count; ++i)
                        EXPECT_EQ(visits[static_cast<std::size_t>(i)], 1) << threads << " threads, " << count << " indices, index " << i;
                    for (int again = 0; again < 20; ++again)
                        EXPECT_EQ(Blocks(pool, count), first) << threads << " threads, " << count << " indices";
                }
            }
        }

        TEST(WorkerPoolTest, WorkerZeroIsTheCallerAndOneThreadRunsInline)
        {
            for (const int threads : {1, 4})
            {
                WorkerPool pool(threads);
                const std::thread::id caller = std::this_thread::get_id();
                std::vector<std::thread::id> ran(static_cast<std::size_t>(threads));
                pool.ParallelFor(threads * 10, [&](int, int, int worker) { ran[static_cast<std::size_t>(worker)] = std::this_thread::get_id(); });
                EXPECT_EQ(ran[0], caller);
                for (int worker = 1; worker < threads; ++worker)
                    EXPECT_NE(ran[static_cast<std::size_t>(worker)], caller);
            }
        }

        // Loops back to back and after sleeps: each returns only once all its blocks are done.
        TEST(WorkerPoolTest, EachLoopSeesTheWritesOfTheLoopBefore)
        {
            WorkerPool pool(4);
            std::vector<long long> values(997, 0);
            for (int round = 0; round < 3000; ++round)
            {
                if (round % 1000 == 999)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // Each index reads its neighbour, written by another block in the loop before.
                const std::vector<long long> before = values;
                pool.ParallelFor(static_cast<int>(values.size()),
                                 [&](int begin, int end, int)
                                 {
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
            const std::string restore = saved ? saved : "";
            unsetenv("VARDOK_WORKERS");
            const int fallback = WorkerPool::DefaultThreads();
            EXPECT_GE(fallback, 1);
            EXPECT_LE(fallback, 4);
            struct Case
            {
                const char* Text;
                int Threads;
                bool Warned;
            };
            for (const Case& c : {Case{"1", 1, false}, Case{"6", 6, false}, Case{"0", fallback, true}, Case{"-2", fallback, true}, Case{"3x", fallback, true},
                                  Case{"", fallback, true}, Case{"100", fallback, true}})
            {
                ScopedLogCapture log;
                setenv("VARDOK_WORKERS", c.Text, 1);
                EXPECT_EQ(WorkerPool::DefaultThreads(), c.Threads) << "'" << c.Text << "'";
                EXPECT_EQ(log.Contains(LogLevel::Warning, "VARDOK_WORKERS"), c.Warned) << "'" << c.Text << "'";
            }
            if (saved)
                setenv("VARDOK_WORKERS", restore.c_str(), 1);
            else
                unsetenv("VARDOK_WORKERS");
        }
    }
}
