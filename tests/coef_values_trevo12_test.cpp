// The model's READ, formula and WRITE end to end on the trevo12 fixture,
// through the set-build driver in a child: FLOW is read from the input
// file (with check-on-read of its set and element information), formulas
// 19 and 20 are done by hand through the projection mappings, and IRIO4D
// goes out through the one writer; the parent reads the output file back
// with the Header Array reader and compares it with a reference loop over
// the fixture's values. The coefficients' arrays are the model's own
// module's. Also written: IRIO4D with COM fixed at one element
// (and read back into a cleared IRIO4D) and an integer mapping.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "model/coef_read.h"
#include "model/coef_tables.h"
#include "model/coef_write.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/set_tables.h"
#include "run/trevo12_module.h"
#include "run/trevo12_numbers.h"
#include "setbuild_driver.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/units.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

constexpr std::int32_t kFlow = trevo12::kFlow, kIrio = trevo12::kIrio4d;

// What the child does after the sets: the projections, the READ, formulas
// 19 and 20, the WRITEs.
void statements(const std::string& folder) {
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  trevo12::install_trevo12_module();
  dxinc1().prelim = true;
  for (std::int32_t c = 1; c <= 4; ++c) mgpmp(c, e);
  dxinc1().prelim = false;
  mgal1c(kIrio, e);

  const std::array<std::int32_t, 7> flow_sets = {6, 7, 0, 0, 0, 0, 0}, none7{};
  std::string txoo;
  std::int32_t u = trevo12test::open_har(folder + "/trevo12in.har", "old", "E2E   ");
  mgrdpcu(u, "h", "FLOW", "cs", kFlow, flow_sets, none7, false, "wfnn", false, txoo, e);
  clseq(u, "keep", e);

  float* irio = auxtest::real_values(kIrio);
  for (std::int32_t p = 0; p < 16; ++p) irio[p] = 0.0f;
  trevo12test::formula20();

  std::array<std::int32_t, 15> sets{}, elts{}, none{};
  for (std::int32_t k = 1; k <= 4; ++k) sets[at(k)] = m.csstn[at(m.csstnp[at(kIrio)] + k - 1)];
  elts[3] = 2;
  u = trevo12test::open_har(folder + "/out.har", "new", "E2E   ");
  mgwcvva("cs", kIrio, false, "har", u, "IR4D", "Four-dimensional input-output table", false, "row", ",", false,
          OutArrays{}, false, none, none, false, m.numss, e);
  mgwcvva("cs", kIrio, false, "han", u, "IRC2", " ", false, "row", ",", false, OutArrays{}, true, sets, elts, false,
          m.numss, e);
  mgwcuvv("cs", 1, "har", u, "MSRC", " ", false, false, e);
  clseq(u, "keep", e);

  // IRIO4D cleared and read back over the fixed element.
  for (std::int32_t p = 0; p < 16; ++p) irio[p] = 0.0f;
  std::array<std::int32_t, 7> rdsets{}, rdelts{};
  std::copy(sets.begin(), sets.begin() + 7, rdsets.begin());
  rdelts[3] = 2;
  u = trevo12test::open_har(folder + "/out.har", "old", "E2E   ");
  mgrdpcu(u, "h", "IRC2", "cs", kIrio, rdsets, rdelts, false, "wfny", false, txoo, e);
  clseq(u, "keep", e);
  u = trevo12test::open_har(folder + "/back.har", "new", "E2E   ");
  mgwcuvv("cs", kIrio, "har", u, "BACK", " ", false, false, e);
  clseq(u, "keep", e);
}

// One header through the Header Array reader.
trevo12test::HeaderRead read_back(const std::string& path, const char* header, bool integers = false) {
  trevo12test::HeaderRead r = trevo12test::read_header(path, header, integers);
  EXPECT_FALSE(r.values.empty()) << path;
  return r;
}

// The element names of argument k (from 0) as the header's pool holds them.
std::vector<std::string> elements_of(const tphasetandeltinfo& se, std::size_t k, std::int64_t count) {
  std::vector<std::string> names;
  const auto len = static_cast<std::size_t>(se.lenstringsinstel);
  for (std::int64_t i = 0; i < count; ++i)
    names.emplace_back(tf_trim(se.stel->substr((static_cast<std::size_t>(se.argelad[k]) - 1 + static_cast<std::size_t>(i)) * len, len)));
  return names;
}

class Trevo12Values : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    folder_ = auxtest::setbuild_folder("Trevo12Values");
  }
  fs::path folder_;
};

TEST_F(Trevo12Values, ReadFormulaAndWriteEndToEnd) {
  const std::string folder = folder_.string();
  setbuild::Run r;
  r.after_sets = [folder] { statements(folder); };
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(folder);
        fixture::Model mod = fixture::trevo12();
        mod.writes[0].vltp = 'c';
        setbuild::run(folder, mod, r);
      },
      0, "trevo12values");
  const std::string out = testing_child::read_captured("trevo12values").out;
  EXPECT_EQ(out.find("mismatch"), std::string::npos) << out;

  const trevo12test::HeaderRead w = read_back(folder + "/out.har", "IR4D");
  EXPECT_EQ(w.basic.numdims, 4);
  EXPECT_EQ(std::vector<std::int64_t>(w.basic.sizearrayi8.begin(), w.basic.sizearrayi8.begin() + 4),
            (std::vector<std::int64_t>{2, 2, 2, 2}));
  EXPECT_EQ(tf_trim(w.basic.longname), "Four-dimensional input-output table");
  EXPECT_EQ(tf_trim(w.se.csname), "IRIO4D");
  ASSERT_TRUE(w.se.setinfoknown);
  ASSERT_EQ(w.se.coeffdim, 4);
  const std::vector<std::string> names = {"IND", "SRC", "DST", "COM"};
  const std::vector<std::vector<std::string>> elements = {{"i1", "i2"}, {"dom", "imp"}, {"hou", "exp"}, {"c1", "c2"}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(tf_trim(w.se.setnames[k]), names[k]);
    EXPECT_EQ(w.se.argstatus[k], 'k');
    EXPECT_EQ(elements_of(w.se, k, 2), elements[k]) << k;
  }
  EXPECT_EQ(w.values, trevo12test::irio4d_reference());

  // COM fixed at c2: one position of that argument, named as an element.
  const trevo12test::HeaderRead c2 = read_back(folder + "/out.har", "IRC2");
  EXPECT_EQ(std::vector<std::int64_t>(c2.basic.sizearrayi8.begin(), c2.basic.sizearrayi8.begin() + 4),
            (std::vector<std::int64_t>{2, 2, 2, 1}));
  EXPECT_EQ(tf_trim(c2.basic.longname), "IRIO4D");
  EXPECT_EQ(c2.se.argstatus[3], 'e');
  EXPECT_EQ(tf_trim(c2.se.argeltnames[0]), "c2");
  const std::vector<float> only_c2 = trevo12test::irio4d_reference(2);
  EXPECT_EQ(c2.values, std::vector<float>(only_c2.begin() + 8, only_c2.end()));
  EXPECT_EQ(read_back(folder + "/back.har", "BACK").values, only_c2);

  // An integer matrix in the short layout has no room for set information.
  EXPECT_EQ(read_back(folder + "/out.har", "MSRC", true).ints, (std::vector<std::int32_t>{1, 2, 1, 2}));
}

}  // namespace
}  // namespace hv
