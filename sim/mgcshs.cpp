// The check of the shocked components after a calculation, at the end of a
// subinterval or at the end of the simulation.
#include "sim/mgcshs.h"

#include <cmath>
#include <vector>

#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/sequential_headers.h"
#include "model/comp_value_names.h"
#include "model/engine_counts.h"
#include "model/engine_work_files.h"
#include "model/mqmgcom1.h"
#include "sim/choice_chars.h"
#include "sim/component_lists.h"
#include "sim/component_selection.h"
#include "sim/mgcpsi.h"
#include "sys/close.h"
#include "sys/switches.h"

namespace hv {

// Compares computed results with the shocks they should reproduce, and keeps a run-wide record of
// the failures. mgcshs reads the given closure and shock lists, obtains the shock values that
// apply to the moment of the call, and turns each list into y/n flags, one per component of the
// condensed variables. One pass over the model's variables then steps through flags, shock values
// and solution columns together, so their counters must advance in the same order. Closing totals
// prove that they stayed aligned. The record outlives each call, so later calls add to its count.
Shsolcheck& shsolcheck() {
  static Shsolcheck s;
  return s;
}
// Assigning a fresh record clears the flag, count, error size and message lines together, so the
// next failure counts as the first again.
void reset_shsolcheck() { shsolcheck() = Shsolcheck(); }

namespace {

constexpr char kName[] = "MGCSHS";

void internal_stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
}

// Whether the in-use list fits the component counts, so that marking it
// stays within the columns.
bool fits(const component_selection& s, std::span<const std::int32_t> ncomp) {
  // k runs on across variables because the list is one sequence holding the entries of every
  // partly selected variable. With sizes 3, 1, 1, counts 1, 0, 1 and list {1}, only the first
  // variable takes an entry.
  std::int32_t k = 0;
  for (std::size_t i = 0; i < ncomp.size(); ++i) {
    const std::int32_t n = ncomp[i];
    if (s.numcom[i] < 0 || s.numcom[i] > n) return false;
    // A count equal to the variable's size selects all its components and stores no list entries,
    // so k must not move here.
    if (s.numcom[i] == n) continue;
    for (std::int32_t j = 0; j < s.numcom[i]; ++j, ++k) {
      if (k >= s.totlis) return false;
      const std::int32_t e = s.list[static_cast<std::size_t>(k)];
      if (e < 1 || e > n) return false;
    }
  }
  return true;
}

void set_line(std::string& line, std::string_view text) { line = tf_fit(text, 80); }

}  // namespace

void mgcshs(std::string_view whencalled, std::int32_t swkun, std::int32_t kmstsl, std::int32_t ksint,
            bool /*pgdocpsim*/, double sidone, double silen, std::string& errmes) {
  CallName cn(kName);
  Shsolcheck& rec = shsolcheck();
  // Kept so that the closing message reports only the failures added by this call, not the run's
  // total.
  const std::int32_t nerr0 = rec.numshsolfatalerrors;
  const Mgdebg& debg = mgdebg();
  // Switch 198 replaces the one per cent band by a very narrow one. For a shock of 5 and a result
  // of 5.04 the ratio is 1.008, which passes by default and fails with the switch on.
  const bool tight = debg.on(198);
  const float lower = tight ? 0.9999999f : 0.99f;
  const float upper = tight ? 1.0000001f : 1.01f;
  const float abstol = tight ? 2.0E-11f : 2.0E-4f;

  const std::string when(tf_trim(whencalled));
  bool mst = false, atend = false;
  if (when == "endmstsl") {
  } else if (when == "end") {
    atend = true;
  } else if (when == "endint") {
    // The end of a subinterval counts as the end of the simulation once the part done reaches
    // nearly 1; the margin absorbs rounding in the sum. This affects only where the shocks come
    // from: the overwriting of ENDSOL further down tests for "end" itself.
    atend = sidone + silen >= static_cast<double>(0.999995f);
  } else {
    internal_stop(errmes, "E-Unexpected WhenCalled:" + when);
    return;
  }
  mst = when == "endmstsl";

  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t numcvc = d1.numcvc;
  const auto nv = static_cast<std::size_t>(numcvc);
  const std::span<const std::int32_t> cvcncp(d1.cvcncp.data(), nv);
  std::int32_t ncol = 0;
  for (std::int32_t n : cvcncp) ncol += n;

  // The length is held at zero or more because a negative value cast to an unsigned size would
  // become enormous.
  std::vector<float> shock(static_cast<std::size_t>(std::max(d5.mmshk, 0)));
  std::int32_t tshock = 0;
  component_selection origex(numcvc, d5.mmlist), origsh(numcvc, d5.mmlist), usesh(numcvc, d5.mmlist);

  hvrew(swkun, errmes);
  // The setting is saved in eha, turned off for the two list reads and then put back, so the
  // caller's choice survives.
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off", errmes);
  rptrd(swkun, "OREX", true, "ha", numcvc, cvcncp, origex.numcom, origex.totlis, d5.mmlist, "MMLIST", origex.list,
        errmes);
  rptrd(swkun, "SHCK", true, "ha", numcvc, cvcncp, origsh.numcom, origsh.totlis, d5.mmlist, "MMLIST", origsh.list,
        errmes);
  hvseha(tf_trim(eha), errmes);

  const bool cpdoac = run_settings().cpdoac;
  auto read_chain = [&](std::string_view name) {
    std::string tempch(4, ' ');
    posfil(swkun, name, tempch, errmes);
    std::string tfilpb(4, ' ');
    r1r1bd(swkun, d5.mmshk, "MMSHK", array_view<float>(shock.data(), shock.size()), 1, tshock, "    ", tfilpb,
           errmes);
  };
  // The shocks must cover the same stretch as the result they are compared with. The end of the
  // simulation takes the full shocks, and a multi-step calculation takes those of the current
  // subinterval. An earlier subinterval end takes everything from 0 to sidone + silen, since
  // ENDSOL is cumulative: 0.25 done plus a length of 0.25 gives shocks for 0 to 0.5.
  if (atend) {
    read_chain("SHOC");
  } else if (mst && cpdoac) {
    read_chain("SHCI");
  } else if (mst) {
    mgcpsi(swkun, shock, tshock, sidone, silen, errmes);
  } else {
    mgcpsi(swkun, shock, tshock, 0.0, sidone + silen, errmes);
  }

  if (mst && cpdoac) {
    const std::span<const std::int32_t> shlst = d5.shlst.all();
    // The sizes are tested before eqptr reads the arrays; the entries themselves can be tested
    // only after the copy, by fits.
    if (d1.shcomp.size() < nv || d5.tshlst < 0 || d5.tshlst > d5.mmlist ||
        static_cast<std::size_t>(d5.tshlst) > shlst.size())
      return internal_stop(errmes, "E-Component list does not fit");
    eqptr(numcvc, d1.shcomp, d5.mmlist, d5.tshlst, shlst, usesh.numcom, usesh.totlis, usesh.list, errmes);
    if (!fits(usesh, cvcncp)) return internal_stop(errmes, "E-Component list does not fit");
  } else {
    // Outside the accurate run the in-use list is a copy of the given one, so the two sets of
    // flags agree.
    eqptr(numcvc, origsh.numcom, d5.mmlist, origsh.totlis, origsh.list, usesh.numcom, usesh.totlis, usesh.list,
          errmes);
  }

  const std::int32_t nchar = std::max(ncol, 1);
  std::vector<char> x(static_cast<std::size_t>(nchar)), s(x.size()), u(x.size());
  // All three flag arrays share one layout, component c of a condensed variable being at q + c -
  // 1. For sizes 3, 1, 1, with components 1 and 2 of the first and the whole of the third
  // exogenous, x becomes y y n n y.
  for (auto [sel, chars] : {std::pair{&origex, &x}, std::pair{&origsh, &s}, std::pair{&usesh, &u}})
    ssltc('y', 'n', sel->numcom, sel->list, cvcncp, ncol, numcvc, d5.mmlist, nchar, 1, *chars, errmes);

  // The multi-step results are fetched from their work file before the loop reads them, and handed
  // back after the closing checks.
  if (mst) {
    std::int32_t ntoread = d5.tbcol;
    mgarmstsol(true, ntoread, debg.on(123), errmes);
  }

  float maxerr = 0.0f;
  // Taken from the run's record, so a failure in an earlier call also keeps its message from being
  // replaced.
  bool failed_before = rec.shsolcheckfatalerror;
  // p counts solution columns passed, q components of condensed variables, k condensed variables,
  // and a in-use shocks met so far.
  std::int32_t p = 0, q = 0, k = 0, a = 0;
  std::int32_t extot = 0, usetot = 0, shtot = 0;
  for (std::int32_t i = 1; i <= m.numvc; ++i) {
    const char st = m.vcstat[static_cast<std::size_t>(i - 1)];
    if (st == 'c') {
      ++k;
      const auto kk = static_cast<std::size_t>(k - 1);
      const std::int32_t ncp = cvcncp[kk];
      const std::string vname(tf_trim(d1.cvcnam[kk]));
      for (std::int32_t c = 1; c <= ncp; ++c) {
        const auto col = static_cast<std::size_t>(q + c - 1);
        // This must come before any of the skips below: SHOCK has a value for every in-use shocked
        // component, compared or not, and a missed step would pair later components with the wrong
        // shock.
        if (u[col] == 'y') ++a;
        if (origex.numcom[kk] <= 0 || d1.excmp[kk] <= 0) continue;
        // A shock is compared only where the given and the in-use shocks
        // both have it: SHOCK holds the in-use ones, and in the accurate
        // run of a model with complementarities the two can differ.
        const bool shocked = s[col] == 'y';
        if (shocked && u[col] != 'y') continue;
        // A component that is neither shocked nor exogenous is free to take any value, so there is
        // nothing to compare.
        if (!shocked && x[col] != 'y') continue;
        auto solval_at = [&]() -> float {
          return mst ? d5.mstsol(p + c, 1, kmstsl) : d5.endsol(p + c);
        };
        float shval = 0.0f, solval = 0.0f, error = 0.0f;
        bool failed = false, relative = false;
        if (shocked) {
          // A shock beyond those read is a fault of the lists.
          if (a < 1 || a > tshock) {
            internal_stop(errmes, "E-SHKPOS/UseTShock problem");
            return;
          }
          shval = shock[static_cast<std::size_t>(a - 1)];
          solval = solval_at();
          if (debg.on(139))
            hv_to_out('t', 0, "MGCSHS. ", vname, ", component ", str_from_int(c), ". SHVAL=", str_from_re(shval),
                      ", SOLVAL=", str_from_re(solval));
          // This variable's result is not compared, but its shock is still fetched and at "end"
          // still written over the result.
          if (vname != "$del_Newton") {
            // Near zero a ratio would blow up, so the difference is tested instead. A shock of
            // 1.0E-5 against 1.5E-4 differs by 1.4E-4 and passes; against 3.0E-4 it fails.
            if (std::fabs(shval) < 2.0E-4f) {
              error = std::fabs(solval - shval);
              failed = error > abstol;
              if (failed) maxerr = std::max(maxerr, error);
            } else {
              relative = true;
              error = std::fabs(1.0f - solval / shval);
              maxerr = std::max(maxerr, error);
              // Scaling a negative shock by the larger factor gives the lower bound, so the
              // factors change places. For -5 the band is -5.05 to -4.95: -5.04 passes and -5.06
              // fails.
              if (shval > 0.0f)
                failed = solval < shval * lower || solval > shval * upper;
              else
                failed = solval < shval * upper || solval > shval * lower;
            }
          }
        } else {
          solval = solval_at();
          // No tolerance applies here: an unshocked exogenous component must be exactly zero, and
          // even 1.0E-12 fails.
          failed = solval != 0.0f;
          error = std::fabs(solval);
          maxerr = std::max(maxerr, error);
        }
        if (failed) {
          // Once a failure is on record, later ones are only counted, unless switch 197 asks for
          // each to be written out; the record then holds the latest.
          if (failed_before && !debg.on(197)) {
            ++rec.numshsolfatalerrors;
          } else {
            std::string cname(512, ' ');
            std::int32_t lc = 0;
            mgcvac("va", i, true, c, {}, ", ", false, cname, lc, errmes);
            auto& ml = rec.shsolcheckmess;
            set_line(ml[0], " %%  There was a problem accumulating the results for");
            set_line(ml[1], " " + cname.substr(0, static_cast<std::size_t>(std::max(lc, 0))) +
                                (shocked ? " (which is a shocked component)." : " which is exogenous and not shocked."));
            // The multi-step message needs one more line for the solution number, which moves the
            // kind of error from the fourth line to the fifth.
            std::size_t next = 3;
            if (mst) {
              set_line(ml[2], " This happened in subinterval number " + str_from_int(ksint).chars());
              set_line(ml[3], "    at the end of multi-step solution number " + str_from_int(kmstsl).chars() + ".");
              next = 4;
            } else {
              set_line(ml[2], " This happened in subinterval number " + str_from_int(ksint).chars() + ".");
            }
            set_line(ml[next], relative ? " [Error reported is a ratio.]" : " [Error reported is a difference.]");
            rec.shsolcheckfatalerror = true;
            ++rec.numshsolfatalerrors;
            rec.shsolcheckerrorreal = error;
            failed_before = true;
            if (debg.on(197)) {
              for (const std::string& l : ml)
                if (!tf_trim(l).empty()) hv_to_out('t', 0, l);
              hv_to_out('t', 0, " [Size of error is ", str_from_re(error), ".]");
              if (shocked)
                hv_to_out('t', 0, "SHVAL=", str_from_re(shval), ", SOLVAL=", str_from_re(solval));
              else
                hv_to_out('t', 0, "SOLVAL=", str_from_re(solval));
            }
          }
        }
        // The overwrite follows the comparison, so a failure is recorded before the computed value
        // is lost. It happens whether or not the component failed.
        if (shocked && when == "end") {
          if (debg.on(199)) {
            std::string cname(512, ' ');
            std::int32_t lc = 0;
            mgcvac("va", i, true, c, {}, ", ", false, cname, lc, errmes);
            hv_to_out('t', 0, " [", cname.substr(0, static_cast<std::size_t>(std::max(lc, 0))),
                      ". Overwriting ENDSOL value=", str_from_re(d5.endsol(p + c)),
                      "\\\\n            with Shock value=", str_from_re(shval), ".]");
          }
          d5.endsol(p + c) = shval;
        }
      }
      // Only partly selected variables have list entries. Two of three components add 2 and one of
      // one adds nothing, which must match a list total of 2.
      if (origex.numcom[kk] < ncp) extot += origex.numcom[kk];
      if (usesh.numcom[kk] < ncp) usetot += usesh.numcom[kk];
      if (origsh.numcom[kk] < ncp) shtot += origsh.numcom[kk];
      q += ncp;
    }
    // Backsolved variables take up solution columns though they are not checked; leaving them out
    // would shift every later condensed variable.
    if (st == 'b' || st == 'c') p += m.ncp[static_cast<std::size_t>(i - 1)];
  }

  // Too few shocks are caught inside the loop; this catches values left over. The tests after it
  // do the same for the solution columns and the three lists.
  if (a != tshock) return internal_stop(errmes, "E-SHKPOS/UseTShock problem");
  if (p != d5.tbcol) return internal_stop(errmes, "E-SOLSKIP/TBCOL problem");
  if (extot != origex.totlis) return internal_stop(errmes, "E-OrigExLstSkip/TOrigExLst problem");
  if (usetot != usesh.totlis) return internal_stop(errmes, "E-UseShLstSkip/UseTShLst problem");
  if (shtot != origsh.totlis) return internal_stop(errmes, "E-OrigShLstSkip/TOrigShLst problem");

  if (debg.on(192)) hv_to_out('t', 0, "[MGCSHS. Maximum error SOLVAL/SHVAL from 1 is ", str_from_re(maxerr), ".]");
  if (mst) mgwdmstsol(d5.tbcol, debg.on(123), errmes);

  if (rec.numshsolfatalerrors > nerr0)
    hv_to_out('t', 0, " [Information only. Found ", str_from_int(rec.numshsolfatalerrors - nerr0),
              " new fatal errors in routine ", "MGCSHS", ".   On this call, WhenCalled=", when, ", KMSTSL=",
              str_from_int(kmstsl), ".]");
}

}  // namespace hv
