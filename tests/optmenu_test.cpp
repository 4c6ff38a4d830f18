// Program-level tests of the options menu of a model program: each run
// starts as the model program does (start-up with its command line), then
// chooses its options at the menu, with answers piped to standard input or
// taken from a Stored-input file, and ends through the end of a run. The
// terminal dialogue, from the first line of the menu to the closing line of
// the run, and the settings the menu returns are compared with the golden
// files under tests/golden/optmenu/ (HV_UPDATE_GOLDEN=1 rewrites them).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cmf/options_menu.h"
#include "cmf_driver.h"
#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "sys/close.h"
#include "sys/oscmd.h"
#include "sys/startup.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_child::read_captured;
using testing_child::read_file;
using testing_child::split_lines;

constexpr const char* kProgNv = "TREVO12   generated 16-DEC-2026   a MERQO-generated model program";
constexpr const char* kSettingsMark = "==== settings returned by the options menu ====";

fs::path run_folder(const std::string& tag) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-optmenu" / (std::string(info->name()) + "-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string yes_no(bool b) { return b ? "T" : "F"; }

// The settings as lines "name = value", the check-on-read letters and the
// debug switches that are on.
std::string dump_settings(const OptionSettings& s) {
  std::ostringstream o;
  o << "ascpv = " << yes_no(s.ascpv) << "\nscpvoc = " << yes_no(s.scpvoc) << "\nreqf = " << s.reqf
    << "\nkzc1 = " << yes_no(s.kzc1) << "\nkzc2 = " << yes_no(s.kzc2) << "\niscmdf = " << yes_no(s.iscmdf)
    << "\ncmdfun = " << s.cmdfun << "\nrcpu = " << yes_no(s.rcpu) << "\nsvslx = " << yes_no(s.svslx)
    << "\nrupiv = " << yes_no(s.rupiv) << "\nitref = " << yes_no(s.itref) << "\ndsppw = " << s.dsppw
    << "\ndsppl = " << s.dsppl << "\ndspdec = " << s.dspdec << "\ndsalls = " << yes_no(s.dsalls)
    << "\nwtalls = " << yes_no(s.wtalls) << "\nwtmo = " << s.wtmo << "\nwrnens = " << yes_no(s.wrnens)
    << "\nnsint = " << s.nsint << "\ndspanp = " << yes_no(s.dspanp) << "\ndspoim = " << yes_no(s.dspoim)
    << "\nd1drow = " << yes_no(s.d1drow) << "\nneltx = " << yes_no(s.neltx) << "\nsvef = " << yes_no(s.svef)
    << "\ntneq = " << yes_no(s.tneq) << "\ntnds = " << yes_no(s.tnds) << "\ntnwr = " << yes_no(s.tnwr)
    << "\ntnud = " << yes_no(s.tnud) << "\ntnsm = " << yes_no(s.tnsm) << "\nceaa = '" << s.ceaa << "'"
    << "\nuse48 = " << yes_no(s.use48) << "\ntlogop = " << yes_no(s.tlogop) << "\nkptlog = " << yes_no(s.kptlog)
    << "\ntnas = " << yes_no(s.tnas) << "\nusenwt = " << yes_no(s.usenwt) << "\nsuvfi = " << yes_no(s.suvfi)
    << "\nchstel = " << mgchel().chstel << "\ndebug switches on =";
  for (int k = 1; k <= mmdebg; ++k) {
    if (mgdebg().on(k)) o << " " << k;
  }
  // The run switches that option selection sets.
  std::string errmes(70, ' ');
  bool isrec = false, iscmdf = false;
  char logch = 'n';
  std::int32_t logun = 0;
  hvrec(isrec, errmes);
  hvcmdf(iscmdf, errmes);
  hvlog(logch, logun, errmes);
  o << "\nrecovery = " << yes_no(isrec) << "\ninputs from a Command file = " << yes_no(iscmdf)
    << "\nlog mode = " << logch << "\n";
  return o.str();
}

// In the child: the model program's start-up and option selection, with
// `typed` arriving through a pipe on standard input. The settings go to
// standard error; the run ends as a model program's run does, or, with a
// `store_dump` path and a Command file chosen, goes on as the model program
// does: the unit of the Command file is closed and the Command-file reader's
// driver loads the file and dumps its statement store.
void options_run(const fs::path& dir, const std::vector<std::string>& words, const std::string& typed,
                 const char* caller = "mg", const std::string& store_dump = "") {
  fs::current_path(dir);
  testing_child::stdin_from(typed);
  os_state().arguments = words;
  // Manual references come from the built-in table only.
  unsetenv("HVDIR");
  // A file that does not open is tried again after waits; none is made here.
  os_state().sleep_seconds = [](std::int32_t) {};
  init_callinfo(0.0f, false, 0, words);
  hvbas1().pgmaxotherwordscommandline = 15;
  std::string errmes(70, ' ');
  hvstrt(kProgNv, false, "MGPROG", 41000, errmes);
  OptionSettings s;
  mgcop(caller, s, kProgNv, mmdebg, mgdebg().debg, errmes);
  std::fprintf(stderr, "%s\n%s", kSettingsMark, dump_settings(s).c_str());
  std::fflush(stderr);
  if (!store_dump.empty() && s.iscmdf) {
    clseq(s.cmdfun, "keep", errmes);
    hvunit("end", s.cmdfun, errmes);
    cmf_driver::run({std::string(tf_trim(hvbas1().cmdfil))}, store_dump);
  }
  hvtlg(s.tlogop, s.kptlog, errmes);
  tf_set_message(errmes, "");
  hvstop(errmes);
}

// The dialogue of a captured run: from the first line of the menu through
// the run's closing line, with the run's folder written as "<dir>"; then
// the settings, when the run returned any.
std::string transcript(const testing_child::Captured& c, const fs::path& dir) {
  const std::vector<std::string> out = c.out_lines();
  std::string text;
  bool started = false;
  for (const std::string& raw : out) {
    std::string line = raw;
    for (const std::string& d : {fs::canonical(dir).string(), dir.string()}) {
      for (std::size_t p = line.find(d); p != std::string::npos; p = line.find(d)) line.replace(p, d.size(), "<dir>");
    }
    if (!started && line.rfind("  " + std::string(60, '+'), 0) == 0) started = true;
    if (!started) continue;
    text += line + "\n";
    if (line.find("(The program ") != std::string::npos) break;
  }
  const std::size_t at = c.err.find(kSettingsMark);
  if (at != std::string::npos) text += c.err.substr(at);
  return text;
}

// Compares with the golden file `name` (or rewrites it).
void expect_golden(const std::string& name, const std::string& actual) {
  const fs::path path = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "optmenu" / (name + ".txt");
  if (std::getenv("HV_UPDATE_GOLDEN") != nullptr) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << path;
  const std::vector<std::string> want = split_lines(read_file(path.string()));
  const std::vector<std::string> got = split_lines(actual);
  for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    ASSERT_EQ(got[i], want[i]) << name << ": line " << i + 1;
  }
  EXPECT_EQ(got.size(), want.size()) << name;
}

// One run: its exit status, then its dialogue against the golden file.
struct Dialogue {
  std::string name;
  std::vector<std::string> words;
  std::string typed;
  int status;
};

void run_dialogue(const Dialogue& d, const fs::path& dir) {
  HV_EXPECT_EXIT_CAPTURED(options_run(dir, d.words, d.typed), d.status, d.name);
  expect_golden(d.name, transcript(read_captured(d.name), dir));
}

// The help screens of a transcript in order: the heading code of each and
// its number of lines (line 1 is blank, line 2 carries the heading). A
// screen ends at the paging prompt, which opens with a blank line and a rule,
// or at the menu's prompt, which `prompt_gap` blank lines precede.
std::vector<std::pair<std::string, std::size_t>> help_screens(const std::string& text, std::size_t prompt_gap) {
  const std::vector<std::string> lines = split_lines(text);
  const std::string rule = "  " + std::string(77, '=');
  std::vector<std::pair<std::string, std::size_t>> screens;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind("  =============", 0) != 0 || lines[i] == rule) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end] != rule && lines[end] != " Your selection >") ++end;
    const std::size_t gap = end < lines.size() && lines[end] == rule ? 1 : prompt_gap;
    const std::size_t code_at = lines[i].find_first_not_of("= ", 1);
    screens.emplace_back(lines[i].substr(code_at, lines[i].find("  ", code_at) - code_at), end - (i - 1) - gap);
  }
  return screens;
}

// ---- the dialogues ---------------------------------------------------------

TEST(OptionsMenu, BlankFirstAnswerReturnsTheDefaults) {
  const fs::path dir = run_folder("defaults");
  run_dialogue({"defaults", {}, "\n", 0}, dir);
  const std::string out = read_captured("defaults").err;
  for (const char* want : {"reqf = 0\n", "rcpu = T\n", "rupiv = T\n", "itref = T\n", "use48 = T\n", "d1drow = T\n",
                           "wtmo = row\n", "nsint = 1\n", "dspdec = 6\n", "dsppw = 132\n", "dsppl = 58\n",
                           "chstel = wfnn\n", "iscmdf = F\n", "ceaa = ' '\n", "tlogop = T\n"}) {
    EXPECT_THAT(out, HasSubstr(want));
  }
}

TEST(OptionsMenu, EveryCodeSelectedAndDeselectedAtATerminal) {
  const fs::path dir = run_folder("codes");
  const std::string typed =
      "-iz1\n/\neaa\n-eaa\nsvx\n-svx\n-cpu\ncpu\nrqf\n-3\nrqf\n4\n-rqf\nrqf\n5\nnrp\n-nrp\nnrp\nnir\n-nir\nnir\n"
      "iz1\n-iz1\nkz2\n-kz2\nkz2\nNEQ\n-neq\nneq plus further words\nnds\n-nds\nnds\nnwr\n-nwr\nnwr\nnud\n-nud\n"
      "nud\nnsm\n-nsm\nnsm\nnwe\n-nwe\nnwe\nssi\n1\n3\n-ssi\nssi\n3\nm28\n-m28\nm28\nnwt\n-nwt\nnwt\nnas\n-nas\n"
      "nas\nsui\n-sui\nsui\neaa\n?cr\n?CRN\ncr\n-cr\ncrn\n-crn\ncrw\n-crw\ncrf\n-cmf\nne\nbat\n-bat\nne\n"
      "bpr\n-bpr\nklg\ndeb\n2\n7 130\nrqf\n-3\n/\n\n";
  run_dialogue({"codes", {}, typed, 0}, dir);
}

TEST(OptionsMenu, HelpForEveryCodeAndForAllOptions) {
  const fs::path dir = run_folder("help");
  std::string typed;
  for (const char* code : {"eaa", "cpu", "cmf", "neq", "nds", "nwr", "nas", "nud", "nsm", "nir", "nrp", "iz1",
                           "kz2", "rqf", "svx", "nwe", "ssi", "dto", "m28", "sui", "nwt"}) {
    typed += std::string("?") + code + "\n";
  }
  // Basic option help; a code of the sub-menu; only three characters count;
  // a two-letter word; a word asked for at the prompt (not lower-cased); "? ?"
  // as "??", stopped at the first paging prompt; "??" stopped after the last
  // screen of the menu, which skips the basic options' screens; "??" read to
  // the end.
  typed += "?log\n?dws\n?EAAX\n?ab\n?\n\nEAA\n?\ncrn\n? ?\nx\n??\n" + std::string(14, '\n') + "x\n??\n";
  typed += std::string(24, '\n');
  typed += "\n";
  run_dialogue({"help", {}, typed, 0}, dir);
  // The full walk: the fifteen screens of the menu, then the basic options'.
  const auto screens = help_screens(transcript(read_captured("help"), dir), 0);
  const std::vector<std::pair<std::string, std::size_t>> walk = {
      {"EAA", 18}, {"CPU", 12}, {"CMF", 22}, {"N**", 15}, {"NIR", 15}, {"NRP", 17}, {"IZ1 and KZ2", 20},
      {"RQF", 18}, {"SVX", 21}, {"NWE", 15}, {"SSI", 16}, {"DTO", 10}, {"M28", 9}, {"SUI", 16}, {"NWT", 12},
      {"BAT", 15}, {"BPR", 12}, {"LOG", 18}, {"STI", 14}, {"SIF", 15}, {"ASI", 17}, {"WHS", 14}, {"SH2", 12},
      {"RH2", 12}};
  ASSERT_GE(screens.size(), walk.size() + 15);
  EXPECT_EQ(std::vector(screens.end() - static_cast<std::ptrdiff_t>(walk.size()), screens.end()), walk);
  // The walk stopped after NWT went straight back to the menu.
  const auto stopped = screens.end() - static_cast<std::ptrdiff_t>(walk.size()) - 15;
  EXPECT_EQ(std::vector(stopped, stopped + 15), std::vector(walk.begin(), walk.begin() + 15));
}

TEST(OptionsMenu, DisplaySubMenu) {
  const fs::path dir = run_folder("display");
  const std::string typed =
      "dto\n?dpw\n?eaa\n?log\n??\n\n\n\n\n\n\n\n\n\n/\n"
      "dpw\n69\n201\n100\ndpl\n19\n20\nddc\n0\ndpn\n-dpn\nd1c\ndoi\nnel\ndws\ntwc\nxyz\n-dws\n-twc\n-d1c\n-doi\n"
      "-nel\ndws\ntwc\nd1c\ndoi\nnel\n-ddc\nddc\n3\n-dpw\ndpw\n200\ndpl\n60\n/\n\n-dto\n/\n-dpn\n\n\n";
  run_dialogue({"display", {}, typed, 0}, dir);
  // ?dpw, then the walk through the nine screens.
  const std::vector<std::pair<std::string, std::size_t>> want = {
      {"DPW", 6}, {"DPW", 6}, {"DPL", 6}, {"DDC", 8}, {"DWS", 14}, {"TWC", 11},
      {"DPN", 13}, {"D1C", 9}, {"DOI", 9}, {"NEL", 11}};
  EXPECT_EQ(help_screens(transcript(read_captured("display"), dir), 1), want);
}

TEST(OptionsMenu, DialogueFromAStoredInputFile) {
  const fs::path dir = run_folder("sti");
  std::ofstream(dir / "menu.sti") << "neq    ! no equations\n-cpu\nrqf\n3\nssi\n4\n?nwt\n??\n\n\n\nstop\ncrw\n"
                                     "dto\ndpw\n150\nddc\n2\n-dpn\n?dws\n\n?m28\n-kz2\nm28\n\n";
  run_dialogue({"sti", {"-sti", "menu.sti"}, "", 0}, dir);
}

TEST(OptionsMenu, CommandFileAtTheMenuAfterTheLogQuestion) {
  const fs::path dir = run_folder("cmf");
  std::ofstream(dir / "run.cmf") << "method = euler ;\n";
  // LOG opens a log file; the first CMF names a missing file and declines
  // to try another; the second opens run.cmf, with output to the log only.
  const std::string typed = "log\nmenu.log\ncmf\nb\nmissing.cmf\nn\ncmf\nl\nrun.cmf\n";
  run_dialogue({"cmf", {}, typed, 0}, dir);
  const std::string err = read_captured("cmf").err;
  EXPECT_THAT(err, HasSubstr("iscmdf = T\n"));
  // The "l" answer takes effect once the file is open; the unit of the
  // failed attempt was given back and taken again.
  EXPECT_THAT(err, HasSubstr("log mode = l\n"));
  EXPECT_THAT(err, HasSubstr("cmdfun = 53\n"));
  const std::string log = read_file((dir / "menu.log").string());
  EXPECT_THAT(log, HasSubstr(" (Taking inputs from a command file.)"));
  EXPECT_THAT(log, HasSubstr("Unable to open command file"));
}

TEST(OptionsMenu, CommandFileFromTheCommandLine) {
  const fs::path dir = run_folder("cmdline");
  std::ofstream(dir / "run.cmf") << "method = euler ;\nsteps = 2 4 6 ;  ! three calculations\n";
  run_dialogue({"cmf_cmdline", {"-cmf", "run.cmf"}, "", 0}, dir);
  const testing_child::Captured c = read_captured("cmf_cmdline");
  EXPECT_THAT(c.out, ::testing::Not(HasSubstr("Your selection >")));
  EXPECT_THAT(c.err, HasSubstr("iscmdf = T\n"));

  // The file chosen goes on to the Command-file reader.
  const fs::path dump = dir / "store.txt";
  HV_EXPECT_EXIT_CAPTURED(options_run(dir, {"-cmf", "run.cmf"}, "", "mg", dump.string()), 0, "loaded");
  EXPECT_EQ(read_file(dump.string()),
            "ncm=2\n1: method = euler ;\n2: steps = 2 4 6 ;\n"
            "NEXFL=0 NEXST=0 NEXSS=0 NEXWR=0 NEXDS=0 NEXTR=0 NEXIG=0\ndebug on:\n");

  const fs::path dir2 = run_folder("missing");
  run_dialogue({"cmf_cmdline_missing", {"-cmf", "missing.cmf"}, "", 1}, dir2);
  EXPECT_THAT(read_captured("cmf_cmdline_missing").out, HasSubstr("E-Unable to open Command file"));
}

// Answers that end the run: an invalid code in batch or with stored input,
// and the retired options.
TEST(OptionsMenu, AnswersThatStopTheRun) {
  const std::vector<Dialogue> cases = {
      {"stop_invalid_batch", {}, "bat\nne\n", 1},
      {"stop_invalid_display_batch", {}, "bat\ndto\nxyz\n", 1},
      {"stop_nax", {}, "-nax\n", 1},
      {"stop_nsc", {}, "nsc\n", 1},
      {"stop_nse_help", {}, "?nse\n", 1},
  };
  for (const Dialogue& d : cases) run_dialogue(d, run_folder(d.name));

  const fs::path dir = run_folder("sti");
  std::ofstream(dir / "bad.sti") << "ne\n";
  run_dialogue({"stop_invalid_sti", {"-sti", "bad.sti"}, "", 1}, dir);
  EXPECT_THAT(read_captured("stop_invalid_sti").out, HasSubstr("E-Unexpected input in non-recovery mode"));
}

TEST(OptionsMenu, CallerWordIsChecked) {
  const fs::path dir = run_folder("caller");
  HV_EXPECT_EXIT_CAPTURED(options_run(dir, {}, "\n", "xx"), 4, "caller");
  EXPECT_THAT(read_captured("caller").out, HasSubstr("E-Unexpected CALLER"));
  // The interpreter's menu carries its own title.
  const fs::path dir2 = run_folder("dx");
  HV_EXPECT_EXIT_CAPTURED(options_run(dir2, {}, "\n", "dx"), 0, "dx");
  EXPECT_THAT(read_captured("dx").out_lines(), ::testing::Contains(" DORPAX"));
}

}  // namespace
}  // namespace hv
