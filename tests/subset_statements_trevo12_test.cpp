// SUBSET statements, set-mapping checks and the left-hand-side check of
// formula 20 on the trevo12 fixture, through the set-build driver in a
// child, in statement order over two passes: each runs once, the maps
// land in the store, and a corrupted mapping stops the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "auxfiles_support.h"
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
  void run(bool corrupt, int code, const std::string& tag) {
    const std::string folder = folder_.string();
    setbuild::Run r;
    for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
    r.after_sets = [folder, corrupt] {
      std::ofstream out(folder + "/passes.txt");
      dxinc1().prelim = dxinc1().dopre = true;
      psimmod1().fstpas = true;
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
