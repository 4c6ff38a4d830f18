// The verbal description: the user's lines from the Command file or typed,
// the automatic lines and the room they need, and the stops.
#include "run/verbal_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cmf/cmf_test_support.h"
#include "sys/fileio.h"
#include "sys/terminal.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// The tests fill the process-wide description through wkvdcf or vbdsc and compare the lines in
// use, trimmed, with the exact text expected; the width of 79 is checked on the way. Most Command
// file cases go through from_cmf, which stores the statements and sets the file name and
// homogeneity letter before the build. Typed cases use a fixture that feeds unit 5 from a file.
// The description outlives a build, so it is reset before the next one, except where a second
// build is the point of the case.
std::vector<std::string> lines_in_use() {
  const VerbalDescription& v = verbal_description();
  std::vector<std::string> out;
  for (std::int32_t k = 1; k <= v.numdes; ++k) {
    EXPECT_EQ(v.desc[static_cast<std::size_t>(k - 1)].size(), 79u);
    out.emplace_back(tf_trim(v.desc[static_cast<std::size_t>(k - 1)]));
  }
  return out;
}

// Takes at most three steps, the size of mstsl; nmstsl comes from the list's length, so the two
// agree.
VerbalSettings gragg(std::vector<std::int32_t> steps, std::int32_t nsint = 1, bool autacc = false) {
  VerbalSettings s;
  s.method = tf_fit("gragg", 6);
  s.nmstsl = static_cast<std::int32_t>(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) s.mstsl[i] = steps[i];
  s.nsint = nsint;
  s.autacc = autacc;
  return s;
}

// Stores the Command file and builds the description from it.
void from_cmf(const std::vector<std::string>& lines, const std::string& cmdfil, char homo, const VerbalSettings& s) {
  cmftest::store_lines(lines);
  // Must come before wkvdcf: the description of the previous case is still held and would stop the
  // build.
  reset_verbal_description();
  std::string errmes(70, ' ');
  // Marks the run as one with a Command file; otherwise vbdsce returns before the file name line.
  hvscmf(true, errmes);
  hvbas1().cmdfil = tf_fit(cmdfil, 512);
  mgbas1().autohomosimtodo = homo;
  cmftest::terminal_of([&] { wkvdcf(hvcm(), s, errmes); });
}

// The break right after the "=" makes no empty user line in the expected results. The two blanks
// that open the second line are kept.
const std::vector<std::string> kTwoLines = {"verbal description =", "Tariff cut of 10 percent", "  with the standard closure ;"};
const std::string kName20 = "sims/tariff_cut1.cmf";
const std::string kSol246 = "[Solution method is gragg. Steps = 2,4,6.]";

TEST(VerbalDescription, AutomaticLinesAndTheirRoom) {
  // 64 + 4 = 68 characters, the shortest name that needs two lines. Dropping one character gives
  // 67, which still fits with its bracket: 11 + 67 + 1 = 79.
  const std::string name68 = std::string(64, 'a') + ".cmf";
  struct Case {
    const char* what;
    std::string cmdfil;
    char homo;
    VerbalSettings s;
    std::vector<std::string> expected;
  };
  // In the nominal case the user's, solution and homogeneity lines take 4 of the 5 lines, so the
  // two-line name is left out whole and not cut.
  const std::vector<Case> cases = {
      {"plain", kName20, ' ', gragg({2, 4, 6}),
       {"Tariff cut of 10 percent", "  with the standard closure", kSol246, "[CMF file: " + kName20 + "]"}},
      {"homogeneity", kName20, 'r', gragg({2, 4, 6}),
       {"Tariff cut of 10 percent", "  with the standard closure", kSol246, "[Automated real homogeneity simulation.]",
        "[CMF file: " + kName20 + "]"}},
      {"nominal, long name: no room", name68, 'n', gragg({2, 4, 6}),
       {"Tariff cut of 10 percent", "  with the standard closure", kSol246,
        "[Automated nominal homogeneity simulation.]"}},
      {"name of 68 takes two lines", name68, ' ', gragg({2, 4, 6}),
       {"Tariff cut of 10 percent", "  with the standard closure", kSol246, "[CMF file: " + name68, " ]"}},
      {"name of 67 fits one line", name68.substr(1), ' ', gragg({2, 4, 6}),
       {"Tariff cut of 10 percent", "  with the standard closure", kSol246, "[CMF file: " + name68.substr(1) + "]"}},
      {"automatic accuracy", kName20, ' ', gragg({2, 4}, 3, true),
       {"Tariff cut of 10 percent", "  with the standard closure", "[Solution method is gragg. Steps = 2,4. Automatic accuracy.]",
        "[CMF file: " + kName20 + "]"}},
      {"subintervals", kName20, ' ', gragg({2, 4}, 3),
       {"Tariff cut of 10 percent", "  with the standard closure", "[Solution method is gragg. Steps = 2,4. 3 subintervals.]",
        "[CMF file: " + kName20 + "]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    from_cmf(kTwoLines, c.cmdfil, c.homo, c.s);
    // Two user lines plus the fixed allowance of three, however many automatic lines are then
    // used.
    EXPECT_EQ(verbal_description().mmdesc, 5);
    EXPECT_EQ(lines_in_use(), c.expected);
  }
  // The second of the two name lines is one blank and the bracket.
  from_cmf(kTwoLines, name68, ' ', gragg({2, 4, 6}));
  EXPECT_EQ(verbal_description().desc[4], tf_fit(" ]", 79));
  EXPECT_EQ(verbal_description().desc[3], tf_fit("[CMF file: " + name68, 79));
}

TEST(VerbalDescription, CommandFileTextAndLineBreaks) {
  // The text may start on the statement's own line; a line longer than 79
  // characters is cut, and only a line break starts the next line.
  cmftest::store_lines({"verbal description =", "a" + std::string(78, 'b'), "c ;"});
  reset_verbal_description();
  std::string errmes(70, ' ');
  hvscmf(true, errmes);
  hvbas1().cmdfil = tf_fit(kName20, 512);
  Hvcm& cm2 = hvcm();
  std::int32_t v = 1;
  while (cm2.text(v).substr(0, 6) != "verbal") ++v;
  // Turn the line break into a character: the line now runs past 79
  // characters, and what lies beyond is dropped.
  for (std::int32_t p = cm2.start(v); p <= cm2.en(v); ++p)
    if (cm2.cmch[static_cast<std::size_t>(p - 1)] == '\x01') {
      // With this break gone a single user line is left: "a", 78 times "b", then "z" and the rest.
      // The first 79 characters fill the line and "z" is the first one dropped.
      cm2.cmch[static_cast<std::size_t>(p - 1)] = 'z';
      break;
    }
  const std::string out = cmftest::terminal_of([&] { wkvdcf(cm2, gragg({1}), errmes); });
  const std::vector<std::string> got = lines_in_use();
  // One user line, the solution line and the file name; the allocation is 1 + 3 = 4, so one line
  // stays unused.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(verbal_description().mmdesc, 4);
  EXPECT_EQ(got[0], "a" + std::string(78, 'b'));
  EXPECT_EQ(got[1], "[Solution method is gragg. Steps = 1.]");
  EXPECT_NE(out.find("VERBAL DESCRIPTION IS AS FOLLOWS:"), std::string::npos) << out;
  EXPECT_NE(out.find(" [CMF file: " + kName20 + "]"), std::string::npos) << out;

  // Text on the statement's own line keeps the blank after the "=".
  from_cmf({"verbal description = first words ;"}, kName20, ' ', gragg({1}));
  EXPECT_EQ(verbal_description().desc[0], tf_fit(" first words", 79));
}

TEST(VerbalDescription, Stops) {
  struct Case {
    const char* tag;
    std::vector<std::string> lines;
    // Calls wkvdcf a second time without a reset in between. That case looks only for the name of
    // the stopping routine.
    bool twice;
    int status;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"missing", {"model = m ;"}, false, 1, {"Verbal description missing.", "E-no verbal description"}},
      {"repeated",
       {"verbal description = one ;", "model = m ;", "verbal description = two ;"},
       false,
       1,
       {"at least two verbal descriptions", "This is not allowed.", "E-Repeated verbal description"}},
      {"built twice", kTwoLines, true, 1, {"WKVDCF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // A stop ends the process, so each case runs in a child. The exit with 0 is reached only when
    // nothing stopped, and it then fails against the expected status 1.
    HV_EXPECT_EXIT_CAPTURED(
        {
          cmftest::store_lines(c.lines);
          reset_verbal_description();
          std::string errmes(70, ' ');
          hvscmf(true, errmes);
          hvbas1().cmdfil = tf_fit(kName20, 512);
          wkvdcf(hvcm(), gragg({2}), errmes);
          if (c.twice) wkvdcf(hvcm(), gragg({2}), errmes);
          std::exit(0);
        },
        c.status, c.tag);
    const auto cap = testing_child::read_captured(c.tag);
    for (const std::string& t : c.texts) EXPECT_NE((cap.out + cap.err).find(t), std::string::npos) << t << "\n" << cap.out;
  }
}

class Typed : public ::testing::Test {
 protected:
  void SetUp() override {
    cmftest::fresh_run();
    reset_verbal_description();
    // No Command file in these runs, so vbdsce adds no file name line.
    hvscmf(false, errmes);
    std::string ch(1, ' ');
    std::int32_t i = 0;
    hvstil("b", "n", ch, i, i, i, errmes);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A directory named after the test and emptied first keeps one test from reading another's
    // input.
    dir_ = fs::path(HV_BINARY_DIR) / "test-verbal" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fio::detach_stream(5); }
  // Call this before vbdsc, which takes its lines from unit 5. Binary mode keeps the line ends as
  // written.
  void typed(const std::string& content) {
    std::ofstream(dir_ / "stdin.txt", std::ios::binary) << content;
    fio::attach_stream(5, std::fopen((dir_ / "stdin.txt").c_str(), "r"), true, "stdin");
  }
  fs::path dir_;
  std::string errmes = std::string(70, ' ');
};

TEST_F(Typed, LinesUpToEnd) {
  hvsfpr(true, errmes);
  // The line after "**end" would appear as a third user line if reading went on past the end mark.
  typed("A first line\n  and a second\n**end\nnot read\n");
  const std::string out = cmftest::terminal_of([&] { vbdsc(gragg({2, 4, 6}), errmes); });
  // Two typed lines plus one for the solution line.
  EXPECT_EQ(verbal_description().mmdesc, 3);
  EXPECT_EQ(lines_in_use(), (std::vector<std::string>{"A first line", "  and a second", kSol246}));
  EXPECT_EQ(verbal_description().desc[1], tf_fit("  and a second", 79));
  EXPECT_NE(out.find("VERBAL DESCRIPTION"), std::string::npos);
  EXPECT_NE(out.find("**end               (followed by RETURN)"), std::string::npos) << out;
  EXPECT_EQ(out.find("IS AS FOLLOWS"), std::string::npos) << "nothing is echoed";
}

TEST_F(Typed, EndInCapitalsFirst) {
  // No user lines: one line allocated, the solution line alone, even with
  // a homogeneity simulation to report.
  mgbas1().autohomosimtodo = 'r';
  hvsfpr(false, errmes);
  typed("**END\n");
  const std::string out = cmftest::terminal_of([&] { vbdsc(gragg({2, 4, 6}), errmes); });
  EXPECT_NE(out.find(" (Type '**end' to end it.)"), std::string::npos) << out;
  EXPECT_EQ(verbal_description().mmdesc, 1);
  EXPECT_EQ(lines_in_use(), std::vector<std::string>{kSol246});
}

}  // namespace
}  // namespace hv
