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

namespace hv {
namespace {

namespace fs = std::filesystem;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

constexpr std::int32_t kFlow = trevo12::kFlow, kIrio = trevo12::kIrio4d;

// IRIO4D(ind, src, dst, com) from FLOW(src + 2(ind-1), com + 2(dst-1)),
// FLOW(i, j) = i + 4(j-1) on the fixture; with `com` > 0 only that
// element of COM, zero elsewhere.
std::vector<float> reference(std::int32_t only_com = 0) {
  std::vector<float> v(16, 0.0f);
  for (std::int32_t ind = 1; ind <= 2; ++ind)
    for (std::int32_t src = 1; src <= 2; ++src)
      for (std::int32_t dst = 1; dst <= 2; ++dst)
        for (std::int32_t com = 1; com <= 2; ++com) {
          if (only_com != 0 && com != only_com) continue;
          const std::int32_t i = src + 2 * (ind - 1), j = com + 2 * (dst - 1);
          v[at(ind + 2 * (src - 1) + 4 * (dst - 1) + 8 * (com - 1))] = static_cast<float>(i + 4 * (j - 1));
        }
  return v;
}

std::int32_t open_har(const std::string& path, const char* status) {
  std::int32_t u = 0;
  std::string d("E2E   "), e(70, ' ');
  hvuni2("new", u, d, e);
  bool ok = false;
  opflpn(u, path, status, "header", ok, e);
  if (!ok) std::abort();
  return u;
}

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
  std::int32_t u = open_har(folder + "/trevo12in.har", "old");
  mgrdpcu(u, "h", "FLOW", "cs", kFlow, flow_sets, none7, false, "wfnn", false, txoo, e);
  clseq(u, "keep", e);

  const float* flow = auxtest::real_values(kFlow);
  float* irio = auxtest::real_values(kIrio);
  const std::int32_t* si2src = mgctp_ints(1, e);
  const std::int32_t* si2ind = mgctp_ints(2, e);
  const std::int32_t* cd2com = mgctp_ints(3, e);
  const std::int32_t* cd2dst = mgctp_ints(4, e);
  for (std::int32_t p = 0; p < 16; ++p) irio[p] = 0.0f;
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 4; ++j)
      irio[(si2ind[i] - 1) + 2 * (si2src[i] - 1) + 4 * (cd2dst[j] - 1) + 8 * (cd2com[j] - 1)] = flow[i + 4 * j];

  std::array<std::int32_t, 15> sets{}, elts{}, none{};
  for (std::int32_t k = 1; k <= 4; ++k) sets[at(k)] = m.csstn[at(m.csstnp[at(kIrio)] + k - 1)];
  elts[3] = 2;
  u = open_har(folder + "/out.har", "new");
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
  u = open_har(folder + "/out.har", "old");
  mgrdpcu(u, "h", "IRC2", "cs", kIrio, rdsets, rdelts, false, "wfny", false, txoo, e);
  clseq(u, "keep", e);
  u = open_har(folder + "/back.har", "new");
  mgwcuvv("cs", kIrio, "har", u, "BACK", " ", false, false, e);
  clseq(u, "keep", e);
}

struct Read {
  tphabasicinfo basic;
  tphasetandeltinfo se;
  std::vector<float> reals;
  std::vector<std::int32_t> ints;
};

// One header through the Header Array reader.
Read read_back(const std::string& path, const char* header, bool integers = false) {
  Read r;
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, path, "old", "header", ok, e);
  EXPECT_TRUE(ok) << path;
  translate_header_info(u, str(header), std::nullopt, &r.basic, &r.se);
  std::array<std::int64_t, 15> dims;
  dims.fill(1);
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < r.basic.numdims; ++k) total *= dims[at(k + 1)] = r.basic.sizearrayi8[at(k + 1)];
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  r.reals.assign(static_cast<std::size_t>(total), -1.0f);
  r.ints.assign(static_cast<std::size_t>(total), -1);
  getv3_args g;
  g.readunit = u;
  g.header = header;
  g.dimarray = dims;
  g.readintosingle = !integers;
  g.sizesinglearray = total;
  g.singlearr = array_view<float>(std::span<float>(r.reals));
  g.readintoint = integers;
  g.sizeintarray = total;
  g.intarr = array_view<std::int32_t>(std::span<std::int32_t>(r.ints));
  g.stposarray = ones;
  g.hmtoreadarray = dims;
  std::string lname(1024, ' ');
  std::int32_t nd = 0;
  tphasetandeltinfo se;
  tphabasicinfo basic;
  getv3hace(g, lname, nd, se, basic, e);
  clseq(u, "keep", e);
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

  const Read w = read_back(folder + "/out.har", "IR4D");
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
  EXPECT_EQ(w.reals, reference());

  // COM fixed at c2: one position of that argument, named as an element.
  const Read c2 = read_back(folder + "/out.har", "IRC2");
  EXPECT_EQ(std::vector<std::int64_t>(c2.basic.sizearrayi8.begin(), c2.basic.sizearrayi8.begin() + 4),
            (std::vector<std::int64_t>{2, 2, 2, 1}));
  EXPECT_EQ(tf_trim(c2.basic.longname), "IRIO4D");
  EXPECT_EQ(c2.se.argstatus[3], 'e');
  EXPECT_EQ(tf_trim(c2.se.argeltnames[0]), "c2");
  const std::vector<float> only_c2 = reference(2);
  EXPECT_EQ(c2.reals, std::vector<float>(only_c2.begin() + 8, only_c2.end()));
  EXPECT_EQ(read_back(folder + "/back.har", "BACK").reals, only_c2);

  // An integer matrix in the short layout has no room for set information.
  EXPECT_EQ(read_back(folder + "/out.har", "MSRC", true).ints, (std::vector<std::int32_t>{1, 2, 1, 2}));
}

}  // namespace
}  // namespace hv
