// What the compare utility's fuzz targets share: the input is written to a
// scratch file with the suffix of its kind, read by the utility's reader,
// compared with itself (every measure, the slices form) and with a fixed
// second file of the same kind (differences only, the one-measure form),
// and each result written to a scratch output file. Failures come back as
// error texts, or as the run-time layer's exceptions that the program's
// top-level handler reports ("ERROR: ", exit 1; a range error in a header's
// information block ends the run so); anything else the sanitizers or the
// fuzzer catch. The free
// memory figure of the memory checks is held at 4 MB, so that a small
// file describing a vast sparse array is refused as it would be on a
// machine with that much memory (the arrays that pass are walked element
// by element several times, which the sanitizers make slow). The streams' buffer is 4 KB in place of
// 2 MB: inputs longer than that cross buffer refills, and each open costs
// less. HV_FUZZ_SHOW keeps the utility's lines.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "errors.h"
#include "mainflow.h"
#include "memstat.h"
#include "streams.h"
#include "unitstartup.h"

namespace vx::fuzz {

inline std::string scratch(const std::string& tail) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vxfuzz_" + std::to_string(::getpid()) +
           tail;
}

inline void compare_once(const std::string& in1, const std::string& in2, const std::string& out, bool all,
                         bool solution) {
    std::unique_ptr<TCompareBackend> b = MakeCompareBackend();
    b->SetFormFromUnitSetting(false);
    std::string emes;
    if (!b->NewHarFile("Vendrix", "01/01/2024", emes)) return;
    b->SetOldLahey(false);
    int32_t identical = 0, different = 0;
    std::string report;
    if (!b->GetHARSL4Diffs(in1, in2, all, true, all, all, all, solution, identical, different, report, emes)) return;
    if (!b->AddHistoryLines({"fuzz"}, emes)) return;
    std::string lost;
    b->WriteHarFile(out, "Vendrix", "01/01/2024", lost, emes);
    std::remove(out.c_str());
}

// One comparison as the program's top-level handler sees it: the run-time
// layer's exceptions end it as the program would, with its report.
inline void compare_guarded(const std::string& in1, const std::string& in2, const std::string& out, bool all,
                            bool solution) {
    try {
        compare_once(in1, in2, out, all, solution);
    } catch (const Exception&) {
        std::remove(out.c_str());
    }
}

// `suffix`: ".har" or ".sl4" (Solution files).
inline int run_input(const std::uint8_t* data, std::size_t size, const std::string& suffix) {
    static TSupportUnits units;
    static const std::string in = scratch(suffix);
    static const std::string out = scratch("_out.har");
    static const std::string second = std::string(HV_FUZZ_FIXED_DIR) + "/second" + suffix;
    static const bool started = [] {
        MemStat().FreeMbOverride = 4;
        Streams().DefaultStreamBufferSize = 4096;
        if (std::getenv("HV_FUZZ_SHOW") == nullptr) std::freopen("/dev/null", "w", stdout);
        std::atexit([] { std::remove(in.c_str()); });
        return true;
    }();
    (void)started;
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    const bool solution = suffix == ".sl4";
    compare_guarded(in, in, out, true, solution);
    compare_guarded(in, second, out, false, solution);
    return 0;
}

}  // namespace vx::fuzz
