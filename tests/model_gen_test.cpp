// Program-level test of trevo12 on generated models (tests/model_gen.h):
// for each seed the built program runs on the model's files and Command
// file, ends with status 0, and the header IR4D it writes, read back with
// the tests' own Header Array parser, holds the coefficient, set and
// element names and the values the generator worked out from its own
// description of the model. Runs go side by side in child processes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "harparse.h"
#include "model_gen.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_MODELGEN_ASAN 1
#endif
#endif
// Under the sanitizers each run takes several times as long: a quarter of
// the seeds there, every one in the optimised build.
#if defined(__SANITIZE_ADDRESS__) || defined(HV_MODELGEN_ASAN)
constexpr std::uint64_t kSeeds = 60;
#else
constexpr std::uint64_t kSeeds = 240;
#endif
constexpr int kJobs = 4;

struct SeedRun {
  modelgen::Generated g;
  fs::path dir;
  pid_t pid = -1;
  int status = -1;
};

// The folders of the two tests apart: ctest may run them at once.
fs::path folder_of(const char* test, std::uint64_t seed) {
  return fs::path(HV_BINARY_DIR) / "test-model-gen" / test / std::to_string(seed);
}

// The folder of one seed: the program, the generated files, a TEMP folder.
void prepare(const SeedRun& run) {
  fs::remove_all(run.dir);
  fs::create_directories(run.dir / "temp");
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", run.dir / "trevo12");
  modelgen::write_generated(run.g, run.dir.string());
}

pid_t start(const SeedRun& run) {
  const std::string line = "cd '" + run.dir.string() + "' && TEMP='" + (run.dir / "temp").string() +
                           "' exec ./trevo12 -cmf run.cmf >run.out 2>&1 </dev/null";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Every run, at most kJobs at a time.
void run_all(std::vector<SeedRun>& runs) {
  std::map<pid_t, std::size_t> live;
  std::size_t next = 0;
  while (next < runs.size() || !live.empty()) {
    while (next < runs.size() && live.size() < static_cast<std::size_t>(kJobs)) {
      runs[next].pid = start(runs[next]);
      ASSERT_GT(runs[next].pid, 0);
      live[runs[next].pid] = next;
      ++next;
    }
    int st = 0;
    const pid_t done = ::waitpid(-1, &st, 0);
    ASSERT_GT(done, 0);
    const auto it = live.find(done);
    if (it == live.end()) continue;
    runs[it->second].status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    live.erase(it);
  }
}

void set_up_writer() {
  testing_child::start_run_state();
  filetest::standard_switches();
  filetest::reset_registry();
  std::string e(70, ' ');
  hvseha("off", e);
  hvscmp(e);
}

// IR4D as the run wrote it against what the generator expects.
void check_results(const SeedRun& run) {
  const modelgen::Expected& x = run.g.expected;
  SCOPED_TRACE("seed " + std::to_string(run.g.seed) + ": " + run.g.summary);
  const std::string out = testing_child::read_file((run.dir / "run.out").string());
  ASSERT_EQ(run.status, 0) << out;
  const vxparse::File f = vxparse::ParseFile((run.dir / x.file).string());
  ASSERT_TRUE(f.ok) << f.error;
  const vxparse::Header* h = f.Find(x.header);
  ASSERT_NE(h, nullptr) << out;
  ASSERT_TRUE(h->hasSetRecord);
  std::string coef = h->coeffName;
  while (!coef.empty() && coef.back() == ' ') coef.pop_back();
  EXPECT_EQ(coef, x.coefficient);
  EXPECT_EQ(h->setNames, x.sets);
  ASSERT_EQ(h->elements.size(), x.elements.size());
  for (std::size_t d = 0; d < x.elements.size(); ++d) {
    std::vector<std::string> e = h->elements[d];
    for (std::string& s : e)
      while (!s.empty() && s.back() == ' ') s.pop_back();
    EXPECT_EQ(e, x.elements[d]) << "dimension " << d + 1;
  }
  std::vector<std::int64_t> dims;
  for (const auto& e : x.elements) dims.push_back(static_cast<std::int64_t>(e.size()));
  std::vector<std::int64_t> got(h->dims.begin(), h->dims.begin() + std::min<std::size_t>(h->dims.size(), 4));
  EXPECT_EQ(got, dims);
  ASSERT_EQ(h->values.size(), x.values.size());
  std::size_t wrong = 0, first = 0;
  for (std::size_t k = 0; k < x.values.size(); ++k)
    if (h->values[k] != x.values[k] && wrong++ == 0) first = k;
  EXPECT_EQ(wrong, 0u) << "first at " << first << ": " << h->values[first] << " for " << x.values[first];
}

TEST(ModelGenRuns, ResultsEqualTheGeneratorsOnEverySeed) {
  set_up_writer();
  std::vector<SeedRun> runs;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    SeedRun run;
    run.g = modelgen::generate(seed);
    run.dir = folder_of("seeds", seed);
    prepare(run);
    runs.push_back(std::move(run));
  }
  run_all(runs);
  for (const SeedRun& run : runs) check_results(run);
  // Passed folders go; a failing seed's stays for a look.
  if (!HasFailure()) fs::remove_all(fs::path(HV_BINARY_DIR) / "test-model-gen" / "seeds");
}

TEST(ModelGenRuns, ASetOfTenThousandElements) {
  set_up_writer();
  modelgen::Limits lim;
  lim.big_set = 10000;
  std::vector<SeedRun> runs(1);
  runs[0].g = modelgen::generate(7, lim);
  runs[0].dir = folder_of("large", 7);
  prepare(runs[0]);
  run_all(runs);
  check_results(runs[0]);
  EXPECT_EQ(runs[0].g.expected.elements[3].size(), 10000u);
  if (!HasFailure()) fs::remove_all(runs[0].dir);
}

// The seeds of the test above reach every variant the generator has.
TEST(ModelGen, SeedsReachEveryVariant) {
  std::map<std::string, int> seen;
  const std::vector<std::string> variants = {"one in two", "chain", "two pairs", "listed", "file",
                                             "intertemporal", "nameless", "by number", "by name",
                                             "IxS", "SxI", "DxC", "CxD", "FLOW with names", "sets file"};
  bool model_named = false, cmf_named = false;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const modelgen::Generated g = modelgen::generate(seed);
    for (const std::string& v : variants) {
      if (g.summary.find(v) != std::string::npos) ++seen[v];
    }
    for (const fixture::File& f : g.model.files) (f.stat == 'a' ? model_named : cmf_named) = true;
    // The same seed, the same model.
    if (seed % 50 == 0) {
      EXPECT_EQ(modelgen::generate(seed).summary, g.summary);
    }
  }
  for (const std::string& v : variants) EXPECT_GT(seen[v], 0) << v;
  EXPECT_TRUE(model_named);
  EXPECT_TRUE(cmf_named);
}

}  // namespace
}  // namespace hv
