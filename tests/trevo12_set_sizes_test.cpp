// Program-level tests of trevo12 on sets whose sizes are only known during
// the passes: a Table file or data file that asks for sets no memory can
// hold (an intertemporal range, a product of large sets, a set of names
// read from a data file) stops the run before anything of that size is
// allocated, with the allocator's report or the damaged file's name, and
// quickly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "fixture_model.h"
#include "run/trevo12_numbers.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Set `s` of trevo12 made intertemporal, with stem "t" and indices from
// `first` to `last`.
void intertemporal(fixture::Model& m, std::int32_t s, std::int32_t first, std::int32_t last) {
  fixture::Set& set = m.sets[static_cast<std::size_t>(s - 1)];
  set.tp = 'i';
  set.elst = 'i';
  set.szst = 'e';
  set.istm = "t";
  set.isin = first;
  set.iein = last;
  set.szub = last - first + 1;
  set.elements.clear();
  set.long_elements.clear();
}

// A run of trevo12 in `dir` under an address-space limit that keeps a fault
// from taking the machine's memory; its peak resident size in KiB.
struct SizedRun {
  int status = -1;
  std::string out;
  long peak_kib = 0;
};

SizedRun run_limited(const fs::path& dir) {
  const std::string line = "ulimit -v 16000000; cd '" + dir.string() + "' && TEMP='" + (dir / "temp").string() +
                           "' ./trevo12 -cmf run.cmf >run.out 2>&1 </dev/null";
  SizedRun r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int st = 0;
  struct rusage ru {};
  if (pid > 0 && ::wait4(pid, &st, 0, &ru) == pid) {
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.peak_kib = ru.ru_maxrss;
  }
  r.out = testing_child::read_file((dir / "run.out").string());
  return r;
}

struct Case {
  const char* what;
  std::function<void(fixture::Model&)> adjust;
  std::vector<std::string> present;
};

TEST(Trevo12SetSizes, SetsNoMemoryCanHoldStopTheRun) {
  using namespace trevo12;
  const std::vector<Case> cases = {
      {"intertemporal range of two billion", [](fixture::Model& m) { intertemporal(m, kDst, 1, 2000000000); },
       {"%% Unable to allocate sufficient memory."}},
      {"intertemporal range of three hundred million", [](fixture::Model& m) { intertemporal(m, kDst, 1, 300000000); },
       {"%% Unable to allocate sufficient memory."}},
      {"product past four-byte sizes",
       [](fixture::Model& m) {
         intertemporal(m, kCom, 1, 70000);
         intertemporal(m, kInd, 1, 2);
         intertemporal(m, kAll, 1, 140000);
         intertemporal(m, kDst, 1, 70000);
       },
       {"%% Unable to allocate sufficient memory."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::Model m = fixture::trevo12();
    c.adjust(m);
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-trevo12-set-sizes" / "case";
    auxtest::trevo12_folder(dir, m);
    std::ofstream(dir / "run.cmf") << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
    const SizedRun r = run_limited(dir);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& p : c.present) EXPECT_THAT(r.out, HasSubstr(p));
    EXPECT_THAT(r.out, Not(HasSubstr("completed without error")));
    // Refused before it was asked for: nothing of the set's size was held.
    EXPECT_LT(r.peak_kib, 1L << 20);
  }
}

}  // namespace
}  // namespace hv
