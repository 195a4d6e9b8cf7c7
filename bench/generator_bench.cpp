// generateSnippet against a plain copy of the same number of bytes, the limit for
// any function that must return a new string holding the current output.
#include "generator.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> allocations{0}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
} // namespace

void *operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size)) { // NOLINT(cppcoreguidelines-no-malloc)
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete(void *p, std::size_t /*size*/) noexcept
{
    std::free(p); // NOLINT(cppcoreguidelines-no-malloc)
}

namespace {

void bmGenerateSnippet(benchmark::State &state)
{
    const std::string output(static_cast<std::size_t>(state.range(0)), 'x');
    std::size_t produced = 0;
    allocations = 0;
    for (auto _ : state) {
        auto result = brevanta::generateSnippet("跳转", output, "btnNext", "onNext", "第二幕");
        produced = result->size();
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * produced));
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations.load()) / static_cast<double>(state.iterations());
}

void bmPlainCopy(benchmark::State &state)
{
    // The same number of bytes as the generator's result for this output.
    const std::string source(static_cast<std::size_t>(state.range(0)) + 119, 'x');
    allocations = 0;
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations.load()) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(bmGenerateSnippet)->Arg(0)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(bmPlainCopy)->Arg(0)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20);

BENCHMARK_MAIN();
