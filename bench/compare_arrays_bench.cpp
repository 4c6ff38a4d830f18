// Benchmarks of the compare utility's substring search and of element-wise
// differencing of real arrays.
#include <benchmark/benchmark.h>

#include <string>

#include "checkedmem.h"
#include "matarith.h"
#include "streams.h"

// Times a search whose only match lies at the very end of the text, so the whole string has to be
// scanned, and a differencing of two equally shaped real arrays into a third that is reused across
// iterations.
static void BM_FastPosR(benchmark::State& state) {
    std::string text(size_t(state.range(0)), 'a');
    text += "needle";
    for (auto _ : state) benchmark::DoNotOptimize(vx::FastPosR("needle", text, 1));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FastPosR)->Arg(1 << 10)->Arg(1 << 20);

static void BM_ArithRealHVMat(benchmark::State& state) {
    std::string e;
    vx::TDims d{1, 1, 1, 1, 1, state.range(0), 1000};
    vx::THVRealMat a, b, c;
    vx::AllocRealHVMat(a, d, e);
    vx::AllocRealHVMat(b, d, e);
    for (int64_t i = 0; i < a.Count(); ++i) {
        a.Data()[i] = double(i);
        // The divisor pattern i % 7 + 1 runs from 1 to 7, so b never holds a zero; i = 13 gives 7.
        b.Data()[i] = double(i % 7) + 1;
    }
    for (auto _ : state) {
        vx::ArithRealHVMat(a, b, c, true, 'p', e);
        benchmark::DoNotOptimize(c.Data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * a.Count());
}
BENCHMARK(BM_ArithRealHVMat)->Arg(10)->Arg(1000);
