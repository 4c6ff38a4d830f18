// The work files of a run.
#include "cmf/work_files.h"

#include <functional>

#include "cmf/result_units.h"
#include "cmf/run_inputs.h"
#include "cmf/run_settings.h"
#include "core/output.h"
#include "core/state.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "core/words.h"
#include "help/manual_refs.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/direct.h"
#include "sys/echo_switches.h"
#include "sys/interruption.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/run_files.h"
#include "sys/tempnames.h"
#include "sys/units.h"

namespace hv {

namespace {
constexpr char kMgondf[] = "MGONDF";

std::string suffixed(const std::string& stem, const MgondfState::Suffix& s) {
  return tf_fit(stem + s.text.substr(0, static_cast<std::size_t>(s.len)), 512);
}
std::string suffixed(const std::string& stem, std::string_view suffix) { return tf_fit(stem + std::string(suffix), 512); }

void new_unit(std::int32_t& unit, std::string_view desc, std::string& errmes) {
  std::string d = tf_fit(desc, 6);
  hvuni2("new", unit, d, errmes);
}

// Opens a work file; a failure stops with `fail` of class `cls`.
void open_work(std::int32_t unit, const std::string& name, std::string_view status, std::string_view ftype,
               bool& openok, std::string_view fail, std::string& errmes, std::int32_t cls = user_err_id) {
  open_output(kMgondf, unit, tf_trim(name), status, ftype, openok, errmes);
  if (!openok) mgondf_stop(errmes, fail, cls);
}

// The name of a scratch file of the run (`what` names it in the report):
// `wanted` when it is free, else the first free numbered temporary name
// with `suffix`; a file the run did not make is never taken over. When no
// name is free the run stops with `fail`.
std::string scratch_name(const std::string& wanted, std::string_view suffix,
                         std::string_view what, std::string_view fail, std::string& errmes) {
  const std::string other = own_file_name(wanted, suffix);
  if (other.empty()) {
    hv_to_out('t', 0, "\\\\n %% The name '", wanted, "' for the ", what,
              " is taken, and no temporary name ending in '", suffix, "' is free.");
    mgondf_stop(errmes, fail);
  }
  return other;
}

// Opens a scratch file under a name `scratch_name` gave: one try (the name
// was free, so another would not help); a failure stops with `fail` after a
// line naming the file. An error stop removes the file again unless
// `keep_when` says otherwise.
void open_scratch(std::int32_t unit, const std::string& name, bool& openok,
                  std::string_view what, std::string_view fail, std::function<bool()> keep_when,
                  std::string& errmes, std::string_view ftype = "header") {
  // Made and recorded with no interruption between.
  const InterruptionHold hold;
  open_state().end_on_lasting_refusal = true;
  {
    // Made exclusively, never through a link.
    const OwnFileOpening own;
    open_output(kMgondf, unit, name, "new", ftype, openok, errmes);
  }
  open_state().end_on_lasting_refusal = false;
  if (!openok) {
    hv_to_out('t', 0, "\\\\n %% Unable to create the ", what, " '", name, "'.");
    mgondf_stop(errmes, fail);
  }
  add_made_file(name, std::move(keep_when));
}

// A name taken from the Command file's root when there is one, else a new
// temporary name, with `suffix`.
std::string root_or_temp(const MgondfState& st, std::string_view suffix, std::string& errmes) {
  std::string name(512, ' ');
  hvtmpn(suffix, name, errmes);
  if (st.iscmdf && st.cmrtok) name = tf_fit(std::string(tf_trim(st.cmroot)) + std::string(suffix), 512);
  return name;
}

bool method_is(const MgondfArgs& a, std::string_view m) { return tf_trim(a.method) == m; }

// Step 2: the RDT file; its name.
std::string open_rdt(MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  constexpr char kFail[] = "E-Unable to open RDT file";
  const std::string suffix = a.pgdsim ? st.rdt.text.substr(0, static_cast<std::size_t>(st.rdt.len)) : ".rdt";
  std::string name = a.pgdsim ? suffixed(solution_stem(a), st.rdt) : root_or_temp(st, ".rdt", errmes);
  name = scratch_name(std::string(tf_trim(name)), suffix, "RDT file", kFail, errmes);
  open_scratch(a.rdtun, name, a.rdtop, "RDT file", kFail, {}, errmes);
  return tf_fit(name, 512);
}

// Step 3: the file of assertion and arithmetic failures, named after the
// RDT file.
void open_assert_fail(std::string base, std::string& errmes) {
  Mgbas1& b1 = mgbas1();
  new_unit(b1.assertfailunit, "ASFLUN", errmes);
  hvomsf(base, ".rdt", errmes);
  std::string part = "-assert-arith-fail";
  if (mslave().isslave) {
    const std::int32_t k = mslave().thisslavekmstsl;
    if (k != 2 && k != 3) mgondf_stop(errmes, "E-Unexpected ThisSlaveKMSTSL value", prog_err_id);
    part += k == 2 ? "-ms2" : "-ms3";
  }
  std::size_t n = std::max<std::size_t>(tf_len_trim(base), 1);
  n = std::min(n, 508 - part.size());
  constexpr char kFail[] = "E-Unable to open Assert Fail file";
  constexpr char kWhat[] = "file of assertion and arithmetic failures";
  const std::string name = scratch_name(base.substr(0, n) + part + ".har", part + ".har", kWhat, kFail, errmes);
  b1.assertfailfilename = tf_fit(name, 512);
  // Kept by an error stop, as at the end of the run, once it holds values.
  open_scratch(b1.assertfailunit, name, b1.assertfailopen, kWhat, kFail,
               [] { return mgbas1().numheadassertfailwritten >= 1; }, errmes);
}

// Steps 4 to 6: DWK, IWK, EWK and E2K.
void open_solution_work(MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  Mgbas1& b1 = mgbas1();
  Mglg1& lg = mglg1();
  WorkUnits& wu = work_units();
  const std::string stem = solution_stem(a);
  const bool servant = mslave().isslave;
  if (method_is(a, "gragg") || method_is(a, "midpt")) {
    b1.dwkfil = suffixed(stem, st.dwk);
    output_refusal(tf_trim(b1.dwkfil), {.from_temporary_log = true, .stop_as = kMgondf, .errmes = &errmes});
    opdpfn(wu.dwkun, tf_trim(b1.dwkfil), "new", "unformatted", 0, 0, b1.usedoublec ? 2 * a.mmrdr : a.mmrdr,
           lg.dwkop, errmes);
    if (!lg.dwkop) mgondf_stop(errmes, "E-Unable to open DWK file");
  }
  if (a.pgdsim && (a.nsint > 1 || a.autacc || run_settings().newtrptlog.rnwterrend)) {
    b1.iwkfil = servant ? mslave().thisslaveiwkfile : suffixed(stem, st.iwk);
    open_work(wu.iwkun, b1.iwkfil, servant ? "wro" : "new", "header", lg.iwkop, "E-Unable to open IWK file",
              errmes);
  }
  if (a.pgdoeq && (a.ndewk || (a.autacc && !mgdebg().on(74)))) {
    open_work(wu.ewkun, b1.ewkfil, "new", "unformatted", lg.ewkop, "E-EWK file not opened", errmes,
              prog_err_id);
  }
  E2wk& e2 = e2wk();
  if (a.pgdoeq && e2.use2un) {
    const std::string name = root_or_temp(st, ".e2k", errmes);
    open_work(e2.e2kun, name, "new", "unformatted", e2.e2kop, "E-E2K file not opened", errmes, prog_err_id);
  }
}

// Step 7: settings the work files depend on, and the subtotal files.
void settings_and_subtotals(MgondfArgs& a, std::string& errmes) {
  Mgbas1& b1 = mgbas1();
  Mglg1& lg = mglg1();
  WorkUnits& wu = work_units();
  const bool servant = mslave().isslave;
  lg.kpeqs = a.usoebc;
  if (!a.extrap && !method_is(a, "path")) a.nsint = 1;
  if (a.usoebc && a.wrsvi) {
    hv_to_out('t', 0, "\\\\n %% Writing SVI file is not allowed when using existing Equations/BCV files.");
    mgondf_stop(errmes, "E-WRSVI,USOEBC incompatible");
  }
  if (a.nsubto <= 0) return;
  const std::string stem = solution_stem(a);
  if (a.autacc || a.nsint > 1) {
    b1.pnsfil = servant ? mslave().thisslavepnsfile : suffixed(stem, ".pn0");
    open_work(wu.pnsun, b1.pnsfil, servant ? "wro" : "new", "unformatted", lg.pnsop,
              "E-Unable to open PNS work file", errmes);
  }
  b1.ensfil = servant ? mslave().thisslaveensfile : suffixed(stem, ".en0");
  open_work(wu.ensun, b1.ensfil, servant ? "wro" : "new", "unformatted", lg.ensop,
            "E-Unable to open ENS work file", errmes);
  if (servant) {
    open_work(wu.sbtun, mslave().thisslavesbtfile, "old", "unformatted", lg.sbtop, "E-Unable to open SBT file",
              errmes);
  }
}

// Step 8: the accuracy summary file of an automatic-accuracy run, made
// empty now and filled by the extrapolation.
void make_aal(const MgondfArgs& a, std::string& errmes) {
  EngineWorkFiles& ew = engine_work_files();
  ew.doaal = false;
  ew.aalfil.assign(512, ' ');
  if (!a.autacc || !a.pgdsim) return;
  ew.doaal = true;
  std::string base = mgbas1().slnfil;
  hvomsf(base, ".sl4", errmes);
  ew.aalfil = tf_fit(std::string(tf_trim(base)) + ".aal", 512);
  std::int32_t u = 0;
  new_unit(u, "AA1UN", errmes);
  bool ok = false;
  open_work(u, ew.aalfil, "new", "formatted", ok, "E-Could not open AAL file", errmes);
  clseq(u, "keep", errmes);
  hvunit("end", u, errmes);
}

// Step 9: skipping the accurate run of a complementarity simulation.
void check_complementarity_shortcut(const MgondfArgs& a, std::string& errmes) {
  if (!run_settings().cpskac || !a.pgdsim) return;
  if (a.nmstsl == 1 && a.nsint == 1 && !a.autacc && method_is(a, "euler")) return;
  hv_to_out('t', 0,
            "\\\\n \"complementarity do_acc_run = no ;\" is only allowed\\\\n  if are doing single multi-step Euler "
            "solve over one\\\\n  subinterval without automatic accuracy. Since this\\\\n  not the case here, will "
            "not continue.");
  manreftt("hvd3.16.5.6", "[See section 16.5.6 of HVD-3.]", errmes);
  mgondf_stop(errmes, "E-Problem setting up not to do accurate run");
}

// Step 10: memory sharing.
void check_memory_sharing(const MgondfArgs& a, std::string& errmes) {
  auto& m = run_settings().mgmemwf;
  const bool sharing = m.csshm || m.nzshm;
  if (!a.svef && !a.pgdsim) {
    if (sharing) {
      hv_to_out('t', 0,
                "\\\\n [Memory sharing not relevant since not doing simulation or saving Equations file.]");
    }
    m.csshm = m.nzshm = false;
  } else {
    if (m.nzshm && a.pgdsim && a.svef) {
      hv_to_out('t', 0,
                "\\\\n %% When sharing memory, cannot save an Equations file\\\\n  and do a simulation on the same "
                "run. \\\\n Please choose one or the other.");
      mgondf_stop(errmes, "E-Sharing memory. Do sim or save Eq file (not both)");
    }
    if (sharing && a.usoebc) {
      hv_to_out('t', 0, "\\\\n %% Cannot share memory when use existing Eq and BCV files.");
      mgondf_stop(errmes, "E-Sharing memory not compatible with old EQ,BCV files.");
    }
  }
  EngineWorkFiles& ew = engine_work_files();
  ew.usefgawk = ew.usemvwk = ew.usesol1wk = ew.usemstsolwk = ew.udcshm = ew.vcshm = ew.usesimwk = m.nzshm;
}

// Step 11: the work files of memory sharing.
void open_sharing_work(const MgondfArgs& a, std::string& errmes) {
  EngineWorkFiles& ew = engine_work_files();
  if (!a.pgdsim) ew.usefgawk = ew.usemvwk = ew.usesol1wk = ew.usemstsolwk = ew.usesimwk = false;
  if (!a.autacc && a.nsint <= 1) ew.usefgawk = ew.usemvwk = false;
  ew.fgawkop = ew.mvwkop = ew.sol1wkop = ew.mstsolwkop = ew.simwkop = false;
  const std::string stem = solution_stem(a);
  struct Work {
    bool use;
    std::string& name;
    std::string_view suffix;
    std::int32_t& unit;
    std::string_view desc;
    bool& open;
    std::string_view fail;
  };
  const Work before[] = {
      {ew.usefgawk, ew.fgawkfil, ".fak", ew.fgawkun, "FGAWUN", ew.fgawkop, "E-Unable to open FGA work file"},
      {ew.usemvwk, ew.mvwkfil, ".mvk", ew.mvwkun, "MVWKUN", ew.mvwkop, "E-Unable to open MV work file"},
      {ew.usesol1wk, ew.sol1wkfil, ".s1k", ew.sol1wkun, "SL1WKU", ew.sol1wkop, "E-Unable to open SOL1 work file"},
      {ew.usemstsolwk, ew.mstsolwkfil, ".msk", ew.mstsolwkun, "MSTSLK", ew.mstsolwkop,
       "E-Unable to open MSTSOL work file"},
  };
  const Work sim{ew.usesimwk, ew.simwkfil, ".smk", ew.simwkun, "SIMWK", ew.simwkop,
                 "E-Unable to open Simulation work file"};
  auto open_one = [&](const Work& w) {
    if (!w.use) return;
    w.name = suffixed(stem, w.suffix);
    new_unit(w.unit, w.desc, errmes);
    open_work(w.unit, w.name, "new", "unformatted", w.open, w.fail, errmes);
  };
  for (const Work& w : before) open_one(w);
  ew.cndwkfil = a.pgdsim ? suffixed(stem, ".cdk") : std::string(512, ' ');
  open_one(sim);
}

// Step 12: the current-step subtotals file.
void open_css(MgondfArgs& a, std::string& errmes) {
  a.cstsop = false;
  a.cstsun = 0;
  if (!a.pgdocp || !a.pgdsim) return;
  new_unit(a.cstsun, "CSTSUN", errmes);
  open_work(a.cstsun, suffixed(solution_stem(a), ".css"), "new", "unformatted", a.cstsop,
            "E-Unable to open Current Step Subtotals work file", errmes);
}

// Step 13: coefficient values at every step (debug option 248).
void open_dump_cuv(const MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  if (mslave().isslave || !st.iscmdf) return;
  EngineWorkFiles& ew = engine_work_files();
  ew.dumpcuvallsteps = mgdebg().on(248);
  if (!ew.dumpcuvallsteps) return;
  std::string base = a.pgdsim ? mgbas1().slnfil : hvbas1().cmdfil;
  hvomsf(base, a.pgdsim ? ".sl4" : ".cmf", errmes);
  ew.dumpcuvallstepsfile = tf_fit(std::string(tf_trim(base)) + "-DumpCUV.har", 512);
  new_unit(ew.dumpcuvallstepsunit, "DCUVAS", errmes);
  bool ok = false;
  open_work(ew.dumpcuvallstepsunit, ew.dumpcuvallstepsfile, "new", "header", ok,
            "E-Unable to open DumpCUVAllSteps file", errmes);
}

}  // namespace

void mgondf_work_names(MgondfArgs& a, MgondfState& st) {
  const std::string stem = solution_stem(a);
  mgbas1().ewkfil = suffixed(stem, st.ewk);
  mgbas1().uwfil = suffixed(stem, st.uwk);
}

void mgondf_step_work_files(MgondfArgs& a, MgondfState& st, std::string& errmes) {
  Mgbas1& b1 = mgbas1();
  Mglg1& lg = mglg1();
  WorkUnits& wu = work_units();
  const std::string stem = solution_stem(a);
  const bool servant = mslave().isslave;
  hvsefo(false, errmes);
  b1.swkfil = suffixed(stem, st.swk);
  b1.pwkfil = servant ? mslave().thisslavepwkfile : suffixed(stem, st.pwk);
  if (!servant && !mslave().ismaster) {
    // A run alone makes its step work files as its own: a name taken by a
    // file it did not make is passed over for a free numbered one. (A
    // master's servants find these files by their names.)
    constexpr char kSwkFail[] = "E-Unable to open SWK file";
    constexpr char kPwkFail[] = "E-Unable to open PWK file";
    const auto suffix = [](const MgondfState::Suffix& x) { return x.text.substr(0, static_cast<std::size_t>(x.len)); };
    b1.swkfil = tf_fit(scratch_name(std::string(tf_trim(b1.swkfil)), suffix(st.swk), "SWK file", kSwkFail, errmes), 512);
    open_scratch(wu.swkun, std::string(tf_trim(b1.swkfil)), lg.swkop, "SWK file", kSwkFail, {}, errmes, "unformatted");
    hvsefo(false, errmes);
    b1.pwkfil = tf_fit(scratch_name(std::string(tf_trim(b1.pwkfil)), suffix(st.pwk), "PWK file", kPwkFail, errmes), 512);
    open_scratch(wu.pwkun, std::string(tf_trim(b1.pwkfil)), lg.pwkop, "PWK file", kPwkFail, {}, errmes, "unformatted");
  } else {
    open_work(wu.swkun, b1.swkfil, servant ? "old" : "new", "unformatted", lg.swkop, "E-Unable to open SWK file",
              errmes);
    hvsefo(false, errmes);
    open_work(wu.pwkun, b1.pwkfil, servant ? "wro" : "new", "unformatted", lg.pwkop, "E-Unable to open PWK file",
              errmes);
  }
  hvsefo(true, errmes);
}

void mgondf_work_files(MgondfArgs& a, MgondfState& st, std::string& errmes) {
  hvsefo(false, errmes);
  const std::string rdt = open_rdt(a, st, errmes);
  open_assert_fail(rdt, errmes);
  open_solution_work(a, st, errmes);
  hvsefo(true, errmes);
  settings_and_subtotals(a, errmes);
  make_aal(a, errmes);
  check_complementarity_shortcut(a, errmes);
  check_memory_sharing(a, errmes);
  open_sharing_work(a, errmes);
  open_css(a, errmes);
  open_dump_cuv(a, st, errmes);
}

}  // namespace hv
