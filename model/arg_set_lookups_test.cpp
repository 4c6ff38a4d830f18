// Argument-set sizes, and the sets and fixed elements of READ, WRITE and
// DISPLAY statements in the array's own argument sets.
#include <gtest/gtest.h>

#include "core/testing_child.h"
#include "model/arg_set_lookups.h"
#include "model/coef_tables.h"
#include "model/value_tables_test_support.h"

namespace hv {
namespace {

using value_tables::IV;
using A7 = std::array<std::int32_t, 7>;

class ArgSetLookups : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    reg_ = add_set("REG", {"aus", "usa", "eu", "row"});
    com_ = add_set("COM", {"food", "mfg"});
    big_ = add_set("BIG", {"x", "USA", "EU", "y", "z"});
    x_ = add_coef("X", 'r', {reg_, com_, big_});
    none_ = add_coef("Q", 'r', {});
    v_ = add_variable("xv", {reg_, com_});
  }
  // Statement t of kind `actp` on object `object`: codes and sets per
  // argument.
  void statement(const char* actp, std::int32_t t, std::int32_t object, const IV& codes, const IV& in) {
    Mqmgcom1& m = mqmgcom1();
    std::vector<std::int32_t>* csn = &m.rdcsn;
    std::vector<std::int32_t>* arg = &m.rdarg;
    std::vector<std::int32_t>* eltin = &m.rdseteltisin;
    std::int32_t cap = m.mmnrd;
    if (std::string(actp) == "wr") {
      csn = &m.wrcsn;
      arg = &m.wrarg;
      eltin = &m.wrseteltisin;
      cap = m.mmnwr;
    } else if (std::string(actp) == "ds") {
      csn = &m.dscsn;
      arg = &m.dsarg;
      eltin = &m.dsseteltisin;
      cap = m.mmnds;
    }
    (*csn)[static_cast<std::size_t>(t - 1)] = object;
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(codes.size()); ++k) {
      (*arg)[at7(cap, t, k)] = codes[static_cast<std::size_t>(k - 1)];
      (*eltin)[at7(cap, t, k)] = in[static_cast<std::size_t>(k - 1)];
    }
  }
  std::int32_t reg_ = 0, com_ = 0, big_ = 0, x_ = 0, none_ = 0, v_ = 0;
};

TEST_F(ArgSetLookups, SizesOfTheArgumentSets) {
  std::array<std::int32_t, 15> sizes{};
  getsizesarray("cs", x_, sizes, e_);
  EXPECT_EQ(sizes, (std::array<std::int32_t, 15>{4, 2, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  getsizesarray("cs", none_, sizes, e_);
  for (std::int32_t s : sizes) EXPECT_EQ(s, 1);
  getsizesarray("vc", v_, sizes, e_);
  EXPECT_EQ(sizes[1], 2);
  HV_EXPECT_EXIT_CAPTURED(getsizesarray("cs", mqmgcom1().numcs + 1, sizes, e_), 4, "range");
  EXPECT_NE(captured("range").find("E-CSVCNO out of range (cs)"), std::string::npos);
}

TEST_F(ArgSetLookups, StatementArgumentsInTheArraysOwnSets) {
  // READ: REG whole, COM fixed at "mfg", the third fixed at "usa" given in
  // REG: found in BIG as "USA" (case ignored), at position 2.
  statement("rd", 1, x_, {reg_, -2, -2}, {0, com_, reg_});
  A7 sets{}, elts{};
  getrwdseteltargno("rd", "cs", 1, sets, elts, e_);
  EXPECT_EQ(sets, (A7{reg_, com_, big_, 0, 0, 0, 0}));
  EXPECT_EQ(elts, (A7{0, 2, 2, 0, 0, 0, 0}));

  // WRITE inside a loop over REG that has reached "eu": fixed there.
  statement("wr", 2, x_, {reg_, com_, 1}, {0, 0, reg_});
  mqmgcom1().loopigarray[0].loopvalue = 3;
  getrwdseteltargno("wr", "cs", 2, sets, elts, e_);
  EXPECT_EQ(sets, (A7{reg_, com_, big_, 0, 0, 0, 0}));
  EXPECT_EQ(elts, (A7{0, 0, 3, 0, 0, 0, 0}));

  // DISPLAY of a variable: its number negated.
  statement("ds", 1, -v_, {-4, com_}, {reg_, 0});
  getrwdseteltargno("ds", "vc", 1, sets, elts, e_);
  EXPECT_EQ(sets, (A7{reg_, com_, 0, 0, 0, 0, 0}));
  EXPECT_EQ(elts, (A7{4, 0, 0, 0, 0, 0, 0}));

  struct Stop {
    const char* tag;
    const char* actp;
    IV codes, in;
    const char* text;
  };
  const Stop stops[] = {
      {"missing", "rd", {reg_, com_, -1}, {0, 0, reg_}, "E-Element aus          not found in BIG)"},
      // From the Table file: damage to it.
      {"zero", "wr", {0, com_, big_}, {0, 0, 0}, "header \"WRAG\" row 3 argument 1 is 0, not a set or an element"},
      {"negative", "wr", {reg_, com_, 1}, {0, 0, -1}, "E-Expect wrSetEltIsIn to be non-negative"},
      {"action", "xx", {reg_, com_, big_}, {0, 0, 0}, "E-Unexpected ACTP: xx"},
  };
  for (const Stop& s : stops) {
    statement(std::string(s.actp) == "xx" ? "rd" : s.actp, 3, x_, s.codes, s.in);
    const bool damaged = std::string(s.tag) == "zero";
    HV_EXPECT_EXIT_CAPTURED(getrwdseteltargno(s.actp, "cs", 3, sets, elts, e_), damaged ? 1 : 4, s.tag);
    EXPECT_NE(captured(s.tag).find(s.text), std::string::npos) << s.tag << captured(s.tag);
  }
  EXPECT_NE(captured("zero").find("(E-Corrupted data: "), std::string::npos);
}

}  // namespace
}  // namespace hv
