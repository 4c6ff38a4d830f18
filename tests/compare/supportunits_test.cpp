// Program-level tests of Vendrix's support units: the debug log appears
// with HVDEBUGINFOLEVEL and not otherwise, two runs append to one file,
// and no audit file is ever written.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../compare/usagetext_test_support.h"
#include "vxrun.h"

namespace fs = std::filesystem;

namespace {

struct Dir {
    fs::path dir;
    Dir() {
        char tmpl[] = "/tmp/vxdbgXXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Dir() { fs::remove_all(dir); }
};

std::string Today(const char* fmt) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[16];
    std::strftime(b, sizeof b, fmt, &tm);
    return b;
}

std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream f(p);
    std::vector<std::string> v;
    std::string l;
    while (std::getline(f, l)) v.push_back(l);
    return v;
}

// Needs the program to hold the support units (vx::TSupportUnits from
// unitstartup.h) for its whole run.
TEST(VendrixSupportUnits, DebugLogOnlyWithItsSetting) {
    Dir d;
    const std::string temp = d.dir.string();
    const std::vector<std::string> base = {"TEMP=" + temp, "COMPUTERNAME=pc1", "USERDNSDOMAIN", "HVKEEP", "HVTEMP"};

    // Not set: no folder, no file, no audit file.
    std::vector<std::string> env = base;
    env.push_back("HVDEBUGINFOLEVEL");
    VxRun r = RunVendrixProgram({}, temp, env);
    EXPECT_NE(r.out.find(vxtest::kUsage), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(d.dir));

    // Set: one file per program, computer and day, records appended.
    env = base;
    env.push_back("HVDEBUGINFOLEVEL=1");
    RunVendrixProgram({}, temp, env);
    RunVendrixProgram({}, temp, env);
    const fs::path file =
        d.dir / "HVDebugInfo" / Today("%Y-%m") / ("DEBUG_Vendrix_pc1_" + Today("%Y%m%d") + ".log");
    ASSERT_TRUE(fs::exists(file)) << r.out;
    const std::vector<std::string> l = Lines(file);
    int starts = 0, ends = 0, info = 0;
    for (const std::string& s : l) {
        starts += s == "Program Start.";
        ends += s == "Program End.";
        info += s.rfind("EXEVER:", 0) == 0;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(info, 4);
    EXPECT_EQ(l.size(), size_t(2 * (21 + 11)));
    for (const auto& e : fs::recursive_directory_iterator(d.dir))
        EXPECT_EQ(e.path().string().find("_Audit.log"), std::string::npos) << e.path();
}

}  // namespace
