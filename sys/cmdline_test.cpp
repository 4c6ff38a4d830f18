// Tests of the general command-line keys: a table of valid command lines and
// the settings they leave, and a table of invalid ones with their texts.
#include "sys/cmdline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override {
    fio::close(77, fio::Disposal::remove);
    reset_os_state();
    hvbas1() = Hvbas1Variables();
  }
  // The state of a generated model program before its start-up parses the
  // command line: the temporary log open in mode b, 15 extra words allowed.
  static void fresh() {
    testing_child::start_run_state();
    hvbas1() = Hvbas1Variables();
    hvbas1().pgmaxotherwordscommandline = 15;
    hvrun().pos(1) = 'r';
    fio::close(77, fio::Disposal::keep);
    fio::OpenSpec spec;
    spec.unit = 77;
    spec.name = log_name();
    spec.status = fio::Status::replace;
    ASSERT_EQ(fio::open(spec), 0);
    std::string m(70, ' ');
    hvslog(true, 77, 'b', m);
  }
  // The temporary log of the running test: one of its own, as ctest runs the
  // tests of this fixture side by side.
  static std::string log_name() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(HV_BINARY_DIR) / "test-cmdline";
    std::filesystem::create_directories(dir);
    return (dir / (std::string(info->test_suite_name()) + "." + info->name() + ".log")).string();
  }
  static void parse(const std::vector<std::string>& words, const char* prname = "MGPROG") {
    os_state().arguments = words;
    std::string m(70, ' ');
    hvpcml(prname, m);
  }
};

std::string field(const std::string& s) { return std::string(tf_trim(s)); }

TEST_F(CommandLine, NoWords) {
  parse({});
  const Hvbas1Variables& v = hvbas1();
  EXPECT_EQ(hvrun().pos(8), 'n');
  EXPECT_FALSE(v.sticml || v.cmfcml || v.logcml || v.loncml);
  EXPECT_EQ(field(v.stifil) + field(v.cmdfil) + field(v.logfil), "");
  EXPECT_EQ(v.pgnumotherwordscommandline, 0);
  EXPECT_EQ(v.hvcommandline, std::string(2048, ' '));
  EXPECT_EQ(hvrun().pos(1), 'r');
}

TEST_F(CommandLine, FileKeysAndSpecialLogNames) {
  struct Case {
    std::vector<std::string> words;
    bool sti, cmf, log, lon;
    const char* stifil;
    const char* cmdfil;
    const char* logfil;
  };
  const Case cases[] = {
      {{"-STI", "a.sti"}, true, false, false, false, "a.sti", "", ""},
      {{"-sti", "a.sti", "-log", "%sti"}, true, false, true, false, "a.sti", "", "a.log"},
      {{"-sti", "answers", "-log", "%STI"}, true, false, true, false, "answers", "", "answers.log"},
      {{"-sti", "in.v2/ans.sti", "-lon", "#sti.txt"}, true, false, false, true, "in.v2/ans.sti", "", "in.v2/ans.txt"},
      {{"-cmf", "run.cmf", "-log", "%cmf"}, false, true, true, false, "", "run.cmf", "run.log"},
      {{"-cmf", "run.cmf", "-lon", "#cmf-b.log"}, false, true, false, true, "", "run.cmf", "run-b.log"},
      {{"-log", "-sti"}, false, false, true, false, "", "", "-sti"},
      {{"-sti", "my answers.sti"}, true, false, false, false, "my answers.sti", "", ""},
  };
  for (const Case& c : cases) {
    fresh();
    parse(c.words);
    const Hvbas1Variables& v = hvbas1();
    const std::string tag = ::testing::PrintToString(c.words);
    EXPECT_EQ(v.sticml, c.sti) << tag;
    EXPECT_EQ(v.cmfcml, c.cmf) << tag;
    EXPECT_EQ(v.logcml, c.log) << tag;
    EXPECT_EQ(v.loncml, c.lon) << tag;
    EXPECT_EQ(field(v.stifil), c.stifil) << tag;
    EXPECT_EQ(field(v.cmdfil), c.cmdfil) << tag;
    EXPECT_EQ(field(v.logfil), c.logfil) << tag;
    EXPECT_EQ(hvrun().pos(1), c.sti || c.cmf ? 'n' : 'r') << tag << ": -sti and -cmf turn recovery off";
    EXPECT_EQ(hvrun().pos(8), 'n') << tag;
    EXPECT_EQ(hvrun().pos(19), 'b') << tag;
  }
}

TEST_F(CommandLine, SilentLogSwitchesTheTemporaryLogToLogOnly) {
  parse({"-los", "x.log"});
  EXPECT_TRUE(hvbas1().loncml);
  EXPECT_EQ(field(hvbas1().logfil), "x.log");
  EXPECT_EQ(hvrun().pos(8), 's');
  EXPECT_EQ(hvrun().pos(19), 'l');
  EXPECT_EQ(hvrun().slot(3), 77);
}

TEST_F(CommandLine, ExtraWordsAndTheirLengths) {
  parse({"-stix", "a", "two words", "-Verbose"});
  const Hvbas1Variables& v = hvbas1();
  ASSERT_EQ(v.pgnumotherwordscommandline, 4);
  EXPECT_EQ(field(v.pgotherwordscommandline[0]), "-stix");
  EXPECT_EQ(field(v.pgotherwordscommandline[2]), "two words");
  EXPECT_EQ(v.lenpgotherwordscmdline[2], 9) << "typed with quotes, counted without";
  EXPECT_EQ(field(v.pgotherwordscommandline[3]), "-Verbose");
  EXPECT_EQ(v.lenpgotherwordscmdline[3], 8);
  EXPECT_THAT(v.hvcommandline.substr(0, 40), HasSubstr("-stix a \"two words\" -Verbose"));

  fresh();
  std::vector<std::string> fifteen;
  for (int i = 1; i <= 15; ++i) fifteen.push_back("w" + std::to_string(i));
  parse(fifteen);
  EXPECT_EQ(hvbas1().pgnumotherwordscommandline, 15);
  EXPECT_EQ(field(hvbas1().pgotherwordscommandline[14]), "w15");
  EXPECT_EQ(hvbas1().lenpgotherwordscmdline[14], 3);
}

TEST_F(CommandLine, InAndOutFilesKeepTheirCaseAndQuotedValues) {
  hvbas1().pgmaxallowedinfiles = 3;
  hvbas1().pgmaxallowedoutfiles = 1;
  os_state().arguments = {"-in=Data.HAR", "-in=\"big", "file.har\"", "-in=\"x.har\"", "-out=Res.har"};
  std::string m(70, ' ');
  hvpcml("MGPROG", m);
  const Hvbas1Variables& v = hvbas1();
  ASSERT_EQ(v.pgnuminfiles, 3);
  EXPECT_EQ(field(v.pginfiles[0]), "Data.HAR");
  EXPECT_EQ(field(v.pginfiles[1]), "big file.har");
  EXPECT_EQ(field(v.pginfiles[2]), "x.har");
  ASSERT_EQ(v.pgnumoutfiles, 1);
  EXPECT_EQ(field(v.pgoutfiles[0]), "Res.har");
  EXPECT_EQ(v.pgnumotherwordscommandline, 0);
}

TEST_F(CommandLine, NothingIsParsedWhenTheProgramSaysSo) {
  hvbas1().donohvparsecommandline = true;
  hvrun().pos(8) = '?';
  parse({"-sti", "a.sti"});
  EXPECT_FALSE(hvbas1().sticml);
  EXPECT_EQ(hvrun().pos(8), '?');
  EXPECT_THAT(hvbas1().hvcommandline, HasSubstr("-sti a.sti"));
}

// Each invalid command line prints its explanation and stops the run.
TEST_F(CommandLine, InvalidCommandLinesStopWithTheirTexts) {
  struct Case {
    const char* tag;
    std::vector<std::string> words;
    const char* prname;
    int max_extra;
    const char* line;     // the explanation printed first
    const char* message;  // the stop text
    int status;
  };
  const Case cases[] = {
      {"log-before-sti", {"-log", "%sti", "-sti", "a.sti"}, "MGPROG", 15,
       "\"-log %sti\" can only appear after \"-sti\" part of the command line.", "E-Need \"-sti\" first", 1},
      {"lon-before-cmf", {"-lon", "#cmf.txt"}, "MGPROG", 15,
       "\"-log #cmf.txt\" can only appear after \"-cmf\" part of the command line.", "E-Need \"-cmf\" first", 1},
      {"log-and-lon", {"-log", "x.log", "-lon", "y.log"}, "MGPROG", 15,
       "Both \"-log\" and \"-lon\" appear on the command line.", "E-log and lon both on command line", 1},
      {"lon-and-los", {"-lon", "x.log", "-los", "y.log"}, "MGPROG", 15,
       "\"-lon\" appears twice on the command line.", "E-Repeated key on command line", 1},
      {"sti-twice", {"-sti", "a", "-STI", "b"}, "MGPROG", 15, "\"-sti\" appears twice on the command line.",
       "E-Repeated key on command line", 1},
      {"cmf-here", {"-cmf", "c.cmf"}, "VIEWER", 15, "\"-cmf\" cannot appear on the command line with this program.",
       "E-\"-cmf\" not allowed here on command line", 1},
      {"cmf-and-sti", {"-cmf", "c.cmf", "-sti", "a.sti"}, "MGPROG", 15,
       "Both \"-sti\" and \"-cmf\" appear on the command line.", "E-sti and cmf both on command line", 1},
      {"no-name", {"x", "-los"}, "MGPROG", 15, "Expected a file name to follow '-lon' on the command line.",
       "E-File name missing on command line", 1},
      {"in-refused", {"-in=data.har"}, "MGPROG", 15, "%% Found -in=data.har on the Command line",
       "E-No -in=<filename> allowed on the Command line here", 1},
      {"out-refused", {"-OUT=r.har"}, "MGPROG", 15, "%% Found -OUT=r.har on the Command line",
       "E-No -out=<filename> allowed on the Command line here", 1},
      {"sixteen", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}, "MGPROG",
       15, "%% Found 16 on the Command line", "E-Too many extra words on the Command line", 1},
      {"no-extra", {"-stix", "a"}, "MGPROG", 0, "%% Found unexpected word -stix on the Command line.",
       "E-No extra words allowed on the Command line", 1},
      {"open-quote", {"-in=\"data", "file.har"}, "MGPROG", 15,
       "Processing command line. Did not find matching\" after -in=\"data.", "E-Did not find matching\" after -in=\"data",
       1},
      {"log-is-sti", {"-sti", "run.log", "-log", "%sti"}, "MGPROG", 15, "",
       "E-The LOG file cannot be the Stored-input or Command file", 1},
      {"log-is-cmf", {"-cmf", "./run.cmf", "-lon", "run.cmf"}, "MGPROG", 15, "",
       "E-The LOG file cannot be the Stored-input or Command file", 1},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          fresh();
          hvbas1().pgmaxotherwordscommandline = c.max_extra;
          parse(c.words, c.prname);
        },
        c.status, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_THAT(out, HasSubstr(c.line)) << c.tag;
    EXPECT_THAT(out, HasSubstr(std::string("(") + c.message + ")")) << c.tag;
  }
}

TEST_F(CommandLine, SilentLogNeedsTheTemporaryLogInModeB) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        fresh();
        std::string m(70, ' ');
        hvslog(false, 0, 'b', m);
        parse({"-los", "x.log"});
      },
      4, "los-mode");
  EXPECT_THAT(testing_child::read_captured("los-mode").out, HasSubstr("E-Unexpected TLOGCH"));
}

}  // namespace
}  // namespace hv
