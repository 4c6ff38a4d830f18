// Tests of pairing and differences on file objects in memory: number texts,
// tallies, pairing rules in both modes, the per-array lines, releases and
// failures, and the reading of the inputs.
#include "hardiff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "harwrite.h"
#include "memstat.h"
#include "testbytes.h"

namespace vx {
namespace {

// Per-array lines go to a string for the length of a test.
struct CaptureLines {
    std::ostringstream out;
    std::ostream* old = HarDiffUnit().Out;
    TMakeCumSol oldMake = HarDiffUnit().MakeCumSol;
    CaptureLines() { HarDiffUnit().Out = &out; }
    ~CaptureLines() {
        HarDiffUnit().Out = old;
        HarDiffUnit().MakeCumSol = oldMake;
    }
};

PHVHeader Real(const std::string& name, std::vector<int64_t> fileDims, const std::vector<double>& values,
               const std::string& vname = "") {
    TDims d = TDims::Ones();
    for (size_t j = 0; j < fileDims.size(); ++j) d[8 - int(j + 1)] = fileDims[j];
    PHVHeader h;
    std::string e;
    EXPECT_TRUE(CreateUnLabelledRE(h, name, "long " + name, int32_t(fileDims.size()), d, true, e)) << e;
    EXPECT_TRUE(h->CompleteHeaderRecord(e)) << e;
    for (size_t k = 0; k < values.size() && k < size_t(h->RealMat.Count()); ++k) h->RealMat.Data()[k] = values[k];
    h->VName = vname;
    return h;
}

void Add(THarData& hd, PHVHeader h) { hd.AddItem(h); }

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(HarDiffTest, DiffStr) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, " 0.0"},           {0.5, " 0.50000"},     {1, " 1.0000"},       // 4.5 goes to 4
        {3, " 3.0000"},        {10, " 10.0000"},      {100, " 100.00"},     // 3.5 to 4, 2.5 to 2
        {200, " 200.00"},      {-3, "-3.0000"},       {10000, " 10000.0"},  {123456.78, " 123456.8"},
        {0.00001, " 0.00001"}, {-0.25, "-0.25000"},   {1000, " 1000.00"},   {1e10, " 10000000000.0"},
    };
    for (const auto& [x, s] : cases) EXPECT_EQ(DiffStr(x), s) << x;
    EXPECT_EQ(DiffStr(std::nan("")).substr(0, 1), " ");
}

TEST(HarDiffTest, TalliesAndPadding) {
    double value = 0;
    std::string name = "?";
    EXPECT_EQ(KeepTally(0, value, "A", name), 0);
    EXPECT_EQ(name, "?");
    KeepTally(-2, value, "B", name);
    KeepTally(2, value, "C", name);  // equal magnitude: the earlier stays
    EXPECT_EQ(value, -2);
    EXPECT_EQ(name, "B");
    KeepTally(2.5, value, "D", name);
    EXPECT_EQ(name, "D");
    EXPECT_EQ(RPad("ab", 4), "ab  ");
    EXPECT_EQ(LPad("ab", 4), "  ab");
    EXPECT_EQ(RPad("abcdef", 4), "abcdef");
    EXPECT_EQ(LPad("\xc3\xa9t\xc3\xa9", 4), " \xc3\xa9t\xc3\xa9");  // three characters
    EXPECT_EQ(NDiffRes(true, true, true, true, true), 6);
    EXPECT_EQ(NDiffRes(false, false, true, false, false), 1);
    EXPECT_EQ(NDiffRes(true, false, false, false, false), 2);
}

TEST(HarDiffTest, PairingReports) {
    CaptureLines cap;
    std::string report, e;
    int32_t pairs = 0, c1 = 0, c2 = 0, width = 0;
    EXPECT_FALSE(CrossRefSolHar(nullptr, nullptr, 7, false, pairs, c1, c2, width, report, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer [CrossRef]");

    THarData a, b;
    Add(a, Real("x1", {2}, {1, 2}));
    Add(a, Real("Y2", {2, 2}, {}));
    Add(a, Real("ZZ", {0}, {}));  // a zero-length dimension: not counted
    Add(b, Real("Y2", {2, 3}, {}));
    Add(b, Real("X1", {2}, {1, 2}));
    report.clear();
    ASSERT_TRUE(CrossRefSolHar(&a, &b, 7, false, pairs, c1, c2, width, report, e)) << e;
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(report,
              "\r\nBoth files contained 2 real arrays with non-zero dimensions."
              "\r\n1 of these were mutual real arrays that had same dimensions and header."
              "\r\nThe other arrays were not compared.");
    EXPECT_EQ(a.GetHeadItem(1)->User1, 2);
    EXPECT_EQ(b.GetHeadItem(2)->User1, 1);
    // same name, other dimensions: marked, not paired
    EXPECT_EQ(a.GetHeadItem(2)->User1, 0);
    EXPECT_EQ(a.GetHeadItem(2)->User2, 1);
    EXPECT_EQ(b.GetHeadItem(1)->User2, 2);

    THarData c;
    report.clear();
    ASSERT_TRUE(CrossRefSolHar(&a, &c, 7, false, pairs, c1, c2, width, report, e)) << e;
    EXPECT_EQ(report,
              "\r\nFile1 contained 2 real arrays with non-zero dimensions."
              "\r\nFile2 contained 0 real arrays with non-zero dimensions."
              "\r\nFound 0 mutual real arrays that had same dimensions and header."
              "\r\nFound NO arrays to compare.");
    EXPECT_EQ(cap.out.str(), "");
}

// Solution mode: arrays paired by variable name in any letter case, the
// lines and summaries name variables.
TEST(HarDiffTest, SolutionModeByVariableName) {
    CaptureLines cap;
    THarData a, b, out;
    Add(a, Real("0001", {2}, {1, 2}, "xvar"));
    Add(a, Real("0002", {1}, {5}, "long_name"));
    Add(b, Real("0009", {1}, {5}, "LONG_NAME"));
    Add(b, Real("0001", {2}, {1, 4}, "XVar"));
    int32_t pairs = 0, same = 0, diff = 0;
    std::string report, e;
    ASSERT_TRUE(FileDiff2(&a, &b, &out, false, true, false, true, false, true, pairs, same, diff, report, e)) << e;
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(cap.out.str(),
              "Diffs for var xvar      largest ord -2.0000      pct -50.000     \n"
              " SAME for var long_name\n"
              "\n");
    EXPECT_EQ(report,
              "\r\nBoth files contained 2 real arrays with non-zero dimensions."
              "\r\nAll of these were mutual real arrays that had same dimensions and variable name."
              " Of the arrays compared:\r\n1 had identical values,\r\n1 had different values."
              "\r\nLargest ordinary difference overall = -2.0000 for variable xvar"
              "\r\n Largest percent difference overall = -50.000 for variable xvar");
    // the inputs of each pair are released as soon as its output exists
    EXPECT_EQ(a.GetHeadItem(1), nullptr);
    EXPECT_EQ(b.GetHeadItem(2), nullptr);
    ASSERT_EQ(out.GetHeadCount(), 2);
    const THVHeader* h = out.GetHeadItem(1);
    EXPECT_EQ(h->OrigNDim, 2);
    EXPECT_EQ(h->OrigDims[6], 2);
    EXPECT_EQ(std::vector<double>(h->RealMat.Data(), h->RealMat.Data() + 4), (std::vector<double>{0, -2, 0, -50}));
    EXPECT_EQ(h->SetElements[6], (THVDim1<std::string>{"", "OrdDiff", "PctDiff"}));
    EXPECT_EQ(h->SetNames[6], "Compare");

    // one measure in solution mode: the summary names the variable too
    THarData a1, b1, out1;
    Add(a1, Real("0001", {2}, {1, 2}, "v"));
    Add(b1, Real("0001", {2}, {1, 3}, "V"));
    report.clear();
    cap.out.str("");
    ASSERT_TRUE(FileDiff(&a1, &b1, &out1, 'A', true, pairs, same, diff, report, e)) << e;
    EXPECT_EQ(cap.out.str(), "Diffs for var v largest abs  1.0000     \n\n");
    EXPECT_NE(report.find("\r\nAll arrays had DIFFERENT values.\r\nLargest absolute difference overall =  1.0000 for variable v"),
              std::string::npos)
        << report;
    // the first header of the pair carries the measure out; both leave their files
    EXPECT_EQ(a1.GetHeadItem(1), nullptr);
    EXPECT_EQ(b1.GetHeadItem(1), nullptr);
    ASSERT_EQ(out1.GetHeadCount(), 1);
    const THVHeader* h1 = out1.GetHeadItem(1);
    EXPECT_EQ(h1->VName, "v");
    EXPECT_EQ(std::vector<double>(h1->RealMat.Data(), h1->RealMat.Data() + 2), (std::vector<double>{0, 1}));
    EXPECT_EQ(h1->RealMat.LargestAbsValue, 1);
}

TEST(HarDiffTest, FailuresNameTheirPlace) {
    CaptureLines cap;
    int32_t pairs = 0, same = 0, diff = 0;
    std::string report, e;
    THarData a, b, out;
    EXPECT_FALSE(FileDiff2(&a, nullptr, &out, true, false, false, false, false, false, pairs, same, diff, report, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer Har2 [FileDiff2]");
    EXPECT_FALSE(FileDiff2(&a, &b, &out, false, true, false, false, false, false, pairs, same, diff, report, e));
    EXPECT_EQ(e, "Expected multiple outputs; found 1 [FileDiff2]");
    EXPECT_FALSE(FileDiff(&a, &b, nullptr, '-', false, pairs, same, diff, report, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer [FileDiff]");

    // labels that do not fit the array stop the comparison at that pair
    PHVHeader bad = Real("AB", {2}, {1, 2});
    bad->redetails.AcDim = 3;
    Add(a, std::move(bad));
    Add(b, Real("AB", {2}, {1, 2}));
    EXPECT_FALSE(FileDiff2(&a, &b, &out, true, false, false, false, false, false, pairs, same, diff, report, e));
    EXPECT_EQ(e.substr(0, 18), "InHed:acdim<>OrigN") << e;
    EXPECT_TRUE(EndsWith(e, "[AddADim] at header \"AB  \" [FileDiff2]")) << e;
    EXPECT_EQ(out.GetHeadCount(), 0);
}

TEST(HarDiffTest, ReadingTheInputs) {
    CaptureLines cap;
    vxtest::TempDir tmp("diffread");
    vxtest::HarBytes f;
    f.name("AA").desc("RL", "FULL", "a", {7, 1, 1, 1, 1, 1, 1, 1});
    f.realFirst(1, {1, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {4});
    f.save(tmp.file("a.har"));
    THarData out;
    int32_t same = 0, diff = 0;
    std::string report, e;
    EXPECT_FALSE(GetHARSL4Diffs(tmp.file("none.har"), tmp.file("a.har"), &out, false, true, false, false, false,
                                false, same, diff, report, e));
    EXPECT_EQ(e.rfind("Error reading file: " + tmp.file("none.har"), 0), 0u) << e;
    EXPECT_TRUE(EndsWith(e, "[ReadHarFile] [GetHARSL4Diffs]")) << e;

    // Solution files go through the Solution-file reader, when there is one
    HarDiffUnit().MakeCumSol = nullptr;
    EXPECT_FALSE(GetHARSL4Diffs("a.sl4", "b.sl4", &out, false, true, false, false, false, true, same, diff, report, e));
    EXPECT_EQ(e, "Solution files cannot be read by this build [GetHARSL4Diffs]");
    std::vector<std::string> asked;
    HarDiffUnit().MakeCumSol = [&](const std::string& name, PHarData& HD, bool pct, bool sort, bool merge,
                                   std::string& Emes) {
        asked.push_back(name + (pct ? " pct" : "") + (sort ? " sort" : "") + (merge ? " merge" : ""));
        Emes.clear();
        HD = std::make_unique<THarData>();
        PHVHeader h = Real("0001", {1}, {name == "a.sl4" ? 2.0 : 1.0}, "q");
        HD->AddItem(h);
        return true;
    };
    ASSERT_TRUE(GetHARSL4Diffs("a.sl4", "b.sl4", &out, false, true, false, false, false, true, same, diff, report, e))
        << e;
    EXPECT_EQ(asked, (std::vector<std::string>{"a.sl4 sort merge", "b.sl4 sort merge"}));
    EXPECT_EQ(diff, 1);
    EXPECT_EQ(cap.out.str(), "Diffs for var q largest ord  1.0000     \n\n");
    EXPECT_EQ(report,
              "File1: a.sl4\r\nFile2: b.sl4"
              "\r\nBoth files contained 1 real arrays with non-zero dimensions."
              "\r\nAll of these were mutual real arrays that had same dimensions and variable name."
              "\r\nAll arrays had DIFFERENT values.\r\nLargest ordinary difference overall =  1.0000 for variable q"
              "\r\nThe output file contains ordinary differences.");
    ASSERT_TRUE(out.HistoryHeader);
    EXPECT_EQ(out.HistoryHeader->StringRec,
              (THVDim1<std::string>{"", "This file compares the two files:", "a.sl4", "b.sl4", "Report contains:",
                                    "ordinary differences."}));
}


// The output file, console lines and report of a comparison of a.har and
// b.har in tmp with the option letters given, outputs of at least `from`
// values made as the file is written; `made` tells whether any was.
struct MadeRun {
    std::string bytes, lines, report;
    bool made = false;
};
MadeRun CompareFiles(const vxtest::TempDir& tmp, CaptureLines& cap, const std::string& options, int64_t from) {
    const int64_t old = HarDiffUnit().MadeWhenWrittenFrom;
    HarDiffUnit().MadeWhenWrittenFrom = from;
    cap.out.str("");
    MadeRun r;
    PHarData out;
    int32_t same = 0, diff = 0;
    std::string e, lost;
    auto has = [&](char c) { return options.find(c) != std::string::npos; };
    EXPECT_TRUE(NewHarFile(out, "test", "today", false, e)) << e;
    EXPECT_TRUE(GetHARSL4Diffs(tmp.file("a.har"), tmp.file("b.har"), out.get(), has('O'), has('D'), has('A'),
                               has('P'), has('M'), false, same, diff, r.report, e))
        << e;
    for (int32_t k = 1; k <= out->GetHeadCount(); ++k)
        r.made = r.made || (out->GetHeadItem(k)->RealSource && out->GetHeadItem(k)->RealMat.RootNil());
    EXPECT_TRUE(out->WriteHarFile(tmp.file("o.har"), "test", "today", lost, e)) << e;
    std::ifstream in(tmp.file("o.har"), std::ios::binary);
    r.bytes.assign(std::istreambuf_iterator<char>(in), {});
    r.lines = cap.out.str();
    HarDiffUnit().MadeWhenWrittenFrom = old;
    return r;
}

// Outputs of several slices made from the pair as the file is written, in
// place of arrays held whole, give the same file, lines and report: arrays
// of one and two dimensions, stored full or (mostly zero) sparse, with
// values that test the measures' special cases (a zero in file 2, signs,
// the marker), under each kind of option set.
TEST(HarDiffTest, OutputsMadeAsWrittenGiveTheSameFile) {
    CaptureLines cap;
    vxtest::TempDir tmp("difflater");
    const std::vector<double> a1 = {1, -2, 0, 4, 1e10, 6, 7.5, 0, -9, 10, 11, 0};
    const std::vector<double> b1 = {1, 2, 3, 0, 5, 1e10, -7.5, 0, 9, 10.25, 0, 0};
    const std::vector<double> az = {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0};
    const std::vector<double> bz = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    for (int file = 0; file < 2; ++file) {
        vxtest::HarBytes f;
        f.name("FULL").desc("RL", "FULL", "full", {7, 12, 1, 1, 1, 1, 1, 1});
        f.realFirst(1, {12, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                                         file == 0 ? a1 : b1);
        f.name("TWOD").desc("RL", "FULL", "two", {7, 4, 3, 1, 1, 1, 1, 1});
        f.realFirst(1, {4, 3, 1, 1, 1, 1, 1}).realBlock(2, {1, 4, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                                        file == 0 ? b1 : a1);
        f.name("ZERO").desc("RL", "FULL", "zeros", {7, 12, 1, 1, 1, 1, 1, 1});
        f.realFirst(1, {12, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                                         file == 0 ? az : bz);
        f.name("SAME").desc("RL", "FULL", "same", {7, 12, 1, 1, 1, 1, 1, 1});
        f.realFirst(1, {12, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, a1);
        f.save(tmp.file(file == 0 ? "a.har" : "b.har"));
    }
    for (const std::string options : {"ODAPM", "OD", "AP", "DAPM", "OM"}) {
        const MadeRun held = CompareFiles(tmp, cap, options, int64_t(1) << 40), made = CompareFiles(tmp, cap, options, 0);
        EXPECT_FALSE(held.made) << options;
        EXPECT_TRUE(made.made) << options;
        EXPECT_EQ(made.bytes, held.bytes) << options;
        EXPECT_EQ(made.lines, held.lines) << options;
        EXPECT_EQ(made.report, held.report) << options;
        EXPECT_GT(held.bytes.size(), 500u) << options;
    }
}

// Arrays whose slices are many blocks long are written all slices together,
// a stretch at a time, each at its place in the file: the file is the one
// the arrays held whole give. Lengths that end in part blocks and part
// stretches, a block dimension with whole leading lengths, later dimensions
// within each slice, values with zeros in file 2, signs and the marker;
// with and without the originals.
TEST(HarDiffTest, OutputsMadeAsWrittenAcrossBlocksAndStretches) {
    CaptureLines cap;
    vxtest::TempDir tmp("diffslices");
    struct Shape {
        std::string name;
        std::vector<int64_t> dims;
    };
    const std::vector<Shape> shapes = {{"LONG", {100003}}, {"ROWS", {150, 101}}, {"OUTR", {9001, 3, 2}}};
    for (int file = 0; file < 2; ++file) {
        PHarData hd;
        std::string e, lost;
        ASSERT_TRUE(NewHarFile(hd, "test", "today", false, e)) << e;
        for (const Shape& s : shapes) {
            int64_t n = 1;
            for (int64_t d : s.dims) n *= d;
            std::vector<double> v(static_cast<size_t>(n));
            for (int64_t i = 0; i < n; ++i) {
                const double a = double((i * 7919) % 2001) - 1000.25;
                v[size_t(i)] = file == 0 ? a : i % 5 == 0 ? a : i % 11 == 0 ? 0 : a * 0.75 + 3;
                if (i % 997 == 0) v[size_t(i)] = 1e10;
            }
            PHVHeader h = Real(s.name, s.dims, v);
            ASSERT_TRUE(hd->AddHeaderNil(h, e)) << e;
        }
        ASSERT_TRUE(hd->WriteHarFile(tmp.file(file == 0 ? "a.har" : "b.har"), "test", "today", lost, e)) << e;
    }
    for (const std::string options : {"ODAPM", "DAPM", "OM"}) {
        const MadeRun held = CompareFiles(tmp, cap, options, int64_t(1) << 40), made = CompareFiles(tmp, cap, options, 0);
        EXPECT_TRUE(made.made) << options;
        // Compared whole, without printing a megabyte on failure.
        EXPECT_TRUE(made.bytes == held.bytes) << options << ": " << made.bytes.size() << " and " << held.bytes.size()
                                              << " bytes";
        EXPECT_EQ(made.lines, held.lines) << options;
        EXPECT_GT(held.bytes.size(), size_t(4 * 100003 * 2)) << options;
        // Every array went out in full storage, the form written this way.
        EXPECT_EQ(held.bytes.find("SPSE"), std::string::npos) << options;
    }
}


// Read and write system calls of this process so far (/proc/self/io).
int64_t SystemCalls() {
    std::ifstream f("/proc/self/io");
    std::string key;
    int64_t v = 0, n = 0;
    while (f >> key >> v)
        if (key == "syscr:" || key == "syscw:") n += v;
    return n;
}

// The cost in system calls of a whole comparison (read both inputs, pair,
// difference, write the output) does not grow with the number of headers:
// the free-memory figure asked for every array is not read again each time.
TEST(HarDiffTest, SystemCallsDoNotGrowWithTheHeaders) {
    CaptureLines cap;
    vxtest::TempDir tmp("diffcost");
    struct Cost {
        uint64_t reads;
        int64_t calls;
    };
    auto compare = [&](int count) {
        for (int file = 0; file < 2; ++file) {
            vxtest::HarBytes f;
            for (int k = 0; k < count; ++k) {
                const std::string name = "H" + std::to_string(k);
                f.name(name).desc("RL", "FULL", name, {7, 3, 1, 1, 1, 1, 1, 1});
                f.realFirst(1, {3, 1, 1, 1, 1, 1, 1})
                    .realBlock(2, {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1.0 + k, 2, file == 0 ? 3.0 : 4.0});
            }
            f.save(tmp.file(file == 0 ? "a.har" : "b.har"));
        }
        MemStat().Known = false;
        const uint64_t reads = MemStat().SystemReads;
        const int64_t calls = SystemCalls();
        PHarData out;
        int32_t same = 0, diff = 0;
        std::string report, e, lost;
        EXPECT_TRUE(NewHarFile(out, "test", "today", false, e)) << e;
        EXPECT_TRUE(GetHARSL4Diffs(tmp.file("a.har"), tmp.file("b.har"), out.get(), true, true, false, true, false,
                                   false, same, diff, report, e))
            << e;
        EXPECT_TRUE(out->WriteHarFile(tmp.file("o.har"), "test", "today", lost, e)) << e;
        EXPECT_EQ(diff, count);
        return Cost{MemStat().SystemReads - reads, SystemCalls() - calls};
    };
    const Cost few = compare(10), many = compare(1000);
    EXPECT_EQ(many.reads, few.reads);
    EXPECT_LE(many.calls, few.calls + 4) << few.calls;
}

}  // namespace
}  // namespace vx
