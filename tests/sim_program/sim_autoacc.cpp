// Automatic accuracy of the test program: work files, start values,
// subintervals kept or done again, faces and warnings.
#include "sim_autoacc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cmf/result_units.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "run/run_loops.h"
#include "sim/accuracy_faces.h"
#include "sim/accuracy_figures.h"
#include "sim/step_work_files.h"
#include "sim/wkwens.h"
#include "sim_accuracy.h"
#include "sim_work.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"
#include "sys/platform_params.h"

namespace hv::simprog {

namespace {

constexpr char kCaller[] = "MG_PROGRAM";

// Shortest form to six significant digits for the messages, so 0.125 prints as 0.125 without
// trailing zeros.
std::string number(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The change of each value from `from` to `to`: per cent for a levels
// column, else the change itself.
std::vector<double> changes(const Columns& cols, const std::vector<double>& from, const std::vector<double>& to) {
  // A levels column needs a nonzero start value, as it is the divisor: 2.0 to 2.1 gives 5 per
  // cent, where another column would give 0.1.
  std::vector<double> c(to.size());
  for (std::size_t j = 0; j < to.size(); ++j)
    c[j] = cols.type[j] == 'p' ? 100.0 * (to[j] / from[j] - 1.0) : to[j] - from[j];
  return c;
}

}  // namespace

// The coefficients are installed from the model's start values before the SLC file is written,
// because the first subinterval reads its start values back from that file. Each unit's open flag
// is set next to its opening; later calls pass these flags along with the units.
AutoAccuracy start_automatic_accuracy(const simfix::SimModel& m, std::string& errmes) {
  AutoAccuracy acc;
  install_coefficients(m.x0);
  write_slc_file(acc.slcfil);
  acc.uwun = filetest::new_unit();
  WorkUnits& wu = work_units();
  Mglg1& lg = mglg1();
  wu.iwkun = open_unit(acc.iwfil, "new", "header");
  lg.iwkop = true;
  wu.ewkun = open_unit("sim.ewk", "new", "unformatted");
  lg.ewkop = true;
  wu.ensun = open_unit("sim.en0", "new", "unformatted");
  lg.ensop = true;
  wu.pnsun = open_unit("sim.pn0", "new", "unformatted");
  lg.pnsop = true;
  hvbnf1("machf", acc.machf, errmes);
  // One flag per component, variable by variable, so the flags line up with the solution columns
  // that end_of_subinterval indexes by the same number.
  for (std::size_t v = 0; v < m.vcnam.size(); ++v)
    for (std::int32_t k = 0; k < m.ncp[v]; ++k) acc.judged.push_back(m.vcvpqtype[v] != 'n');
  return acc;
}

// The first subinterval reads with position 1 on the SLC file; later ones use their own number as
// the position on the Interval Work file.
void start_coefficients(const AutoAccuracy& acc, std::int32_t ksint, std::int32_t kmstsl, std::string& errmes) {
  if (ksint == 1)
    mgrwcv("r", "b", mgslc1().slcun, acc.slcfil, 1, kmstsl, mglg1().uwkop, false, errmes);
  else
    mgrwcv("r", "b", work_units().iwkun, acc.iwfil, ksint, kmstsl, mglg1().uwkop, false, errmes);
}

// Works in a fixed order: figures, decision, end-solution files, then run totals. The files are
// written for a rejected attempt too, but the totals are reached only by a kept one.
bool end_of_subinterval(AutoAccuracy& acc, const MgondfArgs& a, const Subinterval& si, const Columns& cols,
                        const std::vector<double>& start0, const std::vector<double>& start,
                        const std::vector<std::int32_t>& steps, const std::vector<std::vector<double>>& results,
                        bool gragg, std::string& errmes) {
  const std::vector<double>& end = results.back();
  // Each value's figures: the extrapolation against that of the two
  // longer calculations.
  Figures f;
  // With other than three calculations there is no second extrapolation to compare with, so both
  // lists stay empty, and empty lists count as accurate.
  if (steps.size() == 3) {
    const std::vector<double> two = extrapolate({steps[1], steps[2]}, {results[1], results[2]}, gragg);
    const std::vector<double> c3 = changes(cols, start, end), c2 = changes(cols, start, two);
    for (std::size_t j = 0; j < end.size(); ++j)
      if (acc.judged[j]) f.variables.push_back(agreeing_figures(c3[j], c2[j], acc.machf));
    // The data are columns 8 and 9 counted from zero, compared as end values and not as changes,
    // so the results need at least ten columns.
    for (std::size_t j : {std::size_t{8}, std::size_t{9}}) f.data.push_back(agreeing_figures(end[j], two[j], acc.machf));
    const auto good = [&](const std::vector<std::int32_t>& v) {
      return std::to_string(std::count_if(v.begin(), v.end(), [&](std::int32_t x) { return x >= a.accfig; }));
    };
    hv_to_out('t', 0, "\\\\n (Subinterval number ", std::to_string(si.ksint), ": ", good(f.variables), " of ",
              std::to_string(f.variables.size()), " solution values and ", good(f.data), " of ",
              std::to_string(f.data.size()), " data values accurate to ", std::to_string(a.accfig), " figures.)");
  }
  // A forced subinterval is rejected whatever its figures and repeated at the same length.
  // Otherwise the length is halved, 0.5 becoming 0.25; that value matters only when false is
  // returned.
  bool accok = !si.forced && subinterval_accurate(f, a.acctst, a.accfig, a.accpc);
  acc.next_silen = si.forced ? si.silen : si.silen / 2.0;
  // Only a halved length can fall below the minimum: length 0.25 with minimum 0.2 would give
  // 0.125. Unless minsfl is 'c' this is a fatal error; with 'c' the inaccurate result is accepted
  // and goes on as a kept one.
  if (!accok && !si.forced && acc.next_silen < a.minsil) {
    hv_to_out('t', 0, "\\\\n %% Subinterval number ", std::to_string(si.ksint),
              " is not accurate enough, and half its length\\\\n   would be below the minimum subinterval length of ",
              number(a.minsil), ".");
    if (a.minsfl != 'c') {
      tf_set_message(errmes, "E-Minimum subinterval length fails");
      error_stop(kCaller, errmes, user_err_id);
    }
    hv_to_out('t', 0, " (Keeping it, as asked.)");
    accok = true;
  }

  // The end solution of this subinterval, and the previous end solution
  // that only a kept one replaces; a copy of the latter after each
  // subinterval, numbered as they were begun.
  const std::vector<double> total = changes(cols, start0, end);
  const std::vector<float> ens(total.begin(), total.end());
  const auto tbcol = static_cast<std::int32_t>(ens.size());
  WorkUnits& wu = work_units();
  write_end_solution(wu.ensun, ens);
  std::vector<float> pndsol(ens.size());
  mgceps(tbcol, pndsol, wu.ensun, wu.pnsun, mglg1().ensop, mglg1().pnsop, tbcol, 0, true, accok, si.ksint, errmes);
  // The copy below is made by file name, so output still buffered on the unit must reach the file
  // first or the copy could be short.
  fio::flush(wu.pnsun);
  std::filesystem::copy_file("sim.pn0", "sim.pn0." + std::to_string(si.ksinta),
                             std::filesystem::copy_options::overwrite_existing);

  if (!accok) {
    hv_to_out('t', 0, "\\\\n %% Redoing subinterval number ", std::to_string(si.ksint), " with length ",
              number(acc.next_silen), ".");
    return false;
  }
  // A kept subinterval: its warnings and figures count for the run.
  wkwens().nwensalloksubint += wkwens().nwens - si.nwens0;
  // The counts of the previous subinterval are dropped before the new figures go in, so that the
  // "endint" face shows this subinterval alone.
  clear_subinterval_figures();
  for (std::int32_t k : f.variables) add_accurate_figures(FigureKind::variable, k);
  for (std::int32_t k : f.data) add_accurate_figures(FigureKind::data, k);
  const AccuracyFigures& h = accuracy_figures();
  mgface("endint", "b", a.nmstsl, true, si.ksint, si.nsint, AccuracyFigures::mmfig, h.dnpfig_sint, h.vnpfig_sint,
         errmes);
  return true;
}

// Uses the run's figure counts, not those of the last subinterval, and passes the last subinterval
// number also as the number of subintervals.
void end_of_run(const MgondfArgs& a, std::int32_t ksint, bool wrnens, std::string& errmes) {
  const AccuracyFigures& h = accuracy_figures();
  mgface("end", "b", a.nmstsl, true, ksint, ksint, AccuracyFigures::mmfig, h.dnpfig, h.vnpfig, errmes);
  if (wrnens) {
    std::string ensmes(70, ' ');
    wkrens(wkwens().nwens, true, wkwens().nwensalloksubint, ensmes);
    // The message starts out blank, so only a text beginning with 'E' put there by the summary
    // stops the run.
    if (!ensmes.empty() && ensmes[0] == 'E') error_stop(kCaller, ensmes, user_err_id);
  }
  if (run_loops().programaccuracytoolow)
    mgface("veryend", "b", a.nmstsl, true, ksint, ksint, AccuracyFigures::mmfig, h.dnpfig, h.vnpfig, errmes);
}

}  // namespace hv::simprog
