// Test support: the names of the fixture simulation model's rows and
// columns as the cutter of the left-hand side and its reports take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_sim_model.h"
#include "sim/lhs_matrix.h"

namespace hv::simfix {

// The model's names with the tables they need besides the model's own:
// the element status of both sets, where each set's elements start and
// the status of every equation (all condensed).
struct SimLhsNames {
  std::string stelst = "kk";
  std::vector<std::int32_t> elad = {1, 3};
  std::vector<char> eqstat = std::vector<char>(5, 'c');

  // `named` false: no variable, set, element or equation name is there.
  LhsNames of(const SimModel& m, std::int32_t mmnvr2, bool named = true) const {
    LhsNames n;
    n.vnam = m.vcnam;
    n.vcarav = named;
    n.mmnvr2 = mmnvr2;
    n.vcnind = m.vcnind;
    n.dvcstn = 3;
    n.vcstn = m.vcstn;
    n.stav = named;
    n.mmnst = 2;
    n.numst = 2;
    n.ssz = m.ssz;
    n.stelst = stelst;
    n.elad = elad;
    n.stelav = named;
    n.mmel = 5;
    n.stel = m.elements;
    n.eqav = named;
    n.mmneq = 5;
    n.numeq = 5;
    n.eqnam = m.eqnam;
    n.eqnind = m.eqnind;
    n.eqstat = eqstat;
    n.useqst = false;
    n.deqstn = 2;
    n.eqstn = m.eqstn;
    return n;
  }
};

}  // namespace hv::simfix
