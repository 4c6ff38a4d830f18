// Benchmarks of a whole comparison: two files of 25,000 and of 100,000 small
// real arrays, and two files of one large array (values per array a
// parameter, 50 million by default; VX_BENCH_LARGE_VALUES overrides it), each
// next to its peer, a plain read of both inputs (run the Read benchmark of a
// size first: it also puts the inputs in the page cache; each run of either
// starts with the allocator's free memory returned). The comparison
// reads, pairs, differences (options D, or DPAMO: originals and all four
// measures) and writes the output file. Counters, from processor time (user
// and system, steadier than the wall clock on a shared machine): ratio, the
// time of the comparison over that of the last read of the same inputs;
// vs_quarter, the time of 100,000 headers over that of 25,000 with the same
// options. For the large array: peak_MB, the largest growth of the resident
// memory during one comparison, beside arrays_MB, the arrays that the options
// require (the two inputs and one array for each measure asked for, 8-byte
// values), and their ratio mem_ratio.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>

#include "hardata.h"
#include "hardiff.h"
#include "harread.h"
#include "harwrite.h"

namespace {

struct NullBuf : std::streambuf {
    int overflow(int c) override { return c; }
};

// Seconds of processor time of the process (user and system): on a shared
// machine the figures of the ratios, steadier than the wall clock.
double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string Key(int64_t count, int64_t size) { return std::to_string(count) + "x" + std::to_string(size); }

// The input files, made once per process and removed at its end.
struct Inputs {
    std::filesystem::path dir;
    std::map<std::string, std::pair<std::string, std::string>> made;

    Inputs() {
        char tmpl[] = "/tmp/vxbenchXXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Inputs() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Two files of `count` arrays of `size` values each; file 2 differs in
    // every seventh value.
    std::pair<std::string, std::string> Get(int64_t count, int64_t size) {
        const std::string key = Key(count, size);
        auto it = made.find(key);
        if (it != made.end()) return it->second;
        const std::string a = (dir / ("a" + key + ".har")).string(), b = (dir / ("b" + key + ".har")).string();
        for (int file = 0; file < 2; ++file) {
            vx::PHarData hd;
            std::string e, lost;
            vx::NewHarFile(hd, "bench", "today", false, e);
            for (int64_t k = 0; k < count; ++k) {
                static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
                std::string name(4, '0');
                for (int64_t i = 3, v = k; i >= 0; --i, v /= 36) name[size_t(i)] = digits[v % 36];
                vx::TDims d = vx::TDims::Ones();
                d[7] = size;
                vx::PHVHeader h;
                vx::CreateUnLabelledRE(h, name, "array " + name, 1, d, true, e);
                double* p = h->RealMat.Data();
                for (int64_t i = 0; i < size; ++i) p[i] = double((i + k) % 1000) + (file == 1 && i % 7 == 0 ? 0.5 : 0);
                hd->AddHeaderNil(h, e);
            }
            if (!hd->WriteHarFile(file == 0 ? a : b, "bench", "today", lost, e)) std::abort();
        }
        return made[key] = {a, b};
    }
};

// Last time of reading each pair of inputs, the peer of its comparison, and
// of each comparison (key and options), the peer of a larger one.
std::map<std::string, double>& ReadSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}
std::map<std::string, double>& CompareSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}


// Resident and peak resident memory in kB; the peak can be reset.
int64_t StatusKb(const char* name) {
    std::ifstream f("/proc/self/status");
    std::string key;
    int64_t v = 0;
    while (f >> key) {
        if (key == std::string(name) + ":" && f >> v) return v;
        f.ignore(1 << 20, '\n');
    }
    return 0;
}
// Free memory kept by the allocator is returned first, so that the growth
// measured is that of the comparison.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

Inputs& Files() {
    static Inputs inputs;
    return inputs;
}

int64_t LargeValues(int64_t fallback) {
    const char* v = std::getenv("VX_BENCH_LARGE_VALUES");
    return v ? std::atoll(v) : fallback;
}

// Option letters of the comparison: 0 for D, 1 for DPAMO.
void Compare(benchmark::State& state, int64_t count, int64_t size, bool all) {
    NullBuf nb;
    std::ostream quiet(&nb);
    vx::HarDiffUnit().Out = &quiet;
    const auto [a, b] = Files().Get(count, size);
    const std::string out = (Files().dir / "out.har").string();
    double peakKb = 0, seconds = 0;
    for (auto _ : state) {
        ResetPeak();
        const int64_t before = StatusKb("VmRSS");
        const auto t0 = CpuNow();
        {
            vx::PHarData hd;
            std::string e, report, lost;
            int32_t same = 0, diff = 0;
            vx::NewHarFile(hd, "bench", "today", false, e);
            if (!vx::GetHARSL4Diffs(a, b, hd.get(), all, true, all, all, all, false, same, diff, report, e) ||
                !hd->WriteHarFile(out, "bench", "today", lost, e))
                state.SkipWithError(e.c_str());
            benchmark::DoNotOptimize(diff);
        }
        seconds += CpuNow() - t0;
        peakKb = std::max(peakKb, double(StatusKb("VmHWM") - before));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count * size);
    const double read = ReadSeconds()[Key(count, size)];
    const double mean = seconds / double(state.iterations());
    if (read > 0) state.counters["ratio"] = mean / read;
    CompareSeconds()[Key(count, size) + (all ? "all" : "")] = mean;
    // Growth with the number of headers: this time over that of a quarter.
    const auto quarter = CompareSeconds().find(Key(count / 4, size) + (all ? "all" : ""));
    if (count > 1 && quarter != CompareSeconds().end()) state.counters["vs_quarter"] = mean / quarter->second;
    if (count == 1) {
        const double arrays = double(size) * 8 * (2 + (all ? 4 : 1)) / 1048576;
        state.counters["peak_MB"] = peakKb / 1024;
        state.counters["arrays_MB"] = arrays;
        state.counters["mem_ratio"] = peakKb / 1024 / arrays;
    }
    vx::HarDiffUnit().Out = nullptr;
}

void ReadBoth(benchmark::State& state, int64_t count, int64_t size) {
    const auto [a, b] = Files().Get(count, size);
    double seconds = 0;
    for (auto _ : state) {
        // The same start as a comparison: the heap's free memory returned.
        ResetPeak();
        const auto t0 = CpuNow();
        vx::PHarData h1, h2;
        std::string e;
        bool bad = false;
        if (!vx::ReadHarFile(a, h1, false, true, bad, e) || !vx::ReadHarFile(b, h2, false, true, bad, e))
            state.SkipWithError(e.c_str());
        benchmark::DoNotOptimize(h1->GetHeadCount());
        h1.reset();
        h2.reset();
        seconds += CpuNow() - t0;
    }
    ReadSeconds()[Key(count, size)] = seconds / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * count * size);
}

void BM_ReadManySmallHeaders(benchmark::State& state) { ReadBoth(state, state.range(0), 3); }
void BM_CompareManySmallHeaders(benchmark::State& state) { Compare(state, state.range(0), 3, state.range(1) != 0); }
void BM_ReadOneLargeArray(benchmark::State& state) { ReadBoth(state, 1, LargeValues(state.range(0))); }
void BM_CompareOneLargeArray(benchmark::State& state) {
    Compare(state, 1, LargeValues(state.range(0)), state.range(1) != 0);
}

}  // namespace

// Second argument of the comparisons: 0 options D, 1 options DPAMO. Three
// runs of each, for steadier means on a shared machine.
BENCHMARK(BM_ReadManySmallHeaders)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareManySmallHeaders)->Args({25000, 0})->Args({25000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadManySmallHeaders)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareManySmallHeaders)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadOneLargeArray)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareOneLargeArray)->Args({50000000, 0})->Args({50000000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
