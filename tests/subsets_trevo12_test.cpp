// Subsets, projection mappings and the to-do flags on the trevo12 fixture,
// through the set-build driver in a child: the flags before the
// preliminary and the first pass against a table written by hand, the two
// subset maps after the sets, and the values of the four projection
// mappings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/pass_todo.h"
#include "model/projection_map.h"
#include "model/subset_checks.h"
#include "model/subset_map_store.h"
#include "model/subset_statements.h"
#include "setbuild_driver.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// The flags of a pass as two lines of letters.
std::string flags_of(PassTodoInput in) {
  std::string e(70, ' ');
  in.numigo = mqmgcom1().numig;
  in.dowr = in.dowro = true;
  mgrftd(in, e);
  const Mqmgcom1& m = mqmgcom1();
  return "DOIG " + std::string(m.doig.begin(), m.doig.begin() + m.numig) + "\nCSCALC " +
         std::string(m.cscalc.begin(), m.cscalc.begin() + m.numcs) + "\n";
}

class Trevo12Subsets : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    folder_ = auxtest::setbuild_folder("Trevo12Subsets");
  }
  fs::path folder_;
};

TEST_F(Trevo12Subsets, FlagsSubsetMapsAndProjections) {
  const std::string folder = folder_.string();
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.before_sets = [folder] {
    PassTodoInput pre;
    pre.prelim = pre.dopre = true;
    std::ofstream(folder + "/todo.txt") << "preliminary\n" << flags_of(pre);
  };
  r.after_sets = [folder] {
    std::string e(70, ' ');
    Mqmgcom1& m = mqmgcom1();
    std::ofstream out(folder + "/todo.txt", std::ios::app);
    // The SUBSET statements of the preliminary pass.
    dxinc1().prelim = true;
    for (std::int32_t s = 1; s <= m.numss; ++s) {
      mgniss2(s, e);
      mgssel(m.ssltsn[static_cast<std::size_t>(s - 1)], m.ssbgsn[static_cast<std::size_t>(s - 1)],
             m.ssmpst[static_cast<std::size_t>(s - 1)] - 1, e);
      out << "subset " << s << ":";
      for (std::int32_t i = 0; i < m.ssz[static_cast<std::size_t>(m.ssltsn[static_cast<std::size_t>(s - 1)] - 1)]; ++i)
        out << " " << dxinc6().ssmp[static_cast<std::size_t>(m.ssmpst[static_cast<std::size_t>(s - 1)] - 1 + i)];
      out << "\n";
    }
    for (std::int32_t c = 1; c <= 4; ++c) {
      mgpmp(c, e);
      const std::int32_t* v = mgctp_ints(c, e);
      out << "mapping " << c << ":";
      for (int k = 0; k < 4; ++k) out << " " << v[k];
      out << "\n";
    }
    dxinc1().prelim = false;
    PassTodoInput first;
    first.dopre = true;
    out << "first\n" << flags_of(first);
  };
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(folder);
        // The WRITE is of a coefficient's values (the fixture leaves its
        // value type unset).
        fixture::Model mod = fixture::trevo12();
        mod.writes[0].vltp = 'c';
        setbuild::run(folder, mod, r);
      },
      0, "trevo12");
  // The flags by hand: coefficients 1-4 are projection mappings needed in
  // both passes; the preliminary pass needs nothing else; in the first the
  // WRITE pulls formula 20 (and 19, of the same coefficient), formula 20
  // needs FLOW and its mappings, FLOW makes the READ run.
  const std::string groups = "nnnnnnnnnnnnnnnnynyyy";
  EXPECT_EQ(testing_child::read_file((folder_ / "todo.txt").string()),
            "preliminary\nDOIG " + std::string(21, 'n') + "\nCSCALC yyyynn\n"
            "subset 1: 1 2\nsubset 2: 3 4\n"
            "mapping 1: 1 2 1 2\nmapping 2: 1 1 2 2\nmapping 3: 1 2 1 2\nmapping 4: 1 1 2 2\n"
            "first\nDOIG " + groups + "\nCSCALC yyyyyy\n");
  const std::string out = testing_child::read_captured("trevo12").out;
  for (const char* line : {" Projection mapping from \"SRCIND\" to \"SRC\"\n", " Projection mapping from \"SRCIND\" to \"IND\"\n",
                           " Projection mapping from \"COMDST\" to \"COM\"\n", " Projection mapping from \"COMDST\" to \"DST\"\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
}

}  // namespace
}  // namespace hv
