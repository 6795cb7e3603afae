// Benchmark entry point: every suite under bench/ links into this one executable.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
