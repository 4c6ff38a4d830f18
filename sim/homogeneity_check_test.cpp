// The automated homogeneity check on a small model whose results are the
// homogeneous answer, with the companion programs played by a stub that
// records its argument vectors and leaves the files the check waits for.
// Variables (status, type, VPQ type, levels, components; PRELEV):
//   q(2)  c  p  q  levels  both endogenous       10 20
//   pr(2) c  p  p  levels  component 2 endogenous  1  1
//   v(3)  c  c  v  levels                       200 300 400
//   dq    b  c  q  no levels
//   o     x  p  q  (outside the group)
//   w     b  p  u
//   z(2)  b  c  p  levels                        50 60
//   cq    b  c  q  levels                        25
#include "sim/homogeneity_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/dict_str_int.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/har_test_support.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_child::read_file;
using testing_child::split_lines;

constexpr float kNo = 999999.0f;

void fill(EngineArray<float>& a, const std::vector<float>& v) {
  a = EngineArray<float>();
  engine_obtain(a, static_cast<std::int64_t>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<std::int64_t>(i + 1)) = v[i];
}

// ENDSOL of the real and the nominal homogeneous answer; component 1 of pr
// is exogenous and holds a value that is never compared.
const std::vector<float> kRealAnswer = {1, 1, 0.5f, 0, 2, 3, 4, 0.7f, 0.3f, 0, 0, 0.25f};
const std::vector<float> kNominalAnswer = {0, 0, 0.5f, 1, 2, 3, 4, 0.7f, 0.3f, 0.5f, 0.6f, 0};

class Homogeneity : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvseha("off", e_);
    Mqmgcom1& m = mqmgcom1();
    m.numvc = 8;
    m.vcnam.clear();
    for (const char* n : {"q", "pr", "v", "dq", "o", "w", "z", "cq"}) m.vcnam.push_back(tf_fit(n, 15));
    m.vcstat = {'c', 'c', 'c', 'b', 'x', 'b', 'b', 'b'};
    m.vctp = {'p', 'p', 'c', 'c', 'p', 'p', 'c', 'c'};
    m.vcvpqtype = {'q', 'p', 'v', 'q', 'q', 'u', 'p', 'q'};
    m.vclev = {1, 1, 1, 0, 0, 0, 1, 1};
    m.ncp = {2, 2, 3, 1, 1, 1, 2, 1};
    dxinc1().endcmp = {2, 1, 3};
    Dxinc5& d5 = dxinc5();
    d5.endlst = EngineArray<std::int32_t>();
    engine_obtain(d5.endlst, 4);
    d5.endlst(1) = 2;
    d5.tndlst = 1;
    fill(d5.prelev, {10, 20, 1, 1, 200, 300, 400, 50, 60, 25});
    suite_ = dir_ / "suite";
    fs::create_directories(suite_);
    hvbas1().envvaluehvdirknown = true;
    hvbas1().envvaluehvdirasstring = tf_fit(suite_.string(), 512);
    for (const char* p : {"dunave2b", "prunax", "kelmor"}) stub(p);
  }

  void stub(const char* name) { fs::create_symlink(fs::path(HV_BINARY_DIR) / "hv_homogeneity_stub", suite_ / name); }

  // A Solution file named `name` holding one header, open on a new unit.
  std::int32_t solution(const std::string& name) {
    mgbas1().slnfil = tf_fit(path(name), 512);
    const std::int32_t u = open_header_file(name, "new");
    const std::vector<float> one = {7.0f};
    putrv(u, "XXAA", one, 1, 1, 1, 1, "First header", e_);
    return u;
  }

  // A LOG file for the run.
  void log_file() {
    const std::int32_t un = filetest::new_unit("LOGUN ");
    bool ok = false;
    opflpn(un, path("run.log"), "new", "formatted", ok, e_);
    ASSERT_TRUE(ok);
    hvslog(true, un, 'b', e_);
  }

  // Runs the check on a Solution file `name`.
  // `then` runs just before the check.
  void run(char kind, const std::vector<float>& endsol, const std::string& name = "run.sl4",
           const std::function<void()>& then = {}) {
    mgbas1().autohomosimtodo = kind;
    fill(dxinc5().endsol, endsol);
    unit_ = solution(name);
    slnop_ = true;
    if (then) then();
    mgthsim(unit_, slnop_, e_);
  }
  // The same, returning the terminal.
  std::string check(char kind, const std::vector<float>& endsol, const std::string& name = "run.sl4") {
    return filetest::terminal_of([&] { run(kind, endsol, name); });
  }

  // Makes the operations `op` on the file whose name ends in `file` fail
  // from the nth on (the openers try more than once).
  static void fail_nth(fio::Op op, std::string file, int nth) {
    fio::state().fault = [op, file, nth, seen = 0](fio::Op o, int, std::string_view field) mutable {
      const std::string_view name = tf_trim(field);
      const bool hit = o == op && name.size() >= file.size() && name.substr(name.size() - file.size()) == file;
      return hit && ++seen >= nth ? fio::ios_injected : 0;
    };
  }

  // The calls the stub recorded, each as its name and arguments.
  std::vector<std::vector<std::string>> calls() const {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : split_lines(read_file((suite_ / "calls.txt").string()))) {
      std::vector<std::string> words;
      std::size_t from = 0;
      for (;;) {
        const std::size_t tab = line.find('\t', from);
        words.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      out.push_back(words);
    }
    return out;
  }

  // The values file as the writer should leave it: one 2R header CUMS, a
  // column of the expected values.
  static std::string values_bytes(const std::vector<float>& v) {
    using namespace hartest;
    const auto n = static_cast<std::int64_t>(v.size());
    std::string data = "    " + i4(1) + i4(n) + i4(1) + i4(1) + i4(n) + i4(1) + i4(1);
    for (float x : v) data += r4(x);
    return rec("CUMS") + rec("    2RFULL" + pad("Expected solution values", 70) + i4(2) + i4(n) + i4(1)) + rec(data);
  }

  // The header names of a Header Array file, in file order.
  static std::vector<std::string> header_names(const std::string& file) {
    std::vector<std::string> names;
    for (const std::string& r : hartest::records_of(read_file(file)))
      if (r.size() == 4) names.push_back(r);
    return names;
  }

  fs::path suite_;
  std::int32_t unit_ = 0;
  bool slnop_ = false;
  std::string e_ = std::string(70, ' ');
};

TEST_F(Homogeneity, RealTestWritesItsFilesRunsTheFourJobsAndReopensTheSolutionFile) {
  log_file();
  const std::string out = check('r', kRealAnswer);
  const std::string d = dir_.string();

  EXPECT_EQ(read_file(path("run-rhomo.val")), values_bytes({1, 1, 0, 2, 3, 4, kNo, kNo, 0, 0, 0.25f}));

  // The stored-input file: the Solution file name keeps its whole field.
  std::vector<std::string> sti = split_lines(read_file(path("run-rhomo-dunave2.sti")));
  ASSERT_EQ(sti.size(), 14u);
  EXPECT_EQ(sti[7].size(), 512u);
  sti[7] = std::string(tf_trim(sti[7]));
  std::string got;
  for (const std::string& l : sti) got += std::regex_replace(l, std::regex(d), "@DIR@") + "\n";
  EXPECT_EQ(got, read_file(std::string(HV_SOURCE_DIR) + "/sim/golden/homogeneity/real.sti"));

  EXPECT_THAT(calls(), ElementsAre(ElementsAre("dunave2b", "-sti", d + "/run-rhomo-dunave2.sti"),
                                   ElementsAre("prunax", d + "/run", "-homo"),
                                   ElementsAre("prunax", d + "/run-rhomo-expected", "-homo"),
                                   ElementsAre("kelmor", d + "/run.sl4", d + "/run-rhomo-expected.sl4", "-sol")));

  // The summary: every error 0, so the first variable of each kind is named.
  // Each line of the terminal begins with a blank of its own.
  EXPECT_THAT(out, HasSubstr(" <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n"
                             "  Checking automated homogeneity sim results\n"
                             "  ------------------------------------------\n  \n"
                             "  Automated sim is Real Homogeneity test\n  \n"
                             " Summary (ignoring variables whose VPQType is Unspecified):\n"
                             " Max error for percent-change variables is 0.000000 (variable \"q\").\n"
                             " Max error for change variables is 0.000000 (variable \"v\").\n"
                             " End of summary. More details follow in KELMOR output.\n"));
  EXPECT_THAT(out, HasSubstr("  %%WARNING. Cannot work out expected homogeneity result for change variable  \"dq\" "
                             "since its pre-sim levels value is not known.\n"));
  EXPECT_THAT(out, HasSubstr("  %%WARNING. Some variables have Value/Price/Quant \n    type not specified. List follows.\n"
                             "   These variables have been given value 999999.0 on the Solution\n"
                             "    file containing the expected homogeneity results.\n"
                             "  %%WARNING. VPQType of variable \"w\" has not been specified.\n \n"
                             "  Note that the KELMOR output file below only contains\n"
                             "   information about variables other than those listed above.\n"));
  EXPECT_THAT(out, HasSubstr(" Solution file containing expected homogeneity results is \"" + d +
                             "/run-rhomo-expected.sl4\"\n"));
  EXPECT_THAT(out, HasSubstr("  End of checking automated homogeneity sim results.\n"
                             " >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n \n  \n"));
  EXPECT_EQ(tf_trim(e_), "W-Some variables have Value/Price/Quant type not specified");
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("general")), 1);

  // The comparison inside the "&&&" lines of the LOG file, trailing blanks
  // dropped and lines cut at 256 characters.
  fio::flush(hvrun().slot(3));
  const std::string log = read_file(path("run.log"));
  EXPECT_THAT(log, HasSubstr(" Inserting KELMOR output file into LOG file\n \n  &&& Begin KELMOR output file.\n"
                             "   This file is   \"" + d + "/run-sl4-sol.klr\"\n  \n"
                             "KELMOR comparison of two Solution files\n \n  Largest difference 0.000000\n" +
                             std::string(256, 'x') + "\n \n  &&& End KELMOR output file.\n  \n"));
  EXPECT_THAT(out, Not(HasSubstr("KELMOR comparison")));

  // The Solution file is open again at its end.
  EXPECT_TRUE(slnop_);
  const std::vector<float> one = {8.0f};
  putrv(unit_, "XXZZ", one, 1, 1, 1, 1, "Added after the check", e_);
  close_keep(unit_);
  EXPECT_THAT(header_names(path("run.sl4")), ElementsAre("XXAA", "XXZZ"));
}

TEST_F(Homogeneity, NominalTestExpectsPricesAndValuesToMove) {
  const std::string out = check('n', kNominalAnswer);
  EXPECT_EQ(read_file(path("run-nhomo.val")), values_bytes({0, 0, 1, 2, 3, 4, kNo, kNo, 0.5f, 0.6f, 0}));
  EXPECT_THAT(out, HasSubstr(" Automated sim is Nominal Homogeneity test\n"));
  EXPECT_THAT(out, HasSubstr(" Max error for percent-change variables is 0.000000 (variable \"q\").\n"
                             " Max error for change variables is 0.000000 (variable \"v\").\n"));
  // dq is a quantity, not affected here: no warning for it.
  EXPECT_THAT(out, Not(HasSubstr("Cannot work out")));
  const std::string d = dir_.string();
  ASSERT_EQ(calls().size(), 4u);
  EXPECT_THAT(calls()[0], ElementsAre("dunave2b", "-sti", d + "/run-nhomo-dunave2.sti"));
  EXPECT_THAT(calls()[3], ElementsAre("kelmor", d + "/run.sl4", d + "/run-nhomo-expected.sl4", "-sol"));
  // No LOG file: the comparison stays on disk and nothing is inserted.
  EXPECT_TRUE(fs::exists(path("run-sl4-sol.klr")));
  EXPECT_THAT(out, Not(HasSubstr("&&&")));
  EXPECT_TRUE(slnop_);
}

TEST_F(Homogeneity, LargestErrorsOfEachKindAreReported) {
  // A price moved by 1.02 per cent, a quantity with levels by 0.5.
  std::vector<float> endsol = kNominalAnswer;
  endsol[3] = 1.02f;
  endsol[11] = 0.5f;
  const std::string out = check('n', endsol);
  EXPECT_THAT(out, ::testing::ContainsRegex(
                       "Max error for percent-change variables is (1\\.99999|2\\.00000)[0-9]*E-02 \\(variable \"pr\"\\)"));
  EXPECT_THAT(out, HasSubstr("Max error for change variables is 0.5000000 (variable \"cq\")."));
}

TEST_F(Homogeneity, MissingProgramIsListedAndTheJobsSkipped) {
  fs::remove(suite_ / "kelmor");
  const std::string out = check('r', kRealAnswer);
  EXPECT_THAT(out, HasSubstr(" \n  %% Sorry, the following program(s) are not present.\n     " + (suite_ / "kelmor").string() +
                             "\n   These are needed to create the Solution file containing\n"
                             "    expected values and to compare those values\n"
                             "    with your results. So will skip that part here.\n"));
  EXPECT_FALSE(fs::exists(suite_ / "calls.txt"));
  EXPECT_TRUE(fs::exists(path("run-rhomo.val")));
  EXPECT_THAT(out, HasSubstr("  End of checking automated homogeneity sim results.\n"));
  EXPECT_TRUE(slnop_);
}

TEST_F(Homogeneity, NamesWithBlanksAndSemicolonsReachTheProgramsAsTheyAre) {
  check('r', kRealAnswer, "a b;c.sl4");
  const std::string d = dir_.string();
  EXPECT_THAT(calls(), ElementsAre(ElementsAre("dunave2b", "-sti", d + "/a b;c-rhomo-dunave2.sti"),
                                   ElementsAre("prunax", d + "/a b;c", "-homo"),
                                   ElementsAre("prunax", d + "/a b;c-rhomo-expected", "-homo"),
                                   ElementsAre("kelmor", d + "/a b;c.sl4", d + "/a b;c-rhomo-expected.sl4", "-sol")));
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(dir_)) files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_THAT(files, ElementsAre("a b;c-rhomo-dunave2.sti", "a b;c-rhomo-expected.sl4",
                                 "a b;c-rhomo-expected.sol", "a b;c-rhomo.val", "a b;c-sl4-sol.klr", "a b;c.sl4",
                                 "a b;c.sol", "suite"));
}

TEST_F(Homogeneity, JobWithoutItsOutputStopsTheRun) {
  struct Case {
    const char* silent;  // the stub's switch file
    const char* named;  // a pattern, @ standing for the scratch folder
    const char* sorry;
    const char* stop;
  };
  const Case cases[] = {
      {"silent-dunave2b", "DUNAVE2B job expected output file name is \"@/run-rhomo-expected\\.sl4\"",
       "Sorry, DUNAVE2B job has not worked", "E-Expected Solution file not produced by DUNAVE2B"},
      {"silent-prunax-1", "First PRUNAX job expected output file name is \"@/run\\.sol\"",
       "Sorry, first PRUNAX job has not worked", "E-Expected first SOL file not produced by PRUNAX"},
      {"silent-prunax-2", "Second PRUNAX job expected output file name is \"@/run-rhomo-expected\\.sol\"",
       "Sorry, second PRUNAX job has not worked", "E-Expected second SOL file not produced by PRUNAX"},
      {"silent-kelmor", "KELMOR expected output file name is \"@/run-sl4-sol\\.klr\"", "Sorry, KELMOR job has not worked",
       "E-Expected KELMOR output file not produced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.silent);
    fs::remove(suite_ / "calls.txt");
    std::ofstream((suite_ / c.silent).string()).put('\n');
    HV_EXPECT_EXIT_CAPTURED(run('r', kRealAnswer), 4, c.silent);
    const std::string out = testing_child::read_captured(c.silent).out;
    // The child has a scratch folder of its own.
    EXPECT_THAT(out, ::testing::ContainsRegex(std::regex_replace(std::string(c.named), std::regex("@"), "/tmp/[^\"]*")));
    EXPECT_THAT(out, HasSubstr(c.sorry));
    EXPECT_THAT(out, HasSubstr(c.stop));
    fs::remove(suite_ / c.silent);
  }
}

TEST_F(Homogeneity, FileFailuresStopTheRun) {
  struct Case {
    const char* tag;
    fio::Op op;
    const char* file;  // the end of the file's name
    int nth;           // the failing operation on it
    int code;
    const char* stop;
  };
  const Case cases[] = {
      {"values", fio::Op::open, "run-rhomo.val", 1, 4, "E-Could not open Values file"},
      {"sti-open", fio::Op::open, "run-rhomo-dunave2.sti", 1, 4, "E-Could not open DUNAVE2 STI file"},
      {"sti-write", fio::Op::write, "run-rhomo-dunave2.sti", 3, 1, "(ERROR RETURN FROM ROUTINE:MGTHSIM)"},
      {"reopen", fio::Op::open, "run.sl4", 1, 4, "E-Could not reopen (WRO) Solution file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(run('r', kRealAnswer, "run.sl4", [&] { fail_nth(c.op, c.file, c.nth); }), c.code,
                            c.tag);
    EXPECT_THAT(testing_child::read_captured(c.tag).out, HasSubstr(c.stop));
  }
}

TEST_F(Homogeneity, NoMeaningfulResultsStopsBeforeAnyFile) {
  Mqmgcom1& m = mqmgcom1();
  m.vcvpqtype = {'u', 'u', 'u', 'q', 'q', 'u', 'u', 'u'};  // dq: a change variable without levels
  HV_EXPECT_EXIT_CAPTURED(run('r', kRealAnswer), 1, "none");
  const std::string out = testing_child::read_captured("none").out;
  EXPECT_THAT(out, HasSubstr("  %% No variable has meaningful results on Solution\n"
                             "   file containing expected homogeneity results,\n"
                             "    so no point in continuing.\n"));
  EXPECT_THAT(out, HasSubstr("E-No meaningful \"expected\" results"));
  EXPECT_FALSE(fs::exists(path("run-rhomo.val")));
}

TEST(HomogeneityNames, ShortAndQuotedSolutionNames) {
  std::string e(70, ' ');
  const HomogeneityNames n = homogeneity_names(tf_fit("run.sl4", 512), 'r', e);
  EXPECT_EQ(n.values, "run-rhomo.val");
  EXPECT_EQ(n.sti, "run-rhomo-dunave2.sti");
  EXPECT_EQ(n.expected, "run-rhomo-expected.sl4");
  EXPECT_EQ(n.klr, "run-sl4-sol.klr");
  EXPECT_EQ(homogeneity_names(tf_fit("\"Sim.SL4\"", 512), 'n', e).homo, "Sim-nhomo");
  EXPECT_EQ(homogeneity_names(tf_fit("\"r.sl4\"", 512), 'r', e).base, "r");
}

}  // namespace
}  // namespace hv
