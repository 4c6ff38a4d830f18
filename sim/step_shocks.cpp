// The shocks of a step and the column classes of the condensed system.
#include "sim/step_shocks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/choice_chars.h"
#include "sim/condensed_calls.h"
#include "sim/mgcpsi.h"
#include "sim/newton_shock.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Prepares one step of the condensed system by classing its columns, loading the shock values and
// resetting the work arrays. `mgprs` builds one column of `shenv` for the simulation and one for
// each subtotal, and `walk_list` turns the per-variable component lists into column numbers for
// both. Shocks are handed out in column order, so list and values must agree in number. The map of
// endogenous columns is made last, from the finished classes.
constexpr char kName[] = "MGPRS";

void user_stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, user_err_id);
}

// Walks the two-level list (`counts`, `list`) over the variables and calls
// `mark`(column) for each listed column; returns the column total.
template <class F>
std::int32_t walk_list(std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> counts,
                       std::span<const std::int32_t> list, std::string& errmes, F&& mark) {
  // A count equal to the variable's size means all its components, and no list entries are used
  // for it. With sizes 3, 4, 2, counts 3, 2, 0 and list 1, 4, the marked columns are 1, 2, 3, 4
  // and 7, and the result is 9.
  std::int32_t skip = 0, at = 0;
  for (std::size_t i = 0; i < cvcncp.size(); ++i) {
    const std::int32_t n = cvcncp[i], c = counts[i];
    if (c == n) {
      for (std::int32_t j = 1; j <= n; ++j) mark(skip + j);
    } else {
      for (std::int32_t j = 0; j < c; ++j, ++at) {
        if (static_cast<std::size_t>(at) >= list.size()) {
          tf_set_message(errmes, "E-Component list past its end");
          error_stop(kName, errmes, prog_err_id);
          return skip;
        }
        // Entries are component numbers within their own variable, so the range test is against
        // `n` and the column is found by adding `skip`.
        const std::int32_t e = list[static_cast<std::size_t>(at)];
        if (e < 1 || e > n) {
          tf_set_message(errmes, "E-Listed component out of range");
          error_stop(kName, errmes, prog_err_id);
          return skip;
        }
        mark(skip + e);
      }
    }
    skip += n;
  }
  return skip;
}

// One record of the subtotal work file; the end of the file and other read
// failures stop the run.
std::string read_rec(std::int32_t unit, std::string& errmes) {
  std::string rec;
  const int ios = fio::read_record(unit, rec);
  if (ios == fio::ios_eof) {
    error_stop(kName, errmes, end_in_read_err_id, std::nullopt, unit);
  } else if (ios != 0) {
    error_stop(kName, errmes, read_err_id, ios, unit);
  }
  return rec;
}

// The integer follows a 4-character tag; a record shorter than 8 bytes gives 0.
std::int32_t int_after_field(const std::string& rec) {
  std::int32_t k = 0;
  if (rec.size() >= 8) std::memcpy(&k, rec.data() + 4, 4);
  return k;
}

}  // namespace

void mgprs(std::int32_t totrow, std::int32_t totcol, std::int32_t swkun, std::int32_t sbtun,
           const StepPosition& pos, char newtan, bool fmrhsc, bool strhs, std::string& errmes) {
  CallName cn(kName);
  const std::string_view header = run_settings().cpdoac ? "SHCI" : "SHOC";
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off", errmes);

  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  // The capacities are compared first because the fills below write `totcol` and `totrow` entries
  // without a bounds test.
  if (d5.mmncol < totcol) return user_stop(errmes, "mmncol < totcol");
  if (d5.mmnrow < totrow) return user_stop(errmes, "mmnrow < totrow");
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  const std::span<const std::int32_t> cvcncp(d1.cvcncp.data(), nv), shcomp(d1.shcomp.data(), nv),
      excmp(d1.excmp.data(), nv);
  const std::span<const char> cvctp(d1.cvctp.data(), nv);
  const std::span<const std::string> cvcnam(d1.cvcnam.data(), nv);
  const std::int32_t nsubto = d5.nsubto;
  // `shenv` is used as one flat array with `ldim` places per column. With `ldim` 100, the
  // simulation starts at position 1 and the second subtotal, in the third column, at 201.
  const auto ldim = static_cast<std::int32_t>(d5.shenv.n1);
  std::span<char> shenv = d5.shenv.all();

  // 3. Exogenous and endogenous, for the simulation and each subtotal.
  for (std::int32_t k = 1; k <= nsubto + 1; ++k)
    ssltc('x', 'n', excmp, d5.exlst.all(), cvcncp, totcol, d1.numcvc, d5.mmlist,
          static_cast<std::int32_t>(shenv.size()), (k - 1) * ldim + 1, shenv, errmes);

  // 4. The shocks of this step.
  const bool values = fmrhsc || strhs;
  const bool first_calc = pos.kstepa == 1 && pos.kmstsl == 1;
  std::span<float> shock = d5.shock.all();
  auto partition = [&](const StepPosition& p) {
    mgpshk(p, d1.numcvc, shcomp, cvctp, cvcnam, d5.tshock, shock, errmes);
  };
  if (values) {
    // Zeroed beforehand, since only shocked columns receive a value later.
    std::fill_n(d5.xshock.all().begin(), totcol, 0.0f);
    if (first_calc) {
      std::fill_n(d5.xshoc2.all().begin(), totcol, 0.0f);
      std::fill_n(d5.xshoc3.all().begin(), totcol, 0.0f);
    }
    read_shock_chain(swkun, header, shock, d5.mmshk, d5.tshock, errmes);
    // 'u' uses the step's share of the shocks, 'c' adds the Newton shocks to that share, and 'n'
    // calls `mgnwsh` alone. For 'c' the partition comes first, so that it works on the values just
    // read.
    if (newtan == 'u') {
      partition(pos);
    } else if (newtan == 'c') {
      partition(pos);
      mgnwsh("add", d1.numcvc, cvcnam, shcomp, d5.tshock, shock, errmes);
    } else if (newtan == 'n') {
      mgnwsh("only", d1.numcvc, cvcnam, shcomp, d5.tshock, shock, errmes);
    }
  }

  // 5. The shocked columns; each takes the next shock, so the counts must
  // agree before a value is used.
  std::int32_t nshocked = 0;
  for (std::int32_t c : shcomp) nshocked += c;
  if (values && nshocked != d5.tshock) {
    tf_set_message(errmes, "E-Shocked columns/TSHOCK problem");
    return error_stop(kName, errmes, prog_err_id);
  }
  // Walks the shocked columns once. `give` hands out the shock values in order, and a positive
  // `col` also marks the columns 's' in the simulation's part of `shenv`; with 0 the classes stay
  // as they are.
  auto mark_shocks = [&](std::span<float> x, bool give, std::int32_t col) {
    std::size_t next = 0;
    return walk_list(cvcncp, shcomp, d5.shlst.all(), errmes, [&](std::int32_t j) {
      if (col > 0) shenv[static_cast<std::size_t>(j - 1)] = 's';
      if (give) x[static_cast<std::size_t>(j - 1)] = shock[next++];
    });
  };
  // The walk returns the sum of the component counts, which must be the column total of the
  // system, or the marks would belong to other columns.
  if (mark_shocks(d5.xshock.all(), values, 1) != totcol) return user_stop(errmes, "totcol /= skip");

  // 6. Subtotals.
  if (nsubto > 0) {
    // Every call goes through the subtotals from the first one, so the file is rewound. The reads
    // must keep the order of the records: number, description, list length, counts, list.
    hvrew(sbtun, errmes);
    std::vector<std::int32_t> sbcomp(std::max<std::size_t>(nv, 1));
    std::span<std::int32_t> sblist = d5.sblist.all();
    for (std::int32_t k = 1; k <= nsubto; ++k) {
      tsteqi(int_after_field(read_rec(sbtun, errmes)), k, "E 2 310", errmes);
      const std::string des = read_rec(sbtun, errmes);
      static_cast<void>(des);  // the description is kept by the subtotal report, not here
      d5.tsubli = int_after_field(read_rec(sbtun, errmes));
      std::string tfilpb(4, ' ');
      std::int32_t n = 0;
      rd1i1b(sbtun, static_cast<std::int32_t>(sbcomp.size()), array_view<std::int32_t>(sbcomp), 1, n, "    ",
             tfilpb, errmes);
      tsteqi(n, d1.numcvc, "E 2 460", errmes);
      // `sblist` is refilled for each subtotal, so its columns are marked before the next one is
      // read.
      rd1i1b(sbtun, static_cast<std::int32_t>(sblist.size()), array_view<std::int32_t>(sblist), 1, n, "    ",
             tfilpb, errmes);
      tsteqi(n, d5.tsubli, "E 2 470", errmes);
      // Subtotal k belongs to column k + 1 of `shenv`: with `ldim` 100, column 5 of subtotal 2 is
      // index 204 counted from 0.
      const std::int32_t skip =
          walk_list(cvcncp, std::span<const std::int32_t>(sbcomp.data(), nv),
                    std::span<const std::int32_t>(sblist.data(), static_cast<std::size_t>(std::max(d5.tsubli, 0))),
                    errmes, [&](std::int32_t j) { shenv[static_cast<std::size_t>(k * ldim + j - 1)] = 's'; });
      if (skip != totcol) return user_stop(errmes, "totcol /= skip");
    }
  }

  if (values) {
    // 8. First steps of the second and third calculations.
    if (first_calc) {
      // At most two further calculations are prepared, and none when `nmstsl` is 1. The shocks are
      // read again for each because the earlier work was done in the same array.
      for (std::int32_t calc = 2; calc <= std::min(pos.nmstsl, 3); ++calc) {
        read_shock_chain(swkun, header, shock, d5.mmshk, d5.tshock, errmes);
        if (newtan == 'u' || newtan == 'c') {
          // The copy stands for the first step of calculation `calc`, with that calculation's own
          // step count.
          StepPosition p = pos;
          p.kmstsl = calc;
          p.nstep = pos.mstsl[static_cast<std::size_t>(calc - 1)];
          partition(p);
        }
        // The new read sets `tshock` again, so it is compared once more before the values are
        // handed out.
        if (d5.tshock != nshocked) {
          tf_set_message(errmes, "E-Shocked columns/TSHOCK problem");
          return error_stop(kName, errmes, prog_err_id);
        }
        std::span<float> x = calc == 2 ? d5.xshoc2.all() : d5.xshoc3.all();
        if (mark_shocks(x, true, 0) != totcol) return user_stop(errmes, "totcol /= skip");
        for (std::int32_t k = 1; k <= nsubto + 1; ++k) std::fill_n(d5.mstsol.column(k, calc).begin(), totrow, 0.0f);
      }
    }
    // 9. The map of the endogenous columns.
    std::int32_t counter = 1;
    // Endogenous columns are numbered from 1 and the others get 0: classes n, s, n, x, n give 1,
    // 0, 2, 0, 3. The shocked marks must already be in place.
    for (std::int32_t j = 1; j <= totcol; ++j) d5.lhsmap(j) = shenv[static_cast<std::size_t>(j - 1)] == 'n' ? counter++ : 0;
    // 10. The running sums and the solved variables.
    for (std::int32_t k = 1; k <= nsubto + 1; ++k) std::fill_n(d5.cumcol.column(k).begin(), totrow, 0.0f);
    // Done only at the first step of the first calculation with `ksint` 1.
    if (first_calc && pos.ksint == 1) mark_solved_variables();
  }
  // Puts back the setting fetched into `eha` before it was turned off at the start.
  hvseha(tf_trim(eha), errmes);
}

// Takes its arguments from the run's shared records. `strhs` is false, so shock values are read
// only when `fmrhsc` is set.
void mgprs(std::string& errmes) {
  const StepShockSettings& s = step_shock_settings();
  const CondensedTotals& t = condensed_totals();
  const WorkUnits& u = work_units();
  mgprs(t.totrow, t.totcol, u.swkun, u.sbtun, s.pos, s.newtan, s.fmrhsc, false, errmes);
}

// `i` runs over all variables and `c` over those of status 'c' only, which is how `endcmp` and
// `shcomp` are indexed. The result is the number of 'c' variables met.
std::int32_t mark_solved_variables() {
  Mqmgcom1& m = mqmgcom1();
  const Dxinc1& d1 = dxinc1();
  const std::vector<std::int32_t>& endcmp = dxinc1().endcmp;
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(m.numvc, 0)), std::min(m.vcstat.size(), m.smnd.size()));
  std::size_t c = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char y = 'n';
    if (m.vcstat[i] == 'c') {
      // Only the condensed variables of the closure have counts.
      const bool listed = c < static_cast<std::size_t>(std::max(d1.numcvc, 0));
      // A variable is marked 'y' if it has at least one endogenous or shocked component. Two 'c'
      // variables with endogenous counts 0 and 2 and no shocks give 'n' and 'y'.
      if (listed && ((c < endcmp.size() && endcmp[c] >= 1) || (c < d1.shcomp.size() && d1.shcomp[c] >= 1))) y = 'y';
      ++c;
    }
    m.smnd[i] = y;
  }
  return static_cast<std::int32_t>(c);
}

}  // namespace hv
