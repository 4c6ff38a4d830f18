// The partition of the shocks of one step.
#include "sim/shock_partition.h"

#include <cmath>

#include "cmf/run_settings.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "sys/switches.h"

namespace hv {

// Turns the whole shocks of a simulation into the shares that belong to one step. `mgpshk` goes
// through the variables and their components in order, picks a formula by variable type and by the
// way steps are measured, and overwrites each shock with its share, so the array must hold whole
// shocks again at the next call. The formulas depend on the position passed in and on shared
// state: the single settings object returned here, the run settings and the debug switches. On the
// very first pass two checks look ahead over the later passes.
StepShockSettings& step_shock_settings() {
  static StepShockSettings s;
  return s;
}

namespace {

constexpr char kName[] = "MGPSHK";

// Callers return straight after this, so no further share is made even if `error_stop` comes back.
void stop_with(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
}

void zero_level_stop(std::string& errmes) {
  hv_to_out('t', 0,
            "\\\\n Error partitioning shock in automatic accuracy case.\\\\n Levels value is zero before this "
            "substep.");
  stop_with(errmes, "E-Partition shock error", user_err_id);
}

// `meth0` is padded with blanks, as its six-blank default shows, so it is trimmed before the
// comparison.
bool is_gragg() { return tf_trim(step_shock_settings().meth0) == "gragg"; }

// Stops when a later pass would find the levels value exactly zero.
void check_zero_level(const StepPosition& pos, double v, std::string_view name, std::string& errmes) {
  const std::int32_t nint = pos.nsint;
  for (std::int32_t i = 1; i <= nint; ++i) {
    for (std::int32_t c = 1; c <= pos.nmstsl; ++c) {
      const std::int32_t h = pos.mstsl[static_cast<std::size_t>(c - 1)];
      // Gragg's method makes one pass more than it has steps: 4 steps are 5 passes.
      const std::int32_t g = is_gragg() ? h + 1 : h;
      for (std::int32_t j = 2; j <= g; ++j) {
        // The level, starting from 100, multiplied by the total number of steps; that avoids a
        // division before the exact test for zero. For -100 per cent in 4 steps and one
        // subinterval it is 400 - 100(j - 1), zero at j = 5, a pass only Gragg reaches. For -200
        // per cent it is zero at j = 3 with either method.
        const double lev = 100.0 * h * nint + (j - 1 + (i - 1) * h) * v;
        if (lev != 0.0) continue;
        const float vr = static_cast<float>(v);
        if (nint == 1) {
          hv_to_out('t', 0, "\\\\n The shock of ", str_from_re(vr), " per cent to one of the components of '", name,
                    "'\\\\n ", " would result in that variable being exactly zero (in\\\\n  levels) after ",
                    str_from_int(j - 1), " passes of the ", str_from_int(g), "-pass simulation.");
        } else {
          hv_to_out('t', 0, "\\\\n The shock of ", str_from_re(vr), " per cent to one of the components of '", name,
                    "'\\\\n ", " would result in that variable being exactly zero (in\\\\n  levels) during subinterval number ",
                    str_from_int(i), ",");
          hv_to_out('t', 0, "  after ", str_from_int(j - 1), " passes of the ", str_from_int(g), "-pass simulation.");
        }
        hv_to_out('t', 0,
                  " This would make it impossible to assign a shock to this\\\\n  percentage-change variable on pass "
                  "number ",
                  str_from_int(j), ".");
        hv_to_out('t', 0,
                  "\\\\n To rectify this, either change the number of passes\\\\n  in this simulation or change the "
                  "shock slightly.");
        // The advice is given only when the zero falls on the extra pass, which the other methods
        // do not make.
        if (is_gragg() && j == g) {
          hv_to_out('t', 0,
                    "\\\\n You may be able to apply this shock if you use the\\\\n  midpoint method rather than "
                    "Gragg's method.");
          manreftt("hvd3.12.2", "[See section 12.2 of HVD-3.]", errmes);
        }
        return stop_with(errmes, "E-Will not be able to partition shock", user_err_id);
      }
    }
  }
}

// Warns, or stops, when the levels value before the last Gragg step
// would be so close to zero that its shock becomes huge.
void check_gragg_near_zero(const StepPosition& pos, double v, std::string_view name, std::string& errmes) {
  for (std::int32_t c = 1; c <= pos.nmstsl; ++c) {
    const double m = static_cast<double>(pos.mstsl[static_cast<std::size_t>(c - 1)]) * pos.nsint;
    // Roughly the last step's shock: one step's part of a 100 per cent change, relative to the
    // level left after the whole shock. For -99.999 per cent in 20 steps that is 5 / 0.00001,
    // about 500000, above the limit below.
    const float r = static_cast<float>((100.0 / m) / ((m * v + 100.0 * m) / (100.0 * m)));
    if (!(std::fabs(r) >= 200000.0f)) continue;
    hv_to_out('t', 0, "\\\\n %% The shock of ", str_from_re(static_cast<float>(v)),
              " per cent to one of the components of '", name, "'\\\\n ",
              " would result in that variable being very close to zero\\\\n ",
              " (in levels) prior to the last Gragg step in subinterval number ", str_from_int(pos.nsint), ".");
    hv_to_out('t', 0, " That would result in a very large shock of ", str_from_re(r),
              " to\\\\n  that component on this last Gragg step.\\\\n As a consequence, numerical results after that "
              "step\\\\n  would be completely unreliable.");
    hv_to_out('t', 0,
              "\\\\n Hence Gragg's method is not suitable for this simulation.\\\\n We STRONGLY recommend that you "
              "change to the \\\\n  midpoint method [\"method = midpoint ;\"] or\\\\n  to Euler's method [\"method = "
              "Euler ;\"].");
    hv_to_out('t', 0,
              " [If you want to insist on Gragg, you can put the statement   \"debug options = 223 ;\" in your "
              "Command file\\\\n   but we STRONGLY recommend against doing that.]");
    // Switch 223 turns the stop into a warning, and the loop goes on, so each further calculation
    // over the limit warns again.
    if (mgdebg().on(223)) {
      hvwrn("in", 1);
      tf_set_message(errmes, "W-Gragg not suitable this shock");
      continue;
    }
    return stop_with(errmes, "E-Gragg not suitable this shock", user_err_id);
  }
}

}  // namespace

void mgpshk(const StepPosition& pos, std::int32_t numcvc, std::span<const std::int32_t> shcmp,
            std::span<const char> cvctp, std::span<const std::string> cvcnam, std::int32_t tshock,
            std::span<float> shock, std::string& errmes) {
  std::int32_t total = 0;
  for (std::int32_t i = 0; i < numcvc; ++i) total += shcmp[static_cast<std::size_t>(i)];
  // The loops below index `shock` by the counts alone, so the counts must add up to its length
  // before any value is touched.
  tsteqi(total, tshock, "E 1 150", errmes);

  const StepShockSettings& cs = step_shock_settings();
  const bool cpdoac = run_settings().cpdoac;
  const double n = pos.nstep, ni = pos.nsint, k = pos.kstep, s = pos.ksint, d = pos.sidone, l = pos.silen;
  // The look-ahead covers all subintervals and calculations at once, so it runs on one pass only.
  // It goes by the pass `kstepa`, not by the step `kstep`.
  const bool first = pos.ksint == 1 && pos.kmstsl == 1 && pos.kstepa == 1;
  std::size_t at = 0;
  for (std::int32_t i = 0; i < numcvc; ++i) {
    const std::int32_t cnt = shcmp[static_cast<std::size_t>(i)];
    // Skipped before its type is read, so a variable of an unknown type stops the run only if it
    // has a shock.
    if (cnt < 1) continue;
    const char type = cvctp[static_cast<std::size_t>(i)];
    const std::string_view name = tf_trim(cvcnam[static_cast<std::size_t>(i)]);
    for (std::int32_t j = 0; j < cnt; ++j, ++at) {
      const double v = shock[at];
      double share = v;
      if (type == 'c') {
        if (pos.autacc) {
          // `l` is the subinterval's part of the whole: a shock of 20 over a length of 0.25 in 5
          // steps gives 1 per step. With `cpdoac` the subinterval does not count.
          share = cpdoac ? v / n : v * l / n;
        } else if (cs.cpvrsl) {
          if (cpdoac) return stop_with(errmes, "E-CPVRSL and CPCASE not consistent", prog_err_id);
          // `cpslen` is a fraction of the subinterval, hence the product with `l`.
          share = v * l * cs.cpslen;
        } else if (cpdoac) {
          share = v / n;
        } else {
          share = v / (n * ni);
        }
      } else if (type == 'p') {
        if (first) {
          // Above -100 per cent even the complete shock leaves a positive level, so no pass can
          // meet zero.
          if (v <= -100.0) check_zero_level(pos, v, name, errmes);
          if (shock[at] >= -100.0f && shock[at] < -99.9f && is_gragg()) check_gragg_near_zero(pos, v, name, errmes);
        }
        if (pos.autacc && cpdoac) {
          const double c = 100.0 + (k - 1.0) * v / n;
          if (c == 0.0) return zero_level_stop(errmes);
          share = 100.0 * (v / n) / c;
        } else if (pos.autacc) {
          // The level at the start of the step, from 100: the part done in earlier subintervals,
          // then the k - 1 steps of this one. With v = 10, d = l = 0.5 and n = k = 2 it is 107.5,
          // and the share is 250 / 107.5, about 2.33.
          const double c = 100.0 + d * v + (k - 1.0) * l * v / n;
          if (c == 0.0) return zero_level_stop(errmes);
          share = 100.0 * (l * v / n) / c;
        } else if (cs.cpvrsl) {
          if (cpdoac) return stop_with(errmes, "E-CPVRSL and CPCASE not consistent", prog_err_id);
          const double c = 100.0 + d * v + cs.cpsdon * l * v;
          if (c == 0.0) return zero_level_stop(errmes);
          share = 100.0 * l * v * cs.cpslen / c;
        } else if (v > -100.0 && mgdebg().on(43)) {
          const float e = 1.0f / static_cast<float>(pos.nstep * pos.nsint);
          share = (std::pow(1.0f + shock[at] / 100.0f, e) - 1.0f) * 100.0f;
        } else if (cpdoac) {
          share = 100.0 * v / ((k - 1.0) * v + 100.0 * n);
        } else {
          // The share of the level reached, multiplied through by n * ni. For v = 10, n = 2, ni =
          // 1 the first step gives 1000 / 200 = 5 and the second 1000 / 210, about 4.76; 1.05
          // times 1.0476 makes the full 1.10.
          share = 100.0 * v / ((n * (s - 1.0) + k - 1.0) * v + 100.0 * n * ni);
        }
      } else if (type != 'n') {
        // Type "n" passes through with `share` still equal to the whole shock.
        return stop_with(errmes, "E-Cannot shock this type of variable", user_err_id);
      }
      shock[at] = static_cast<float>(share);
    }
  }
}

}  // namespace hv
