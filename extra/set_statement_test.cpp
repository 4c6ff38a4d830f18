// Tests of the SET statement on model tables of a few sets and
// coefficients: the subsets that expressions imply and their records on
// the EXS file, complements of sets read during the run, ranked sets,
// intertemporal lists with a coefficient, size coefficients and the tables
// that a failed statement leaves as they were.
#include "extra/set_statement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/textfield.h"
#include "extra/dispatch.h"
#include "extra/extra_check.h"
#include "extra/extra_test_support.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqunits.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "model/token_records.h"
#include "sys/direct.h"
#include "sys/fileio.h"
#include "sys/tempnames.h"
#include "sys/units.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// One EXS record as the unformatted sequential layout frames it.
std::string exs(const std::string& code, std::uint32_t group) {
  const auto le = [](std::uint32_t v) {
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
    return b;
  };
  return le(10) + "    " + code + le(group) + le(10);
}

// Sets A (a1, a2), B (b1, b2), C (c1), K (k1, k2, k3) and U (k2), R whose
// elements are read during the run (a subset of K), V a real coefficient
// over K, W one over A, and the integer parameters T (values assigned),
// SOME (some assigned), NONE (none assigned), OUTM (not in memory) and
// ARGT (one argument).
class SetStatement : public filetest::FileTest {
 protected:
  enum : std::int32_t { kA = 1, kB, kC, kK, kU, kR };
  enum : std::int32_t { kV = 1, kW, kT, kSome, kNone, kOutm, kArgt };

  void SetUp() override {
    FileTest::SetUp();
    extratest::fresh_parser();
    extratest::small_tables();
    reset_mgbas1();
    hvbas1().envvaluetempknown = true;
    hvbas1().envvaluetempasstring = tf_fit(dir_.string(), 512);
    std::string e(70, ' ');
    allig(4, e);
    allst("p", 7, e);
    mgantermssetexp(7, e);
    mganumsetsingleton(7, e);
    mgasetexparray(1, e);
    mgasetsingletonarray(1, e);
    mgasetexpstack(false, e);
    allss("p", 4, e);
    allrig(4, e);
    allcs(8, e);
    element_file(e);
    Mqmgcom1& m = mqmgcom1();
    m.numst = 0;
    fixed_set("A", {"a1", "a2"});
    fixed_set("B", {"b1", "b2"});
    fixed_set("C", {"c1"});
    fixed_set("K", {"k1", "k2", "k3"});
    fixed_set("U", {"k2"});
    fixed_set("R", {});
    m.stelst[at(kR)] = 'u';
    m.stszst[at(kR)] = 'e';
    m.numss = 1;
    m.ssltsn[0] = kR;
    m.ssbgsn[0] = kK;
    m.ssvodurar[0] = 'n';
    m.csstn.assign(8, 0);
    m.csstn[0] = kK;
    m.csstn[1] = kA;
    m.csstn[2] = kA;
    coefficient("V", 'r', 1, 'a');
    coefficient("W", 'r', 2, 'a');
    coefficient("T", 'i', 0, 'a');
    coefficient("SOME", 'i', 0, 's');
    coefficient("NONE", 'i', 0, 'n');
    coefficient("OUTM", 'i', 0, 'a');
    m.csow[at(kOutm)] = true;
    coefficient("ARGT", 'i', 3, 'a');
  }

  void element_file(std::string& e) {
    std::string desc = "EL2UN";
    hvuni2("new", eltun_, desc, e);
    std::string fname(512, ' ');
    hvtmpn(".el2", fname, e);
    bool ok = false;
    opdpfn(eltun_, tf_trim(fname), "new", "unformatted", 52, 0, 0, ok, e);
    ASSERT_TRUE(ok);
    dxinc1().tpstel = 0;
    mqunits().eltun = eltun_;
  }

  void fixed_set(const std::string& name, const std::vector<std::string>& elements) {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t s = ++m.numst;
    m.stnam[at(s)] = tf_fit(name, 12);
    m.sttp[at(s)] = 'n';
    m.stelst[at(s)] = 'f';
    m.stszst[at(s)] = 'f';
    m.stvodurar[at(s)] = 'n';
    m.stszub[at(s)] = static_cast<std::int32_t>(elements.size());
    m.stadd[at(s)] = dxinc1().tpstel + 1;
    std::string e(70, ' ');
    for (const std::string& x : elements) mqptrc(eltun_, ++dxinc1().tpstel, tf_fit(x, 12) + tf_fit(x, 40), e);
  }

  // `args`: 0 none, else the place of its one argument set in CSSTN.
  void coefficient(const std::string& name, char tp, std::int32_t args, char as) {
    Mqmgcom1& m = mqmgcom1();
    const std::int32_t c = ++m.numcs;
    m.csnam[at(c)] = tf_fit(name, 12);
    m.cstp[at(c)] = tp;
    m.csnind[at(c)] = args > 0 ? 1 : 0;
    m.csstnp[at(c)] = std::max(args, 1);
    m.csvodurar[at(c)] = 'n';
    m.csdif[at(c)] = 0;
    m.csow[at(c)] = false;
    m.csas[at(c)] = as;
  }

  // The names of set s from the element file.
  std::vector<std::string> elements(std::int32_t s) {
    const Mqmgcom1& m = mqmgcom1();
    std::vector<std::string> v;
    std::string rec(12, ' '), e(70, ' ');
    for (std::int32_t k = 0; k < m.stszub[at(s)]; ++k) {
      mqgtrc(eltun_, m.stadd[at(s)] + k, rec, e);
      v.emplace_back(tf_trim(rec));
    }
    return v;
  }

  // The check of `statements` (each must pass); the terminal output.
  std::string check(const std::vector<std::string>& statements) {
    return filetest::terminal_of([&] { check_uncaptured(statements); });
  }
  void check_uncaptured(const std::vector<std::string>& statements) {
    extratest::store(statements);
    std::string e(70, ' ');
    mgpeac(exsun_, exsop_, exsuse_, true, eltun_, e);
  }
  std::string exs_bytes() const {
    fio::UnitInquiry q;
    fio::inquire_unit(exsun_, q);
    return testing_child::read_file(q.name);
  }

  struct Parsed {
    std::int32_t tbn = 0;
    SetStatementOut out;
    std::string info;
  };
  // `mqsst` on "xset <text>" alone, on the tables as set up.
  Parsed parse(const std::string& text) {
    mqmgcom1().numst = 6;
    mqmgcom1().numss = 1;
    dxinc1().tpstel = 9;
    rendertest::Destinations d;
    extratest::store({"xset " + text});
    extratest::read_from(1, 5);
    Parsed p;
    bool eof = false;
    std::string e(70, ' ');
    Hvcm& cm = hvcm();
    mqsst(eof, p.tbn, p.out, true, cm, 1, cm.en(1), true, e);
    EXPECT_FALSE(eof);
    p.info = d.info();
    return p;
  }

  std::int32_t eltun_ = 0, exsun_ = 0;
  bool exsop_ = false, exsuse_ = false;
};

TEST_F(SetStatement, ExpressionsImplyTheirSubsetsAndRecordThemAfterTheSet) {
  const std::string out = check({"xset S1 = A + B + C ;", "xset S2 = K INTERSECT U ;", "xset S3 = (A + C) - C ;",
                                 "xsubset U is subset of K ;", "xset S4 = K - U ;"});
  EXPECT_THAT(out, Not(HasSubstr("error")));
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numst, 10);
  // S1 holds A, B and C; S2 lies in K and in U; S3 implies nothing; S4 lies in K.
  const std::vector<std::pair<std::int32_t, std::int32_t>> pairs = {{kR, kK}, {kA, 7}, {kB, 7}, {kC, 7},
                                                                    {8, kK},  {8, kU}, {kU, kK}, {10, kK}};
  ASSERT_EQ(m.numss, 8);
  for (std::int32_t k = 1; k <= 8; ++k) {
    EXPECT_EQ(m.ssltsn[at(k)], pairs[at(k)].first) << k;
    EXPECT_EQ(m.ssbgsn[at(k)], pairs[at(k)].second) << k;
  }
  EXPECT_EQ(exs_bytes(), exs("st", 1) + exs("ss", 2) + exs("ss", 3) + exs("ss", 4) + exs("st", 5) + exs("ss", 6) +
                             exs("ss", 7) + exs("st", 8) + exs("ss", 9) + exs("st", 10) + exs("ss", 11) +
                             exs("dn", 0));
  const std::vector<std::string> kinds(m.igtp.begin(), m.igtp.begin() + 11);
  EXPECT_EQ(kinds, (std::vector<std::string>{"st", "ss", "ss", "ss", "st", "ss", "ss", "st", "ss", "st", "ss"}));
  EXPECT_EQ(m.igtbn[at(6)], 5);
  EXPECT_EQ(m.igtbn[at(11)], 8);
  // Fixed sets: the elements are known now.
  EXPECT_EQ(elements(7), (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
  EXPECT_EQ(elements(8), (std::vector<std::string>{"k2"}));
  EXPECT_EQ(elements(9), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(elements(10), (std::vector<std::string>{"k1", "k3"}));
  EXPECT_EQ(m.stiscn[at(7)], -150);
  EXPECT_EQ(m.stelst[at(7)], 'f');
  EXPECT_EQ(m.sstp[at(2)], 'e');
}

TEST_F(SetStatement, AComplementOfASetReadDuringTheRunIsLeftToTheRun) {
  const Parsed p = parse("S = K - R ;");
  EXPECT_EQ(p.info, "");
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(p.tbn, 7);
  EXPECT_EQ(p.out.stp, 'C');
  EXPECT_EQ(p.out.iscn, -100);
  EXPECT_EQ(p.out.iecn, -100);
  EXPECT_EQ(p.out.isin, kK);
  EXPECT_EQ(p.out.iein, kR);
  EXPECT_EQ(m.stelst[at(7)], 'u');
  ASSERT_EQ(m.numss, 2);
  EXPECT_EQ(m.ssltsn[at(2)], 7);
  EXPECT_EQ(m.ssbgsn[at(2)], kK);
  // Read during the run but not known to lie in the first set.
  const Parsed q = parse("S = A - R ;");
  EXPECT_EQ(q.tbn, 0);
  EXPECT_THAT(q.info, HasSubstr("Set 'R' is not a subset of set 'A'."));
}

TEST_F(SetStatement, RankedSets) {
  const Parsed p = parse("S = K RANKED DOWN BY V ;");
  EXPECT_EQ(p.info, "");
  ASSERT_EQ(p.tbn, 7);
  EXPECT_EQ(p.out.istm, "d     ");
  EXPECT_EQ(p.out.iein, kV);
  EXPECT_EQ(p.out.isin, kK);
  EXPECT_EQ(p.out.iscn, -210);
  EXPECT_EQ(p.out.szst, 'f');
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.stelst[at(7)], 'R');
  EXPECT_EQ(m.stszub[at(7)], 3);
  ASSERT_EQ(m.numss, 2);
  EXPECT_EQ(m.ssltsn[at(2)], 7);
  EXPECT_EQ(m.ssbgsn[at(2)], kK);
  EXPECT_EQ(parse("S = K ranked up by V ;").out.istm, "u     ");
  const std::pair<const char*, const char*> refused[] = {
      {"S = K RANKED DOWN BY W ;", "The argument of this Coefficient does not range over the set \"K\"."},
      {"S = K RANKED DOWN BY T ;", "This Coefficient \"T\" is not a REAL Coefficient so is not allowed here."},
      {"S = K RANKED DOWN BY NOSUCH ;", "Unknown coefficient or variable."},
      {"S = R RANKED UP BY V ;", "But the earlier set \"R\" has unknown elements."},
      {"S = K RANKED SIDEWAYS BY V ;", "Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement."},
  };
  for (const auto& [text, message] : refused) {
    SCOPED_TRACE(text);
    const Parsed q = parse(text);
    EXPECT_EQ(q.tbn, 0);
    EXPECT_THAT(q.info, HasSubstr(message));
    EXPECT_EQ(mqmgcom1().numss, 1);
  }
}

TEST_F(SetStatement, IntertemporalListsWithACoefficient) {
  struct Case {
    const char* text;
    const char* message;  // empty: accepted
    char szst;
    std::int32_t size;
  };
  const Case cases[] = {
      {"(intertemporal) P size 4 (p[T] - p[T+3]) ;", "", 'f', 4},
      {"(intertemporal) P (p[T] - p[T+3]) ;", "", 'f', 4},
      {"(intertemporal) P size 5 (p[T] - p[T+3]) ;", "Number of elements 4 does not agree with set size 5 specified.",
       ' ', 0},
      {"(intertemporal) P maximum size 9 (p[0] - p[T]) ;", "", 'i', 9},
      {"(intertemporal) P size 4 (p[0] - p[T]) ;", "Set size fixed but not a fixed number of elements.", ' ', 0},
      {"(intertemporal) P (p[0] - p[ARGT]) ;", "Set size coefficients must have no arguments.", ' ', 0},
      {"(intertemporal) P (p[0] - p[OUTM]) ;", "Coefficient 'OUTM' cannot be used in the definition of", ' ', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = parse(c.text);
    const Mqmgcom1& m = mqmgcom1();
    if (*c.message != '\0') {
      EXPECT_EQ(p.tbn, 0);
      EXPECT_THAT(p.info, HasSubstr(c.message));
      continue;
    }
    EXPECT_EQ(p.info, "");
    ASSERT_EQ(p.tbn, 7);
    EXPECT_EQ(p.out.szst, c.szst);
    EXPECT_EQ(m.stszub[at(7)], c.size);
    EXPECT_EQ(m.stelst[at(7)], 'i');
    EXPECT_EQ(p.out.istm, "p     ");
  }
  const Parsed p = parse("(intertemporal) P (p[T] - p[T+3]) ;");
  EXPECT_EQ(p.out.iscn, kT);
  EXPECT_EQ(p.out.isin, 0);
  EXPECT_EQ(p.out.iecn, kT);
  EXPECT_EQ(p.out.iein, 3);
}

TEST_F(SetStatement, SizeCoefficientsNeedTheirValues) {
  // Some values: a warning, and the set is kept.
  std::string out = check({"xset S size SOME ;"});
  EXPECT_THAT(out, HasSubstr("Coefficient 'SOME' used in \"extra\" statement to define set 'S'."));
  EXPECT_THAT(out, HasSubstr("%%WARNING Only some values have been assigned to this coefficient."));
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numst, 7);
  EXPECT_EQ(m.stszcn[at(7)], kSome);
  EXPECT_EQ(m.stszst[at(7)], 'c');
  EXPECT_EQ(m.ncsrig[at(1)], 1);
  EXPECT_EQ(m.csrig[at(m.tcsrig)], kSome);
}

TEST_F(SetStatement, SizeCoefficientsWithoutValuesStopTheCheck) {
  for (const char* c : {"NONE", "OUTM"}) {
    SCOPED_TRACE(c);
    const std::string cmf = std::string("xset S size ") + c + " ;";
    HV_EXPECT_EXIT_CAPTURED(check_uncaptured({cmf}), 1, c);
    const std::string out = testing_child::read_captured(c).out;
    EXPECT_THAT(out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
    if (std::string(c) == "NONE") {
      EXPECT_THAT(out, HasSubstr("%% Semantic problem. No values have been assigned to this coefficient."));
    } else {
      EXPECT_THAT(out, HasSubstr("Coefficient 'OUTM' cannot be used in the definition of\n   an \"extra\" set since "
                                 "it is not in memory."));
    }
  }
}

TEST_F(SetStatement, AFailedStatementLeavesTheCounts) {
  const char* const texts[] = {
      "S = A + B + NOSUCH ;",    "S = A INTERSECT R ;",      "S = K - U - B - NOSUCH ;", "S = (A + B ;",
      "S = A x NOSUCH ;",        "S (a1, a2, A1) ;",         "S (c1 - c3, c2) ;",       "A (x1) ;",
      "S = K RANKED DOWN BY W ;", "S = A - U ;",             "(intertemporal) S = p ;",
  };
  const Mqmgcom1& m = mqmgcom1();
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const std::int32_t tpstel = dxinc1().tpstel;
    const Parsed p = parse(t);
    EXPECT_EQ(p.tbn, 0);
    EXPECT_NE(p.info, "");
    EXPECT_EQ(m.numst, 6);
    EXPECT_EQ(m.numss, 1);
    EXPECT_EQ(m.numig, 0);
    EXPECT_EQ(dxinc1().tpstel, tpstel);
  }
}

}  // namespace
}  // namespace hv
