// The sizing and allocation that follow the preliminary pass.
#include "run/after_prelim.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "cmf/mgondf.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/array_sizes.h"
#include "model/code_arrays.h"
#include "model/coef_alloc.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/memory_reports.h"
#include "model/mgbas1.h"
#include "model/model_description.h"
#include "model/model_report.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/result_stores.h"
#include "model/set_tables.h"
#include "model/sim_memory.h"
#include "model/size_checks.h"
#include "model/string_store.h"
#include "model/table_queries.h"
#include "run/main_program.h"
#include "run/run_loops.h"
#include "run/setup_sequence.h"
#include "sim/condensed_calls.h"
#include "sim/mgmnz.h"
#include "sim/mgtmem.h"
#include "sys/platform.h"

namespace hv {

namespace {

// Turns the results of the preliminary pass into array sizes and allocations. `mg_after_prelim`
// stores what `mgapr2` and `mgapr3` find in the shared `SimSizes` and `Dxinc5`, and
// `allocate_engine_arrays` reads them back from there, not from arguments. The order therefore
// matters: the row count from `mgapr2` is an input of `mgapr3`, and both results must be stored
// before the engine's arrays are allocated. Control leaves early after VoduRar pass 2, and again
// when no existing Equations file is reused.
constexpr const char* kCaller = mgprog::kProgramKind;

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kCaller, errmes, text, cls);
}

// x + 1, or 1 when that overflows or is below 1.
std::int32_t plus1(std::int64_t x) {
  // Taken in 64 bits, so the test sees the true sum: 2147483647 gives 2147483648, which is out of
  // range and returns 1, as does -5.
  const std::int64_t y = x + 1;
  return y < 1 || y > std::numeric_limits<std::int32_t>::max() ? 1 : static_cast<std::int32_t>(y);
}

// Clamps to the range from 1 to the largest 32-bit value. Unlike `plus1`, a count that is too
// large becomes the maximum and not 1: 3000000000 gives 2147483647, and -4 gives 1.
std::int32_t at_least1(std::int64_t x) {
  return x < 1 ? 1 : static_cast<std::int32_t>(std::min<std::int64_t>(x, std::numeric_limits<std::int32_t>::max()));
}

// Trims only `m`, so `w` must be given without trailing blanks.
bool method_is(std::string_view m, std::string_view w) { return tf_trim(m) == w; }

// Step 7: the engine's arrays.
void allocate_engine_arrays(bool doeq, bool doshck, std::string& errmes) {
  SimSizes& z = sim_sizes();
  const RunLoops& r = run_loops();
  const MainProgram& mp = main_program();
  const MgondfArgs& a = mp.ondf;
  const SetupState& st = setup_state();
  const EngineWorkFiles& wf = engine_work_files();
  const RunSettings& rs = run_settings();
  Dxinc5& d5 = dxinc5();
  const bool pgdsim = r.pgdsim;
  const bool nzshm = rs.mgmemwf.nzshm;
  const bool gm = method_is(a.method, "gragg") || method_is(a.method, "midpt");
  // `autacc` counts as several even when `nsint` is 1, so the arrays that depend on this flag then
  // get their full size too.
  const bool severalsi = r.nsint > 1 || a.autacc;
  const std::int32_t mbncol = at_least1(d5.mbncol);
  if (dxinc1().runtcs) {
    if (doeq) {
      z.mmcomp = at_least1(z.xmcomp);
      allmnr(plus1(z.xmnrow), errmes);
      // The cast makes the sum 64-bit. 500 rows give 502, the same length that `mg_after_prelim`
      // stores as `newterr_dim`; the two have to stay in step.
      all_newterr(z.has_newton_variable ? at_least1(static_cast<std::int64_t>(z.xmnrow) + 2) : 1, errmes);
      allmnc(plus1(z.xmncol), errmes);
    }
    // `allmli` is not called at all when no list is needed, whereas most arrays below are then
    // allocated with size 1.
    const bool lists = pgdsim || doshck || st.doclos;
    if (lists) allmli(plus1(z.xmncol), errmes);
    // The cast on the first factor makes the whole sum 64-bit. With `xmcomp` 100, `xmncol` 60 and
    // `xmnrow` 50 the size is 200 + 60 - 50 + 1 = 211.
    allsh(pgdsim || doshck
              ? plus1(2 * static_cast<std::int64_t>(z.xmcomp) + z.xmncol - z.xmnrow)
              : 1,
          errmes);
    // A flag set in `wf` brings the array it governs down to size 1 even when the run simulates.
    allsmr(pgdsim && !mgbas1().ismgprog && !wf.vcshm ? plus1(z.xsmres) : 1, errmes);
    allbnc(pgdsim || doshck ? plus1(z.xbncol) : 1, errmes);
    all_sol1(pgdsim && !wf.usesol1wk ? mbncol : 1, errmes);
    const bool cpgm = rs.cpdoap && gm;
    all_lstsol(pgdsim && !wf.usesol1wk && (gm || cpgm) ? mbncol : 1, errmes);
    all_mstsol(pgdsim && !wf.usemstsolwk ? mbncol : 1, errmes);
    all_levres(pgdsim ? mbncol : 1, errmes);
    allsrw(pgdsim && !nzshm ? at_least1(5 * static_cast<std::int64_t>(z.xmnrow)) : 1, errmes);
    if (pgdsim && (gm || rs.cpdoap)) allcow("p", at_least1(z.xrcow), errmes);
  }
  // Outside the `runtcs` block, so these arrays are allocated in either case, at size 1 when the
  // run does not simulate.
  allfga(pgdsim && !wf.usefgawk && severalsi ? mbncol : 1, errmes);
  allmv(pgdsim && severalsi ? mbncol : 1, errmes);
  alldatnfga(pgdsim && severalsi ? at_least1(csmem_totals().totucmem) : 1, errmes);
  all_sim1(pgdsim && !nzshm ? at_least1(d5.mmnrow) : 1, errmes);
  all_scal(pgdsim && a.scaleq && !nzshm ? at_least1(d5.mmnrow) : 1, errmes);
}

}  // namespace

// Reads the options in `main_program`, `run_loops` and `setup_state`, so those must be filled
// before the call. `errmes` is handed from step to step and is not tested in between; only the
// trial allocation near the end looks at a message.
void mg_after_prelim(std::string& errmes) {
  SimSizes& z = sim_sizes();
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const MgondfArgs& a = mp.ondf;
  SetupState& st = setup_state();
  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  Mqmgcom1& m = mqmgcom1();
  // 1, 2.
  mgapr1(d1.prelim, d1.didpre, errmes);
  // Set between the two uses: `mgapr1` is given the earlier value, `mgapr3` the new one.
  d1.didpre = true;
  if (psimmod1().vodurarpass2) {
    // A `tp` of 0 is raised to 1, so a size of zero is not requested.
    allchcsmemps("d", std::max<std::int64_t>(string_stores().ps.tp, 1), errmes);
    return;
  }
  // One of the three is enough, so the equation arrays can be needed even when `pgdoeq` is off.
  const bool doeq = r.pgdoeq || st.doclos || run_settings().mgrun1.wrsvi;
  const bool doshck = st.doshck;
  // 3.1 to 3.3.
  EquationMatrixSizes es;
  mgapr2("mg", doeq, r.pgdsim, es, errmes);
  z.xmnrow = es.xmnrow;
  z.xmncol = es.xmncol;
  z.xmcomp = es.xmcomp;
  z.xmnrowdouble = es.xmnrowdouble;
  z.xmncoldouble = es.xmncoldouble;
  z.xmcompdouble = es.xmcompdouble;
  SimMemorySizes sm;
  mgapr3("mg", d1.didpre, d1.runtcs, r.pgdsim || doshck, st.head.ucshm, z.xmnrow, sm, errmes);
  z.tpucm = sm.ucmem;
  csmem_totals().totucmem = sm.ucmem;
  // Capped at the 32-bit maximum here, while `tpucm` is capped only in the copy made for `mgmem1`.
  z.xsmres = static_cast<std::int32_t>(std::min<std::int64_t>(sm.smres, std::numeric_limits<std::int32_t>::max()));
  z.xrcow = sm.rowsplusb;
  z.xbncol = sm.cbcomp;
  setupvcwkst(errmes);
  // One more than `tpucm`, but at least 2: 0 and 1 both give 2, and 7 gives 8.
  z.ducmemudx = z.tpucm < 1 ? 2 : z.tpucm + 1;
  // `allocate_engine_arrays` takes its column count from `d5`, so this must be set before that
  // call.
  d5.mbncol = z.xbncol;
  // 3.4, 3.5.
  if (r.pgdoeq) mgobsz(errmes);
  if (r.pgdsim) mgcvc("b", errmes);
  // Reset first, so that `mgmem1` is given 0 when `mglevc` does not run.
  d5.tlval = 0;
  if (r.pgdsim && mp.cmfargs.dolev) mglevc(errmes);
  d5.newterr_dim = z.has_newton_variable ? plus1(static_cast<std::int64_t>(z.xmnrow) + 1) : 1;
  // 3.6.
  if (d1.dopre) {
    Mgmem1Sizes s1;
    s1.doshck = doshck;
    s1.doeq = doeq;
    s1.scaleq = a.scaleq;
    s1.autacc = a.autacc;
    s1.tlval = d5.tlval;
    s1.xmncol = z.xmncol;
    s1.xmnrow = z.xmnrow;
    s1.xmcomp = z.xmcomp;
    s1.newterr_dim = d5.newterr_dim;
    s1.xmnrowdouble = z.xmnrowdouble;
    s1.xmncoldouble = z.xmncoldouble;
    s1.xmcompdouble = z.xmcompdouble;
    s1.tpucm = static_cast<std::int32_t>(std::min<std::int64_t>(z.tpucm, std::numeric_limits<std::int32_t>::max()));
    s1.xsmres = z.xsmres;
    s1.xbncol = z.xbncol;
    s1.xrcow = z.xrcow;
    s1.mmsbt = d5.mmsbt;
    s1.nsint = r.nsint;
    s1.nmstsl = r.nmstsl;
    s1.method = a.method;
    const CoefElementTotals& t = coef_element_totals();
    s1.tprcmdouble = t.tprcmdouble;
    s1.tpicmdouble = t.tpicmdouble;
    mgmem1("mg", s1, errmes);
    const ExtraCounts& x = st.extra;
    Mgmem2Counts c;
    c.doeq = doeq;
    c.pgdsim = r.pgdsim;
    c.tcsmvc = m.tcsmvc;
    c.xnumig = m.numig + x.nexig;
    // `nexst` counts twice, the other extras once: `tcsrig` 40 with `nexst` 3, `nexwr` 2 and
    // `nexds` 1 gives 49.
    c.xcsrig = m.tcsrig + 2 * x.nexst + x.nexwr + x.nexds;
    c.xnumst = m.numst + x.nexst;
    c.xnumss = m.numss + x.nexss;
    c.numcs = m.numcs;
    c.ncsstn = m.ncsstn;
    c.xnumwr = m.numwr + x.nexwr;
    c.numrd = m.numrd;
    c.xnumfl = m.numfl + x.nexfl + 3;
    c.numvc = m.numvc;
    c.nvcstn = m.nvcstn;
    c.numeq = m.numeq;
    c.neqstn = m.neqstn;
    c.numcvc = d1.numcvc;
    c.numbvc = d1.numbvc;
    c.xcvcsn = st.head.xcvcsn;
    c.xbvcsn = st.head.xbvcsn;
    c.dmmtog = dxinc1b::state().dmmtog;
    c.mxdxrs = d1.mxdxrs;
    c.mxdxis = d1.mxdxis;
    c.mxdxlg = d1.mxdxlg;
    c.mxdxop = d1.mxdxop;
    c.mxdxin = d1.mxdxin;
    c.mxdxrc = d1.mxdxrc;
    c.mxdxic = d1.mxdxic;
    mgmem2("mg", c, errmes);
  }
  // 3.7 to 3.10.
  allocate_engine_arrays(doeq, doshck, errmes);
  if (!mgbas1().datamaniplowmem && !mgbas1().datamanipminmem) mgalanpc(errmes);
  allchcsmem("d", std::max<std::int64_t>(string_stores().main.tp, 1), errmes);
  {
    std::vector<std::string> v(1, " ");
    std::string lname(70, ' ');
    // One string of one character is read; a value other than a lower-case 'y' leaves `mgchmmtog`
    // out.
    getcvc(mgun1().axtun, "SVFM", v, 1, 1, 1, 1, lname, errmes);
    if (v[0][0] == 'y') mgchmmtog(errmes);
  }
  MgtmemArgs t;
  t.autacc = a.autacc;
  t.nsint = r.nsint;
  t.pgdsim = r.pgdsim;
  t.svef = mp.opt.svef;
  t.use48 = mp.opt.use48;
  // 3.11.
  if (!a.usoebc) {
    mgtmem(t, errmes);
    return;
  }
  // 3.12.
  mgalanpc(errmes);
  EquationsCounts ec;
  rdneq(mgun1().eqsun, false, "", ec, errmes);
  // The file must agree with this run on variables, rows and columns. `stop` does not return, so
  // the code below can rely on all three.
  if (ec.nvar != d1.numcvc || ec.nequat != z.xmnrow || ec.numcol != z.xmncol) {
    hv_to_out('t', 0,
              "\\\\n Is count mismatch between some features of the\\\\n  Equations file being used and the Auxiliary "
              "files.");
    stop(errmes, "E-Eq file not compatible with Auxiliary files", user_err_id);
  }
  // Doubled in 64 bits and cut only by `i32`: 1500000000 nonzeros give 3000000000, which becomes
  // 2147483647.
  const std::int64_t twice = 2 * static_cast<std::int64_t>(ec.eqnz);
  const auto i32 = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
  };
  if (!run_settings().cpdoac) {
    const auto& st0 = run_settings().mgstmnz;
    // The allocations get a copy of the message, so a failure shows as a leading 'E' in `e2` and
    // leaves `errmes` as it was.
    std::string e2 = errmes;
    if (r.pgdsim) {
      // Each size is the larger of the run's setting and twice the file's nonzeros: a setting of
      // 1000 with 800 nonzeros gives 1600.
      allmnz2("p", i32(std::max<std::int64_t>(st0.stmnz, twice)), i32(std::max<std::int64_t>(st0.stmnz1, twice)),
              i32(std::max<std::int64_t>(st0.stmnz2, twice)), e2);
    } else {
      allmnz("p", ec.eqnz, ec.eqnz, e2);
    }
    if (!e2.empty() && e2[0] == 'E') {
      // After a failure the size that was wanted is recorded, and `mgtmem` gets it together with
      // the failing message.
      mgmnz().mmnz = i32(std::max<std::int64_t>(twice, st0.stmnz));
      t.mmnz = mgmnz().mmnz;
      mgtmem(t, e2);
    }
  }
  // The same rule as in the allocation: twice the nonzeros for a simulation, the plain count
  // otherwise. The maximum below keeps a larger minimum that is already stored.
  const std::int32_t need = r.pgdsim ? i32(twice) : ec.eqnz;
  z.minnz = std::max(z.minnz, need);
  z.minnz1 = std::max(z.minnz1, need);
  t.mmnz = mgmnz().mmnz;
  t.mmnz1 = mgmnz().mmnz1;
  t.mmnz2 = mgmnz().mmnz2;
  mgtmem(t, errmes);
  if (mgdebg().on(95)) {
    float mb = 0.0f;
    hvhmem("after preliminary allocation of MMNZ,MMNZ1 (USOEBC case)", mb, errmes);
  }
  z.nwmnz3 = true;
}

}  // namespace hv
