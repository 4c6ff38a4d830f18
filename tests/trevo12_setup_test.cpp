// Program-level tests of trevo12's set-up: runs of a copy of the program
// with the model's auxiliary files and input file beside it; the
// transcript is compared up to the end of the set-up, where the data files
// have been opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "auxfiles_support.h"
#include "core/testing_child.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

fs::path program_folder(const std::string& name, const std::string& cmf) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-setup" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* f : {"trevo12", "trevo12.axs", "trevo12.axt", "trevo12in.har"})
    fs::copy_file(fs::path(HV_BINARY_DIR) / f, dir / f);
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << cmf;
  return dir;
}

// The output with the lines that depend on the machine masked.
std::string masked(std::string out, const fs::path& dir) {
  for (std::size_t p; (p = out.find(dir.string())) != std::string::npos;) out.replace(p, dir.string().size(), "<dir>");
  // Long folder names wrap the lines that show them.
  out = std::regex_replace(out, std::regex("\n +'<dir>"), " '<dir>");
  out = std::regex_replace(out, std::regex("\n  Compiler = [^\n]*"), "\n  Compiler = <masked>");
  out = std::regex_replace(out, std::regex("\n  OPENMP number of threads: [^\n]*"),
                           "\n  OPENMP number of threads: <masked>");
  return std::regex_replace(out, std::regex("\n  Total elapsed time is: [^\n]*"), "\n  Total elapsed time is: <masked>");
}

TEST(Trevo12Setup, GoldenTranscript) {
  const fs::path dir = program_folder("golden", "");
  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir);
  EXPECT_EQ(r.status, 0);
  const std::string golden =
      testing_child::read_file((fs::path(HV_SOURCE_DIR) / "tests/golden/trevo12/setup.txt").string());
  const std::string out = masked(r.out, dir);
  const std::string last = "'<dir>/trevo12out.har'.)\n";
  EXPECT_EQ(out.substr(0, out.find(last) + last.size()), golden);
  EXPECT_TRUE(fs::exists(dir / "trevo12out.har"));
}

TEST(Trevo12Setup, CommandFileVariants) {
  struct Case {
    const char* name;
    const char* cmf;
    const char* words;
    int status;
    std::vector<const char*> present;  // whole lines
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"dimension report", "", "-deb=81", 0,
       {"  [NUMST=7, MMNST=57]", "  [NUMSS=2, MMNSS=52]", "  [NUMIG=21, MMNIG=121]", "  [NUMFL=2, MMNFL=5]",
        "  [NUMWR=1, MMNWR=1]", "  [NUMTR=0, MMNTR=1]", "  (The program has completed without error.)"},
       {}},
      {"low memory answered no", "data job low memory = no ;\n", "", 0,
       {"  (Not using low memory for data jobs.)", "  (The program has completed without error.)"},
       {}},
      {"servants", "servants = 1 ;\n", "", 0,
       {"  %% INFORMATION. Ignoring servants statement in Command file since are not doing a simulation.  [Will "
        "not be a master.]",
        "  (The program has completed without error.)"},
       {}},
      {"no write", "nwr = yes ;\n", "", 1,
       {"  %% Stopping because are no actions to carry out.", " (E-No actions to carry out)"},
       {"  (The program has completed without error.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = program_folder("variants", c.cmf);
    const auxtest::ProgramRun r = auxtest::run_in(dir, std::string("./trevo12 -cmf run.cmf ") + c.words, dir);
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const char* line : c.present) EXPECT_THAT(r.out, HasSubstr(std::string("\n") + line + "\n")) << r.out;
    for (const char* line : c.absent) EXPECT_THAT(r.out, Not(HasSubstr(line)));
  }
}

}  // namespace
}  // namespace hv
