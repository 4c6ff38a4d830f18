// The set-up of a run, in its fixed order: options and Command file, the
// auxiliary files and run options, the model tables, what the run does, its
// data files and the warning counters.
#include "run/setup_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/debug_options.h"
#include "cmf/extra_check.h"
#include "cmf/extra_counts.h"
#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "cmf/lu_options.h"
#include "cmf/mgondf.h"
#include "cmf/options_menu.h"
#include "cmf/prototypes.h"
#include "cmf/result_units.h"
#include "cmf/run_plan.h"
#include "cmf/run_settings.h"
#include "cmf/run_switches.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "help/manual_refs.h"
#include "har/data_get.h"
#include "model/action_times.h"
#include "model/aux_file_checks.h"
#include "model/aux_table_rules.h"
#include "model/aux_files.h"
#include "model/aux_table_read.h"
#include "model/axs_head.h"
#include "model/coef_alloc.h"
#include "model/coef_tables.h"
#include "model/code_arrays.h"
#include "model/comp_tables.h"
#include "model/element_scratch.h"
#include "model/engine_counts.h"
#include "model/engine_stores.h"
#include "model/formula_tables.h"
#include "model/io_tables.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/small_stores.h"
#include "model/statement_groups.h"
#include "model/var_tables.h"
#include "model/warning_summaries.h"
#include "model/pass_state.h"
#include "model/range_warnings.h"
#include "run/aux_checks.h"
#include "run/capabilities.h"
#include "run/accuracy_summaries.h"
#include "run/module_fit.h"
#include "run/servant_watch.h"
#include "sim/complementarity.h"
#include "sim/mgclos.h"
#include "sim/mgcsbt.h"
#include "run/display_file.h"
#include "run/main_program.h"
#include "run/master_setup.h"
#include "run/mgrjsl.h"
#include "run/mslave.h"
#include "run/servant_names.h"
#include "run/program_identity.h"
#include "run/trevo12_module.h"
#include "sys/inquire.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/platform.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"
#include "sys/oscmd.h"
#include "sys/run_files.h"
#include "sys/switches.h"

namespace hv {

// The record is made at the first call and lives to the end of the program, so references to it
// stay valid. The steps below pass their results on through it instead of through arguments.
SetupState& setup_state() {
  static SetupState record;
  return record;
}

namespace {

constexpr const char* kCaller = mgprog::kProgramKind;

// Does not return, and callers rely on that by writing no `return` after it. `cls` separates
// errors of the user or the data (`user_err_id`) from broken assumptions of the program
// (`prog_err_id`).
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kCaller, errmes, text, cls);
}

// Gives a table at least one entry, so that an empty one still has a first element: 0 becomes 1,
// while 7 stays 7. Reads of entry `[0]` below depend on this.
std::int32_t one(std::int32_t n) { return std::max(n, 1); }

// Flags of the Auxiliary Statement file that no model's files hold
// together: the file is damaged or not one of this program's pair, a data
// error naming the file.
[[noreturn]] void flags_of_damaged_file(std::string& errmes, std::string_view text) {
  // Must come before `stop`, from which control does not come back.
  hvtun(mgun1().axsun);
  stop(errmes, text, user_err_id);
}

// Status of a failed direct allocation of the main program.
constexpr std::int32_t kAllocStatus = 5014;

// Allocates `v` to `n` entries of `fill`; an array already held, or an
// allocation that fails, stops the run.
template <class T>
void allocate_direct(std::vector<T>& v, bool& held, std::int32_t n, T fill, std::string& errmes) {
  // A second allocation counts as an error rather than a resize, since references into the first
  // array may be in use. The `abort` makes sure that nothing after the error runs.
  if (held) {
    error_stop(kCaller, errmes, alloc_err_id, kAllocStatus);
    std::abort();
  }
  try {
    // A negative count is taken as 0; converted to `size_t` as it stands, it would become an
    // enormous size.
    v.assign(static_cast<std::size_t>(std::max(n, 0)), fill);
  } catch (const std::bad_alloc&) {
    error_stop(kCaller, errmes, alloc_err_id, kAllocStatus);
    std::abort();
  }
  // Set last, so that an array whose allocation failed is not marked as held.
  held = true;
}

// Step 20: the string work arrays.
void allocate_string_work(std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  m.dimdxchconst = 5000;
  allocate_direct(m.dxchconst, m.dxchconst_held, m.dimdxchconst, ' ', errmes);
  m.dimlendxchconst = 50;
  allocate_direct(m.lendxchconst, m.lendxchconst_held, m.dimlendxchconst, 0, errmes);
  m.mmdxstr = one(m.mxdxstr);
  // One flag holds for the pair.
  bool held = m.dxstr_held;
  // This call gets a copy of the flag. Given `m.dxstr_held` itself it would set it, and the
  // allocation of `dxstrstartpos` on the next line would then stop the run as a second one.
  allocate_direct(m.dxstrlen, held, m.mmdxstr, 0, errmes);
  allocate_direct(m.dxstrstartpos, m.dxstr_held, m.mmdxstr, 0, errmes);
  m.dimdxstrwork = 20000;
  allocate_direct(m.dxstrwork, m.dxstrwork_held, m.dimdxstrwork, ' ', errmes);
}

// Steps 1 to 9.
void options_and_command_file(std::string& errmes) {
  MainProgram& mp = main_program();
  OptionSettings& o = mp.opt;
  Mgbas1& b = mgbas1();
  Hvbas1Variables& bas = hvbas1();
  Mgdebg& dbg = mgdebg();
  // Comes first because the options it is handed, above all `iscmdf`, steer every later choice in
  // the set-up.
  mgcop(mgprog::kCaller, o, mp.prognv, mmdebg, dbg.debg, errmes);
  if (o.iscmdf) {
    // The user's name for the file is saved before `cmdfil` can be replaced. The file is closed
    // before `mgrwcmf` works on it by name, and `cmdfil` changes only if a new file was really
    // written.
    b.origcmfname = bas.cmdfil;
    clseq(o.cmdfun, "keep", errmes);
    std::string newname(512, ' ');
    mgrwcmf(bas.cmdfil, newname, errmes);
    if (b.newcmffilewritten) bas.cmdfil = newname;
  } else if (b.newcmfsetcommandline) {
    // The option has no effect without a Command file, so this is a counted warning and the run
    // goes on.
    hv_to_out('t', 0, "\\\\n %%WARNING. Command line option -newcmf= ignored\\\\n   since no Command file being used here.");
    hvwrn("in", 1);
    tf_set_message(errmes, "W-NEWCMF= on command line ignored");
  }
  if (o.usenwt) {
    run_settings().newtl.nwtask = false;
    run_settings().newtl.nwtopt = true;
  }
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, errmes);
  // Room of 1 by 1 serves the first pass of `mgrcmf`. The arrays are then allocated again from
  // `cm.ncm` and `cm.cmst[0]` as that pass left them, and a second pass follows with its argument
  // `false`.
  hvalcm("p", 1, 1, errmes);
  Hvcm& cm = hvcm();
  if (o.iscmdf) {
    mgrcmf(true, errmes);
    hvalcm("d", cm.ncm, cm.cmst.empty() ? 1 : cm.cmst[0], errmes);
    mgrcmf(false, errmes);
    cmdbop(cm, dbg, errmes);
  }
  // Tested after `cmdbop`, which is handed both the Command file and the switches, so a switch set
  // in that file counts here too.
  if (dbg.on(95)) {
    float mb = 0.0f;
    hvhmem("at the start", mb, errmes);
  }
  // The counts of extra statements are gathered now because `allocate_model_tables` adds them to
  // the sizes of the model tables.
  mgcexs(o.iscmdf, cm, setup_state().extra, dbg, errmes);
  Dxinc1& d1 = dxinc1();
  // `runtcs` must still be true when `read_model_tables` ends; it stops the run otherwise.
  d1.dopre = d1.runtcs = d1.runtel = d1.runtss = d1.runtsz = true;
  d1.prelim = d1.didpre = false;
}

// Steps 10 to 18.
void auxiliary_files_and_run_options(std::string& errmes) {
  MainProgram& mp = main_program();
  OptionSettings& o = mp.opt;
  Mgbas1& b = mgbas1();
  Mgun1& un = mgun1();
  Mglg1& lg = mglg1();
  RunSettings& rs = run_settings();
  MslaveState& sl = mslave();
  Hvbas1Variables& bas = hvbas1();
  // Opens the two auxiliary files and settles their units. `mgipnv` and the later readers work
  // from `un.axtun`, so nothing that reads the tables may move above this call.
  mgoaxf(mgprog::kCaller, b.axsfil, b.axtfil, un.axsun, un.axtun, lg.axsop, lg.axtop, o.iscmdf, hvcm(), errmes);
  std::string informative(70, ' ');
  mgipnv(mgprog::kCaller, mp.prognv, un.axtun, informative, errmes);
  if (o.iscmdf) mgopcf(mgprog::kCaller, o, mp.cmfargs, hvcm(), mp.prognv, errmes);
  b.usedoubleu = b.usedoublec;
  // Command line flags are applied after `mgopcf` has dealt with the Command file, so where both
  // speak the command line wins.
  const CommandLineFlags& cl = mp.clflags;
  if (cl.lutrans) {
    mp.cmfargs.ludecomposetranspose = true;
    hv_to_out('t', 0, "[Will LU decompose transpose (command line)]");
  }
  if (cl.norupiv) {
    o.rupiv = false;
    hv_to_out('t', 0, "[Will not reuse pivots (command line)]");
  }
  if (cl.usesu12) {
    o.use48 = false;
    hv_to_out('t', 0, "[Will use SU12 (command line)]");
  }
  if (cl.nosim) {
    o.tnsm = true;
    hv_to_out('t', 0, "[Not doing a simulation (command line)]");
  }
  // Tested once both sources have been merged, because the conflict can be split between them: the
  // transpose asked for in the Command file, say, and SU12 on the command line.
  if (mp.cmfargs.ludecomposetranspose && !o.use48) {
    hv_to_out('t', 0,
              "\\\\n %% Sorry. You cannot LU decompose the tranpose of the LHS Matrix\\\\n   when using the SU12 "
              "routines.");
    stop(errmes, "E-Cannot LU decomp tranpose if using SU12", user_err_id);
  }
  std::int32_t machf = 0;
  hvbnf1("machf", machf, errmes);
  // Keeps `reqf` within 0 to `machf`: -1 becomes 0, and a value above `machf` becomes `machf`.
  // `std::clamp` needs its upper bound not to be below the lower, so `machf` must not be negative.
  o.reqf = std::clamp(o.reqf, 0, machf);
  // Switch 184 chooses the type, and the two assignments after it keep all three files on the same
  // one.
  tf_assign(bas.programslfilewritetype, mgdebg().on(184) ? "4b" : "ha");
  bas.programenvfilewritetype = bas.programslfilewritetype;
  bas.programeqfilewritetype = bas.programslfilewritetype;
  if (sl.isslave) {
    rs.cpfstpasdoneaccrun = true;
    // A servant drops displays at all steps even when the options ask for them. Writes at all
    // steps are left on, and the message says so.
    if (o.dsalls) {
      o.dsalls = false;
      hv_to_out('t', 0,
                "\\\\n [This servant program will not do Displays at all steps\\\\n   though the master program will "
                "do so for steps it carries out.]");
      if (o.wtalls) {
        hv_to_out('t', 0, " [However this program will do writes to the terminal\\\\n  for all steps it carries out.]\\\\n");
      } else {
        hv_to_out('t', 0, "");
      }
    }
  }
  SetupState& st = setup_state();
  // The request for an approximate run is copied from the settings, then cleared in both places
  // for a servant. `allocate_model_tables` hands this copy to `mgraxs`.
  st.pgdocp = rs.cpalsc;
  if (sl.isslave) st.pgdocp = rs.cpalsc = false;
  hvsrnd(un.axtun, mp.cmfargs.randst, errmes);
  hvcpu(st.cpu_start, errmes);
}

// Steps 19 to 22.
void allocate_model_tables(std::string& errmes) {
  SetupState& st = setup_state();
  AxsHead& h = st.head;
  // `pgdocp` goes into `mgraxs` through the head and is taken back from it after the check, since
  // the reader may change it.
  h.pgdocp = st.pgdocp;
  mgraxs(mgun1().axsun, kAxsVersion, h, errmes);
  // The counts from the file are checked before any of them sizes an allocation below.
  check_axs_counts(mgun1().axsun, mgun1().axtun, h);
  st.pgdocp = h.pgdocp;
  Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  allocate_string_work(errmes);
  if (h.ucshm) flags_of_damaged_file(errmes, "E-Expect UCSHM false");
  // Keeps what the file says about simulation. `d1.pgdsim` is later overwritten from the run plan,
  // and `vodurar_checks` needs both values to tell a model without equations from a run that does
  // not simulate.
  st.pgdsim_axs = h.pgdsim;
  d1.pgdsim = h.pgdsim;

  Mgbas1& b = mgbas1();
  RunSettings& rs = run_settings();
  // Without equations or without variables these four outputs are switched off, whatever the
  // settings asked for.
  if (m.numeq == 0 || m.numvc == 0) rs.mgrun1.wrcli = rs.mgrun1.wrsvi = rs.mgrun1.wrcdi = rs.mgrun1.wrsmz = false;
  // A model with neither equations nor variables is a pure data job. Low memory is then the
  // default, and `cmpyn` lets the Command file change it.
  if (m.numeq == 0 && m.numvc == 0) {
    b.datamaniplowmem = true;
    cmpyn(hvcm(), "data job low memory", b.datamaniplowmem, "Using low memory for data jobs",
          "Not using low memory for data jobs", errmes);
    b.datamanipminmem = mgdebg().on(236);
    if (b.datamanipminmem) {
      mgfindscrdir(b.progscratchdir, errmes);
      hvmkdir(tf_trim(b.progscratchdir), errmes);
      // Tells `settle_run` that the scratch folder already exists, so that it does not look for a
      // folder name again.
      st.scratch_made = true;
    }
  } else {
    b.datamaniplowmem = b.datamanipminmem = false;
  }

  const ExtraCounts& x = st.extra;
  // Spare room for what extra writes and displays may add. With 2 extra writes and 1 extra display
  // it is 7 * 3 + 50 = 71, or 21 with switch 165 on; `allig` then gets 142 entries beyond `numig +
  // nexig`.
  const std::int32_t xx = 7 * (x.nexwr + x.nexds) + (mgdebg().on(165) ? 0 : 50);
  allcmv(one(m.tcsmvc), errmes);
  allig(one(m.numig + x.nexig + 2 * xx), errmes);
  allfm(one(m.numfm), errmes);
  allin(one(dxinc5().numin), errmes);
  allrig(one(m.tcsrig + 2 * (x.nexst + xx) + x.nexwr + x.nexds), errmes);
  allst("p", one(m.numst + x.nexst + xx), errmes);
  mgantermssetexp(one(m.mmnst), errmes);
  mganumsetsingleton(one(m.mmnst), errmes);
  allss("p", one(m.numss + x.nexss + xx), errmes);
  allcs(one(m.numcs), errmes);
  if (b.ismgprog) allocate_direct(m.cspos, m.cspos_held, m.mmncs, 0, errmes);
  allcss(one(m.ncsstn), errmes);
  mgalwr(one(m.numwr + x.nexwr), errmes);
  alltr(one(m.numtr + x.nextr), errmes);
  mgalrd(one(m.numrd), errmes);
  mgalds(one(m.numds + x.nexds), errmes);
  allfl(one(m.numfl + x.nexfl + 3), errmes);
  // Without equations the tables of variables and equations are still allocated, with one entry
  // each, so that code taking their first element has something to take.
  const bool eq = h.pgdoeq;
  allvc(eq ? one(m.numvc) : 1, errmes);
  allvcs(eq ? one(m.nvcstn) : 1, errmes);
  alleq(eq ? one(m.numeq) : 1, errmes);
  alleqs(eq ? one(m.neqstn) : 1, errmes);
  alloccinfo(eq ? one(m.topeqoccinfo) : 1, eq ? one(m.topvcoccinfo) : 1, errmes);
  allcvc(eq ? one(d1.numcvc) : 1, errmes);
  allbvc(eq ? one(d1.numbvc) : 1, errmes);
  allcvs(d1.pgdsim ? one(h.xcvcsn) : 1, errmes);
  allbvs(d1.pgdsim ? one(h.xbvcsn) : 1, errmes);
  mgalcp("p", one(dxcomp().numcp), errmes);
  mgslc1().slcop = mgslc1().kpslc = false;
  // Taken before `mgpop` can change `pgdsim`, so it tells whether the model can be simulated
  // rather than whether this run does so. `settle_run` uses it to decide on reading the closure.
  st.pgdms = d1.pgdsim;
}

// Returns at least one entry, zero to begin with, so a caller may take `[0]` even when `n` is 0.
// Indices count from 0 while the file's entries count from 1: entry 11 of "PGCN" is `[10]`.
std::vector<std::int32_t> read_ints(std::int32_t axtun, const char* header, std::int32_t n, std::string& errmes) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(one(n)));
  std::string lname(70, ' ');
  getimc(axtun, header, v, one(n), 1, n, 1, lname, errmes);
  return v;
}

// Each string starts as one blank rather than empty, because callers take its first character, as
// in `[0][0] == 'y'`.
std::vector<std::string> read_chars(std::int32_t axtun, const char* header, std::int32_t n, std::string& errmes) {
  std::vector<std::string> v(static_cast<std::size_t>(one(n)), " ");
  std::string lname(70, ' ');
  getcvc(axtun, header, v, one(n), 1, n, 1, lname, errmes);
  return v;
}

// Steps 23 to 32.
void read_model_tables(std::string& errmes) {
  SetupState& st = setup_state();
  const AxsHead& h = st.head;
  MainProgram& mp = main_program();
  Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  const std::int32_t axtun = mgun1().axtun;
  hvseha("off  ", errmes);
  if (mgdebg().on(260)) stop(errmes, "E-Error because DEBG(260) is set", user_err_id);
  st.datext.assign(40, ' ');
  mgchax(h.datexs, st.datext, axtun, mp.datepg, errmes);
  // `lowmem` ends the run in either case; `runtcs` only picks the message.
  if (h.lowmem) {
    if (d1.runtcs) flags_of_damaged_file(errmes, "E-LOWMEM and RUNTSS incompatible");
    flags_of_damaged_file(errmes, "E-Program flag inconsistency");
  }
  // With equations five flags must agree: `ndewk`, `ucshm` and `pgdost` off, `pcshm` and `skpsmd`
  // on. Any other mix is treated as a damaged file.
  if (h.pgdoeq && (h.ndewk || h.ucshm || h.pgdost || !h.pcshm || !h.skpsmd))
    flags_of_damaged_file(errmes, "E-Program flag inconsistency");
  mp.ondf.leqsf = mp.ondf.ldspf = mp.ondf.lslnf = 1;

  const std::int32_t tpcr = read_ints(axtun, "TPCR", 1, errmes)[0];
  // A count read from the file goes through `aux_check_count` before it is used to size arrays;
  // the counts of "PGCN" and "NOMF" below are handled in the same way.
  aux_check_count(axtun, "CSRT", tpcr, "header \"TPCR\"");
  alcsvr(one(tpcr), errmes);
  m.numud = read_ints(axtun, "PGCN", 13, errmes)[10];
  aux_check_count(axtun, "UDTP", m.numud, "header \"PGCN\" entry 11");
  allud(one(m.numud), errmes);
  std::int32_t total = 0;
  if (m.numud >= 1) {
    const std::vector<std::string> tp = read_chars(axtun, "UDTP", m.numud, errmes);
    for (std::int32_t k = 0; k < m.numud; ++k) m.udtp[static_cast<std::size_t>(k)] = tp[static_cast<std::size_t>(k)][0];
    std::string lname(70, ' ');
    getimc(axtun, "UDLC", m.udlscn, m.mmnud, 1, m.numud, 1, lname, errmes);
    getimc(axtun, "UDNC", m.udncvi, m.mmnud, 1, m.numud, 1, lname, errmes);
    // The counts are checked before they are added up, since their sum decides both the size of
    // `udcvi` and how much is read into it.
    check_as_read(axtun, "UDNC");
    // `udcvi` holds the lists of all entries end to end, so its length is the sum of their counts:
    // counts 2, 0 and 3 give 5. With no entries the sum stays 0 and one place is allocated.
    for (std::int32_t k = 0; k < m.numud; ++k) total += m.udncvi[static_cast<std::size_t>(k)];
    getimc(axtun, "UDCP", m.udcvip, m.mmnud, 1, m.numud, 1, lname, errmes);
  }
  alludcvi(one(total), errmes);
  if (m.numud > 0) {
    std::string lname(70, ' ');
    getimc(axtun, "UDCV", m.udcvi, m.dimudcvi, 1, total, 1, lname, errmes);
  }
  std::int32_t numucs = 0;
  mgrxt1(axtun, mgprog::kCaller, st.datext, h.pgdoeq, numucs, errmes);

  m.nummf = read_ints(axtun, "NOMF", 1, errmes)[0];
  aux_check_count(axtun, "MFDM", m.nummf, "header \"NOMF\"");
  mgallmf("p", one(m.nummf), errmes);
  if (m.nummf > 0) {
    std::string lname(70, ' ');
    // Both headers are checked against the room in the arrays before either is read into them.
    // "MFMD" is not in this list because it is read into a vector of its own.
    for (const char* hd : {"MFDM", "MFCD"}) aux_check_room(axtun, hd, static_cast<std::size_t>(std::max(m.mmnmf, 0)));
    getimc(axtun, "MFDM", m.mfdomain, m.mmnmf, 1, m.nummf, 1, lname, errmes);
    getimc(axtun, "MFCD", m.mfcodomain, m.mmnmf, 1, m.nummf, 1, lname, errmes);
    const std::vector<std::string> md = read_chars(axtun, "MFMD", m.nummf, errmes);
    for (std::int32_t k = 0; k < m.nummf; ++k)
      m.mfneededformgordx[static_cast<std::size_t>(k)] = md[static_cast<std::size_t>(k)][0];
    check_as_read(axtun, "MFMD");
  }
  mgallmfval("p", 1, errmes);
  st.haveconvertediinstosums = read_chars(axtun, "CITS", 1, errmes)[0][0] == 'y';
  // The two allocations are made only when the file's flag is 'y'.
  if (read_chars(axtun, "SVFM", 1, errmes)[0][0] == 'y') {
    allril(one(d1.mxdxrs), one(d1.mxdxis), one(d1.mxdxlg), errmes);
    alloir(one(d1.mxdxop), one(d1.mxdxin), one(d1.mxdxrc), one(d1.mxdxic), errmes);
  }
  st.maxdimptrmgprog = read_ints(axtun, "MXDP", 1, errmes)[0];
  if (h.pgdoeq || h.pgdost) mgrxt2(axtun, mgprog::kCaller, h.pgdoeq, d1.pgdsim, errmes);
  // Every table read: the rules they obey, before any is used.
  check_aux_tables(axtun);
  mgchkfit(errmes);
  // The generated module is installed here and checked against the tables
  // just read.
  trevo12::start_trevo12_module(mp.ondf.wrcvl);
  // Carries the vodurar flag of each "mf" entry over to its mapping. `igtbn` counts from 1, so 4
  // sets `mfvodurar[3]`. It is used as an index without a test here, so the loop must stay after
  // `check_aux_tables`.
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const auto gi = static_cast<std::size_t>(g - 1);
    if (m.igtp[gi].compare(0, 2, "mf") == 0) m.mfvodurar[static_cast<std::size_t>(m.igtbn[gi] - 1)] = m.igvodurar[gi];
  }
  mgaiinsvsk("p", 1, 1, errmes);
  if (dxcomp().numcp > 0) mgcpbt(mp.opt.iscmdf, hvcm(), errmes);
  // The flag was set by this program itself, not read from a file, so finding it false is a
  // program error and not a user error.
  if (!d1.runtcs) stop(errmes, "E-Expect RUNTCS to be true", prog_err_id);
  mgrfe(axtun, m.mmnst, m.numst, m.stelst, m.stadd, m.stszub, st.el2un, errmes);
  hvseha("on   ", errmes);
  // No extra-statement file is in use yet; `mgpeac` in `settle_run` receives both flags and may
  // change them.
  mglg1().exsop = false;
  st.exsuse = false;
}

// Steps 33 to 41.
void settle_run(std::string& errmes) {
  SetupState& st = setup_state();
  AxsHead& h = st.head;
  MainProgram& mp = main_program();
  OptionSettings& o = mp.opt;
  Mqmgcom1& m = mqmgcom1();
  Mgbas1& b = mgbas1();
  if (o.iscmdf) {
    // Skipped when the folder has been made already: a new search would write over
    // `progscratchdir`, which names that folder.
    if (!st.scratch_made) mgfindscrdir(b.progscratchdir, errmes);
    if (b.datamanipminmem && !st.scratch_made) {
      hvmkdir(tf_trim(b.progscratchdir), errmes);
      st.scratch_made = true;
    }
    mgpeac(mgun1().exsun, mglg1().exsop, st.exsuse, h.allexs, st.el2un, errmes);
  }
  // Switch 81 shows each count beside the room allocated for it, which tells how much of the spare
  // room is used.
  if (mgdebg().on(81)) {
    hv_to_out('t', 0, "\\\\n [NUMST=", std::to_string(m.numst), ", MMNST=", std::to_string(m.mmnst), "]");
    hv_to_out('t', 0, " [NUMSS=", std::to_string(m.numss), ", MMNSS=", std::to_string(m.mmnss), "]");
    hv_to_out('t', 0, " [NUMIG=", std::to_string(m.numig), ", MMNIG=", std::to_string(m.mmnig), "]");
    hv_to_out('t', 0, " [NUMFL=", std::to_string(m.numfl), ", MMNFL=", std::to_string(m.mmnfl), "]");
    hv_to_out('t', 0, " [NUMWR=", std::to_string(m.numwr), ", MMNWR=", std::to_string(m.mmnwr), "]");
    hv_to_out('t', 0, " [NUMTR=", std::to_string(m.numtr), ", MMNTR=", std::to_string(m.mmntr), "]");
    hv_to_out('t', 0, "\\\\n");
  }
  mgtem(m.mmnst, m.numst, m.stelst, m.stadd, m.stszub, st.el2un, errmes);

  // The plan starts from what the model offers: flags and counts from the head and the tables.
  // `mgpop` then fits it to the options, and later steps read the plan rather than the head.
  RunPlan& p = st.plan;
  p.pgdoeq = h.pgdoeq;
  p.pgdods = h.pgdods;
  p.pgdowr = h.pgdowr;
  p.pgdsim = h.pgdsim;
  p.pgdoud = h.pgdoud;
  p.pgdoas = h.pgdoas;
  p.pgdocp = st.pgdocp;
  p.numds = m.numds;
  p.numdso = h.numdso;
  p.ndspg = h.ndspg;
  p.numwr = m.numwr;
  p.numwro = h.numwro;
  p.nwrpg = h.nwrpg;
  p.numas = h.numas;
  p.numaso = h.numaso;
  p.naspg = h.naspg;
  p.numtr = m.numtr;
  mgpop(p, o, errmes);
  // The settled answers are copied back, because other code reads these shared records and would
  // still see the values of the file.
  dxinc1().pgdsim = p.pgdsim;
  mgrun1().dowr = p.pgdowr;
  // A copy of the element list is saved before `mgmels` is given the list to work on.
  m.stelstorig.assign(m.stelst.begin(), m.stelst.end());
  mgmels(m.mmnst, m.numst, m.stelst, errmes);

  st.doclos = st.doshck = false;
  // The closure is read only with a Command file and a model that can be simulated; otherwise both
  // flags keep the false just given.
  if (o.iscmdf && st.pgdms) mgclos(st.doclos, st.doshck, mp.isfnlv, hvcm(), errmes);

  Dxinc5& d5 = dxinc5();
  RunSettings& rs = run_settings();
  mgcsbt(o.iscmdf, p.pgdsim, hvcm(), d5.nsubto, mgdebg(), errmes);
  st.nsubtoac = d5.nsubto;
  mp.cpch2 = ' ';
  // A choice of 'n' means no extra subtotal, a blank leaves the choice to the program, and any
  // other letter is taken as it is. The program picks 'f' only when there are subtotals already
  // and an approximate run is on.
  const char set = mp.cmfargs.cpapproxassubtotset;
  if (st.pgdocp && rs.cpsubtotonapprox && set != 'n') {
    if (set != ' ') {
      mp.cpch2 = set;
    } else if (d5.nsubto > 0 && rs.cpalsc) {
      mp.cpch2 = 'f';
      hv_to_out('t', 0, "\\\\n (Approximate solution will be first subtotal.)");
    }
  }
  if (mp.cpch2 != ' ') {
    // The approximate solution takes a subtotal of its own. With 2 subtotals and 'f' chosen, both
    // counts become 3; with 'n' they stay 2.
    ++d5.nsubto;
    ++st.nsubtoac;
  }
  // A servant in a model with complementarities does no subtotals. This follows the increments
  // above, so the extra subtotal is dropped as well, and `mmsbt` on the next line becomes 0.
  if (mslave().isslave && dxcomp().numcp > 0) d5.nsubto = st.nsubtoac = 0;
  d5.mmsbt = st.nsubtoac;

  if (rs.mgrun1.rcpueachact) allocate_action_times(m.mmnfm, m.mmnvc, m.mmncs);
  // Actions that are not done get a count of zero, so that the summary printed by `mqcdpd` below
  // does not list them.
  if (!p.pgdoeq) h.neqpg = 0;
  if (!p.pgdods) p.ndspg = 0;
  if (!p.pgdowr) p.nwrpg = 0;
  if (!p.pgdoas) p.naspg = 0;

  if (mgbas1().ismgprog) {
    hv_to_out('t', 0,
              "\\\\n++++++++++++++++++++++++++++++++++++++++++++++++++\\\\n This program was written by the HOLVARD "
              "program MERQO \\\\n as described in the Information file\\\\n '",
              std::string(tf_trim(h.inffil)), "'");
    hv_to_out('t', 0, "\\\\n This run of the MERQO-generated program");
    const bool nacfat = !st.doclos && !rs.mgrun1.wrsvi;
    mqcdpd(0, h.neqpg, h.tnumce, m.numeq, p.ndspg, p.nwrpg, p.naspg, m.numtr, h.skpsmd, p.pgdsim, nacfat, errmes);
    hv_to_out('t', 0, "\\\\n++++++++++++++++++++++++++++++++++++++++++++++++++");
  }
}

// Step 43.
void vodurar_checks(std::string& errmes) {
  SetupState& st = setup_state();
  const RunPlan& p = st.plan;
  const MainProgram& mp = main_program();
  const Mqmgcom1& m = mqmgcom1();
  Psimmod1& ps = psimmod1();
  // One group marked 'y' is enough. The loop is bounded by the size of the flag array as well as
  // by `numig`, so a shorter array is not read past its end.
  ps.pgdovodurar = false;
  for (std::int32_t g = 0; g < m.numig && static_cast<std::size_t>(g) < m.igvodurar.size(); ++g)
    ps.pgdovodurar = ps.pgdovodurar || m.igvodurar[static_cast<std::size_t>(g)] == 'y';
  if (ps.pgdovodurar) {
    // Two reasons for ignoring the statements, told apart by the file's flag and the plan's flag.
    // Each gives a counted warning, and the run continues with `pgdovodurar` off.
    if (!st.pgdsim_axs) {
      hv_to_out('t', 0,
                "\\\\n %%WARNING. \\\\n    There are no EQUATIONs or UPDATEs so the vodurar\\\\n     statements will "
                "be ignored.");
      hvwrn("in", 1);
      tf_set_message(errmes, "W-Vodurar actions will be ignored (no Eq etc)");
      ps.pgdovodurar = false;
    } else if (!p.pgdsim) {
      hv_to_out('t', 0,
                "\\\\n %%WARNING. \\\\n    Are not doing a simulation so the vodurar\\\\n     statements will be "
                "ignored.");
      hvwrn("in", 1);
      tf_set_message(errmes, "W-Vodurar actions will be ignored (not doing sim)");
      ps.pgdovodurar = false;
    }
  }
  const RunSettings& rs = run_settings();
  // `dovodurar` is the narrower flag: it is also off for the two closure cases. The refusals below
  // use `pgdovodurar`, so they still apply in those cases.
  ps.dovodurar = ps.pgdovodurar && !rs.solnisclosurepluszeros && !rs.analysepolclosure;
  if (p.pgdsim && ps.pgdovodurar && !p.doud) {
    hv_to_out('t', 0,
              "\\\\n %% Cannot do vodurar statements since you are not writing updated data.  [Remove \"nud = yes "
              ";\" from your Command file if it is there.]");
    stop(errmes, "E-Must do updated data for vodurar statements", user_err_id);
  }
  // Starting from existing Equations and BCV files is refused only if some set is marked 'y'; the
  // first one found stops the run.
  if (ps.pgdovodurar && mp.ondf.usoebc) {
    for (std::int32_t k = 0; k < m.numst && static_cast<std::size_t>(k) < m.stvodurar.size(); ++k) {
      if (m.stvodurar[static_cast<std::size_t>(k)] != 'y') continue;
      hv_to_out('t', 0,
                "\\\\n %% Sorry, you cannot start from Equations and BCV files\\\\n   since there are vodurar sets in "
                "the model.\\\\n");
      stop(errmes, "E-Using Eq,SLC not allowed with vodurar sets", user_err_id);
    }
  }
}

// Step 44.
void vodurar_passes() {
  const MainProgram& mp = main_program();
  Psimmod1& ps = psimmod1();
  ps.novodurarprocessing = mp.cmfargs.novodurarprocessing;
  // The command line can switch processing off but not on again: without its flag the Command
  // file's choice stands.
  if (mp.clflags.novodurar) {
    ps.novodurarprocessing = true;
    hv_to_out('t', 0, "[Vodurar processing suppressed (from command line)]");
  }
  if (ps.novodurarprocessing) {
    ps.dovodurar = false;
  } else if (ps.dovodurar) {
    // All three passes go on together. When this branch is not taken they keep their values, and
    // later steps may still switch pass 1 on by itself.
    ps.dovodurarpass1 = ps.dovodurarpass2 = ps.dovodurarpass3 = true;
  }
}

// Step 45.
void master_checks(std::string& errmes) {
  SetupState& st = setup_state();
  const MainProgram& mp = main_program();
  const RunSettings& rs = run_settings();
  // Programs that are not a master leave before the stop record is touched.
  if (!mslave().ismaster) return;
  st.masterstop.mastermuststop = false;
  // Ten blanks mean no jump; a stop test that wants one puts its label in this field, padded to
  // the same width.
  st.masterstop.masterjumpsto.assign(10, ' ');
  MasterSetupFacts f;
  f.simulates = st.plan.pgdsim;
  f.nmstsl = mp.ondf.nmstsl;
  // Sharing either of the two memory areas counts as sharing for the checks in `mgmaster_setup`.
  f.sharing_memory = rs.mgmemwf.csshm || rs.mgmemwf.nzshm;
  f.existing_eq_bcv = mp.ondf.usoebc;
  f.complementarities = dxcomp().numcp > 0;
  f.approx_run = rs.cpalsc;
  f.accurate_run_skipped = rs.cpskac;
  f.subtotals = dxinc5().nsubto > 0;
  f.approx_run_subtotals = rs.cpsubtotonapprox;
  mgmaster_setup(f, errmes);
}

// Steps 46 to 48.
void copies_and_checks(std::string& errmes) {
  SetupState& st = setup_state();
  MainProgram& mp = main_program();
  const MgondfArgs& a = mp.ondf;
  const RunPlan& p = st.plan;
  Psimmod1& ps = psimmod1();
  // Pass 1 is also needed for this output, even when the model has no vodurar statements.
  if (a.wrudc) ps.dovodurarpass1 = true;
  dxinc5().dmstsl = a.nmstsl;
  // The user's number of steps, method and step counts are saved here, apart from the working
  // values.
  st.nmsts0 = a.nmstsl;
  st.meth0 = tf_fit(a.method, 6);
  st.mstsl0.fill(0);
  if (p.pgdsim) {
    // There is room for three step counts: with `nmstsl` 2 the third stays 0, and a larger number
    // copies no more than three. Without a simulation all stay 0.
    for (std::int32_t k = 0; k < std::min(a.nmstsl, 3); ++k)
      st.mstsl0[static_cast<std::size_t>(k)] = a.mstsl[static_cast<std::size_t>(k)];
  }
  cplog4().autac0 = mgrcw1().autacc;
  st.ensop = mglg1().ensop;
  st.pnsop = mglg1().pnsop;
  if (p.pgdsim) hvwiacs("i", 0, 0, errmes);
  // `numigo` is the count from the file, so a larger `numig` means that the Command file added
  // statements, which an existing BCV file cannot take into account.
  if (mqmgcom1().numig > st.head.numigo && a.usoebc) {
    hv_to_out('t', 0, "\\\\n Using existing BCV file is not compatible with\\\\n  extra MERQO-like statements on ",
              "Command file.");
    stop(errmes, "E-BCV and extra statements not compatible", user_err_id);
  }
  if (a.autacc) {
    // `scshm` was cleared at step 26.
    mgcaa(mp.opt.usenwt, st.head.lowmem, false, a.ndewk, st.head.ucshm, p.doud, mp.cmfargs.tsup, mp.cmfargs.tssl,
          errmes);
  }
}

// Steps 49 and 50.
void levels_and_newton(std::string& errmes) {
  SetupState& st = setup_state();
  MainProgram& mp = main_program();
  const Mqmgcom1& m = mqmgcom1();
  const bool eq = st.plan.pgdoeq;
  // The variables of the model: none without equations.
  const std::int32_t nvc = eq ? std::clamp(m.numvc, 0, static_cast<std::int32_t>(m.vclev.size())) : 0;
  bool levels = false;
  // One variable with a nonzero `vclev` is enough for the model to have levels.
  for (std::int32_t v = 0; v < nvc; ++v) levels = levels || m.vclev[static_cast<std::size_t>(v)] != 0;
  // A reference, so clearing it below changes the setting in `cmfargs` for the rest of the run.
  bool& dolev = mp.cmfargs.dolev;
  if (dolev && st.plan.pgdsim && levels && !mp.ondf.usoebc) {
    // Levels results are produced.
  } else {
    if (levels && mp.ondf.usoebc && dolev) {
      hv_to_out('t', 0,
                "\\\\n Levels results will not be available since are\\\\n starting from existing Equations and BCV "
                "files.");
    }
    dolev = false;
    // A run without simulation reaches this branch whatever the other flags say, so the
    // approximate run is dropped for it here.
    if (!st.plan.pgdsim) st.pgdocp = false;
  }

  st.delnewtl = false;
  st.delnewti = -1;
  if (eq) {
    gicfd("$del_Newton", nvc, m.vcnam, 1, nvc, st.delnewtl, st.delnewti, errmes);
    // -1 marks the variable as absent, whatever number the search may have left behind.
    if (!st.delnewtl) st.delnewti = -1;
  }
  RunSettings& rs = run_settings();
  // Without the variable a Newton run cannot go on and stops. Other runs continue with all four
  // Newton error reports off.
  if (!st.delnewtl) {
    if (mp.opt.usenwt) {
      hv_to_out('t', 0,
                "\\\\n %% The Newton variable \"$del_Newton\" is not in the model.\\\\n   Did you use option NWT when "
                "you ran MERQO?");
      manreftt("hvd3.7.5", "[See section 7.5 of HVD-3.]", errmes);
      stop(errmes, "E-Newton variable not found", user_err_id);
    }
    rs.newtrptlog.rnwterrinit = rs.newtrptlog.rnwterrsubint = rs.newtrptlog.rnwterrend =
        rs.newtrptlog.rnwterrall = false;
  } else if (rs.newtrptlog.rnwterrend) {
    // The report of Newton errors at the end also needs pass 1, so it is switched on even when
    // vodurar processing is off.
    psimmod1().dovodurarpass1 = true;
  }
}

// Steps 42 to 53.
void data_files_and_warnings(std::string& errmes) {
  SetupState& st = setup_state();
  MainProgram& mp = main_program();
  MgondfArgs& a = mp.ondf;
  const RunPlan& p = st.plan;
  // `mgondf` gets the settled plan and options through this one record and leaves its own answers
  // there, among them `nmstsl`, `usoebc` and `autacc`. The checks below read those, so they cannot
  // run before it.
  a.prognv = mp.prognv;
  a.pgdoeq = p.pgdoeq;
  a.pgdsim = p.pgdsim;
  a.pgdods = p.pgdods;
  a.pgdoas = p.pgdoas;
  a.pgdms = st.pgdms;
  a.pgdoud = p.pgdoud;
  a.pgdowr = p.pgdowr;
  a.doud = p.doud;
  a.pgdocp = st.pgdocp;
  a.svef = mp.opt.svef;
  a.usenwt = mp.opt.usenwt;
  a.nsint = mp.opt.nsint;
  a.dsppw = mp.opt.dsppw;
  start_mgdsp_settings(mp.opt);
  mgondf(a, hvcm(), errmes);
  // The Command file has now said whether a CVL file is written: the
  // coefficients released after their last use go to it as well.
  coef_alloc().wrcvl = a.wrcvl;

  // The order matters: `vodurar_checks` decides `dovodurar`, `vodurar_passes` turns it into
  // passes, and the last two calls may then add pass 1.
  vodurar_checks(errmes);
  vodurar_passes();
  master_checks(errmes);
  copies_and_checks(errmes);
  levels_and_newton(errmes);

  if (mslave().isslave) {
    JobFileValues job;
    mgrjsl("psp1", 0, mp.opt.nsint, job, errmes);
    // The master's decision replaces the servant's own. It stands after every local change to pass
    // 1 and before the flag is copied into the data file job.
    psimmod1().dovodurarpass1 = job.masterdovodurarpass1;
  }

  Mqmgcom1& m = mqmgcom1();
  // Filled in only now, so that the flags the checks above have changed arrive with their final
  // values.
  DataFileJob job;
  job.pgdoud = p.pgdoud;
  job.doud = p.doud;
  job.pgdowr = p.pgdowr;
  job.pgdsim = p.pgdsim;
  job.usoebc = a.usoebc;
  job.nmstsl = a.nmstsl;
  job.mstsl = a.mstsl;
  job.method = a.method;
  job.nsint = a.nsint;
  job.autacc = a.autacc;
  job.ucshm = st.head.ucshm;
  job.prognv = mp.prognv;
  job.extuf = st.head.extuf;
  job.extif = st.head.extif;
  job.suvfi = job.suvfiaskedbyuser = mp.opt.suvfi;
  job.anyinu = st.head.anyinu;
  job.vodurarpass1 = psimmod1().dovodurarpass1;
  mgoadf(m, mgrun1(), job, hvcm(), errmes);
  mgntds(m, mglg1().dspop, mgbas1().dspfil, a.ldspf, errmes);
  mgsnz(mgprog::kCaller, mp.opt.use48, hvcm(), errmes);
  mgirwa(errmes);
}

}  // namespace

// The four parts pass results on through shared records, so they cannot be reordered: units come
// before the head, the head's counts before the tables, and the filled tables before the run is
// settled. The options and the Command file must have been read already.
void mgsetup_model(std::string& errmes) {
  auxiliary_files_and_run_options(errmes);
  allocate_model_tables(errmes);
  read_model_tables(errmes);
  settle_run(errmes);
}

// Runs the whole set-up. The data files come last because which of them are opened depends on the
// plan that `mgsetup_model` settles.
void mgsetup(std::string& errmes) {
  CallName cn("MGSETUP");
  options_and_command_file(errmes);
  mgsetup_model(errmes);
  data_files_and_warnings(errmes);
}

}  // namespace hv
