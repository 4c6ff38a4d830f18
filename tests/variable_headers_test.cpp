// The variable description headers and the argument tables of the
// backsolved and condensed variables: the selections of `mgwcva` read back
// by the independent parser, the long names of the selectors, the "4b"
// records of `wrvars` against bytes built here, `mgbvc1` on a table of
// statuses, and the writers' stops.
#include <gtest/gtest.h>

#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "result_headers_support.h"
#include "run/variable_args.h"
#include "run/variable_headers.h"

namespace hv {
namespace {

using namespace resulttest;
using CV = std::vector<char>;

// Five variables: v1 condensed over sets 1 and 2, v2 omitted over set 3,
// v3 backsolved without arguments, v4 internal "B" over set 1, v5
// condensed over the VoduRar set 2. Sets 1..3, set 2 VoduRar.
struct Vars {
  CV vcstat = {'c', 'o', 'b', 'B', 'c'};
  IV vcnind = {2, 1, 0, 1, 1};
  IV vcstn = {1, 2, 3, 1, 2};
  SV vclb = {"label one", "label two", "label three", "label four", "label five"};
  CV vpq = {'v', 'p', 'q', 'n', 'u'};
  CV stvodurar = {'n', 'y', 'n'};
  void install() const {
    Mqmgcom1& m = mqmgcom1();
    m.numvc = 5;
    m.vcstat = vcstat;
    m.vcnind = vcnind;
    m.vcnind.push_back(0);
    m.vcstn = vcstn;
    m.dvcstn = 5;
    m.vcvpqtype = vpq;
  }
  void wcva(const char* sel, std::int32_t u, const char* wt, bool ignore, std::string& e) const {
    mgwcva(sel, u, wt, 5, vcstat, vcnind, 5, vcstn, vclb, ignore, 3, 3, stvodurar, e);
  }
};

class VariableHeaders : public ResultHeaders {
 protected:
  void SetUp() override {
    ResultHeaders::SetUp();
    v_.install();
  }
  Vars v_;
};

TEST_F(VariableHeaders, BackSolvedAndCondensedSelection) {
  const std::int32_t u = new_ha("b.har");
  v_.wcva("b", u, "ha", false, e_);
  close_keep(u);
  const vxparse::File f = parse("b.har");
  EXPECT_EQ(f.Names(), (SV{"XXWT", "VCNA", "VCAR", "VCLB", "VCST", "VPQT"}));
  EXPECT_EQ(column(f.Find("VCNA")), (IV{2, 0, 1}));
  EXPECT_EQ(f.Find("VCNA")->longName,
            "VCNIND - number of arguments for variables (condensed+backsolved)     ");
  // v3 has no arguments and adds nothing; v2's and v4's are passed over.
  EXPECT_EQ(column(f.Find("VCAR")), (IV{1, 2, 2}));
  EXPECT_EQ(f.Find("VCAR")->longName, pad("VCSTN - arguments for variables (condensed+backsolved)", 70));
  EXPECT_EQ(strings(f.Find("VCLB")), (SV{pad("label one", 80), pad("label three", 80), pad("label five", 80)}));
  EXPECT_EQ(f.Find("VCLB")->longName, "VCLB - labelling information for variables (condensed+backsolved)     ");
  EXPECT_EQ(strings(f.Find("VCST")), (SV{"c", "b", "c"}));
  EXPECT_EQ(f.Find("VCST")->longName, "VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]");
  EXPECT_EQ(strings(f.Find("VPQT")), (SV{"v", "q", "u"}));
  EXPECT_EQ(f.Find("VPQT")->longName, "VPQType(NUMBVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified  ");
}

TEST_F(VariableHeaders, CondensedOnlyWithVoduRarRenumbering) {
  const std::int32_t u = new_ha("c.har");
  v_.wcva("c", u, "ha", true, e_);
  close_keep(u);
  const vxparse::File f = parse("c.har");
  EXPECT_EQ(f.Names(), (SV{"XXWT", "VCNA", "VCAR", "VCLB"}));
  EXPECT_EQ(column(f.Find("VCNA")), (IV{2, 1}));
  // Set 2 is VoduRar: 0; set 1 stays 1.
  EXPECT_EQ(column(f.Find("VCAR")), (IV{1, 0, 0}));
  EXPECT_EQ(f.Find("VCNA")->longName, pad("VCNIND - number of arguments for variables (condensed only)", 70));
  EXPECT_EQ(f.Find("VCLB")->longName, pad("VCLB - labelling information for variables (condensed only)", 70));
}

TEST_F(VariableHeaders, NamesAndCountsInBothForms) {
  const SV names = {"x", "longer_name_15c"};
  const IV counts = {6, 1};
  const std::int32_t u = new_ha("vars.har");
  wrvars(u, "ha", "?", 2, 2, names, counts, e_);
  close_keep(u);
  const vxparse::File f = parse("vars.har");
  EXPECT_EQ(strings(f.Find("VARS")), (SV{pad("x", 15), "longer_name_15c"}));
  EXPECT_EQ(f.Find("VARS")->longName, pad("Names of the variables", 70));
  EXPECT_EQ(column(f.Find("VNCP")), counts);
  EXPECT_EQ(f.Find("VNCP")->longName, pad("Number of components of variables at header VARS", 70));

  // "4b": no "VNCP" record, the counts follow the names; the selector is
  // not looked at.
  const std::int32_t b = open_binary("vars.bin", "new");
  wrvars(b, "4b", "z", 2, 2, names, counts, e_);
  wrvcst(b, "4b", 2, CV{'b', 'c'}, e_);
  close_keep(b);
  EXPECT_TRUE(bytes("vars.bin") == rec("VARS") + string_chain(names, 15) + int_chain(counts) + rec("VCST") +
                                       string_chain({"b", "c"}, 1));
}

TEST_F(VariableHeaders, Stops) {
  const std::int32_t u = new_ha("stops.har");
  HAR_EXPECT_STOP(wrvars(u, "ha", "x", 1, 1, SV{"v"}, IV{1}, e_), 4, "E-Unexpected WhichVar:x");
  HAR_EXPECT_STOP(wrvcst(u, "hb", 1, CV{'c'}, e_), 4, "E-Unexpected WriteType:hb");
  HAR_EXPECT_STOP(wrvcal(u, "ha", "b", 2, IV{2, 2}, 3, IV{1, 1, 1}, SV{"a", "b"}, e_), 1, "DVCSTN < NVCSTN");
  HAR_EXPECT_STOP(v_.wcva("o", u, "ha", false, e_), 4, "E-Unexpected ACTION");
  Vars none = v_;
  none.vcstat = {'o', 'o', 's', 'B', 'o'};
  HAR_EXPECT_STOP(none.wcva("b", u, "ha", false, e_), 4, "E-Unexpected TempNUMVC");
  close_keep(u);
}

TEST_F(VariableHeaders, ArgumentTablesOfTheBackSolvedAndCondensed) {
  Dxinc1& d = dxinc1();
  d.dbvcsn = 3;
  d.bvcnin.assign(3, -1);
  d.bvcstn.assign(3, -1);
  mgbvc1(e_);
  EXPECT_EQ(d.bvcnin, (IV{2, 0, 1}));
  EXPECT_EQ(d.bvcstn, (IV{1, 2, 2}));

  // No variables: the tables stay as they are.
  mqmgcom1().numvc = 0;
  d.bvcnin.assign(3, -1);
  mgbvc1(e_);
  EXPECT_EQ(d.bvcnin, (IV{-1, -1, -1}));

  // Room for two set numbers of three.
  v_.install();
  d.dbvcsn = 2;
  HAR_EXPECT_STOP(mgbvc1(e_), 4, "E-DBVCSN error");
}

}  // namespace
}  // namespace hv
