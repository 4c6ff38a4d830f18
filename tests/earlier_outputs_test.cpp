// Program-level tests of the outputs trevo12 writes beside their names: a
// run that stops on an error after its outputs are open leaves the earlier
// outputs of those names byte for byte, and two runs at once in one folder on one
// Command file never read or take each other's half-written files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr char kDone[] = "(The program has completed without error.)";

// A folder with the program and the model (extra statements allowed, every
// coefficient displayable, the data files named by the Command file), and
// run.cmf: the auxiliary and data files, then `cmf`.
fs::path prepare(const std::string& name, const std::string& cmf) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-earlier-outputs" / name;
  fixture::Model m = fixture::trevo12();
  m.head.flags[fixture::ALLEXS] = true;
  for (fixture::Coefficient& c : m.coefficients) c.as = 'a';
  for (fixture::File& f : m.files) f.stat = 'n';
  auxtest::trevo12_folder(dir, m);
  std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                                    "file OUTFILE = trevo12out.har ;\n"
                                 << cmf;
  return dir;
}

void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The input without its FLOW header: the run stops once its outputs are open.
void drop_header(const fs::path& dir) {
  std::string bytes = testing_child::read_file((dir / "trevo12in.har").string());
  for (std::size_t at = 0; (at = bytes.find("FLOW", at)) != std::string::npos;) bytes.replace(at, 4, "FLOX");
  write_file(dir / "trevo12in.har", bytes);
}

// The names of the folder's entries that begin with a dot (fresh files).
std::vector<std::string> dot_names(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.starts_with(".")) v.push_back(n);
  }
  return v;
}

TEST(EarlierOutputs, AnErrorStopLeavesEarlierOutputsByteForByte) {
  struct Case {
    const char* name;
    std::string cmf;
    const char* output;  // the output named, there before the run
  };
  const Case cases[] = {
      {"outfile", "", "trevo12out.har"},
      {"xfile", "xfile (new) XOUT \"xout.har\" ;\n", "xout.har"},
  };
  const std::string earlier = "earlier output of this name\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run without the fault writes the output: the test is not idle.
    const fs::path good = prepare(std::string("good_") + c.name, c.cmf);
    write_file(good / c.output, earlier);
    const auxtest::ProgramRun g = auxtest::run_in(good, "./trevo12 -cmf run.cmf", good / "temp");
    ASSERT_EQ(g.status, 0) << g.out;
    EXPECT_NE(testing_child::read_file((good / c.output).string()), earlier);
    EXPECT_TRUE(dot_names(good).empty());

    const fs::path dir = prepare(std::string("stop_") + c.name, c.cmf);
    write_file(dir / c.output, earlier);
    ::chmod((dir / c.output).c_str(), 0640);
    drop_header(dir);
    const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_THAT(p.out, HasSubstr("(E-HEADER NOT FOUND)"));
    EXPECT_EQ(testing_child::read_file((dir / c.output).string()), earlier);
    EXPECT_THAT(p.out, ::testing::Not(HasSubstr("Retained (possibly incomplete) file")));
    EXPECT_EQ(fs::status(dir / c.output).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(dot_names(dir).empty()) << dot_names(dir).front();
  }
}

TEST(EarlierOutputs, TwoRunsAtOnceOnOneCommandFile) {
  const fs::path dir = prepare("pairs", "");
  const std::string cmd = "cd '" + dir.string() + "' && TEMP='" + (dir / "temp").string() + "' ./trevo12 -cmf run.cmf";
  // The output of a run alone, to compare the pairs' outputs with.
  ASSERT_EQ(std::system((cmd + " >alone.out 2>&1 </dev/null").c_str()), 0);
  const std::string whole = testing_child::read_file((dir / "trevo12out.har").string());
  ASSERT_FALSE(whole.empty());
  for (int pair = 1; pair <= 20; ++pair) {
    SCOPED_TRACE(pair);
    int status[2] = {-1, -1};
    std::vector<std::thread> runs;
    for (int k = 0; k < 2; ++k) {
      runs.emplace_back([&, k] {
        const int rc = std::system((cmd + " >run" + std::to_string(k) + ".out 2>&1 </dev/null").c_str());
        status[k] = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
      });
    }
    for (std::thread& t : runs) t.join();
    for (int k = 0; k < 2; ++k) {
      const std::string out = testing_child::read_file((dir / ("run" + std::to_string(k) + ".out")).string());
      EXPECT_TRUE(status[k] == 0 || status[k] == 1) << status[k] << "\n" << out;
      if (status[k] == 0) {
        EXPECT_THAT(out, HasSubstr(kDone));
      }
      EXPECT_THAT(out, ::testing::Not(HasSubstr("Not at header")));
    }
    EXPECT_TRUE(status[0] == 0 || status[1] == 0);
    // What a successful run left is a whole output, not a mixture.
    const std::string out = testing_child::read_file((dir / "trevo12out.har").string());
    EXPECT_EQ(out.size(), whole.size());
    EXPECT_TRUE(dot_names(dir).empty());
  }
}

}  // namespace
}  // namespace hv
