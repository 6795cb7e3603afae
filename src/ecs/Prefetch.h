// A hint to start loading a cache line that will be read soon.
#pragma once

namespace Ecs::Detail
{
    // Never faults, whatever the address. Written as an asm statement without a memory operand
    // rather than __builtin_prefetch: GCC counts the builtin as a write to memory, which keeps it
    // from hoisting a walk's loop-invariant loads (pool storage, the filter's bounds) and from
    // vectorising the loop's consecutive part even where the hint is never issued.
    inline void Prefetch(const void* address)
    {
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("prefetcht0 (%0)" : : "r"(address));
#elif defined(__aarch64__)
        asm volatile("prfm pldl1keep, [%0]" : : "r"(address));
#else
        __builtin_prefetch(address);
#endif
    }
}
