// Program-level tests of trevo12's start: runs of the program
// with the model's auxiliary files and input file beside it, one command
// line each; once its own options have been taken the run goes through to
// its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A folder of the test's own holding the program and its pair.
fs::path program_folder(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
  for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har"})
    fs::copy_file(fs::path(HV_BINARY_DIR) / f, dir / f);
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
  return dir;
}

auxtest::ProgramRun run(const fs::path& dir, const std::string& words) {
  return auxtest::run_in(dir, "./trevo12 " + words, dir);
}

// The line a run ends with once its options were taken.
constexpr char kTaken[] = "  (The program has completed without error.)\n";

TEST(Trevo12Program, CommandLines) {
  struct Case {
    const char* words;
    int status;
    std::vector<const char*> lines;  // each a whole line of the output
    bool taken = false;
  };
  const Case cases[] = {
      {"-cmf run.cmf -foo", 1, {" (ERROR RETURN FROM ROUTINE:MGPROG)", " (E-Unexpected option on command line: foo)"}},
      {"-cmf run.cmf -NOSIM", 1, {" (E-Unexpected option on command line: NOSIM)"}},
      {"-cmf run.cmf -NOSIM=1", 0, {}, true},
      {"-cmf run.cmf -p1=10.5 -newcmf=new", 0, {}, true},
      {"-cmf run.cmf -p1",
       1,
       {" %% Expecting \"=\" when using command-line parameters, for example -p1=10.5.",
        " (E-Expecting \"=\" when using command-line parameters)"}},
      {"-cmf run.cmf -p1=", 1, {" (E-Expecting \"=\" when using command-line parameters)"}},
      {"-cmf run.cmf -P1", 1, {" (E-Unexpected option on command line: P1)"}},
      {"-cmf run.cmf -si=2.5", 1, {" (E-si string not a positive integer)"}},
      {"-cmf run.cmf -si=-2", 1, {" (E-si string not a positive integer)"}},
      {"-cmf run.cmf -si", 1, {" (E-si string not a positive integer)"}},
      {"-cmf run.cmf -ap=x", 1, {" (E-ap string not a positive integer)"}},
      {"-cmf run.cmf -af=1.5", 1, {" (E-af string not a positive integer)"}},
      {"-cmf run.cmf -aaflsib=2", 1, {" (E-Unexpected AAFLSI word:aaflsib)"}},
      {"-cmf run.cmf -aaflsi=x", 1, {" (E-aaflsi string not a positive integer)"}},
      {"-cmf run.cmf -csiflud=1", 1, {" (E-Expect two integers after \"-csiflud=\")"}},
      {"-cmf run.cmf -csiflud=1,2,3", 1, {" (E-Expect two integers after \"-csiflud=\")"}},
      {"-cmf run.cmf -deb=401", 1, {" (E-\"-deb=\" value out of range)"}},
      {"-cmf run.cmf -deb=0", 1, {" (E-\"-deb=\" value out of range)"}},
      {"-cmf run.cmf -deb=400", 0, {" [DEBG(400) set (from command line)]"}, true},
      {"-cmf run.cmf -minvf", 0, {"  [Set MinVFaceInt=-1 on command line]"}, true},
      {"-cmf run.cmf -servant4=w", 1, {" (E-Unexpected -servantx on command line)"}},
      {"-servant4=w", 1, {" (E-Unexpected -servantx on command line)"}},
      {"-servant1", 1, {" (E-Expect \"=\" after -servantx on command line)"}},
      // Plain words are refused only after every option word.
      {"-cmf run.cmf -nosim plain -deb=400", 1,
       {" [DEBG(400) set (from command line)]", " (E-Found unknown options on command line)"}},
      {"-cmf run.cmf plain -foo", 1, {" (E-Unexpected option on command line: foo)"}},
      {"-cmf run.cmf '2>' err", 1, {" (E-Found unknown options on command line)"}},
      // Without "-cmf" no option is looked at.
      {"-nosim", 1, {" (E-Options on command line allowed only if also have \"-cmf\")"}},
      {"-foo", 1, {" (E-Options on command line allowed only if also have \"-cmf\")"}},
      {"plain", 1, {" (E-Options on command line allowed only if also have \"-cmf\")"}},
      // A long unknown name shows as much as the 70-character message holds.
      {"-cmf run.cmf -abcdefghijklmnopqrstuvwxyz0123456789", 1,
       {" (E-Unexpected option on command line: abcdefghijklmnopqrstuvwxyz0123456)"}},
  };
  const fs::path dir = program_folder("command-lines");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const auxtest::ProgramRun r = run(dir, c.words);
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const char* line : c.lines) EXPECT_THAT(r.out, HasSubstr(std::string("\n") + line + "\n")) << r.out;
    if (c.taken) {
      EXPECT_THAT(r.out, HasSubstr(kTaken)) << r.out;
    } else {
      EXPECT_THAT(r.out, Not(HasSubstr(kTaken)));
    }
    // The start banner came first.
    EXPECT_THAT(r.out, HasSubstr("\n <trevo12 28-SEP-2018 (a MERQO-generated program)>\n"));
  }
}

// A servant takes "2>" and a file name after its options, and nothing else.
TEST(Trevo12Program, ServantWords) {
  const fs::path dir = program_folder("servant");
  const fs::path work = dir / "work";
  struct Case {
    std::string words;
    int status;
    std::string stop;  // what "master-stop" holds
  };
  // Once the options are taken, the set-up finds no Command file in the bare
  // folder.
  const std::string taken = "E-Unable to open Command file\n";
  const std::string refused = "E-Found unknown options on command line\n";
  const Case cases[] = {
      // The words reach the program as they stand, with no shell between.
      {"-servant1=work '2>' err", 1, taken},
      {"-servant2=work", 1, taken},
      {"-servant1=work '2>' err -deb=7", 1, taken},
      {"-servant1=work '2>' err more", 1, refused},
      {"-servant1=work '3>' err", 1, refused},
      {"-servant1=work err", 1, refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    fs::remove_all(work);
    fs::create_directories(work);
    const auxtest::ProgramRun r = run(dir, c.words);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_TRUE(fs::exists(work / "servant-running.ms0"));
    EXPECT_TRUE(fs::exists(work / "servant-finished.ms0"));
    // The master learns why its servant stopped.
    const std::string stop = testing_child::read_file((work / "master-stop").string());
    EXPECT_EQ(stop, c.stop);
    EXPECT_THAT(r.out, Not(HasSubstr("\"-cmf\"")));
  }
}

}  // namespace
}  // namespace hv
