// Tests of the element names of set products: the order (first set
// fastest), the joins, each row of the shortening table, compact names,
// the clash report, and names kept on the element file.
#include "model/product_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/set_tables.h"
#include "sys/fileio.h"

namespace hv {
namespace {

// Calls mgelpr on small sets and compares the names it leaves with literal lists. name_product
// lays the two sets and the room for their product one after another in the shared element tables,
// makes one call and gathers the outputs in a record, so most tests only state sets and expected
// names. The element-file test does its own set-up because it works with a unit and record
// positions. Output fields start as "?" or -1, so one that mgelpr left unwritten shows in a
// comparison.
struct Product {
  bool doneok = false;
  std::string prbel1 = std::string(12, '?'), prbel2 = std::string(12, '?');
  std::string orig1 = std::string(12, '?'), orig2 = std::string(12, '?');
  std::int64_t prben1 = -1, prben2 = -1;
  std::int32_t probsetno = -1;
  std::vector<std::string> shorts, longs;  // trimmed
};

// Brings names to the 12-character width of the short-name table; name_product checks the same
// width on the product entries.
std::vector<std::string> fields(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(tf_fit(n, 12));
  return out;
}

// The two sets at positions 1 on and after them in the element tables,
// with the product after both.
Product name_product(const std::string& nam1, const std::vector<std::string>& set1, const std::string& nam2,
                     const std::vector<std::string>& set2) {
  // The element tables are shared by the whole process, so what an earlier call left there has to
  // go first.
  testing_child::start_run_state();
  reset_set_neighbours();
  Dxinc3& el = dxinc3();
  const std::int64_t n1 = static_cast<std::int64_t>(set1.size()), n2 = static_cast<std::int64_t>(set2.size());
  // Sets of 3 and 2 elements need 3 + 2 + 6 = 11 entries, with the product starting at 1-based
  // position 6.
  const std::size_t total = static_cast<std::size_t>(n1 + n2 + n1 * n2);
  el.stel = fields(set1);
  for (const std::string& s : fields(set2)) el.stel.push_back(s);
  el.stel.resize(total, "untouched   ");
  // The long entries of the two component sets hold the marker as well, so an expected "agr.eu"
  // shows that long product names are built from the 12-character entries.
  el.longstel.assign(total, tf_fit("untouched", 40));
  Product p;
  std::string e(70, ' ');
  mgelpr(0, static_cast<std::int64_t>(total), el.stel, nam1, nam2, "PROD", 1, 1 + n1, 1 + n1 + n2, n1, n2, p.doneok,
         p.prbel1, p.prbel2, p.prben1, p.prben2, p.probsetno, p.orig1, p.orig2, e);
  for (std::size_t k = static_cast<std::size_t>(n1 + n2); k < total; ++k) {
    // Widths are tested before trimming, which would hide a missing pad. Only trailing blanks go:
    // the blank-name row still expects its leading one.
    EXPECT_EQ(el.stel[k].size(), 12u);
    EXPECT_EQ(el.longstel[k].size(), 40u);
    p.shorts.emplace_back(tf_trim(el.stel[k]));
    p.longs.emplace_back(tf_trim(el.longstel[k]));
  }
  return p;
}

TEST(ProductNames, FirstSetRunsFastestWithShortAndLongJoins) {
  const Product p = name_product("COM", {"agr", "mfg", "ser"}, "REG", {"eu", "us"});
  EXPECT_TRUE(p.doneok);
  EXPECT_EQ(p.probsetno, 0);
  // With three elements in the first set, "agr_us" is k = 1 + (2 - 1) * 3 = 4, the fourth name.
  EXPECT_EQ(p.shorts, (std::vector<std::string>{"agr_eu", "mfg_eu", "ser_eu", "agr_us", "mfg_us", "ser_us"}));
  EXPECT_EQ(p.longs, (std::vector<std::string>{"agr.eu", "mfg.eu", "ser.eu", "agr.us", "mfg.us", "ser.us"}));
}

// One product element per row of the shortening table (and the edge rows).
TEST(ProductNames, ShorteningTable) {
  struct Row {
    const char* what;
    std::vector<std::string> set1, set2;
    std::size_t elt;  // product element looked at (0-based)
    const char *shortname, *longname;
  };
  // "grains" and "europe" need 6 + 1 + 6 = 13 characters, so both shrink: "C3grai" is initial,
  // number and name cut to 6, "R2eur" the same cut to 5. Where one side is short the other gets
  // what is left: "agr_" leaves 8 for "I12manuf", and "_eu" leaves 9 for "C2manufac".
  const std::vector<Row> rows = {
      {"6 + 5 fits", {"abcdef"}, {"ghijk"}, 0, "abcdef_ghijk", "abcdef.ghijk"},
      {"both shortened", {"x", "y", "grains"}, {"a", "europe"}, 5, "C3grai_R2eur", "grains.europe"},
      {"second shortened", {"agr"}, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "manufacturin"}, 11,
       "agr_I12manuf", "agr.manufacturin"},
      {"first shortened", {"abcdefgh", "manufacturin"}, {"eu"}, 1, "C2manufac_eu", "manufacturin.eu"},
      {"name already tagged", {"abcdefgh"}, {"ab", "r2east"}, 1, "C1abcd_R2eas", "abcdefgh.r2east"},
      {"blank name is one character", {""}, {"eu"}, 0, " _eu", " .eu"},
  };
  for (const Row& r : rows) {
    // The compact form begins with the set's initial, so the row that expects "I12" needs a second
    // set whose name starts with I.
    const std::string nam2 = r.shortname == std::string("agr_I12manuf") ? "IND" : "REG";
    const Product p = name_product("COM", r.set1, nam2, r.set2);
    ASSERT_TRUE(p.doneok) << r.what;
    ASSERT_GT(p.shorts.size(), r.elt) << r.what;
    EXPECT_EQ(p.shorts[r.elt], r.shortname) << r.what;
    EXPECT_EQ(p.longs[r.elt], r.longname) << r.what;
  }
  // The blank first-set name keeps its one blank before the separator.
  Dxinc3& el = dxinc3();
  // Reads what the last row of the loop left in the table, so the blank-name row has to stay last.
  EXPECT_EQ(el.stel.back(), " _eu        ");
}

TEST(ProductNames, TaggedNameKeepsItsRestWithAnUpperInitial) {
  const Product p = name_product("com", {"abcdefgh", "c2grains"}, "REG", {"abcdef", "r2east"});
  ASSERT_TRUE(p.doneok);
  // "c2grains" already starts with its set's initial and number, so the result is "C2grai" and not
  // "C2c2gr"; the C is upper case although the set is named "com".
  EXPECT_EQ(p.shorts[1], "C2grai_R1abc");
  EXPECT_EQ(p.shorts[3], "C2grai_R2eas");
}

TEST(ProductNames, ClashOfCompactNamesWritesNothing) {
  std::vector<std::string> reg;
  // Element 10000 is the first whose compact form, cut to 5 characters, loses a digit: "R10000"
  // becomes "R1000", the form of element 1000. "abcdef_e1000" itself fits in 12, yet its compact
  // name still takes part in the clash.
  for (int k = 1; k <= 10000; ++k) reg.push_back(std::string("e").append(std::to_string(k)));
  const Product p = name_product("COM", {"abcdef"}, "REG", reg);
  EXPECT_FALSE(p.doneok);
  EXPECT_EQ(p.probsetno, 2);
  EXPECT_EQ(p.prben1, 1000);
  EXPECT_EQ(p.prben2, 10000);
  EXPECT_EQ(p.prbel1, "R1000       ");
  EXPECT_EQ(p.prbel2, "R1000       ");
  EXPECT_EQ(p.orig1, "e1000       ");
  EXPECT_EQ(p.orig2, "e10000      ");
  EXPECT_EQ(p.shorts.front(), "untouched");
  EXPECT_EQ(p.shorts.back(), "untouched");
}

TEST(ProductNames, EmptySetNamesNothing) {
  const Product p = name_product("COM", {}, "REG", {"eu"});
  EXPECT_TRUE(p.doneok);
  EXPECT_TRUE(p.shorts.empty());
  // With no product to name, the clash outputs still change from "?" and -1 to blanks and zero.
  EXPECT_EQ(p.prbel1, std::string(12, ' '));
  EXPECT_EQ(p.orig2, std::string(12, ' '));
  EXPECT_EQ(p.prben1, 0);
}

TEST(ProductNames, ElementFileGetsShortNamesOnly) {
  testing_child::start_run_state();
  reset_set_neighbours();
  const std::string name = (std::filesystem::path(HV_BINARY_DIR) / "product_names.el").string();
  fio::OpenSpec s;
  s.unit = 76;
  s.name = name;
  s.status = fio::Status::replace;
  s.access = fio::Access::direct;
  s.form = fio::Form::unformatted;
  s.recl = 12;
  ASSERT_EQ(fio::open(s), 0);
  // The first set at records 3-4, the second at 7-8, the product at 10.
  const std::vector<std::pair<int, std::string>> recs = {{3, "agr"}, {4, "mfg"}, {7, "eu"}, {8, "us"}};
  // Unused records lie between the three ranges, so the start positions 3, 7 and 10 given to
  // mgelpr have to be used as record numbers.
  for (const auto& [rec, n] : recs) ASSERT_EQ(fio::write_direct(76, rec, tf_fit(n, 12)), 0);
  // One marked entry in each memory table is enough to show that a call with a file unit leaves
  // both tables alone.
  std::vector<std::string> stel(1, "kept        ");
  dxinc3().longstel.assign(1, tf_fit("kept", 40));
  Product p;
  std::string e(70, ' ');
  mgelpr(76, 1, stel, "COM", "REG", "PROD", 3, 7, 10, 2, 2, p.doneok, p.prbel1, p.prbel2, p.prben1, p.prben2,
         p.probsetno, p.orig1, p.orig2, e);
  EXPECT_TRUE(p.doneok);
  const std::vector<std::string> want = {"agr_eu", "mfg_eu", "agr_us", "mfg_us"};
  for (int k = 0; k < 4; ++k) {
    std::string data;
    ASSERT_EQ(fio::read_direct(76, 10 + k, data), 0);
    EXPECT_EQ(data, tf_fit(want[static_cast<std::size_t>(k)], 12));
  }
  EXPECT_EQ(stel[0], "kept        ");
  EXPECT_EQ(dxinc3().longstel[0], tf_fit("kept", 40));
  fio::close(76, fio::Disposal::remove);
}

}  // namespace
}  // namespace hv
