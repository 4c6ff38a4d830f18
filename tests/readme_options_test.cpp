// Program-level tests of the usage in README.md: every command-line option
// and exit status listed in its sections "Running `trevo12`" and "Running
// `Vendrix`" is run here with the built program, one table per program, and
// the tables and the README list the same ones. What the README says a
// run prints is looked for in its output; an option it says is taken
// without a word leaves the output of the plain run as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kExamples = fs::path(HV_SOURCE_DIR) / "examples";

// The README's text of the section "## <title>", up to the next "## ".
std::string readme_section(const std::string& title) {
  const std::string readme = testing_child::read_file((fs::path(HV_SOURCE_DIR) / "README.md").string());
  const std::size_t at = readme.find("\n## " + title + "\n");
  if (at == std::string::npos) return "";
  const std::size_t end = readme.find("\n## ", at + 1);
  return readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The first backquoted text of each list item in the subsections
// "### <heading>" of a section.
std::set<std::string> listed(const std::string& section, const std::vector<std::string>& headings) {
  std::set<std::string> keys;
  bool in = false;
  for (const std::string& line : testing_child::split_lines(section)) {
    if (line.rfind("### ", 0) == 0) {
      in = false;
      for (const std::string& h : headings) in = in || line == "### " + h;
    } else if (in && line.rfind("- `", 0) == 0) {
      keys.insert(line.substr(3, line.find('`', 3) - 3));
    }
  }
  return keys;
}

struct Case {
  std::string key;    // the README's name of the option or status
  std::string words;  // the command line after the program
  int status;
  std::vector<std::string> shown;     // texts in the output
  std::vector<std::string> made = {};  // files the run leaves in its folder
  std::vector<std::string> absent = {};  // texts not in the output
  bool silent = false;  // the output is that of "-cmf run.cmf", times aside
};

// A folder with the program and the example's auxiliary files and input,
// and the Command files the cases name: run.cmf names both files, log.cmf
// also a log file, par.cmf takes the input's stem from parameter 1; a.sti
// answers the options menu and the two file names.
fs::path program_folder(const std::string& program, const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-readme" / name;
  fs::remove_all(dir);
  fs::create_directories(dir / "work");
  auxtest::place_program(fs::path(HV_BINARY_DIR) / program, dir / program);
  for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har"}) fs::copy_file(kExamples / f, dir / f);
  const std::string cmf = "auxiliary files = trevo12 ;\n" + fixture::trevo12_file_statements();
  std::ofstream((dir / "run.cmf").string()) << cmf;
  std::ofstream((dir / "log.cmf").string()) << cmf << "log file = cmf.log ;\n";
  std::ofstream((dir / "par.cmf").string())
      << "auxiliary files = trevo12 ;\nfile INFILE = <p1>in.har ;\nfile OUTFILE = trevo12out.har ;\n";
  std::ofstream((dir / "a.sti").string()) << "\ntrevo12in.har\ntrevo12out.har\n";
  return dir;
}

// The lines of a run's output that do not change from run to run: the
// run's folder shown as <dir>, lines with times or dates left out.
std::vector<std::string> steady_lines(const std::string& out, const fs::path& dir) {
  std::string text = std::regex_replace(out, std::regex("\n +'"), " '");
  for (std::size_t p; (p = text.find(dir.string())) != std::string::npos;) text.replace(p, dir.string().size(), "<dir>");
  std::vector<std::string> lines;
  const std::regex timed(R"(CPU|[Ee]lapsed|\d\d:\d\d:\d\d|seconds?\.)");
  for (const std::string& line : testing_child::split_lines(text))
    if (!std::regex_search(line, timed)) lines.push_back(line);
  return lines;
}

void run_cases(const std::string& program, const std::vector<Case>& cases) {
  // The plain run that the options taken without a word are held to.
  const fs::path base_dir = program_folder(program, program + "-plain");
  const std::vector<std::string> plain =
      steady_lines(auxtest::run_in(base_dir, "./" + program + " -cmf run.cmf", base_dir).out, base_dir);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + ": " + c.words);
    const fs::path dir = program_folder(program, program + "-" + std::to_string(++n));
    const auxtest::ProgramRun r = auxtest::run_in(dir, "./" + program + " " + c.words, dir);
    EXPECT_EQ(r.status, c.status) << r.out;
    if (c.silent) {
      const std::vector<std::string> got = steady_lines(r.out, dir);
      // The first line that differs, so that a failure shows it.
      std::size_t k = 0;
      while (k < got.size() && k < plain.size() && got[k] == plain[k]) ++k;
      EXPECT_EQ(got, plain) << "first difference at line " << k << ": \""
                            << (k < got.size() ? got[k] : std::string("(none)")) << "\" against \""
                            << (k < plain.size() ? plain[k] : std::string("(none)")) << "\"";
    }
    for (const std::string& s : c.shown) EXPECT_THAT(r.out, HasSubstr(s)) << r.out;
    for (const std::string& s : c.absent) EXPECT_THAT(r.out, Not(HasSubstr(s)));
    for (const std::string& f : c.made) EXPECT_TRUE(fs::exists(dir / f)) << f;
  }
}

std::set<std::string> keys_of(const std::vector<Case>& cases) {
  std::set<std::string> keys;
  for (const Case& c : cases) keys.insert(c.key);
  return keys;
}

constexpr char kDone[] = " (The program has completed without error.)";
constexpr char kStopped[] = " (The program terminated with an error.)";

TEST(ReadmeUsage, EveryTrevo12OptionAndExitStatus) {
  const std::string ran = "  --->  Beginning the reads, formulas (etc).";
  const std::vector<Case> cases = {
      // General keys.
      {"-cmf <file>", "-cmf run.cmf", 0, {"  (Taking inputs from a command file.)", kDone}, {"trevo12out.har"}},
      {"-sti <file>", "-sti a.sti", 0, {"  ORIGINAL DATA FILE WITH LOGICAL NAME 'INFILE'", kDone}, {"trevo12out.har"}},
      {"-sti <file>", "-sti a.sti -cmf run.cmf", 1, {"(E-sti and cmf both on command line)"}},
      {"-log <file>", "-cmf run.cmf -log x.log", 0, {ran, kDone}, {"x.log"}},
      {"-log <file>", "-cmf log.cmf -log x.log", 1, {"(E-Log command invalid)"}},
      {"-lon <file>", "-cmf run.cmf -lon x.log", 0, {kDone}, {"x.log"}, {ran}},
      {"-los <file>", "-cmf run.cmf -los x.log", 0, {}, {"x.log"}, {ran, kDone}},
      {"%cmf", "-cmf run.cmf -log %cmf", 0, {kDone}, {"run.log"}},
      {"%cmf", "-cmf run.cmf -log '#cmf.txt'", 0, {kDone}, {"run.txt"}},
      {"%cmf", "-sti a.sti -log %sti", 0, {kDone}, {"a.log"}},
      {"-in=<file>", "-cmf run.cmf -in=x.har", 1, {"(E-No -in=<filename> allowed on the Command line here)"}},
      {"-in=<file>", "-cmf run.cmf -out=x.har", 1, {"(E-No -out=<filename> allowed on the Command line here)"}},
      {"--trace=<level>", "--trace=1 -cmf run.cmf", 0, {" 1 >>>MG_PROGRAM\n", kDone}},
      {"--trace=<level>", "--trace=abc -cmf run.cmf", 4, {"cmd has to be --trace=info_level with an integer level"}},
      // The program's own options.
      {"-p0=<value>", "-cmf par.cmf -p1=trevo12", 0, {"\n file INFILE = trevo12in.har ;\n", kDone}},
      {"-p0=<value>", "-cmf par.cmf -p1", 1, {"(E-Expecting \"=\" when using command-line parameters)"}},
      {"-newcmf=<file>", "-cmf par.cmf -p1=trevo12 -newcmf=new", 0, {kDone}, {"new.cmf", "trevo12out.har"}},
      // Taken without a word: the run is the plain one.
      {"-si=<n>", "-cmf run.cmf -si=2", 0, {kDone}, {}, {}, true},
      {"-si=<n>", "-cmf run.cmf -si=x", 1, {"(E-si string not a positive integer)"}},
      {"-meth=<method>", "-cmf run.cmf -meth=foo", 0, {kDone}, {}, {}, true},
      {"-steps=<n>,<n>,<n>", "-cmf run.cmf -steps=2,4,6", 0, {kDone}, {}, {}, true},
      {"-msc=<digits>", "-cmf run.cmf -msc=4", 0, {kDone}, {}, {}, true},
      {"-aa", "-cmf run.cmf -aa", 0, {kDone}, {}, {}, true},
      {"-ap=<percent>", "-cmf run.cmf -ap=50", 0, {kDone}, {}, {}, true},
      {"-ap=<percent>", "-cmf run.cmf -ap=x", 1, {"(E-ap string not a positive integer)"}},
      {"-af=<n>", "-cmf run.cmf -af=5", 0, {kDone}, {}, {}, true},
      {"-af=<n>", "-cmf run.cmf -af=1.5", 1, {"(E-af string not a positive integer)"}},
      {"-ac=<criterion>", "-cmf run.cmf -ac=foo", 0, {kDone}, {}, {}, true},
      {"-udc", "-cmf run.cmf -udc", 0, {kDone}, {}, {}, true},
      {"-minvf=<n>", "-cmf run.cmf -minvf=2 -mindf=3", 0,
       {"[Set MinVFaceInt=2 on command line]", "[Set MinDFaceInt=3 on command line]", kDone}},
      {"-minvf=<n>", "-cmf run.cmf -minvf=x", 0, {"[Set MinVFaceInt=-1 on command line]", kDone}},
      {"-minoallvf=<n>", "-cmf run.cmf -minoallvf=4 -minoalldf=5", 0,
       {"[Set MinOALLVFaceInt=4 on command line]", "[Set MinOALLDFaceInt=5 on command line]", kDone}},
      {"-nrp", "-cmf run.cmf -nrp", 0, {"[Will not reuse pivots (command line)]", kDone}},
      {"-m28", "-cmf run.cmf -m28", 0, {"[Will use SU12 (command line)]", kDone}},
      {"-tr", "-cmf run.cmf -tr", 0, {"[Will LU decompose transpose (command line)]", kDone}},
      {"-tr", "-cmf run.cmf -tr -m28", 1, {"(E-Cannot LU decomp tranpose if using SU12)"}},
      {"-nosim", "-cmf run.cmf -nosim", 0, {"[Not doing a simulation (command line)]", kDone}},
      {"-nps", "-cmf run.cmf -nps", 0, {"[Vodurar processing suppressed (from command line)]", kDone}},
      {"-serv1", "-cmf run.cmf -serv1", 0,
       {"[Will be master with 1 servants (from command line)]",
        "%% INFORMATION. Ignoring servants statement in Command file since are not doing a simulation.  "
        "[Will not be a master.]",
        kDone}},
      {"-serv1", "-cmf run.cmf -serv2", 0, {"[Will be master with 2 servants (from command line)]", kDone}},
      {"-deb=<n>", "-cmf run.cmf -deb=7", 0, {"[DEBG(7) set (from command line)]", kDone}},
      {"-deb=<n>", "-cmf run.cmf -deb=x", 1, {"(E-deb string not a positive integer)"}},
      {"-deb=<n>", "-cmf run.cmf -deb=401", 1, {"(E-\"-deb=\" value out of range)"}},
      // A servant with no master to have written its job: it reports that.
      {"-servant1=<folder>", "-servant1=work", 1, {"(E-Unable to open Command file)"},
       {"work/servant-running.ms0", "work/servant-finished.ms0"}},
      {"-shm", "-cmf run.cmf -shm -aafllast -likeserv1 -likeserv2", 0, {kDone}, {}, {}, true},
      {"-aaflsi=<n>", "-cmf run.cmf -aaflsi=2 -aaflsia=3", 0, {kDone}, {}, {}, true},
      {"-aaflsi=<n>", "-cmf run.cmf -csifludexsi=2 -csiflud=1,2", 0,
       {"[CSIFLUDEXSI set to 2 (command line)]", "[CSIFLUD set to KSINT=1, KMSTSL=2 (command line)]", kDone}},
      {"-aaflsi=<n>", "-cmf run.cmf -aaflsi=x", 1, {"(E-aaflsi string not a positive integer)"}},
      {"-aaflsi=<n>", "-cmf run.cmf -csiflud=1", 1, {"(E-Expect two integers after \"-csiflud=\")"}},
      // Help is asked as any other word without "-cmf".
      {"1", "-h", 1, {"(E-Options on command line allowed only if also have \"-cmf\")"}},
      {"1", "--help", 1, {"(E-Options on command line allowed only if also have \"-cmf\")", kStopped}},
      {"1", "-cmf run.cmf -foo", 1, {"(E-Unexpected option on command line: foo)", kStopped}},
      {"1", "-cmf run.cmf plain", 1, {"(E-Found unknown options on command line)"}},
      {"0", "-cmf run.cmf", 0, {kDone}, {"trevo12out.har"}},
      {"4", "--trace -cmf run.cmf", 4, {"cmd has to be --trace=info_level"}},
  };
  run_cases("trevo12", cases);

  // A Table file whose output file is of no known type is a data error of
  // the file, not an internal one.
  {
    const fs::path dir = program_folder("trevo12", "trevo12-internal");
    std::string axt = testing_child::read_file((dir / "trevo12.axt").string());
    const std::size_t at = axt.find("oldnew");
    ASSERT_NE(at, std::string::npos);
    axt.replace(at, 6, "oldnex");
    std::ofstream((dir / "trevo12.axt").string(), std::ios::binary) << axt;
    const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("(E-Corrupted data: " + (dir / "trevo12.axt").string() +
                                 ": header \"FLTP\" entry 2 is \"nex\", not old, new or wuv)"));
    EXPECT_THAT(r.out, Not(HasSubstr("This is probably the result of an internal program error.")));
  }

  // The README lists what the table runs; status 2 it leaves to the test
  // it names.
  const std::string section = readme_section("Running `trevo12`");
  ASSERT_FALSE(section.empty());
  std::set<std::string> want = keys_of(cases);
  want.insert("2");
  EXPECT_EQ(listed(section, {"Command line", "Exit status"}), want);
  EXPECT_THAT(section, HasSubstr("`core/stop_test.cpp`"));
}

TEST(ReadmeUsage, EveryVendrixOptionAndExitStatus) {
  const std::string both = "trevo12in.har trevo12in.har d.har ";
  const std::string written = "headers transferred to new file d.har";
  const std::vector<Case> cases = {
      {"O", both + "O", 0, {"Displaying original values", written}, {"d.har"}},
      {"D", both + "D", 0, {"Calculating ordinary change differences (file1 - file2)", written}, {"d.har"}},
      {"A", both + "a", 0, {"Calculating absolute differences ABS(file1 - file2)", written}, {"d.har"}},
      {"P", both + "P", 0, {"Calculating percentage differences", written}, {"d.har"}},
      {"M", both + "MD", 0, {"Calculating difference metrics", "Calculating ordinary change", written}, {"d.har"}},
      {"0", both + "D", 0, {"All compared arrays were IDENTICAL.", written}, {"d.har"}},
      {"1", "trevo12in.har trevo12in.har d.har", 1, {"Error: Too few parameters - 4 are needed"}},
      {"1", "missing.har trevo12in.har d.har D", 1, {"Error: Cannot locate file: missing.har"}},
      {"1", both + "X", 1, {"should only contain characters"}},
      {"1", both + "''", 1, {"No output selected for file compare"}},
  };
  run_cases("Vendrix", cases);
  for (int n = 7; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(fs::exists(fs::path(HV_BINARY_DIR) / "test-readme" / ("Vendrix-" + std::to_string(n)) / "d.har"));
  }

  const std::string section = readme_section("Running `Vendrix`");
  ASSERT_FALSE(section.empty());
  EXPECT_EQ(listed(section, {"Options", "Exit status"}), keys_of(cases));
}

}  // namespace
}  // namespace hv
