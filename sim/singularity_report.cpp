// The singularity report (see sim/singularity_report.h).
#include "sim/singularity_report.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/comp_names.h"
#include "sim/step_equations.h"

namespace hv {

namespace {

// Works out the rank deficiency as order minus structural rank, turns the unmatched columns and
// rows in `ikeep1` into names, and prints them to the output. The two helpers each pass one index
// and the model's tables to a naming routine and trim the blank-padded result. Names are collected
// first, then worded for several unmatched pairs or for exactly one.
constexpr char kName[] = "print_singularity_report";
constexpr std::size_t kTextLength = 128;

std::string n2s(std::int64_t v) { return std::to_string(v); }

std::string variable_text(std::int32_t col, const SingularityTables& t, std::string& errmes) {
  const LhsNames& n = t.names;
  std::string chr(kTextLength, ' ');
  std::int32_t lchar = 0;
  eqdvlh(col, t.nvar, t.nvar, n.vnam, t.ncomp, t.endcmp, t.mmlist, t.endlst, n.vcarav, n.vcnind, n.dvcstn, n.vcstn,
         n.stav, n.mmnst, n.numst, n.ssz, n.stelst, n.elad, n.stelav, n.mmel, n.stel, chr, lchar, errmes);
  return std::string(tf_trim(chr));
}

std::string equation_text(std::int32_t row, const SingularityTables& t, std::string& errmes) {
  const LhsNames& n = t.names;
  std::string chr(kTextLength, ' ');
  std::int32_t lchar = 0;
  hveqn0(row, n.stav, n.mmnst, n.numst, n.ssz, n.stelst, n.elad, n.stelav, n.mmel, n.stel, n.eqav, n.mmneq, n.numeq,
         n.eqnam, n.eqnind, n.eqstat, n.useqst, n.deqstn, n.eqstn, chr, lchar, errmes);
  return std::string(tf_trim(chr));
}

}  // namespace

void print_singularity_report(std::int32_t strank, std::int32_t totrow, std::span<const std::int32_t> ikeep1,
                              const SingularityTables& t) {
  std::string errmes(70, ' ');
  // The subtraction is done in 64 bits; order 10 with structural rank 8 gives a deficiency of 2.
  const std::int64_t def = static_cast<std::int64_t>(totrow) - strank;
  hv_to_out('t', 0, "\\\\n Structural rank is ", n2s(strank), ". Hence rank deficiency is ", n2s(def), ".");
  manreftt("hvd3.15.1", "[See section 15.1 of HVD-3.]", errmes);
  manreftt("hvd3.15.2", "[See section 15.2 of HVD-3.]", errmes);
  // With full rank there is nothing to name, and the single-variable wording further down needs at
  // least one entry in `vars` and `eqs`.
  if (def < 1) return;

  std::vector<std::string> vars, eqs;
  try {
    vars.reserve(static_cast<std::size_t>(def));
    eqs.reserve(static_cast<std::size_t>(def));
  } catch (const std::bad_alloc&) {
    error_stop(kName, errmes, alloc_err_id, 5014);
    std::abort();
  }
  // Takes positions counted from 1. With order 10 and deficiency 2, the rows are at positions 1
  // and 2 and the columns at 11 and 12, so `ikeep1` must reach position `totrow` + `def`.
  auto at = [&](std::int64_t p) { return ikeep1[static_cast<std::size_t>(p - 1)]; };
  for (std::int64_t k = 1; k <= def; ++k) vars.push_back(variable_text(at(totrow + k), t, errmes));
  for (std::int64_t k = 1; k <= def; ++k) eqs.push_back(equation_text(at(k), t, errmes));

  if (def > 1) {
    hv_to_out('t', 0, " If the equations were used to solve for the other\\\\n  ", n2s(strank),
              " endogenous variables, then it would not be possible\\\\n   to solve for the following ", n2s(def),
              " variables.");
    manreftt("hvd3.15.2", "[See section 15.2 of HVD-3.]", errmes);
    for (const std::string& v : vars) hv_to_out('t', 0, "   ", v);
    hv_to_out('t', 0, "\\\\n The following ", n2s(def), " equations would not be used.");
    for (const std::string& e : eqs) hv_to_out('t', 0, "  ", e);
    hv_to_out('t', 0, " ");
    return;
  }
  // The deficiency is exactly 1 here, so the first entry of each list is the whole list.
  hv_to_out('t', 0, "\\\\n If the equations were used to solve for the other\\\\n  ", n2s(strank),
            " endogenous variables, then it would not be possible\\\\n  to solve for variable \"", vars[0],
            "\".\\\\n \\\\n");
  manreftt("hvd3.15.2", "[See section 15.2 of HVD-3.]", errmes);
  hv_to_out('t', 0, " Equation \"", eqs[0], "\" would not be used.\\\\n");
}

}  // namespace hv
