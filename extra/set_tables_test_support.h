// Shared aids of the SET and SUBSET statement tests: model tables of a few
// sets with their element records on a scratch file of the test's own, a
// few coefficients, the check of stored statements and the EXS records it
// writes.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "extra/extra_check.h"
#include "extra/extra_test_support.h"
#include "extra/set_statement.h"
#include "extra/subset_statement.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqunits.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "sys/direct.h"
#include "sys/fileio.h"
#include "sys/token_records.h"
#include "sys/units.h"

namespace hv::extratest {

inline std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// One EXS record as the unformatted sequential layout frames it.
inline std::string exs(const std::string& code, std::uint32_t group) {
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
class SetTables : public filetest::FileTest {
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
    allst("p", 16, e);
    mgantermssetexp(16, e);
    mganumsetsingleton(16, e);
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
    bool ok = false;
    opdpfn(eltun_, path("elements.el2"), "new", "unformatted", 52, 0, 0, ok, e);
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

  struct SubsetParsed {
    std::int32_t tbn = 0;
    SubsetStatementOut out;
    std::string info, terminal;
  };
  // `mqsss` on "xsubset <text>" alone.
  SubsetParsed parse_subset(const std::string& text) {
    rendertest::Destinations d;
    extratest::store({"xsubset " + text});
    extratest::read_from(1, 8);
    SubsetParsed p;
    bool eof = false;
    std::string e(70, ' ');
    Hvcm& cm = hvcm();
    mqsss(eof, p.tbn, p.out, cm, 1, cm.en(1), true, e);
    EXPECT_FALSE(eof);
    p.info = d.info();
    p.terminal = d.terminal();
    return p;
  }

  std::int32_t eltun_ = 0, exsun_ = 0;
  bool exsop_ = false, exsuse_ = false;
};

}  // namespace hv::extratest
