// Program-level tests of Vendrix comparing two Solution files: pairing by
// variable name whatever the header numbers, the "for var" lines and the
// report, the output headers with their names, long names, order and
// values, the history, a file compared with itself, and a broken input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harparse.h"
#include "solfixture.h"
#include "vxrun.h"

namespace fs = std::filesystem;

namespace {

const double kMark = double(1e10f);

struct Dir {
    fs::path dir;
    Dir() {
        char tmpl[] = "/tmp/vxsl4XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Dir() { fs::remove_all(dir); }
    std::string operator/(const std::string& n) const { return (dir / n).string(); }
};

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Input 2: x's first result differs, and a new variable "aaa" comes first,
// so every header number of input 2 is one higher than in input 1.
solfix::FxSolution Changed() {
    solfix::FxSolution s = solfix::SmallModel();
    s.vars[2].vals[0] = 1.0;
    solfix::FxVar aaa{"aaa", "only in input 2", {}, 'c', 'p', "N", {7}, {}, {}, ""};
    s.vars.insert(s.vars.begin(), aaa);
    return s;
}

TEST(VendrixSolutionFiles, PairsByVariableNameAndWritesOneHeaderPerVariable) {
    Dir d;
    solfix::SmallModel().Build().save(d / "a.sl4");
    Changed().Build().save(d / "b.sl4");
    VxRun r = RunVendrixProgram({"a.sl4", "b.sl4", "out.har", "D"}, d.dir.string());
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // The marker left in place by both inputs dominates the measure.
    EXPECT_NE(r.out.find(" SAME for var gdp\n SAME for var p  \n SAME for var tax\nDiffs for var x  "
                         " largest ord  10000000000.0"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("File1 contained 4 real arrays with non-zero dimensions.\n"
                         "File2 contained 5 real arrays with non-zero dimensions.\n"
                         "Found 4 mutual real arrays that had same dimensions and variable name.\n"
                         "The other arrays were not compared."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Largest ordinary difference overall =  10000000000.0 for variable x"), std::string::npos)
        << r.out;

    vxparse::File out = vxparse::ParseFile(d / "out.har");
    ASSERT_TRUE(out.ok) << out.error;
    std::vector<std::string> reals;
    for (const auto& h : out.headers)
        if (h.type == "RE") reals.push_back(h.name);
    // Input 1's numbers, in input 1's order (sorted by variable name).
    EXPECT_EQ(reals, (std::vector<std::string>{"0001", "0002", "0005", "0003"}));
    const vxparse::Header* x = out.Find("0003");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Trimmed(x->longName), "x");
    EXPECT_EQ(x->coeffName.substr(0, 1), "x");
    EXPECT_EQ(x->setNames, (std::vector<std::string>{"COM", "REG"}));
    EXPECT_EQ(x->values, (std::vector<double>{-0.5, 0, 0, 0, 0, kMark}));
    EXPECT_EQ(Trimmed(out.Find("0001")->longName), "gdp # real GDP #");
    EXPECT_EQ(out.Find("0002")->values, (std::vector<double>{0, 0, 0}));
    std::vector<std::string> hist = out.Find("XXHS")->Lines();
    auto at = std::find(hist.begin(), hist.end(), "This file compares the two files:");
    ASSERT_NE(at, hist.end());
    ASSERT_GE(hist.end() - at, 3);
    EXPECT_EQ(at[1], "a.sl4");
    EXPECT_EQ(at[2], "b.sl4");
}

TEST(VendrixSolutionFiles, AFileComparedWithItselfIsIdenticalEverywhere) {
    Dir d;
    solfix::SmallModel().Build().save(d / "a.sl4");
    for (const char* opt : {"D", "M", "DAPM"}) {
        SCOPED_TRACE(opt);
        VxRun r = RunVendrixProgram({"a.sl4", "a.sl4", "same.har", opt}, d.dir.string());
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(" SAME for var gdp\n SAME for var p  \n SAME for var tax\n SAME for var x  \n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("All compared arrays were IDENTICAL."), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Diffs"), std::string::npos) << r.out;
    }
    // With O the values of both inputs stand side by side.
    VxRun r = RunVendrixProgram({"a.sl4", "a.sl4", "o.har", "O"}, d.dir.string());
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    vxparse::File out = vxparse::ParseFile(d / "o.har");
    ASSERT_TRUE(out.ok) << out.error;
    const vxparse::Header* p = out.Find("0002");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->setNames, (std::vector<std::string>{"COM", "Compare"}));
    EXPECT_EQ(p->values, (std::vector<double>{0.25, 2.0, -0.5, 0.25, 2.0, -0.5}));
}

TEST(VendrixSolutionFiles, BrokenSolutionFileEndsTheRun) {
    Dir d;
    solfix::SmallModel().Build().save(d / "a.sl4");
    solfix::FxSolution s = solfix::SmallModel();
    s.cumulative = false;
    s.Build().save(d / "b.sl4");
    VxRun r = RunVendrixProgram({"a.sl4", "b.sl4", "out.har", "D"}, d.dir.string());
    EXPECT_EQ(r.code, 1);
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find("[INFO]Sorry, no closure report is available, since this solution file has no cumulative "
                       "solutions.[INFO]"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("[MakeCumSol]"), std::string::npos) << all;
    EXPECT_FALSE(fs::exists(d / "out.har"));
}

// A Solution file whose integer header claims far more values than the file
// holds (a damaged count) is refused with the reader's message, at once and
// without asking for the memory the count would need.
TEST(VendrixSolutionFiles, CountBeyondTheFileIsRefused) {
    Dir d;
    solfix::HarFile f = solfix::SmallModel().Build();
    ASSERT_TRUE(f.has("VCSN"));
    f.put("VCSN", solfix::I2("VCSN", 30000, 30000, {1}));
    f.save(d / "a.sl4");
    VxRun r = RunVendrixProgram({"a.sl4", "a.sl4", "out.har", "D"}, d.dir.string());
    EXPECT_EQ(r.code, 1);
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find("Data of 900000000 values cannot fit in the rest of the file ("), std::string::npos) << all;
    EXPECT_NE(all.find("[Get2IData] [ReadHeaderData:VCSN]"), std::string::npos) << all;
    EXPECT_FALSE(fs::exists(d / "out.har"));
}

// Damaged component counts of the solution variables (each near the largest
// integer, in a file of a few kilobytes) are refused with the reader's
// memory check's message before anything of their length is asked for.
TEST(VendrixSolutionFiles, ComponentCountsBeyondTheFileAreRefused) {
    Dir d;
    solfix::HarFile f = solfix::SmallModel().Build();
    const int64_t huge = 2147483647;
    f.put("VNCP", solfix::IntVec("VNCP", {huge, huge, huge, huge, huge}));
    f.put("OREX", solfix::IntVec("OREX", {0, 0, 0, 0, 0}));
    f.put("OREL", solfix::IntVec("OREL", {}));
    f.save(d / "a.sl4");
    VxRun r = RunVendrixProgram({"a.sl4", "a.sl4", "out.har", "D"}, d.dir.string());
    EXPECT_EQ(r.code, 1);
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find("Dimension too large(2147483648), max is 268435454 [AddClosureInfoFromHAFileToSolInfo]"),
              std::string::npos)
        << all;
    EXPECT_FALSE(fs::exists(d / "out.har"));
}

}  // namespace
