// Writes the seed corpora of the compare utility's fuzz targets and their
// fixed second inputs. Header Array seeds: every seed of the model
// program's reader (written first by seeds_har) as they are, and read by
// the compare utility's reader (which passes over the version-3 headers it
// does not know) and written again by its writer in both record forms
// (4-byte markers and the compact form); the compact copies also go to the
// model program's corpus. Solution seeds: small Solution files of a model
// with sets, subsets, levels, subtotals and individual columns, written by
// the test fixture writer. Usage: seeds_compare <corpus root>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hardata.h"
#include "harread.h"
#include "harwrite.h"
#include "solfixture.h"
#include "unitstartup.h"

namespace fs = std::filesystem;

namespace {

bool rewrite(const fs::path& in, const fs::path& out, bool compact) {
    vx::PHarData hd;
    bool bad = false;
    std::string emes;
    if (!vx::ReadHarFile(in.string(), hd, false, true, bad, emes) || !hd) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), emes.c_str());
        return false;
    }
    vx::HarFileUnit().FormFromUnitSetting = false;
    hd->OldLahey = compact;
    std::string lost;
    if (!hd->WriteHarFile(out.string(), "seeds", "01/01/2024", lost, emes)) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), emes.c_str());
        return false;
    }
    return true;
}

std::vector<solfix::FxSolution> solutions() {
    std::vector<solfix::FxSolution> out;
    solfix::FxSolution s = solfix::SmallModel();
    out.push_back(s);
    s.vars[1].pre = {1.0, 2.0, 4.0};
    s.vars[1].post = {1.1, 2.5, 3.0};
    s.subtotals = {{"price shock", {{1, 2}}, {0.5, 0.1, 0.2, 0.3}}};
    s.indivs = {{1, 1, {1.0, 2.0}}};
    out.push_back(s);
    s = solfix::SmallModel();
    s.cumulative = false;
    s.vars[2].vals = {0.5, 0, -5.5, 0.75, 1.25, 0};
    out.push_back(s);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seeds_compare <corpus root>\n");
        return 2;
    }
    vx::TSupportUnits units;
    const fs::path root = argv[1];
    const fs::path fixed = root.parent_path() / "fixed";
    fs::create_directories(root / "compare_har");
    fs::create_directories(root / "compare_sl4");
    fs::create_directories(fixed);
    int failed = 0;
    std::vector<fs::path> hars;
    for (const auto& e : fs::directory_iterator(root / "har_read"))
        if (e.path().extension() == ".har" && e.path().stem().string().find("_compact") == std::string::npos)
            hars.push_back(e.path());
    for (const fs::path& p : hars) {
        const std::string stem = p.stem().string();
        fs::copy_file(p, root / "compare_har" / (stem + "_as_written.har"), fs::copy_options::overwrite_existing);
        failed += !rewrite(p, root / "compare_har" / (stem + ".har"), false);
        failed += !rewrite(p, root / "compare_har" / (stem + "_compact.har"), true);
        failed += !rewrite(p, root / "har_read" / (stem + "_compact.har"), true);
    }
    failed += !rewrite(root / "har_read" / "real_v1.har", fixed / "second.har", false);
    const std::vector<solfix::FxSolution> sols = solutions();
    for (size_t k = 0; k < sols.size(); ++k)
        sols[k].Build().save((root / "compare_sl4" / ("model" + std::to_string(k + 1) + ".sl4")).string());
    solfix::SmallModel().Build().save((fixed / "second.sl4").string());
    return failed == 0 ? 0 : 1;
}
