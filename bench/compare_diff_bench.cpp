// Benchmarks of a whole comparison: two files of 100,000 small real arrays,
// and two files of one large array (values per array a parameter, 50 million
// by default; VX_BENCH_LARGE_VALUES overrides it), each next to a plain read
// of both inputs. The comparison reads, pairs, differences (option D) and
// writes the output file.
#include <benchmark/benchmark.h>

#include <unistd.h>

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
        const std::string key = std::to_string(count) + "x" + std::to_string(size);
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

Inputs& Files() {
    static Inputs inputs;
    return inputs;
}

int64_t LargeValues(int64_t fallback) {
    const char* v = std::getenv("VX_BENCH_LARGE_VALUES");
    return v ? std::atoll(v) : fallback;
}

void Compare(benchmark::State& state, int64_t count, int64_t size) {
    NullBuf nb;
    std::ostream quiet(&nb);
    vx::HarDiffUnit().Out = &quiet;
    const auto [a, b] = Files().Get(count, size);
    const std::string out = (Files().dir / "out.har").string();
    for (auto _ : state) {
        vx::PHarData hd;
        std::string e, report, lost;
        int32_t same = 0, diff = 0;
        vx::NewHarFile(hd, "bench", "today", false, e);
        if (!vx::GetHARSL4Diffs(a, b, hd.get(), false, true, false, false, false, false, same, diff, report, e) ||
            !hd->WriteHarFile(out, "bench", "today", lost, e))
            state.SkipWithError(e.c_str());
        benchmark::DoNotOptimize(diff);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count * size);
    vx::HarDiffUnit().Out = nullptr;
}

void ReadBoth(benchmark::State& state, int64_t count, int64_t size) {
    const auto [a, b] = Files().Get(count, size);
    for (auto _ : state) {
        vx::PHarData h1, h2;
        std::string e;
        bool bad = false;
        if (!vx::ReadHarFile(a, h1, false, true, bad, e) || !vx::ReadHarFile(b, h2, false, true, bad, e))
            state.SkipWithError(e.c_str());
        benchmark::DoNotOptimize(h1->GetHeadCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count * size);
}

void BM_CompareManySmallHeaders(benchmark::State& state) { Compare(state, state.range(0), 3); }
void BM_ReadManySmallHeaders(benchmark::State& state) { ReadBoth(state, state.range(0), 3); }
void BM_CompareOneLargeArray(benchmark::State& state) { Compare(state, 1, LargeValues(state.range(0))); }
void BM_ReadOneLargeArray(benchmark::State& state) { ReadBoth(state, 1, LargeValues(state.range(0))); }

}  // namespace

BENCHMARK(BM_ReadManySmallHeaders)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareManySmallHeaders)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneLargeArray)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompareOneLargeArray)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(2);
