// The right-hand-side columns of a step from its shocks.
#include "sim/rhs_columns.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/record_chains.h"
#include "har/text_listing.h"
#include "model/engine_counts.h"
#include "sim/lhs_matrix.h"
#include "sim/mgcpsi.h"
#include "sim/newton_shock.h"
#include "sys/fileio.h"
#include "sys/prompts.h"

namespace hv {

namespace {

// Turns the shocks of a step into right-hand-side columns by summing coefficient times shock over
// the shocked columns of the full matrix. mgsim1 reads the shocks into the shared array, lets
// mgpshk and mgnwsh adjust them as newtan asks, and then builds the columns: through mgstrh for
// each column when there are subtotals, otherwise through wkcirh for the single cumulative one.
// Both routes match shocks to columns purely by order, so the shock array must follow the order of
// variables and components. The signs are left as they are; the solves negate the columns later.
void internal_stop(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
}

// Adds shock x column j of the full matrix to `target`.
void add_column(const FullMatrix& m, std::int32_t j, float shock, std::span<float> target) {
  const auto ju = static_cast<std::size_t>(j - 1);
  // colptr and eqrow count from 1, and column j ends just before the next one starts: with colptr
  // = 1, 4, 6 column 2 owns entries 4 and 5. Equal neighbours mean an empty column, which adds
  // nothing.
  for (std::int32_t k = m.colptr[ju]; k < m.colptr[ju + 1]; ++k) {
    const auto ku = static_cast<std::size_t>(k - 1);
    target[static_cast<std::size_t>(m.eqrow[ku] - 1)] += shock * m.eqcoef[ku];
  }
}

}  // namespace

void mgstrh(std::span<const float> shock, std::int32_t tshock, const FullMatrix& m, std::int32_t ksubto,
            std::int32_t kmstsl, std::string& errmes) {
  Dxinc5& d5 = dxinc5();
  // Every shocked column takes the next shock: the counts must agree
  // before any value is used.
  std::int32_t nshocked = 0;
  // Column 1 of shenv marks what is shocked in the cumulative solution, which defines the order of
  // the shock array for the subtotals too.
  for (std::int32_t j = 1; j <= m.totcol; ++j)
    if (d5.shenv(j, 1) == 's') ++nshocked;
  if (nshocked != tshock) return internal_stop("MGSTRH", errmes, "E-Shocked columns/TSHOCK problem");
  std::span<float> target = kmstsl == 1 ? d5.cumcol.column(ksubto) : d5.mstsol.column(ksubto, kmstsl);
  std::fill_n(target.begin(), m.totrow, 0.0f);
  std::int32_t i = 0;
  for (std::int32_t j = 1; j <= m.totcol; ++j) {
    if (d5.shenv(j, 1) != 's') continue;
    // The shock is taken before the subtotal is tested, so a column outside this subtotal still
    // uses up its place. With columns 2, 5 and 7 shocked and just 7 in the subtotal, column 7
    // still gets shock[2].
    const float s = shock[static_cast<std::size_t>(i++)];
    if (d5.shenv(j, ksubto) == 's') add_column(m, j, s, target);
  }
}

namespace {

// The record body is the 8 raw bytes of two 32-bit integers in the machine's own byte order.
std::string int_pair(std::int32_t a, std::int32_t b) {
  std::string r(8, '\0');
  std::memcpy(r.data(), &a, 4);
  std::memcpy(r.data() + 4, &b, 4);
  return r;
}

void write_pair(std::int32_t unit, std::int32_t a, std::int32_t b, std::string& errmes) {
  const int ios = fio::write_record(unit, int_pair(a, b));
  if (ios != 0) {
    hvwerr(unit, ios, errmes);
    error_stop("WKCIRH", errmes, write_err_id, ios, unit);
  }
}

// Both forms of `wkcirh`: `a` the values read, `scaled` the same values
// when they are scaled in place (`shinic`).
void right_hand_side(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
                     std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
                     std::span<const float> shock, const RhsColumnWrite& w, std::span<const float> a,
                     std::span<float> scaled, std::span<const std::int32_t> irn, std::span<const std::int32_t> colptr,
                     std::span<float> sbtcol, std::int32_t& nshuse, std::int32_t& numrhs, std::string& errmes) {
  numrhs = 0;
  nshuse = 0;
  if (w.anytot) std::fill_n(sbtcol.begin(), nequat, 0.0f);
  std::int32_t mmcomp = 0;
  // One scratch array serves all variables, so it takes the longest one's length, and at least 1
  // when there are no variables.
  for (std::int32_t v = 0; v < nvar; ++v) mmcomp = std::max(mmcomp, vectle[static_cast<std::size_t>(v)]);
  std::vector<std::int32_t> nshcol(static_cast<std::size_t>(std::max(mmcomp, 1)));
  std::vector<std::int32_t> nindiv(nshcol.size());
  // These run on from variable to variable: the two list positions are handed to cntpos each time,
  // and offset counts the matrix columns already passed.
  std::int32_t nlistu = 0, nindu = 0, offset = 0;
  for (std::int32_t v = 0; v < nvar; ++v) {
    const auto vu = static_cast<std::size_t>(v);
    const std::int32_t len = vectle[vu];
    const bool indiv = w.anyivc && w.iexcom[vu] > 0;
    if (shockc[vu] > 0) {
      cntpos(len, shockc[vu], tshlis, tshlis, shockl, nlistu, nshcol, errmes);
      if (indiv) cntpos(len, w.iexcom[vu], w.tiexli, w.tiexli, w.iexlis, nindu, nindiv, errmes);
      for (std::int32_t c = 1; c <= len; ++c) {
        // The shock's position within this variable, from 1; zero or less means the component is
        // not shocked.
        const std::int32_t p = nshcol[static_cast<std::size_t>(c - 1)];
        if (p <= 0) continue;
        // nshuse counts the shocks of the earlier variables: with nshuse = 5 and p = 2 the value
        // is shock[6], the seventh.
        const float s = shock[static_cast<std::size_t>(p - 1 + nshuse)];
        // Column index from 0: after a first variable of length 3, component 2 of the second has
        // index 3 + 2 - 1 = 4, the fifth column.
        const auto j = static_cast<std::size_t>(offset + c - 1);
        const std::int32_t first = colptr[j], count = colptr[j + 1] - colptr[j];
        for (std::int32_t k = first; k < first + count; ++k) {
          const auto ku = static_cast<std::size_t>(k - 1);
          float value = a[ku] * s;
          if (w.shinic) {
            // The product replaces the coefficient itself, so the matrix no longer holds the
            // original values of the shocked columns afterwards, and a second call on the same
            // array would multiply by the shocks again.
            scaled[ku] = value;
            value = scaled[ku];
          }
          if (w.anytot) sbtcol[static_cast<std::size_t>(irn[ku] - 1)] += value;
        }
        if (!indiv || nindiv[static_cast<std::size_t>(c - 1)] <= 0) continue;
        const std::span<const float> values = w.shinic ? std::span<const float>(scaled) : a;
        // An individual column takes the pair of variable and component, then its values, then its
        // equation numbers. The values are the products when shinic is set and the plain
        // coefficients otherwise.
        write_pair(w.rhsuni, v + 1, c, errmes);
        wr1r1(w.rhsuni, static_cast<std::int32_t>(values.size()), values, first, count, w.mmrlr, errmes);
        wr1i1(w.rhsuni, static_cast<std::int32_t>(irn.size()), irn, first, count, w.mmrli, errmes);
        ++numrhs;
        if (w.isup16) {
          hv_to_out('t', 0, " KVAR = ", std::to_string(v + 1), " J = ", std::to_string(c), ",   KK = ",
                    std::to_string(count));
          hvtoar("t", 0, static_cast<std::int32_t>(values.size()), values, first, count, 1, errmes);
          hvtoai("t", 0, static_cast<std::int32_t>(irn.size()), irn, first, count, 1, errmes);
        }
      }
    } else if (indiv) {
      // A variable without shocks passes over its entries of the individual
      // list, so that the next variable finds its own.
      cntpos(len, w.iexcom[vu], w.tiexli, w.tiexli, w.iexlis, nindu, nindiv, errmes);
    }
    // Advances for unshocked variables as well, since their columns are in the matrix too; nshuse
    // grows by zero for them.
    offset += len;
    nshuse += shockc[vu];
  }
  // The total goes last, once the columns are summed. Its pair 0, 0 cannot clash with an
  // individual column, whose numbers start at 1, and no equation numbers follow because all nequat
  // values are written.
  if (w.anytot && w.tconrh) {
    write_pair(w.rhsuni, 0, 0, errmes);
    wr1r1(w.rhsuni, nequat, sbtcol, 1, nequat, w.mmrlr, errmes);
  }
}

}  // namespace

void wkcirh(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
            std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
            std::span<const float> shock, const FullMatrix& m, std::span<float> sbtcol, std::string& errmes) {
  std::int32_t nshuse = 0, numrhs = 0;
  // No array for scaled values is given, so this form depends on the default settings having
  // shinic off, and on anytot being on for sbtcol to be filled.
  right_hand_side(nvar, vectle, nequat, shockc, tshlis, shockl, shock, RhsColumnWrite(), m.eqcoef, {}, m.eqrow,
                  m.colptr, sbtcol, nshuse, numrhs, errmes);
}

void wkcirh(std::int32_t nvar, std::span<const std::int32_t> vectle, std::int32_t nequat,
            std::span<const std::int32_t> shockc, std::int32_t tshlis, std::span<const std::int32_t> shockl,
            std::span<const float> shock, const RhsColumnWrite& w, std::span<float> a,
            std::span<const std::int32_t> irn, std::span<const std::int32_t> colptr, std::span<float> sbtcol,
            std::int32_t& nshuse, std::int32_t& numrhs, std::string& errmes) {
  // The same array is passed as input and as target, which is what makes the scaling happen in
  // place.
  right_hand_side(nvar, vectle, nequat, shockc, tshlis, shockl, shock, w, a, a, irn, colptr, sbtcol, nshuse, numrhs,
                  errmes);
}

void mgsim1(bool lhrhdn, bool rustp1, const StepPosition& pos, std::int32_t swkun, char newtan, const FullMatrix& m,
            std::string& errmes) {
  constexpr char kName[] = "MGSIM1";
  if (mgdebg().on(135)) {
    hv_to_out('t', 0, "Calling MGSIM1. C/R to continue");
    std::string line;
    hvincs(line, errmes);
  }
  const bool first = pos.kstepa == 1 && pos.kmstsl == 1;
  // With lhrhdn set there is nothing to do, except at the first step of the first calculation when
  // rustp1 is also set.
  if (lhrhdn && !(rustp1 && first)) return;

  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  const std::string_view header = run_settings().cpdoac ? "SHCI" : "SHOC";
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  const std::span<const std::int32_t> shcomp(d1.shcomp.data(), nv), cvcncp(d1.cvcncp.data(), nv);
  const std::span<const char> cvctp(d1.cvctp.data(), nv);
  const std::span<const std::string> cvcnam(d1.cvcnam.data(), nv);
  std::span<float> shock = d5.shock.all();

  // The columns of calculation `calc` from the shocks as they stand.
  auto build = [&](std::int32_t calc) {
    if (d5.nsubto >= 1) {
      for (std::int32_t k = 1; k <= d5.nsubto + 1; ++k) mgstrh(shock, d5.tshock, m, k, calc, errmes);
    } else {
      std::span<float> target = calc == 1 ? d5.cumcol.column(1) : d5.mstsol.column(1, calc);
      wkcirh(d1.numcvc, cvcncp, m.totrow, shcomp, d5.tshlst, d5.shlst.all(), shock, m, target, errmes);
    }
  };

  // The shocks are read afresh on each call, because the steps below work on the shared array
  // itself.
  read_shock_chain(swkun, header, shock, d5.mmshk, d5.tshock, errmes);
  if (newtan == 'u' || newtan == 'c') mgpshk(pos, d1.numcvc, shcomp, cvctp, cvcnam, d5.tshock, shock, errmes);
  if (newtan == 'c') mgnwsh("add", d1.numcvc, cvcnam, shcomp, d5.tshock, shock, errmes);
  if (newtan == 'n') mgnwsh("only", d1.numcvc, cvcnam, shcomp, d5.tshock, shock, errmes);
  build(1);

  // Calculations 2 and 3 get their first-step columns here, while the matrix they share with
  // calculation 1 is at hand; mgs3c solves them under the same condition.
  if (!first || d5.nmstsl < 2) return;
  for (std::int32_t calc = 2; calc <= std::min(d5.nmstsl, 3); ++calc) {
    if (newtan == 'c') return internal_stop(kName, errmes, "E-NEWTAN should not be c here");
    if (newtan == 'u') {
      // The array was already handed to mgpshk for calculation 1, so the shocks are read again
      // before being prepared for this one, with its own number of steps: calculation 2 takes
      // mstsl[1]. For other values of newtan the array is used as it stands.
      read_shock_chain(swkun, header, shock, d5.mmshk, d5.tshock, errmes);
      StepPosition p = pos;
      p.kmstsl = calc;
      p.nstep = pos.mstsl[static_cast<std::size_t>(calc - 1)];
      mgpshk(p, d1.numcvc, shcomp, cvctp, cvcnam, d5.tshock, shock, errmes);
    }
    build(calc);
  }
}

}  // namespace hv
