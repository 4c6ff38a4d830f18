// Tests of the main flow with a stand-in comparison backend.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "errors.h"
#include "mainflow.h"
#include "usagetext_test_support.h"

using namespace vx;
using vxtest::kUsage;
namespace fs = std::filesystem;

namespace {

struct FakeBackend : TCompareBackend {
    // Both start as true so that a test can see Main turn them off; starting from false, a dropped
    // call would go unnoticed.
    bool formFromUnit = true, oldLahey = true;
    // Each switch makes one step of the run fail; with all of them off every step succeeds.
    bool failNew = false, failDiffs = false, failHistory = false, failWrite = false, throwInDiffs = false;
    std::string in1, in2, dateText;
    bool flags[5] = {};
    bool solution = false;
    std::vector<std::string> history;
    std::string written;
    int64_t headers = 3;

    void SetFormFromUnitSetting(bool v) override { formFromUnit = v; }
    bool NewHarFile(const std::string& prog, const std::string& date, std::string& err) override {
        dateText = date;
        // The text repeats the program name it was given, so a test can check what Main passed.
        if (failNew) err = "cannot make " + prog + " file [NewHarFile]";
        return !failNew;
    }
    void SetOldLahey(bool v) override { oldLahey = v; }
    bool OldLahey() const override { return oldLahey; }
    bool GetHARSL4Diffs(const std::string& a, const std::string& b, bool O, bool D, bool A, bool P, bool M, bool sol,
                        int32_t& ident, int32_t& diff, std::string& report, std::string& err) override {
        // Thrown before anything is recorded; it takes the path to the std::exception handler of
        // RunVendrix, not the errorText path.
        if (throwInDiffs) throw ERangeError("Range check error");
        in1 = a;
        in2 = b;
        // This order fixes the indexes the tests use: 1 is D and 3 is P.
        bool f[5] = {O, D, A, P, M};
        std::copy(f, f + 5, flags);
        solution = sol;
        ident = 1;
        diff = 2;
        // The CR LF break is there to show ConsoleText at work: the expected console output has a
        // bare line feed.
        report = "line one\r\nline two";
        if (failDiffs) err = "No output selected for file compare [GetHARSL4Diffs]";
        return !failDiffs;
    }
    bool AddHistoryLines(const std::vector<std::string>& lines, std::string& err) override {
        history = lines;
        if (failHistory) err = "history full";
        return !failHistory;
    }
    bool WriteHarFile(const std::string& file, const std::string&, const std::string&, std::string&,
                      std::string& err) override {
        if (failWrite) {
            err = "Cannot create file [WriteHarFile]";
            return false;
        }
        // Set on success only, so an empty name tells a test that no write was completed.
        written = file;
        return true;
    }
    int64_t HeaderCount() const override { return headers; }
};

struct Fixture {
    fs::path dir;
    Fixture() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vxmainXXXXXX";
        dir = mkdtemp(tmpl);
        // FakeBackend does not open its inputs, so one byte is enough; what matters is that the
        // files exist and which suffixes they have.
        for (const char* n : {"a.har", "b.har", "c.upd", "s1.sl4", "s2.SL4", "noext1", "noext2"})
            std::ofstream(dir / n) << "x";
        ::mkfifo((dir / "pipe.har").c_str(), 0644);
    }
    ~Fixture() { fs::remove_all(dir); }
    std::string P(const char* n) const { return (dir / n).string(); }
};

struct RunOut {
    int code;
    std::string out, err;
};

// An early end of the run is a C++ exception caught in RunVendrix, so even the usage path comes
// back here as a plain code.
RunOut Go(const std::vector<std::string>& params, TCompareBackend* b) {
    std::ostringstream out, err;
    int code = RunVendrix(params, b, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(MainFlowTest, SuccessfulRunPrintsProgressReportAndTotals) {
    Fixture f;
    FakeBackend b;
    // Mixed case and a repeated letter check the folding and that a repeat does no harm.
    RunOut r = Go({f.P("a.har"), f.P("b.har"), f.P("out.har"), "pdD"}, &b);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(b.formFromUnit);
    EXPECT_FALSE(b.oldLahey);
    // Only the shape is checked, because the date depends on the day of the run.
    EXPECT_TRUE(std::regex_match(b.dateText, std::regex(R"(\d\d/\d\d/\d{4})"))) << b.dateText;
    EXPECT_FALSE(b.flags[0]);
    EXPECT_TRUE(b.flags[1]);
    EXPECT_FALSE(b.flags[2]);
    EXPECT_TRUE(b.flags[3]);
    EXPECT_FALSE(b.flags[4]);
    EXPECT_FALSE(b.solution);
    ASSERT_EQ(b.history.size(), 2u);
    EXPECT_EQ(b.history[0], "This file was created by the command:");
    EXPECT_EQ(b.history[1], "Vendrix " + f.P("a.har") + " " + f.P("b.har") + " " + f.P("out.har") + " PDD");
    EXPECT_EQ(b.written, f.P("out.har"));
    // The D line comes before the P line although the options start with p: the order is that of
    // the checks in Main.
    const std::string head = "Calculating ordinary change differences (file1 - file2)\n"
                             "Calculating percentage differences\n"
                             "line one\nline two\n"
                             "3 headers transferred to new file " +
                             f.P("out.har") + "     flavour: New Fujitsu\n";
    // An assertion rather than an expectation, because the substr calls below throw when the
    // output is shorter than head.
    ASSERT_EQ(r.out.substr(0, head.size()), head) << r.out;
    EXPECT_TRUE(std::regex_match(r.out.substr(head.size()),
                                 std::regex(R"( {0,7}\d{1,8} milliseconds total execution time\n)")))
        << r.out.substr(head.size());
    // The pattern alone would accept one blank and one digit; the length pins the number to a
    // field of exactly 8 characters.
    EXPECT_EQ(r.out.substr(head.size()).size(), 8 + std::string(" milliseconds total execution time\n").size());
}

TEST(MainFlowTest, ProgressLinesInFixedOrderAndSolutionMode) {
    Fixture f;
    FakeBackend b;
    b.headers = 0;
    RunOut r = Go({f.P("s1.sl4"), f.P("s2.SL4"), f.P("o.har"), "MAPDOoo"}, &b);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(b.solution);
    // Cut where the fake report begins, so that just the progress lines are compared.
    EXPECT_EQ(r.out.substr(0, r.out.find("line one")),
              "Displaying original values\n"
              "Calculating ordinary change differences (file1 - file2)\n"
              "Calculating absolute differences ABS(file1 - file2)\n"
              "Calculating percentage differences\n"
              "Calculating difference metrics\n");
    EXPECT_NE(r.out.find("0 headers transferred"), std::string::npos);
    // two inputs without a suffix are compared as Header Array files
    RunOut n = Go({f.P("noext1"), f.P("noext2"), f.P("o.har"), "d"}, &b);
    EXPECT_EQ(n.code, 0);
    // The backend is reused and still held true from the first run, so false proves that the mode
    // was passed anew.
    EXPECT_FALSE(b.solution);
}

TEST(MainFlowTest, ParameterErrorsPrintUsage) {
    Fixture f;
    struct Case {
        std::vector<std::string> params;
        std::string msg;
    };
    const std::string a = f.P("a.har"), bh = f.P("b.har");
    // The third case is wrong in several ways at once (absent files, option Q, five parameters)
    // and shows that the count is tested first.
    const std::vector<Case> cases = {
        {{}, "Too few parameters - 4 are needed"},
        {{a, bh, "o"}, "Too few parameters - 4 are needed"},
        {{"/missing1", "/missing2", "o", "Q", "extra"}, "Too many parameters - 4 only are needed"},
        {{f.P("x.har"), bh, "o", "P"}, "Cannot locate file: " + f.P("x.har")},
        {{a, f.P("y.har"), "o", "P"}, "Cannot locate file: " + f.P("y.har")},
        {{f.P("."), bh, "o", "P"}, "Cannot locate file: " + f.P(".")},
        // a pipe is refused as a folder is, and never waited on
        {{f.P("pipe.har"), bh, "o", "P"}, "Cannot locate file: " + f.P("pipe.har")},
        {{a, f.P("pipe.har"), "o", "P"}, "Cannot locate file: " + f.P("pipe.har")},
        {{a, bh, "o", "pdx"},
         "4th Options parameter \"PDX\" should only contain characters \"O\", \"D\", \"A\", \"P\" or \"M\""},
        {{a, f.P("c.upd"), "o", "P"}, "Both input files must have the same suffix."},
    };
    for (const Case& c : cases) {
        FakeBackend b;
        RunOut r = Go(c.params, &b);
        EXPECT_EQ(r.code, 1);
        // The whole output is compared, which also proves that no progress line appears before the
        // checks pass.
        EXPECT_EQ(r.out, "\nError: " + c.msg + "\n\n" + kUsage) << c.msg;
        EXPECT_TRUE(b.history.empty());
        EXPECT_EQ(b.dateText, "");  // nothing made before the checks pass
    }
}

TEST(MainFlowTest, FailuresOfTheRun) {
    Fixture f;
    // Empty options pass the letter check and print no progress lines, so the outputs below begin
    // directly with the error or the report.
    const std::vector<std::string> params = {f.P("a.har"), f.P("b.har"), f.P("o.har"), ""};
    {
        FakeBackend b;
        b.failDiffs = true;
        RunOut r = Go(params, &b);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "\nError: No output selected for file compare [GetHARSL4Diffs]\n\n" + std::string(kUsage));
        EXPECT_EQ(b.written, "");
    }
    {
        FakeBackend b;
        b.failHistory = true;
        RunOut r = Go(params, &b);
        EXPECT_EQ(r.code, 1);
        // The fake report is absent although the comparison succeeded, since Main prints it only
        // once the history lines are accepted.
        EXPECT_EQ(r.out, "\nError: history full\n\n" + std::string(kUsage));
    }
    {
        FakeBackend b;
        b.failNew = true;
        RunOut r = Go(params, &b);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "Error: cannot make Vendrix file [NewHarFile]\n");  // no usage text
    }
    {
        FakeBackend b;
        b.failWrite = true;
        RunOut r = Go(params, &b);
        EXPECT_EQ(r.code, 1);
        // The report is already out when the write fails, and the closing header and time lines do
        // not follow.
        EXPECT_EQ(r.out, "line one\nline two\nError: Cannot create file [WriteHarFile]\n");
    }
    {
        FakeBackend b;
        b.throwInDiffs = true;
        RunOut r = Go(params, &b);
        EXPECT_EQ(r.code, 1);
        // An exception is reported on the error stream with neither usage text nor normal output.
        EXPECT_EQ(r.err, "ERROR: Range check error\n");
        EXPECT_EQ(r.out, "");
    }
    {
        // Valid files and options are needed to get this far, as the null backend is noticed only
        // after the progress lines.
        RunOut r = Go({f.P("a.har"), f.P("b.har"), f.P("o.har"), "P"}, nullptr);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "Calculating percentage differences\nError: comparison not built yet\n");
    }
}

TEST(MainFlowTest, Helpers) {
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(ExtractFileExt("/a/c.tar.sl4"), ".sl4");
    EXPECT_EQ(ExtractFileExt("c."), ".");
    std::ostringstream o;
    // Set 153 ms back so that the silent call has an old value to replace with the present time.
    uint64_t clock = TickCount64() - 153;
    ShowTime(clock, "", o);
    EXPECT_EQ(o.str(), "");
    // The silent call has just moved the clock to the present, so stepping back 153 gives an
    // elapsed time of at least 153; had it not, the result would be larger and still pass.
    clock -= 153;
    ShowTime(clock, "total execution time", o);
    // The clock keeps running between the two calls: only a lower bound holds.
    std::smatch m;
    const std::string text = o.str();
    ASSERT_TRUE(std::regex_match(text, m, std::regex(R"( +(\d+) milliseconds total execution time\n)"))) << text;
    EXPECT_GE(std::stoull(m[1].str()), 153u) << text;
}
