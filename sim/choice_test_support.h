// Test aid: a small model for the component-choice tests. Sets COM (c1 c2
// c3), REG (r1 r2), REG2 = {r2} within REG, COMA = {c1, c3} within COM,
// COMB = {c3} within COMA, the intertemporal TIME (t0..t3) with TFWD (t1..t3,
// offset 1), OTHER (o1) related to none. Variables x(COM,REG), z(REG,COM),
// y(TIME), scalars s and m, w(COM), g(REG); levels names "l" + the name.
// The endogenous selection: x 1-5, all of z, y and s, nothing of m, w 1
// and 3, g 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "sim/clcmpa.h"
#include "sim/component_selection.h"

namespace hv::choicetest {

struct Model {
  std::vector<std::string> stnam, stel, vcnam, cvclvn;
  std::vector<std::int32_t> ssz, elad, ssltsn, ssbgsn, ssios, ssmpst, ssmp, vcnind, vcstn, vectle;
  std::string stelst, sttp;
  component_selection endo;

  Model() {
    auto set = [&](const char* name, char tp, std::vector<const char*> elts) {
      stnam.push_back(tf_fit(name, 12));
      sttp += tp;
      stelst += 'k';
      elad.push_back(static_cast<std::int32_t>(stel.size()) + 1);
      ssz.push_back(static_cast<std::int32_t>(elts.size()));
      for (const char* e : elts) stel.push_back(tf_fit(e, 12));
    };
    set("COM", 'n', {"c1", "c2", "c3"});
    set("REG", 'n', {"r1", "r2"});
    set("REG2", 'n', {"r2"});
    set("COMA", 'n', {"c1", "c3"});
    set("COMB", 'n', {"c3"});
    set("TIME", 'i', {"t0", "t1", "t2", "t3"});
    set("TFWD", 'i', {"t1", "t2", "t3"});
    set("OTHER", 'n', {"o1"});
    auto subset = [&](std::int32_t small, std::int32_t big, std::int32_t offset, std::vector<std::int32_t> map) {
      ssltsn.push_back(small);
      ssbgsn.push_back(big);
      ssios.push_back(offset);
      ssmpst.push_back(static_cast<std::int32_t>(ssmp.size()) + 1);
      ssmp.insert(ssmp.end(), map.begin(), map.end());
    };
    subset(3, 2, 0, {2});
    subset(4, 1, 0, {1, 3});
    subset(5, 4, 0, {2});
    subset(7, 6, 1, {});
    auto var = [&](const char* name, std::vector<std::int32_t> sets) {
      vcnam.push_back(tf_fit(name, 15));
      cvclvn.push_back(tf_fit(std::string("l") + name, 15));
      vcnind.push_back(static_cast<std::int32_t>(sets.size()));
      std::int32_t n = 1;
      for (std::int32_t s : sets) {
        vcstn.push_back(s);
        n *= ssz[static_cast<std::size_t>(s - 1)];
      }
      vectle.push_back(n);
    };
    var("x", {1, 2});
    var("z", {2, 1});
    var("y", {6});
    var("s", {});
    var("m", {});
    var("w", {1});
    var("g", {2});
    endo = component_selection(nvar(), 50);
    endo.numcom = {5, 6, 4, 1, 0, 2, 1};
    const std::vector<std::int32_t> list = {1, 2, 3, 4, 5, 1, 3, 2};
    std::copy(list.begin(), list.end(), endo.list.begin());
    endo.totlis = 8;
  }

  std::int32_t nvar() const { return static_cast<std::int32_t>(vcnam.size()); }

  // The subset declarations where the subset search reads them.
  void install() const {
    Mqmgcom1& m = mqmgcom1();
    m.mmnss = static_cast<std::int32_t>(ssltsn.size());
    m.numss = m.mmnss;
    m.ssltsn = ssltsn;
    m.ssbgsn = ssbgsn;
    m.ssvodurar.assign(ssltsn.size(), 'n');
  }

  ArgSetTables sets() const {
    ArgSetTables t;
    t.mmnst = t.numst = static_cast<std::int32_t>(stnam.size());
    t.stnam = stnam;
    t.ssz = ssz;
    t.stelst = stelst;
    t.sttp = sttp;
    t.elad = elad;
    t.mmel = static_cast<std::int32_t>(stel.size());
    t.stel = stel;
    t.mmnss = t.numss = static_cast<std::int32_t>(ssltsn.size());
    t.ssltsn = ssltsn;
    t.ssbgsn = ssbgsn;
    t.ssios = ssios;
    t.ssmpst = ssmpst;
    t.dssmp = t.nssmp = static_cast<std::int32_t>(ssmp.size());
    t.ssmp = ssmp;
    return t;
  }

  ArgVarTables vars() const {
    ArgVarTables t;
    t.numvc = static_cast<std::int32_t>(vcnam.size());
    t.vcnam = vcnam;
    t.cvclvn = cvclvn;
    t.vcnind = vcnind;
    t.dvcstn = static_cast<std::int32_t>(vcstn.size());
    t.vcstn = vcstn;
    return t;
  }
};

}  // namespace hv::choicetest
