// Workspace growth through a scratch file.
#include "sim/mgsvramnz.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/max_int.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "har/record_chains.h"
#include "help/manual_refs.h"
#include "sim/mgmnz.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/interruption.h"
#include "sys/open.h"
#include "sys/platform_params.h"
#include "sys/output_check.h"
#include "sys/units.h"

namespace hv {

namespace {

// Changes the lengths of the three workspace arrays `eqcoef`, `eqrow` and `eqcol` of `mgmnz` while
// keeping their entries. Each entry point writes the arrays it will replace to a sequential
// scratch file, releases them, allocates the new lengths, rewinds and reads the entries back in
// the order they were written. The recorded lengths `mmnz`, `mmnz1` and `mmnz2` must follow the
// arrays, and `set_mgmnz_minima` runs after them. Between release and read-back the entries exist
// only in the file, so a failure there stops the run, except where the analysis can fall back to
// compression.
constexpr char kGrow[] = "MGSVRAMNZ";
constexpr char kCut[] = "MGSVRAEQCOL";

// The `abort` keeps the `[[noreturn]]` promise even if `error_stop` were to come back, so code
// after a call may rely on the failed condition being excluded.
[[noreturn]] void stop(std::string_view routine, std::string_view message, std::int32_t cls,
                       std::optional<std::int32_t> status = std::nullopt) {
  error_stop(routine, message, cls, status);
  std::abort();
}

// Single-precision product truncated toward zero, kept wide; beyond the
// 4-byte limit the run stops instead of wrapping.
std::int32_t sized_product(float f, std::int32_t n, std::string_view routine) {
  // The factor and the product are single precision, so results can fall one short of the decimal
  // value: 1.3 x 1500 gives 1949, not 1950. The worked lengths in the tests depend on this.
  const std::int64_t v = static_cast<std::int64_t>(f * static_cast<float>(n));
  lu::check_workspace_entries(v, routine);
  return static_cast<std::int32_t>(v);
}

std::int32_t platform_int(std::string_view key) {
  std::int32_t v = 0;
  std::string e(llerrmes, ' ');
  hvbnf1(key, v, e);
  return v;
}

// The scratch file of one call: a fresh name in the folder of the run's
// work-file name, on a registry unit, deleted by the run's stop if the run
// ends before the routine closes it.
struct ScratchFile {
  std::int32_t unit = 0;

  // With `described` the unit is requested together with a description and the echo switch is off
  // during the open, then put back to its earlier value. Either way the unit and the file stay in
  // use until `close` is called, as there is no destructor to do it.
  void open(std::string_view routine, bool described, std::string& errmes) {
    if (described) {
      std::string desc = tf_fit("NZWKUN", 6);
      hvuni2("new", unit, desc, errmes);
    } else {
      hvunit("new", unit, errmes);
    }
    const std::string_view configured = tf_trim(hvbas1().mgmnzworkfile);
    const std::size_t slash = configured.rfind('/');
    // Without a slash the folder is the current one. A slash in first place is kept, so "/a.w5k"
    // gives "/" and not an empty folder, while "/tmp/a.w5k" gives "/tmp".
    const std::string folder = slash == std::string_view::npos ? std::string(".") : std::string(configured.substr(0, slash == 0 ? 1 : slash));
    std::string path;
    // Made (its name is taken by making it) and listed with no
    // interruption between.
    const InterruptionHold hold;
    bool ok = own_temp_file_in(folder, ".w5k", path);
    if (ok) {
      bool echo = false;
      if (described) {
        hvefo(echo, errmes);
        hvsefo(false, errmes);
      }
      opflpn(unit, path, "wro", "unformatted", ok, errmes);
      if (described) hvsefo(echo, errmes);
      if (ok) {
        // Puts the open file on the run's termination list for deletion. This stays inside the
        // interruption hold, so that no file is left behind unlisted.
        set_file_handle(unit, "sparse LU work file", "delete");
      } else {
        // The file already exists here, because making it is how its name was reserved, and it is
        // not yet on the termination list. It has to be removed by hand.
        std::remove(path.c_str());
      }
    }
    if (!ok) stop(routine, "E-Unable to open work file", user_err_id);
  }

  // The unit is closed before it is handed back to the registry, so it cannot be given out again
  // while still connected.
  void close(std::string& errmes) {
    clseq(unit, "delete", errmes);
    hvunit("end", unit, errmes);
  }
};

// Writes the whole array at its present length. The file is sequential, so the calls to `restore`
// must come in the same order as the calls to `save`. Element types other than `float` take the
// integer path.
template <class T>
void save(ScratchFile& f, const lu::LuArray<T>& a, std::int32_t mrecl, std::string& errmes) {
  const std::int32_t n = a.size();
  if constexpr (std::is_same_v<T, float>) {
    wr1r1(f.unit, n, std::span<const float>(a.data(), n), 1, n, mrecl, errmes);
  } else {
    wr1i1(f.unit, n, std::span<const std::int32_t>(a.data(), n), 1, n, mrecl, errmes);
  }
}

// Reads one saved array into the front of its replacement, offering the full new length as room.
// The count reported by the read is returned, and callers compare it with the old length to detect
// a file read out of step.
template <class T>
std::int32_t restore(ScratchFile& f, lu::LuArray<T>& a, std::string& errmes) {
  const std::int32_t n = a.size();
  std::int32_t total = 0;
  if constexpr (std::is_same_v<T, float>) {
    rd1r1(f.unit, n, std::span<float>(a.data(), n), 1, total, errmes);
  } else {
    rd1i1(f.unit, n, std::span<std::int32_t>(a.data(), n), 1, total, errmes);
  }
  return total;
}

void write_int_line(std::string_view a, std::int32_t v1, std::string_view b, std::int32_t v2, std::string_view c) {
  hv_to_out('t', 0, std::string(a), str_from_int(v1), std::string(b), str_from_int(v2), std::string(c));
}

}  // namespace

// Finds a length by probing: it allocates a generous length, and if that works gives it back and
// takes a somewhat smaller one, which leaves some memory for others. Failed probes lead to smaller
// ones, down to exactly `newminvalue`. With `reallocnotdone` true on return the arrays have their
// old lengths, so the caller must not count on `newminvalue` entries.
void mgsvramnz(std::string_view caller, std::string_view dowhich, bool trymore, std::int32_t newminvalue,
               bool& reallocnotdone, std::string& errmes) {
  Mgmnz& m = mgmnz();
  Hvbas1Variables& bas = hvbas1();
  reallocnotdone = false;

  // 2-3. What is to grow, and beyond what.
  const bool all3 = dowhich == "3";
  std::int32_t testval = 0;
  // The shortest array concerned decides whether growth is needed. With "fr" a short `eqcol` is
  // ignored. These are the recorded lengths, whereas the choice of arrays further down uses the
  // arrays' own sizes, so the two must agree on entry.
  if (all3) {
    testval = std::min({m.mmnz, m.mmnz1, m.mmnz2});
  } else if (dowhich == "fr") {
    testval = std::min(m.mmnz, m.mmnz1);
  } else {
    stop(kGrow, "E-Unexpected DOWHICH: " + std::string(dowhich), prog_err_id);
  }
  if (newminvalue <= 0) {
    hv_to_out('t', 0, " NewMinValue=", str_from_int(newminvalue));
    stop(kGrow, "E-Negative NewMinValue", prog_err_id);
  }
  if (testval >= newminvalue) {
    write_int_line(" NewMinValue=", newminvalue, ", TestVal=", testval, "");
    stop(kGrow, "E-NewMinValue not bigger than TESTVAL", prog_err_id);
  }

  // 4. Early compression in the analysis.
  const bool analysis = caller == "su24ag";
  auto compression_on = [&] { return tf_trim(bas.compresssu24a) == "yes"; };
  // Compression is chosen before any array or file is touched, once three first or second tries
  // have failed or four growths have been made. Debug switch 138 turns this shortcut off, and it
  // is not taken when compression is already on.
  if (analysis && !mgdebg().on(138) && !compression_on()) {
    std::string reason;
    if (m.numtry1fails + m.numtry2fails > 2) {
      reason = "Looks like cannot increase MMNZ etc much more";
    } else if (m.numnwalnz > 3) {
      reason = "Have increased MMNZ etc a few times before";
    }
    if (!reason.empty()) {
      tf_assign(bas.compresssu24a, "yes");
      hv_to_out('t', 0, "\\\\n %\\", "0", "INFORMATION. ", reason, ". So, \\\\n     instead of increasing MMNZ etc,\\\\n ",
                "   are turning on compression within SU24AG and",
                "\\\\n     continuing with the same MMNZ etc values.");
      reallocnotdone = true;
      return;
    }
  }

  // 5-6. Near the integer limit the growth rate comes down for the run.
  bool isint = false;
  const std::int32_t maxinteger = platform_max_int(isint, errmes);
  if (!isint) stop(kGrow, "E-Expect integer from max int call", prog_err_id);
  std::string rate(tf_trim(bas.increasemmnzratesu24));
  const float nmin = static_cast<float>(newminvalue);
  const float limit = static_cast<float>(maxinteger) * 0.98f;
  std::string newrate;
  // With a largest integer of 2147483647 the limit is about 2104534000. A minimum of 1800000000
  // gives 2160000000 at 1.2 and forces "slow". For 1700000000 the product at 1.2 fits but at 1.3
  // is 2210000000, so the two faster rates drop to "medium".
  if (nmin * 1.2f > limit) {
    if (rate != "slow") newrate = "slow";
  } else if (nmin * 1.3f > limit && (rate == "fast" || rate == "veryfast")) {
    newrate = "medium";
  }
  if (!newrate.empty()) {
    rate = newrate;
    tf_assign(bas.increasemmnzratesu24, rate);
    hv_to_out('t', 0,
              "\\\\n Are setting INCREASE_MMNZ \\\\n  to \"" + rate + "\" since new minimum value ",
              str_from_int(newminvalue), " for MMNZ\\\\n   is close to the largest value ", str_from_int(maxinteger),
              " allowed.");
    manreftt("hvd5.5.2.2", "[See section 5.2.2 of HVD-5.]", errmes);
  }

  // 7. The tries and their multipliers.
  std::vector<float> mult;
  // Multipliers of `newminvalue`, largest first. The list must end in 1.0, whose try uses
  // `newminvalue` itself. A list of one entry means no probing at all.
  if (!trymore || rate == "slow") {
    mult = {1.0f};
  } else if (rate == "medium") {
    mult = {1.2f, 1.1f, 1.05f, 1.0f};
  } else if (rate == "fast") {
    mult = {1.3f, 1.2f, 1.1f, 1.0f};
  } else if (rate == "veryfast") {
    mult = {1.5f, 1.35f, 1.15f, 1.0f};
  } else {
    stop(kGrow, "E-Unexpected value of IncreaseMMNZRateSU24: " + tf_fit(bas.increasemmnzratesu24, 8), prog_err_id);
  }
  // Turns the multiplier of a successful probe into the one to keep. For a minimum of 1500,
  // "medium" probes 1800 and keeps 1.1 x 1500 = 1650, "fast" probes 1949 and keeps 1.25 x 1500 =
  // 1875, and "veryfast" keeps its full 2250. "slow" has a single last try and does not get here.
  auto keep_multiplier = [&](float mm) {
    if (rate == "medium") return (mm + 1.0f) * 0.5f;
    if (rate == "fast") return (5.0f * mm + 1.0f) / 6.0f;
    return mm;
  };
  // The largest length that will be tried. It is worked out before the file is opened or an array
  // released, so a product beyond the integer limit stops the run with the arrays intact.
  const std::int32_t maxtryvalue =
      mult.size() == 1 ? newminvalue : std::max(newminvalue, sized_product(mult[0], newminvalue, kGrow));

  // 8. The arrays to replace, with their old lengths.
  const bool rep_coef = maxtryvalue > m.eqcoef.size();
  const bool rep_row = maxtryvalue > m.eqrow.size();
  const bool rep_col = all3 && maxtryvalue > m.eqcol.size();
  // Taken before the release, since the old lengths serve later as lower bounds for the new ones
  // and as the expected read-back counts.
  const std::int32_t coef_orig = m.eqcoef.size();
  const std::int32_t row_orig = m.eqrow.size();
  const std::int32_t col_orig = m.eqcol.size();

  // 9-11. Save and release them.
  ScratchFile file;
  file.open(kGrow, true, errmes);
  const std::int32_t mmrlr = platform_int("mmrlr");
  const std::int32_t mmrli = platform_int("mmrli");
  if (rep_coef) save(file, m.eqcoef, mmrlr, errmes);
  if (rep_row) save(file, m.eqrow, mmrli, errmes);
  if (rep_col) save(file, m.eqcol, mmrli, errmes);
  if ((rep_coef && m.eqcoef.release() != 0) || (rep_row && m.eqrow.release() != 0) ||
      (rep_col && m.eqcol.release() != 0)) {
    stop(kGrow, errmes, dealloc_err_id, 1);
  }

  // Stops at the first refusal and may leave some arrays allocated, so a failed call must be
  // followed by `release_replaced`. `at_least_old` is set for lengths that may be kept, because
  // the saved entries must fit. Mere probes do without it.
  auto allocate_replaced = [&](std::int64_t len, bool at_least_old) {
    int st = 0;
    if (rep_coef && st == 0) st = m.eqcoef.allocate(at_least_old ? std::max<std::int64_t>(len, coef_orig) : len);
    if (rep_row && st == 0) st = m.eqrow.allocate(at_least_old ? std::max<std::int64_t>(len, row_orig) : len);
    if (rep_col && st == 0) st = m.eqcol.allocate(at_least_old ? std::max<std::int64_t>(len, col_orig) : len);
    return st;
  };
  auto release_replaced = [&] {
    if (rep_coef) m.eqcoef.release();
    if (rep_row) m.eqrow.release();
    if (rep_col) m.eqcol.release();
  };

  // 12. The try loop.
  std::size_t count = mult.size();
  bool first_round = true;
  std::int64_t minfail = 0;
  bool grown = false;
  // Each pass ends in success, a smaller try, a new round of smaller tries, or the failure of the
  // last try. `minfail` holds the smallest length known to fail, and nothing at or above it is
  // requested again.
  for (std::size_t i = 1; i <= count;) {
    const bool last = i == count;
    // The last try avoids the float product, which could round below the minimum: 1800000001
    // becomes 1800000000 in single precision.
    const std::int32_t tryvalue = last ? newminvalue : sized_product(mult[i - 1], newminvalue, kGrow);
    if (tryvalue <= 0 || tryvalue < newminvalue) {
      write_int_line("NewMinValue=", newminvalue, " but TryValue=", tryvalue, ".");
      stop(kGrow, "E-Bad TryValue", prog_err_id);
    }
    // One above the first try, so that this try is not skipped as already failed.
    if (first_round && i == 1) minfail = static_cast<std::int64_t>(tryvalue) + 1;
    bool failed = false;
    if (tryvalue >= minfail) {
      if (!last) {
        ++i;
        continue;
      }
      // An earlier product had already been cut down to `newminvalue` and refused, so the last try
      // counts as failed without a request.
      failed = true;
    } else if (allocate_replaced(tryvalue, last) != 0) {
      release_replaced();
      failed = true;
    }
    if (!failed) {
      if (!last) {
        // The probe's arrays go first, so the kept ones can use the same memory. The kept lengths
        // are never below the old ones, so an old `eqcoef` of 1700 stays at 1700 when only 1500 is
        // kept for the others.
        release_replaced();
        const std::int32_t keep = sized_product(keep_multiplier(mult[i - 1]), newminvalue, kGrow);
        if (rep_col) {
          std::string ch(12, ' ');
          std::int32_t len = 0;
          hvpitc(std::max(keep, col_orig), ch, len, errmes);
        }
        if (allocate_replaced(keep, true) != 0) {
          hv_to_out('t', 0, "\\\\n ** Reallocation failed.");
          stop(kGrow, errmes, alloc_err_id, lu::kAllocFailStatus);
        }
      }
      grown = true;
      break;
    }
    // The smallest probe above the minimum failed, so a new round divides the remaining gap in
    // thirds. From 1.05 the multipliers become about 1.033, 1.017 and 1, which for 1500 means
    // tries near 1550 and 1525. Rounds end once the next-to-last product is cut down to
    // `newminvalue`.
    if (!last && i == count - 1 && tryvalue > newminvalue) {
      hv_to_out('t', 0, " [Trying ", str_from_int(tryvalue), " failed. Trying smaller values.]");
      const float mm = mult[i - 1];
      mult = {(2.0f * mm + 1.0f) / 3.0f, (mm + 2.0f) / 3.0f, 1.0f};
      count = 3;
      minfail = tryvalue;
      first_round = false;
      i = 1;
      continue;
    }
    if (!last) {
      hv_to_out('t', 0, "(MGSVRAMNZ - TRY ", str_from_int(static_cast<std::int32_t>(i)), " did not work)");
      // These counts carry over to later calls and feed the early compression test. A failure that
      // starts a new round is not counted, nor is that of the last try.
      if (i == 1) ++m.numtry1fails;
      if (i == 2) ++m.numtry2fails;
      if (i == 3) ++m.numtry3fails;
      minfail = tryvalue;
      ++i;
      continue;
    }
    // The last try failed.
    if (analysis && !mgdebg().on(134) && !compression_on()) {
      int st = 0;
      if (rep_coef && st == 0) st = m.eqcoef.allocate(coef_orig);
      if (rep_row && st == 0) st = m.eqrow.allocate(row_orig);
      if (rep_col && st == 0) st = m.eqcol.allocate(col_orig);
      if (st != 0) stop(kGrow, errmes, alloc_err_id, lu::kAllocFailStatus);
      tf_assign(bas.compresssu24a, "yes");
      hv_to_out('t', 0, "\\\\n %\\", "0",
                "INFORMATION. Could not increase MMNZ etc because\\\\n     of insufficient memory.\\\\n  Instead turning "
                "on compression within SU24AG and\\\\n     continuing with the same MMNZ etc values.");
      reallocnotdone = true;
      break;
    }
    stop(kGrow, errmes, alloc_err_id, lu::kAllocFailStatus);
  }
  // Only real growth is counted, not a fallback to compression, as the early test takes more than
  // three as a sign to stop growing.
  if (grown) ++m.numnwalnz;

  // 13. Lengths, markers and the saved entries back.
  if (rep_coef) std::fill_n(m.eqcoef.data(), m.eqcoef.size(), kEqcoefGrowthMarker);
  // Refreshed for all three arrays, replaced or not, and before `set_mgmnz_minima`, which derives
  // the smallest lengths from them.
  m.mmnz = m.eqrow.size();
  m.mmnz1 = m.eqcoef.size();
  m.mmnz2 = m.eqcol.size();
  set_mgmnz_minima();
  if (all3) {
    std::string ch(12, ' ');
    std::int32_t len = 0;
    hvpitc(m.mmnz2, ch, len, errmes);
  }
  hvrew(file.unit, errmes);
  // Same order as the saves: coefficients, rows, columns. A count that differs from the old length
  // means the file and the arrays are out of step, and the run stops.
  if (rep_coef && restore(file, m.eqcoef, errmes) != coef_orig) stop(kGrow, "E-NHERE1,CoefDimOrig problem", prog_err_id);
  if (rep_row && restore(file, m.eqrow, errmes) != row_orig) stop(kGrow, "E-NHERE2,RowDimOrig problem", prog_err_id);
  if (rep_col && restore(file, m.eqcol, errmes) != col_orig) stop(kGrow, "E-NHERE3,ColDimOrig problem", prog_err_id);
  file.close(errmes);
}

// Adds exactly the numbers asked for, with no probing and no compression fallback. An extra of
// zero or less leaves that array alone. Unlike `mgsvramnz`, it neither marks the added part of
// `eqcoef` nor counts as a growth in `numnwalnz`.
void mgsvramnzxx(std::int32_t coefextra, std::int32_t rowextra, std::int32_t colextra, std::string& errmes) {
  Mgmnz& m = mgmnz();
  // The new lengths first: a sum beyond the 4-byte limit stops before
  // anything is touched.
  const std::int64_t coef_new = static_cast<std::int64_t>(m.eqcoef.size()) + std::max(coefextra, 0);
  const std::int64_t row_new = static_cast<std::int64_t>(m.eqrow.size()) + std::max(rowextra, 0);
  const std::int64_t col_new = static_cast<std::int64_t>(m.eqcol.size()) + std::max(colextra, 0);
  // Checking the largest of the three sums covers the other two, which makes the later casts to 4
  // bytes exact.
  lu::check_workspace_entries(std::max({coef_new, row_new, col_new}), kGrow);

  ScratchFile file;
  file.open(kGrow, false, errmes);
  const std::int32_t mmrlr = platform_int("mmrlr");
  const std::int32_t mmrli = platform_int("mmrli");
  const std::int32_t coef_orig = m.eqcoef.size();
  const std::int32_t row_orig = m.eqrow.size();
  const std::int32_t col_orig = m.eqcol.size();
  if (coefextra > 0) save(file, m.eqcoef, mmrlr, errmes);
  if (rowextra > 0) save(file, m.eqrow, mmrli, errmes);
  if (colextra > 0) save(file, m.eqcol, mmrli, errmes);
  if ((coefextra > 0 && m.eqcoef.release() != 0) || (rowextra > 0 && m.eqrow.release() != 0) ||
      (colextra > 0 && m.eqcol.release() != 0)) {
    stop(kGrow, errmes, dealloc_err_id, 1);
  }
  // Works only on a released array whose entries are already on file, and updates the recorded
  // length once the allocation has succeeded.
  auto grow = [&](auto& arr, std::int32_t extra, std::int32_t orig, std::int64_t len, std::string_view name,
                  std::int32_t& figure) {
    if (extra <= 0) return;
    hv_to_out('t', 0, "  [MGSVRAMNZ. Increasing " + std::string(name) + " by ", str_from_int(extra), ".]");
    hv_to_out('t', 0, "  [MGSVRAMNZ. Increasing " + std::string(name) + " from ", str_from_int(orig), " to ",
              str_from_int(static_cast<std::int32_t>(len)), ".]");
    if (arr.allocate(len) != 0) stop(kGrow, errmes, alloc_err_id, lu::kAllocFailStatus);
    figure = static_cast<std::int32_t>(len);
  };
  // The order here, columns first, may differ from that of the file, since nothing is read until
  // all the arrays are allocated.
  grow(m.eqcol, colextra, col_orig, col_new, "MMNZ2", m.mmnz2);
  grow(m.eqcoef, coefextra, coef_orig, coef_new, "MMNZ1", m.mmnz1);
  grow(m.eqrow, rowextra, row_orig, row_new, "MMNZ", m.mmnz);
  hvrew(file.unit, errmes);
  if (coefextra > 0 && restore(file, m.eqcoef, errmes) != coef_orig) {
    stop(kGrow, "E-NHERE1,MMNZ1Orig problem", prog_err_id);
  }
  if (rowextra > 0 && restore(file, m.eqrow, errmes) != row_orig) stop(kGrow, "E-NHERE2,MMNZOrig problem", prog_err_id);
  if (colextra > 0 && restore(file, m.eqcol, errmes) != col_orig) {
    stop(kGrow, "E-NHERE3,MMNZ2Orig problem", prog_err_id);
  }
  file.close(errmes);
  // Needs the recorded lengths set by `grow`. For example, lengths of 13 for `eqcoef` and 14 for
  // `eqrow` give an `mmnz48` of 13.
  set_mgmnz_minima();
}

// Shortens `eqcol` to `newvalue` entries and leaves the other arrays alone. Entries past
// `newvalue` are lost, so the caller must be finished with them. A value equal to the present
// length is accepted, a larger one stops the run.
void mgsvraeqcol(std::int32_t newvalue, std::string& errmes) {
  Mgmnz& m = mgmnz();
  const std::int32_t dimorig = m.eqcol.size();
  if (newvalue > dimorig) stop(kCut, "E-NewValue,DimOrig problem", prog_err_id);
  ScratchFile file;
  file.open(kCut, false, errmes);
  const std::int32_t mmrli = platform_int("mmrli");
  // Only the first `newvalue` of the `dimorig` entries are written, so the read-back fills the
  // shorter array exactly. Cutting 15 to 5 saves and restores entries 1 to 5.
  wr1i1(file.unit, dimorig, std::span<const std::int32_t>(m.eqcol.data(), dimorig), 1, newvalue, mmrli, errmes);
  if (m.eqcol.release() != 0) stop(kCut, errmes, dealloc_err_id, 1);
  hv_to_out('t', 0, "  [MGSVRAEQCOL. Reallocating MMNZ2 from ", str_from_int(dimorig), " down to ",
            str_from_int(newvalue), ".]");
  if (m.eqcol.allocate(newvalue) != 0) stop(kCut, errmes, alloc_err_id, lu::kAllocFailStatus);
  m.mmnz2 = m.eqcol.size();
  set_mgmnz_minima();
  hvrew(file.unit, errmes);
  if (restore(file, m.eqcol, errmes) != newvalue) stop(kCut, "E-NHERE,NewValue problem", prog_err_id);
  file.close(errmes);
}

}  // namespace hv
