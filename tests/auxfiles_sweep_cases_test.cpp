// Program-level tests of generated models (tests/model_gen.h) whose Table
// file carries one integer changed, as the value sweep found them: each
// must end either with the validation's "E-Corrupted data: " naming the
// Table file and the header, status 1, or, where the value is one the file
// may hold, with a whole run; never an abort or an internal stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "harparse.h"
#include "model_gen.h"
#include "sys/creation.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_SWEEP_CASES_ASAN 1
#endif
#endif
// Outside the sanitizers (which reserve far more address space) the runs
// have 2 GiB of it and one BLAS thread, so that a table sized by a set's bound fails at once.
#if defined(__SANITIZE_ADDRESS__) || defined(HV_SWEEP_CASES_ASAN)
const std::string kLimit;
#else
const std::string kLimit = "ulimit -v 2097152 && export OPENBLAS_NUM_THREADS=1 && ";
#endif

constexpr std::int32_t kGreatest = std::numeric_limits<std::int32_t>::max();

// The sweep's generated models: sets of at most 20 elements.
modelgen::Generated generated(std::uint64_t seed) {
  modelgen::Limits l;
  l.max_set = 20;
  return modelgen::generate(seed, l);
}

// The first seed from 1 on whose model `fits`; none in 500 fails the test.
std::optional<modelgen::Generated> first_seed(const std::function<bool(const fixture::Model&)>& fits) {
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    modelgen::Generated g = generated(seed);
    if (fits(g.model)) return g;
  }
  return std::nullopt;
}

fixture::Set& set_of(fixture::Model& m, std::int32_t s) { return m.sets.at(static_cast<std::size_t>(s - 1)); }

// The number of elements the Table file alone gives set s, or -1.
std::int64_t fixed_size(const fixture::Model& m, std::int32_t s) {
  const fixture::Set& t = m.sets.at(static_cast<std::size_t>(s - 1));
  if (t.szst == 'f') return t.szub;
  if (t.tp == 'i' && t.elst == 'i' && t.iscn == 0 && t.iecn == 0) return t.iein - t.isin + 1;
  return -1;
}

class AuxFilesSweepCases : public auxtest::AuxFilesTest {
 protected:
  auxtest::ProgramRun run(const std::string& name, const modelgen::Generated& g) {
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-aux-sweep-cases" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "temp");
    auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
    std::string e(70, ' ');
    hvscmp(e);
    modelgen::write_generated(g, dir.string());
    return auxtest::run_in(dir, "sh -c '" + kLimit + "exec ./trevo12 -cmf run.cmf'", dir / "temp");
  }
};

// A superset without element names whose size bound is the largest integer:
// its subset's element numbers are checked without sizing anything by it.
TEST_F(AuxFilesSweepCases, HugeSupersetOfSubsetByNumbers) {
  const auto g = first_seed([](const fixture::Model& m) {
    for (const fixture::Subset& u : m.subsets)
      if (u.tp == 'n' && m.sets.at(static_cast<std::size_t>(u.big - 1)).elst == 'u') return true;
    return false;
  });
  ASSERT_TRUE(g.has_value());
  modelgen::Generated d = *g;
  for (const fixture::Subset& u : d.model.subsets)
    if (u.tp == 'n' && set_of(d.model, u.big).elst == 'u') set_of(d.model, u.big).szub = kGreatest;
  const auxtest::ProgramRun r = run("huge_superset", d);
  EXPECT_EQ(r.status, 0) << g->summary << "\n" << r.out;
  EXPECT_THAT(r.out, HasSubstr("(The program has completed without error.)"));
  EXPECT_THAT(r.out, Not(HasSubstr("SIGABRT")));
}

// A subset whose fixed size passes that of its fixed superset is refused
// from the Table file, before its map is sized.
TEST_F(AuxFilesSweepCases, SubsetLargerThanItsSuperset) {
  const auto fits = [](const fixture::Model& m, const fixture::Subset& u) {
    return m.sets.at(static_cast<std::size_t>(u.small - 1)).elst == 'u' && fixed_size(m, u.big) >= 0;
  };
  const auto g = first_seed([&](const fixture::Model& m) {
    return std::any_of(m.subsets.begin(), m.subsets.end(), [&](const fixture::Subset& u) { return fits(m, u); });
  });
  ASSERT_TRUE(g.has_value());
  std::int32_t superset = 0;
  for (const fixture::Subset& u : g->model.subsets)
    if (fits(g->model, u)) superset = static_cast<std::int32_t>(fixed_size(g->model, u.big));
  for (const std::int32_t value : {superset + 1, 268435456, kGreatest}) {
    modelgen::Generated d = *g;
    for (const fixture::Subset& u : d.model.subsets)
      if (fits(d.model, u)) set_of(d.model, u.small).szub = value;
    SCOPED_TRACE(value);
    const auxtest::ProgramRun r = run("larger_subset", d);
    EXPECT_EQ(r.status, 1) << g->summary << "\n" << r.out;
    EXPECT_THAT(r.out, HasSubstr("E-Corrupted data: "));
    EXPECT_THAT(r.out, HasSubstr(".axt"));
    EXPECT_THAT(r.out, HasSubstr("more than its superset"));
    EXPECT_THAT(r.out, HasSubstr("SZUB"));
  }
}

// A DISPLAY's element argument named in a set outside the coefficient's
// argument set is refused from the Table file, naming header "DSEI".
TEST_F(AuxFilesSweepCases, DisplayElementOutsideTheArgumentSet) {
  fixture::Model m = fixture::trevo12_with_displays();
  bool damaged = false;
  for (fixture::Display& d : m.displays) {
    for (std::size_t k = 0; k < d.args.size() && !damaged; ++k) {
      if (d.args[k] >= 0) continue;
      d.eltisin[k] = d.eltisin[k] == 7 ? 6 : 7;  // a product set, within none of the plain sets
      damaged = true;
    }
  }
  ASSERT_TRUE(damaged);
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-aux-sweep-cases" / "display_element";
  fs::remove_all(dir);
  fs::create_directories(dir / "temp");
  auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
  std::string e(70, ' ');
  hvscmp(e);
  fixture::write_model(dir.string(), m);
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
  const auxtest::ProgramRun r = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", dir / "temp");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("E-Corrupted data: "));
  EXPECT_THAT(r.out, HasSubstr(".axt: header \"DSEI\""));
  EXPECT_THAT(r.out, HasSubstr("is not within set"));
}

// A WRITE's argument set that only shares its time index with the
// coefficient's intertemporal set (no subset declaration links them) is
// refused from the Table file, naming header "WRAG": the writer lifts a set
// to its coefficient's only through subsets.
TEST_F(AuxFilesSweepCases, WriteOverAnIntertemporalSetOfTheSameTimeIndex) {
  struct Case {
    std::uint64_t seed;
    std::size_t arg;  // 0-based position in the model's one WRITE
    std::int32_t set;
  };
  for (const Case c : {Case{25, 2, 2}, Case{2, 3, 2}, Case{14, 0, 1}}) {
    SCOPED_TRACE(c.seed);
    modelgen::Generated d = generated(c.seed);
    ASSERT_EQ(d.model.writes.size(), 1u) << d.summary;
    fixture::Write& w = d.model.writes.front();
    ASSERT_GT(w.args.at(c.arg), 0) << d.summary;
    const fixture::Set& from = set_of(d.model, c.set);
    const fixture::Set& to = set_of(d.model, w.args.at(c.arg));
    ASSERT_TRUE(from.tp == 'i' && to.tp == 'i') << d.summary;
    w.args.at(c.arg) = c.set;
    const auxtest::ProgramRun r = run("write_same_time_index", d);
    EXPECT_EQ(r.status, 1) << d.summary << "\n" << r.out;
    EXPECT_THAT(r.out, HasSubstr("E-Corrupted data: "));
    EXPECT_THAT(r.out, HasSubstr(".axt: header \"WRAG\""));
    EXPECT_THAT(r.out, HasSubstr("is not within set"));
    EXPECT_THAT(r.out, Not(HasSubstr("E-Not a subset")));
  }
}

// A WRITE over an intertemporal subset of its coefficient's intertemporal
// set (the two linked by a subset declaration) writes the stretch of the
// coefficient that the subset's elements pick, with the subset's names.
TEST_F(AuxFilesSweepCases, WriteOverAnIntertemporalSubset) {
  const auto linked = [](const fixture::Model& m, std::int32_t small, std::int32_t big) {
    for (const fixture::Subset& u : m.subsets)
      if (u.small == small && u.big == big) return true;
    return false;
  };
  std::size_t tried = 0;
  for (std::uint64_t seed = 1; seed <= 200 && tried < 3; ++seed) {
    modelgen::Generated d = generated(seed);
    if (d.model.writes.size() != 1) continue;
    fixture::Write& w = d.model.writes.front();
    std::size_t arg = 4;
    std::int32_t small = 0;
    for (std::size_t k = 0; k < 4 && small == 0; ++k) {
      if (w.args.at(k) < 1 || set_of(d.model, w.args.at(k)).tp != 'i') continue;
      for (std::int32_t s = 1; s <= 5; ++s) {
        if (set_of(d.model, s).tp == 'i' && linked(d.model, s, w.args.at(k))) {
          arg = k;
          small = s;
          break;
        }
      }
    }
    if (small == 0) continue;
    ++tried;
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + d.summary);
    const fixture::Set& sub = set_of(d.model, small);
    std::vector<std::string> names;
    if (sub.elst == 'i') {
      for (std::int32_t i = sub.isin; i <= sub.iein; ++i) names.push_back(sub.istm + "[" + std::to_string(i) + "]");
    } else {
      names = sub.elements;
    }
    w.args.at(arg) = small;
    const auxtest::ProgramRun r = run("write_intertemporal_subset", d);
    ASSERT_EQ(r.status, 0) << r.out;
    const fs::path dir = fs::path(HV_BINARY_DIR) / "test-aux-sweep-cases" / "write_intertemporal_subset";
    const vxparse::File f = vxparse::ParseFile((dir / d.expected.file).string());
    ASSERT_TRUE(f.ok) << f.error;
    const vxparse::Header* h = f.Find(d.expected.header);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->hasSetRecord);
    ASSERT_EQ(h->elements.size(), 4u);
    std::vector<std::string> got = h->elements[arg];
    for (std::string& e : got)
      while (!e.empty() && e.back() == ' ') e.pop_back();
    EXPECT_EQ(got, names);
    // Where each of the subset's elements stands in the full set.
    const std::vector<std::string>& full = d.expected.elements.at(arg);
    std::vector<std::size_t> at;
    for (const std::string& n : names) {
      const auto it = std::find(full.begin(), full.end(), n);
      ASSERT_NE(it, full.end()) << n;
      at.push_back(static_cast<std::size_t>(it - full.begin()));
    }
    std::vector<std::size_t> dims;
    for (const auto& e : d.expected.elements) dims.push_back(e.size());
    std::vector<std::size_t> sub_dims = dims;
    sub_dims[arg] = at.size();
    std::size_t total = 1;
    for (const std::size_t n : sub_dims) total *= n;
    ASSERT_EQ(h->values.size(), total);
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < total; ++k) {
      // Index k of the section, first index fastest, to the full array's.
      std::size_t rest = k, flat = 0, stride = 1;
      for (std::size_t q = 0; q < 4; ++q) {
        std::size_t i = rest % sub_dims[q];
        rest /= sub_dims[q];
        if (q == arg) i = at[i];
        flat += i * stride;
        stride *= dims[q];
      }
      if (h->values[k] != d.expected.values.at(flat)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
  }
  EXPECT_EQ(tried, 3u);
}

// An intertemporal subset that makes its names from its indices in a
// superset that lists its names is refused from the Table file: the two
// have no first indices to place the one within the other by.
TEST_F(AuxFilesSweepCases, IntertemporalSubsetOfListedNames) {
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    modelgen::Generated d = generated(seed);
    fixture::Subset* hit = nullptr;
    for (fixture::Subset& u : d.model.subsets)
      if (set_of(d.model, u.small).elst == 'i' && set_of(d.model, u.big).elst == 'i') hit = &u;
    if (hit == nullptr) continue;
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + d.summary);
    fixture::Set& big = set_of(d.model, hit->big);
    for (std::int32_t i = big.isin; i <= big.iein; ++i) big.elements.push_back(big.istm + "[" + std::to_string(i) + "]");
    big.long_elements.assign(big.elements.size(), "");
    big.elst = 'f';
    big.szst = 'f';
    big.szub = static_cast<std::int32_t>(big.elements.size());
    const auxtest::ProgramRun r = run("intertemporal_subset_listed", d);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("E-Corrupted data: "));
    EXPECT_THAT(r.out, HasSubstr("makes its names from its indices (header \"ELST\" 'i'), its superset"));
    return;
  }
  FAIL() << "no seed with an intertemporal subset";
}

}  // namespace
}  // namespace hv
