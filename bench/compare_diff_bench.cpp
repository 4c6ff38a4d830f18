// Benchmarks of a whole comparison: two files of 25,000 and of 100,000 small
// real arrays, and two files of one large array (values per array a
// parameter, 50 million by default; VX_BENCH_LARGE_VALUES overrides it). The
// comparison reads, pairs, differences (options D, or DPAMO: originals and all
// four measures) and writes the output file. Times are processor time (user
// and system, steadier than the wall clock on a shared machine), and every
// ratio is taken between runs made side by side in the same iteration, then
// the median over the iterations is printed (with the least and largest in
// _lo and _hi):
//   ratio       the comparison over a read of both inputs made just before it;
//   vs_quarter  (many headers) the comparison over that of a quarter as many
//               headers (25,000 for 100,000) with the same options, run in
//               the same iteration;
//   peak_MB     (large array) the largest growth of the resident memory during
//               one comparison, beside arrays_MB, the arrays that the options
//               require (the two inputs and one array for each measure asked
//               for, 8-byte values), and their ratio mem_ratio;
//   in_MB, out_MB  bytes of both inputs and of the output file;
//   write_vs_read  a plain write of out_MB bytes (write(2), 8 MB at a time)
//               over the read of both inputs: the least the output alone adds;
//   plain_vs_read  a plain read of both input files over their read as
//               header files.
// The Read benchmarks time the reads alone (and put the inputs in the page
// cache); each run of either starts with the allocator's free memory returned.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of v as `name`, its least and largest as name_lo and name_hi.
void Report(benchmark::State& state, const std::string& name, const std::vector<double>& v) {
    if (v.empty()) return;
    state.counters[name] = Median(v);
    state.counters[name + "_lo"] = *std::min_element(v.begin(), v.end());
    state.counters[name + "_hi"] = *std::max_element(v.begin(), v.end());
}

// Seconds of one read of both inputs as header files.
double ReadOnce(const std::string& a, const std::string& b, std::string& e) {
    ResetPeak();
    const auto t0 = CpuNow();
    {
        vx::PHarData h1, h2;
        bool bad = false;
        if (!vx::ReadHarFile(a, h1, false, true, bad, e) || !vx::ReadHarFile(b, h2, false, true, bad, e)) return -1;
        benchmark::DoNotOptimize(h1->GetHeadCount());
    }
    return CpuNow() - t0;
}

// Seconds of one whole comparison and its growth of resident memory in kB.
double CompareOnce(const std::string& a, const std::string& b, const std::string& out, bool all, double& peakKb,
                   std::string& e) {
    ResetPeak();
    const int64_t before = StatusKb("VmRSS");
    const auto t0 = CpuNow();
    {
        vx::PHarData hd;
        std::string report, lost;
        int32_t same = 0, diff = 0;
        vx::NewHarFile(hd, "bench", "today", false, e);
        if (!vx::GetHARSL4Diffs(a, b, hd.get(), all, true, all, all, all, false, same, diff, report, e) ||
            !hd->WriteHarFile(out, "bench", "today", lost, e))
            return -1;
        benchmark::DoNotOptimize(diff);
    }
    const double seconds = CpuNow() - t0;
    peakKb = double(StatusKb("VmHWM") - before);
    return seconds;
}

// Seconds of a plain write of `bytes` bytes to a new file, 8 MB at a time.
double PlainWrite(const std::string& name, int64_t bytes) {
    static std::vector<char> chunk(size_t(8) << 20, 'x');
    const auto t0 = CpuNow();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int64_t left = bytes; fd >= 0 && left > 0;) {
        const ssize_t w = ::write(fd, chunk.data(), size_t(std::min<int64_t>(left, int64_t(chunk.size()))));
        if (w <= 0) break;
        left -= w;
    }
    if (fd >= 0) ::close(fd);
    const double seconds = CpuNow() - t0;
    ::unlink(name.c_str());
    return seconds;
}

// Seconds of a plain read of the files, 8 MB at a time.
double PlainRead(const std::vector<std::string>& names) {
    static std::vector<char> chunk(size_t(8) << 20);
    const auto t0 = CpuNow();
    for (const std::string& name : names) {
        const int fd = ::open(name.c_str(), O_RDONLY);
        while (fd >= 0 && ::read(fd, chunk.data(), chunk.size()) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    return CpuNow() - t0;
}

// Option letters of the comparison: D, or DPAMO when `all`.
void Compare(benchmark::State& state, int64_t count, int64_t size, bool all) {
    NullBuf nb;
    std::ostream quiet(&nb);
    vx::HarDiffUnit().Out = &quiet;
    const auto [a, b] = Files().Get(count, size);
    const bool scale = count >= 4 && count % 4 == 0 && size < 1000;
    std::pair<std::string, std::string> q;
    if (scale) q = Files().Get(count / 4, size);
    const std::string out = (Files().dir / "out.har").string();
    std::vector<double> ratio, vsQuarter, writeVsRead, plainVsRead;
    double peakKb = 0;
    std::string e;
    for (auto _ : state) {
        const double read = ReadOnce(a, b, e);
        double peak = 0;
        const double whole = read < 0 ? -1 : CompareOnce(a, b, out, all, peak, e);
        if (whole < 0) {
            state.SkipWithError(e.c_str());
            break;
        }
        peakKb = std::max(peakKb, peak);
        ratio.push_back(whole / read);
        if (scale) {
            double unused = 0;
            const double quarter = CompareOnce(q.first, q.second, out, all, unused, e);
            if (quarter <= 0) {
                state.SkipWithError(e.c_str());
                break;
            }
            vsQuarter.push_back(whole / quarter);
        }
        if (count == 1) {
            writeVsRead.push_back(PlainWrite(out + ".plain", int64_t(std::filesystem::file_size(out))) / read);
            plainVsRead.push_back(PlainRead({a, b}) / read);
        }
    }
    vx::HarDiffUnit().Out = nullptr;
    state.SetItemsProcessed(int64_t(state.iterations()) * count * size);
    Report(state, "ratio", ratio);
    Report(state, "vs_quarter", vsQuarter);
    if (count == 1 && !ratio.empty()) {
        const double arrays = double(size) * 8 * (2 + (all ? 4 : 1)) / 1048576;
        state.counters["peak_MB"] = peakKb / 1024;
        state.counters["arrays_MB"] = arrays;
        state.counters["mem_ratio"] = peakKb / 1024 / arrays;
        state.counters["in_MB"] = double(std::filesystem::file_size(a) + std::filesystem::file_size(b)) / 1048576;
        state.counters["out_MB"] = double(std::filesystem::file_size(out)) / 1048576;
        Report(state, "write_vs_read", writeVsRead);
        Report(state, "plain_vs_read", plainVsRead);
    }
}

void ReadBoth(benchmark::State& state, int64_t count, int64_t size) {
    const auto [a, b] = Files().Get(count, size);
    std::string e;
    for (auto _ : state) {
        // The same start as a comparison: the heap's free memory returned.
        if (ReadOnce(a, b, e) < 0) {
            state.SkipWithError(e.c_str());
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count * size);
}

void BM_ReadManySmallHeaders(benchmark::State& state) { ReadBoth(state, state.range(0), 3); }
void BM_CompareManySmallHeaders(benchmark::State& state) { Compare(state, state.range(0), 3, state.range(1) != 0); }
void BM_ReadOneLargeArray(benchmark::State& state) { ReadBoth(state, 1, LargeValues(state.range(0))); }
void BM_CompareOneLargeArray(benchmark::State& state) {
    Compare(state, 1, LargeValues(state.range(0)), state.range(1) != 0);
}

}  // namespace

// Second argument of the comparisons: 0 options D, 1 options DPAMO. Each
// iteration runs its own peers (see the counters), five times for medians on
// a shared machine (the large arrays' ratios spread widely there).
BENCHMARK(BM_ReadManySmallHeaders)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareManySmallHeaders)
    ->Args({25000, 0})
    ->Args({25000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ReadOneLargeArray)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompareOneLargeArray)->Args({50000000, 0})->Args({50000000, 1})->Unit(benchmark::kMillisecond)->Iterations(5);
