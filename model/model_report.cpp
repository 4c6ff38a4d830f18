// Equations-matrix sizes, their limits and the model report.
#include "model/model_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/array_sizes.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/size_checks.h"

namespace hv {

namespace {
// Turns the variable and equation tables into the sizes of the condensed system and then describes
// that system in the report. Component counts are taken once into a local list, and the row,
// column and component totals are summed from it by status. Each total passes through the same
// refusal check before any size is returned, so a run that stops prints no part of the report. The
// extents and strides are written into the shared model tables on the way.
constexpr char kName[] = "MGAPR2";

// Tables are numbered from 1 and the vectors from 0. A number of 0 would become a huge unsigned
// index, so callers must pass 1 or more.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// A count in its 4-byte and double forms.
struct Count {
  // Both forms must advance together. Three blocks of 1,500,000,000 rows make 4,500,000,000, which
  // no 4-byte integer holds, while the double still shows its size.
  std::int32_t i4 = 0;
  double d = 0.0;
  void add(std::int32_t n) {
    i4 = plus_i4(i4, n);
    d += static_cast<double>(n);
  }
  // Takes the double separately because a product may have left the 4-byte range already;
  // converting `n4` here would lose its true size.
  void add(std::int32_t n4, double n) {
    i4 = plus_i4(i4, n4);
    d += n;
  }
};

// Stops the run when `c` is beyond the 4-byte limit: the explanation
// ("more than <max int>" and `what`), the manual reference, then `stopmes`.
void refuse_if_too_large(const Count& c, const SizeLimit& lim, std::string_view what, std::string_view stopmes,
                         std::string& errmes) {
  if (!lim.too_large(c.i4, c.d)) return;
  hv_to_out('t', 0, "\\\\n %% It seems that there are more than ", str_from_int(lim.maxint), what,
            "\\\\n    At present HOLVARD does not allow this.");
  manreftt("hvd9.4.1.1", "[See section 4.1.1 of HVD-9.]", errmes);
  // The stop text is put into a copy, so `errmes` is not overwritten by it.
  std::string msg = errmes;
  tf_set_message(msg, stopmes);
  error_stop(kName, msg, user_err_id);
  std::abort();
}

// Extents and strides of variable v; beyond its arguments the extent is 1.
void set_vc_extents(Mqmgcom1& m, std::int32_t v) {
  const std::int32_t nind = m.vcnind[at(v)];
  const std::int32_t p = m.vcstnp[at(v)];
  // `p` is the 1-based start of the argument list, so argument k lies at index p + k - 2: with p =
  // 3 the first argument is at index 2. The test on `nind` comes first, so the list is not read
  // beyond the variable's own arguments.
  for (std::int32_t k = 1; k <= 7; ++k)
    m.vcdim[at7(m.mmnvc, v, k)] = k <= nind ? m.ssz[at(m.vcstn[static_cast<std::size_t>(p + k - 2)])] : 1;
  // The first argument varies fastest. Sizes 3, 4 and 2 give strides 1, 3, 12 and then 24 for the
  // remaining four. The product is kept in 8 bytes, as it may pass the 4-byte range before any
  // count is checked.
  std::int64_t mult = 1;
  for (std::int32_t k = 1; k <= 7; ++k) {
    if (k > 1) mult *= m.vcdim[at7(m.mmnvc, v, k - 1)];
    m.vcmult[at7(m.mmnvc, v, k)] = mult;
  }
}

// Rows of equation block e: the product of its argument-set sizes.
void add_equation_rows(const Mqmgcom1& m, std::int32_t e, Count& rows) {
  // Starting from 1 makes a block without arguments count as one row; a set of size 0 makes the
  // whole block count as none.
  std::int32_t n4 = 1;
  double n = 1.0;
  for (std::int32_t k = 1; k <= m.eqnind[at(e)]; ++k) {
    const std::int32_t s = m.ssz[at(m.eqstn[static_cast<std::size_t>(m.eqstnp[at(e)] + k - 2)])];
    n4 = times_i4(n4, s);
    n *= static_cast<double>(s);
  }
  rows.add(n4, n);
}

str nearest(double x) { return str_from_int8(std::llround(x)); }
}  // namespace

void mgapr2(std::string_view /*caller*/, bool doeq, bool pgdsim, EquationMatrixSizes& sizes, std::string& errmes) {
  CallName cn(kName);
  // Cleared before the early return, so sizes left by an earlier call do not survive a call
  // without equations.
  sizes = EquationMatrixSizes();
  if (!doeq) return;
  Mqmgcom1& m = mqmgcom1();
  const SizeLimit lim = size_limit(kName, errmes);

  // 1. Extents of every variable; those of the simulation are checked.
  std::vector<std::int32_t> count(static_cast<std::size_t>(std::max(m.numvc, 0)), 0);
  for (std::int32_t v = 1; v <= m.numvc; ++v) {
    set_vc_extents(m, v);
    const char st = m.vcstat[at(v)];
    // Entries of other statuses stay 0. The later steps read `count` only for these three
    // statuses, so a new use for another status must fill it here first.
    if (st == 'b' || st == 'c' || st == 'B') count[at(v)] = mgcvsiz("vc", v, errmes);
  }

  // 2. Rows.
  Count rows;
  std::int32_t ne = 0;
  for (std::int32_t e = 1; e <= m.numeq; ++e) {
    if (m.eqstat[at(e)] != 'c') continue;
    ++ne;
    add_equation_rows(m, e, rows);
  }
  refuse_if_too_large(rows, lim, " rows \\\\n     in the Equations Matrix.", "E-Too many rows", errmes);

  // 3. Columns.
  Count cols;
  for (std::int32_t v = 1; v <= m.numvc; ++v)
    if (m.vcstat[at(v)] == 'c') cols.add(count[at(v)]);
  refuse_if_too_large(cols, lim, " columns \\\\n     in the Equations Matrix.", "E-Too many columns", errmes);

  // 4. Components of the simulation's variables.
  if (pgdsim) {
    // `endog` starts from the rows, not from the condensed components. With 1,500,000,000 rows and
    // as many backsolved components it reaches 3,000,000,000, although `cb` and `all` may both
    // pass.
    Count cb, all, endog = rows;
    for (std::int32_t v = 1; v <= m.numvc; ++v) {
      const char st = m.vcstat[at(v)];
      const std::int32_t n = count[at(v)];
      if (st == 'c' || st == 'b') cb.add(n);
      if (st == 'c' || st == 'b' || st == 'B') all.add(n);
      if (st == 'b') endog.add(n);
    }
    // Everything in `cb` is also in `all`, so this check comes first to give the narrower
    // explanation when both are over the limit.
    refuse_if_too_large(cb, lim, " total\\\\n     components in all condensed+backsolved variables.",
                        "E-Too many condensed+backsolved components", errmes);
    refuse_if_too_large(all, lim, " total\\\\n     components in all variables in the simulation.",
                        "E-Too many components of simulation variables", errmes);
    refuse_if_too_large(endog, lim, " components \\\\n     of endogenous (including backsolved) variables.",
                        "E-Too many endog+backsolved components", errmes);
  }

  // 5. The largest condensed or backsolved variable.
  std::int32_t largest = 1;
  for (std::int32_t v = 1; v <= m.numvc; ++v)
    if (m.vcstat[at(v)] == 'b' || m.vcstat[at(v)] == 'c') largest = std::max(largest, count[at(v)]);
  sizes.xmnrow = rows.i4;
  sizes.xmncol = cols.i4;
  sizes.xmcomp = largest;
  sizes.xmnrowdouble = rows.d;
  sizes.xmncoldouble = cols.d;
  sizes.xmcompdouble = static_cast<double>(largest);

  // 6. The model report.
  std::int32_t nb = 0, ns = 0, no = 0, nc = 0;
  float b = 0.0f, s = 0.0f, o = 0.0f;
  for (std::int32_t v = 1; v <= m.numvc; ++v) {
    const char st = m.vcstat[at(v)];
    if (st == 'c') {
      ++nc;
      continue;
    }
    if (st != 'b' && st != 's' && st != 'B' && st != 'o') continue;
    // The 8-byte count is used because substituted and omitted variables have not been through the
    // sizes taken in step 1.
    const auto n = static_cast<float>(mgcvsizi8("vc", v, errmes));
    if (st == 'b') {
      ++nb;
      b += n;
    } else if (st == 'o') {
      ++no;
      o += n;
    } else {
      ++ns;
      s += n;
    }
  }
  const double bd = std::nearbyint(b), sd = std::nearbyint(s), od = std::nearbyint(o);
  hv_to_out('t', 0, "\\\\n ------- MODEL REPORT ------");
  hv_to_out('t', 0, " The un-condensed model contains:");
  // Adding back the backsolved and substituted components gives the equations before condensation;
  // omitted ones add components but no equations. With 16 rows, 15 columns, 4 backsolved, 8
  // substituted and 8 omitted, the line shows 35 components and 28 equations.
  hv_to_out('t', 0, "     ", str_from_int(m.numvc), " variables comprising ", nearest(cols.d + bd + sd + od),
            " components\\\\n and ", str_from_int(m.numeq), " equation blocks comprising ", nearest(rows.d + bd + sd),
            " separate equations.");
  hv_to_out('t', 0, "\\\\n     ", str_from_int(nb), " variables (comprising ", nearest(bd),
            " components) will be backsolved for.");
  hv_to_out('t', 0, "     ", str_from_int(ns), " variables (comprising ", nearest(sd),
            " components) were substituted out.");
  hv_to_out('t', 0, "     ", str_from_int(no), " variables (comprising ", nearest(od), " components) were omitted.");
  hv_to_out('t', 0, "\\\\n So the condensed model contains:");
  hv_to_out('t', 0, "     ", str_from_int(nc), " variables comprising ", str_from_int(cols.i4), " components\\\\n and ",
            str_from_int(ne), " equation blocks comprising ", str_from_int(rows.i4), " separate equations.");
  hv_to_out('t', 0, " ------- END OF MODEL REPORT ------\\\\n");
}

}  // namespace hv
