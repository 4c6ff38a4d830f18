// SUBSET statements, set-mapping checks and the left-hand-side check of
// formula 20 on the trevo12 fixture, through the set-build driver in a
// child, in statement order over two passes: each runs once, the maps
// land in the store, and a corrupted mapping stops the run. A variant of
// the fixture adds a subset of every other kind: through a chain, by
// numbers on a data file, and intertemporal by names and by ranges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "auxfiles_support.h"
#include "cmf/data_files.h"
#include "core/testing_child.h"
#include "model/engine_counts.h"
#include "model/lhs_map_collisions.h"
#include "model/mapping_range_checks.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/subset_map_store.h"
#include "model/subset_statements.h"
#include "setbuild_driver.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// Formula 20's record: ALL indices i (5) over SRCIND and j (6) over
// COMDST; IRIO4D(SI2IND(i), SI2SRC(i), CD2DST(j), CD2COM(j)).
const std::vector<std::int32_t> kLhsRecord = {2, 5, 6, 6, 7, 6, 1, 2, 0, 5, 0, 3, 1, 1, 0, 5, 0, 2,
                                              1, 4, 0, 6, 0, 5, 1, 3, 0, 6, 0, 1};

// Every SUBSET statement, set mapping and formula check in statement order.
void statement_pass(std::ofstream& out, bool corrupt) {
  std::string e(70, ' ');
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    if (tp == "ss") {
      const std::int32_t small = m.ssltsn[at(m.igtbn[at(g)])];
      if (m.sttp[at(small)] == 'i')
        mgiss(g, e);
      else
        mgniss(g, e);
    } else if (tp == "mf") {
      const std::int32_t c = m.igtbn[at(g)];
      mgpmp(c, e);
      if (corrupt && c == 2) mgctp_ints(c, e)[2] = 9;
      mgchmr(1, c, e);
    } else if (tp == "fm" && m.fmsizelhsmapinfo[at(m.igtbn[at(g)])] > 0) {
      mgchfmlhsmap(g, e);
    }
  }
  for (std::int32_t s = 1; s <= m.numss; ++s) {
    if (m.sttp[at(m.ssltsn[at(s)])] == 'i') {
      out << "subset " << s << " offset " << m.ssios[at(s)] << "\n";
      continue;
    }
    out << "subset " << s << " at " << m.ssmpst[at(s)] << ":";
    for (std::int32_t i = 0; i < m.ssz[at(m.ssltsn[at(s)])]; ++i)
      out << " " << dxinc6().ssmp[at(m.ssmpst[at(s)] + i)];
    out << "\n";
  }
  out << "used " << dxinc6().nssmp << "\n";
}

class Trevo12Statements : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    folder_ = fs::path(HV_BINARY_DIR) / "setbuild" /
              (std::string("Trevo12Statements.") + testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void run(bool corrupt, int code, const std::string& tag,
           const std::function<void(fixture::Model&)>& change = nullptr) {
    const std::string folder = folder_.string();
    setbuild::Run r;
    for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
    r.after_sets = [folder, corrupt] {
      std::ofstream out(folder + "/passes.txt");
      dxinc1().prelim = dxinc1().dopre = true;
      mgrun1().fstpas = true;
      out << "preliminary\n";
      statement_pass(out, corrupt);
      dxinc1().prelim = false;
      out << "first\n";
      statement_pass(out, corrupt);
    };
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          fixture::Model mod = fixture::trevo12();
          mod.writes[0].vltp = 'c';
          mod.formulas[1].lhsmap = kLhsRecord;
          // Projections are ONTO mappings.
          for (int c = 0; c < 4; ++c) mod.coefficients[static_cast<std::size_t>(c)].mptp = "op";
          if (change) change(mod);
          setbuild::run(folder, mod, r);
        },
        code, tag);
  }
  fs::path folder_;
};

TEST_F(Trevo12Statements, EachStatementOnceInModelOrder) {
  run(false, 0, "trevo12");
  EXPECT_EQ(testing_child::read_file((folder_ / "passes.txt").string()),
            "preliminary\nsubset 1 at 1: 1 2\nsubset 2 at 3: 3 4\nused 4\n"
            "first\nsubset 1 at 1: 1 2\nsubset 2 at 3: 3 4\nused 4\n");
  const std::string out = testing_child::read_captured("trevo12").out;
  for (const char* line : {" 'COM' as a subset of 'ALL'\n", " 'IND' as a subset of 'ALL'\n"}) {
    const auto first = out.find(line);
    EXPECT_NE(first, std::string::npos) << line << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << line << out;
  }
}

// trevo12 with five more subsets, after its own statements:
//   8 C1 = {c2} in COM (3, by names), then C1 in ALL through the chain (4);
//   9 NUMS in ALL by the numbers 4, 1 on header "NUMS" of nums.har (5);
//  10 FWD = y1..y3 in TIME = y0..y3, intertemporal by names (6);
//  12 TS = t2..t4 in TR = t0..t5, intertemporal ranges (7).
void add_subset_kinds(fixture::Model& mod) {
  const auto fixed = [](const std::string& name, char tp, std::vector<std::string> el) {
    fixture::Set s;
    s.name = name;
    s.label = "Set " + name;
    s.tp = tp;
    s.szub = static_cast<std::int32_t>(el.size());
    s.elements = std::move(el);
    return s;
  };
  const auto range = [](const std::string& name, std::int32_t first, std::int32_t last) {
    fixture::Set s;
    s.name = name;
    s.label = "Set " + name;
    s.tp = 'i';
    s.szst = 'e';
    s.elst = 'i';
    s.szub = last - first + 1;
    s.istm = "t";
    s.isin = first;
    s.iein = last;
    return s;
  };
  mod.sets.push_back(fixed("C1", 'n', {"c2"}));
  mod.sets.push_back(fixed("NUMS", 'n', {"n1", "n2"}));
  mod.sets.push_back(fixed("TIME", 'i', {"y0", "y1", "y2", "y3"}));
  mod.sets.push_back(fixed("FWD", 'i', {"y1", "y2", "y3"}));
  mod.sets.push_back(range("TR", 0, 5));
  mod.sets.push_back(range("TS", 2, 4));
  fixture::Subset chain{8, 4};
  chain.tp = 's';
  fixture::Subset nums{9, 4};
  nums.tp = 'n';
  nums.enfn = 3;
  nums.enhd = "NUMS";
  mod.subsets.insert(mod.subsets.end(), {fixture::Subset{8, 1}, chain, nums, fixture::Subset{11, 10},
                                         fixture::Subset{13, 12}});
  fixture::File f;
  f.lname = "NUMFILE";
  f.aname = "nums.har";
  mod.files.push_back(f);
  std::int32_t line = 30;
  for (std::int32_t s = 8; s <= 13; ++s) {
    fixture::Group g;
    g.kind = "st";
    g.number = s;
    g.line = line++;
    mod.groups.push_back(g);
  }
  for (std::int32_t s = 3; s <= 7; ++s) {
    fixture::Group g;
    g.kind = "ss";
    g.number = s;
    g.line = line++;
    mod.groups.push_back(g);
  }
}

// The element numbers of NUMS on their data file, in the child's folder.
void write_numbers(const std::vector<std::int32_t>& values) {
  fixture::Header h;
  h.name = "NUMS";
  h.rows = static_cast<std::int32_t>(values.size());
  h.ints = values;
  h.lname = "Positions of NUMS in ALL";
  fixture::write_axt("nums.har", {h});
}

TEST_F(Trevo12Statements, EveryKindOfSubsetOnceInModelOrder) {
  run(false, 0, "kinds", [](fixture::Model& mod) {
    add_subset_kinds(mod);
    write_numbers({4, 1});
  });
  const std::string maps =
      "subset 1 at 1: 1 2\nsubset 2 at 3: 3 4\nsubset 3 at 5: 2\nsubset 4 at 6: 2\nsubset 5 at 7: 4 1\n"
      "subset 6 offset 1\nsubset 7 offset 2\nused 8\n";
  EXPECT_EQ(testing_child::read_file((folder_ / "passes.txt").string()), "preliminary\n" + maps + "first\n" + maps);
  const std::string out = testing_child::read_captured("kinds").out;
  for (const char* line : {" 'COM' as a subset of 'ALL'\n", " 'IND' as a subset of 'ALL'\n",
                           " 'C1' as a subset of 'COM'\n", " 'C1' as a subset of 'ALL'\n", " 'NUMS' as a subset of 'ALL'\n",
                           " 'FWD' as a subset of 'TIME'\n", " 'TS' as a subset of 'TR'\n"}) {
    const auto first = out.find(line);
    EXPECT_NE(first, std::string::npos) << line << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << line << out;
  }
}

TEST_F(Trevo12Statements, SubsetsThatDoNotHoldStop) {
  struct Case {
    const char* tag;
    std::function<void(fixture::Model&)> change;
    int code;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"gap",
       [](fixture::Model& m) { m.sets[10].elements = {"y1", "y3"}, m.sets[10].szub = 2; },
       1,
       {"  Intertemporal set FWD is not a subset of intertemporal set TIME.\n"
        "  The elements of FWD have gaps or do not respect the order of TIME.\n",
        "E-Not an intertemporal subset"}},
      {"late",
       [](fixture::Model& m) { m.sets[12].iein = 6, m.sets[12].szub = 5; },
       1,
       {"  The last element of 'TS' is not in 'TR'.\n", "E-Not a subset"}},
      {"numbers", [](fixture::Model&) { write_numbers({4, 4}); }, 1, {"E-Values not distinct"}},
      // A chain of one declared pair is a damaged Table file, refused
      // before the statement runs.
      {"level", [](fixture::Model& m) { m.subsets[3].big = 1; }, 1,
       {"E-Corrupted data: ", "through two or more of the subsets before it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    run(false, c.code, c.tag, [&c](fixture::Model& mod) {
      add_subset_kinds(mod);
      write_numbers({4, 1});
      c.change(mod);
    });
    const std::string out = testing_child::read_captured(c.tag).out;
    for (const std::string& t : c.texts) EXPECT_NE(out.find(t), std::string::npos) << t << out;
  }
}

TEST_F(Trevo12Statements, AMappingOutOfRangeStops) {
  run(true, 1, "corrupt");
  const std::string out = testing_child::read_captured("corrupt").out;
  EXPECT_NE(out.find("  %% The value 9 in position 3 of set mapping 'SI2IND'\n      is out of range.\n"
                     "  (This value should be between 1 and 2.)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Set mapping goes out of range"), std::string::npos);
}

}  // namespace
}  // namespace hv
