// Counts the allocations of the whole benchmark program, so a benchmark can report how many a
// measured call makes (judging a word should make none once play has warmed up).
#include "wordconnect_support.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC takes the replaced operators for a mismatched pair; they are the program's own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<size_t> allocations{0};
}

size_t BenchContent::AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t bytes) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(bytes ? bytes : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
