// The trevo12 fixture through its statements in model order, as the
// statement pass takes them, in a child of the set-build driver: SUBSETs
// 8 and 9, the set mappings, the READ of group 17 and the WRITE of group
// 21 through the statement routine with the echo on, formula 20 by hand
// between them. The log shows the READ before the WRITE; the written
// file, read back with the Header Array reader, holds the reference loop.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/data_files.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/header_transfer.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/rwd_statements.h"
#include "model/subset_statements.h"
#include "setbuild_driver.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/units.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kFlow = 5, kIrio = 6;

// The statements' own argument sets.
void with_statement_args(fixture::Model& mod) {
  mod.reads[0].args = {6, 7, 0, 0, 0, 0, 0};
  mod.writes[0].args = {3, 2, 5, 1, 0, 0, 0};
}

class Trevo12ReadWrite : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    folder_ = auxtest::setbuild_folder("Trevo12Rwd");
  }
  fs::path folder_;
};

TEST_F(Trevo12ReadWrite, ReadFormulaWriteInModelOrder) {
  const std::string folder = folder_.string();
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.real_values[kFlow] = std::vector<float>(16, 0.0f);
  r.real_values[kIrio] = std::vector<float>(16, -1.0f);
  r.after_sets = [] { trevo12test::statement_pass(); };
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(folder);
        fixture::Model mod = fixture::trevo12();
        mod.writes[0].vltp = 'c';
        with_statement_args(mod);
        setbuild::run(folder, mod, r);
      },
      0, "trevo12");
  const std::string out = testing_child::read_captured("trevo12").out;
  const auto rd = out.find("Reading FLOW(SRCIND,COMDST)\n");
  const auto wr = out.find("Writing IRIO4D(IND,SRC,DST,COM)\n");
  ASSERT_NE(rd, std::string::npos) << out;
  ASSERT_NE(wr, std::string::npos) << out;
  EXPECT_LT(rd, wr);

  const trevo12test::HeaderRead h = trevo12test::read_header(folder + "/trevo12out.har", "IR4D");
  ASSERT_FALSE(h.values.empty());
  EXPECT_EQ(tf_trim(h.basic.longname), "Four-dimensional input-output table");
  EXPECT_EQ(tf_trim(h.se.csname), "IRIO4D");
  EXPECT_EQ(h.values, trevo12test::irio4d_reference());
}

}  // namespace
}  // namespace hv
