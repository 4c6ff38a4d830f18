// The start of the main program: its record, the run-file status block,
// the defaults of the run-wide settings and the start of a run.
#include "run/main_program.h"

#include <cstdlib>
#include <new>

#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/mgbas1.h"
#include "model/table_alloc.h"
#include "model/pass_state.h"
#include "run/command_line_options.h"
#include "run/run_loops.h"
#include "run/setup_sequence.h"
#include "sim/accuracy_figures.h"
#include "sim/mgcshs.h"
#include "sim/wkwens.h"
#include "sys/startup.h"

namespace hv {

MainProgram& main_program() {
  static MainProgram record;
  return record;
}

void reset_main_program() { main_program() = MainProgram(); }

void mgipfl() {
  // Every member of the block is an open, keep or save flag.
  mglg1() = Mglg1{};
}

void set_main_defaults() {
  MainProgram& mp = main_program();
  Hvbas1Variables& bas = hvbas1();
  bas.putcv_write_log_report = true;

  // The check of the shocked components has found nothing yet.
  Shsolcheck& sc = shsolcheck();
  sc.shsolcheckfatalerror = false;
  sc.numshsolfatalerrors = 0;
  for (std::string& line : sc.shsolcheckmess) line.assign(80, ' ');

  E2wk& e2 = e2wk();
  e2.e2kop = false;
  mgipfl();
  e2.use2un = true;

  // The data-file channels: no logical file yet, file set 1 for both.
  Mgrun1& run = mgrun1();
  run.lfnord = 0;
  run.lfnowr = 0;
  run.rdfsno = 1;
  run.wrfsno = 1;
  RunSettings& rs = run_settings();
  rs.mgrun1.wrcli = rs.mgrun1.wrsvi = rs.mgrun1.wrcdi = rs.mgrun1.wrsmz = false;
  MgondfArgs& ondf = mp.ondf;
  ondf.wrcvl = ondf.wrudc = ondf.wravc = false;
  ondf.slcasc = true;
  ondf.rdtop = false;
  ondf.leqsf = ondf.ldspf = ondf.lslnf = 1;
  ondf.usenwt = false;
  ondf.extrap = false;
  ondf.cstsop = false;
  ondf.cstsun = 0;

  EngineWorkFiles& wf = engine_work_files();
  wf.dumpcuvallsteps = false;
  wf.udcshm = wf.vcshm = false;
  wf.usefgawk = wf.fgawkop = wf.usemvwk = wf.mvwkop = false;
  wf.usesol1wk = wf.sol1wkop = wf.usemstsolwk = wf.mstsolwkop = false;
  wf.iscndwkfil = false;

  rs.sh0xok = false;
  wkwens() = Wkwens();
  reset_accuracy_figures();

  // Complementarities.
  rs.cpdoac = rs.cpdoap = false;
  rs.cpalsc = true;
  rs.cpfstpasdoneaccrun = false;
  rs.cprsar = true;
  rs.cpsbef = true;
  rs.cpsubtotonapprox = true;
  rs.cpskac = false;
  CmfRunArgs& ca = mp.cmfargs;
  ca.cprpsc = true;
  ca.cpstar = -1;
  ca.cpslmf = 0.005f;
  ca.cpapproxassubtotset = ' ';
  mp.cpch2 = ' ';

  rs.mgincf.incflg = true;
  rs.mgincf.incfrl = 0.0f;
  rs.mgmemwf.csshm = rs.mgmemwf.nzshm = false;
  rs.markowitzpivots = false;
  rs.use48orig = false;

  // Newton's method and its reports.
  rs.newtl.nwtask = rs.newtl.nwtopt = rs.newtl.nwtyes = rs.newtl.nwmeth = false;
  rs.newtc.nwtucd = 'c';
  rs.newti.nwtcad = 2;
  rs.newti.nwtext = 4;
  rs.newtr.nwtres = 0.0f;
  rs.newtrptlog.rnwterrinit = true;
  rs.newtrptlog.rnwterrsubint = rs.newtrptlog.rnwterrend = rs.newtrptlog.rnwterrall =
      rs.newtrptlog.rnwtpasend = false;

  Psimmod1& ps = psimmod1();
  ps.vodurarjob = ps.vodurarpass1 = ps.vodurarpass2 = ps.vodurarpass3 = false;
  ps.dovodurar = ps.dovodurarpass1 = ps.dovodurarpass2 = ps.dovodurarpass3 = false;

  CsMemTotals& cm = csmem_totals();
  cm.maxprecsmem = cm.maxpostcsmem = 0;

  mgslc1().delnewslc = false;
  rs.solnisclosurepluszeros = false;
  rs.analysepolclosure = false;

  mgdebg().debg.fill(0);

  // The main program's own switches handed to the option readers.
  OptionSettings& o = mp.opt;
  o.tlogop = true;
  o.kptlog = false;
  o.usenwt = false;
  ca.randst = ca.sertab = ca.autshk = ca.offer_csshm = ca.dolev = true;
  ca.tssl = 'n';
  ca.tsup = 'n';
  ca.modifypivotinfocmffile = std::string(5, ' ');
  mp.contsi = true;
  mp.isfnlv = false;
}

void mg_program_start() {
  MainProgram& mp = main_program();
  Mgbas1& b = mgbas1();
  Hvbas1Variables& bas = hvbas1();
  tf_assign(mp.prognv, mgprog::kProgNv);
  tf_assign(mp.datepg, mgprog::kGenerationDate);

  // 1.
  b.ismgprog = true;
  b.isdorpax = false;
  tf_assign(b.axsfil, mgprog::kModelName);
  b.axtfil = b.axsfil;
  // 2.
  init_callinfo(0.05f, false, 55);
  callinfo_push(mgprog::kCallName);
  // 3.
  set_main_defaults();
  // 4.
  for (int d = 1; d < kNumCmfParams; ++d) {
    b.cmfparam[static_cast<std::size_t>(d)] = std::string(512, ' ');
    b.cmfparamset[static_cast<std::size_t>(d)] = false;
  }
  bas.pgmaxotherwordscommandline = mgprog::kMaxOtherWords;
  // 5.
  hvstrt(mp.prognv, false, mgprog::kProgramKind, mgprog::kProgramVersion, mp.errmes);
  // 6. A log named on the command line has already ended the temporary log.
  if (bas.logcml || bas.loncml) mp.opt.tlogop = false;
  // 7.
  if (bas.pgmaxotherwordscommandline > mgprog::kMaxOtherWords) {
    tf_set_message(mp.errmes, "E-LocalDimOtherWords too small");
    error_stop(mgprog::kProgramKind, mp.errmes, prog_err_id);
  }
}

void mg_program() {
  MainProgram& mp = main_program();
  // A request for memory that cannot be met, wherever it is made, ends the
  // run with the program's own memory stop.
  try {
    mg_program_start();
    mgcmdopts();
    mgsetup(mp.errmes);
    mg_run_loops(mp.errmes);
  } catch (const std::bad_alloc&) {
    error_stop(mgprog::kProgramKind, mp.errmes, alloc_err_id, kTableAllocStatus);
  }
  std::abort();  // every road above ends the process itself
}

}  // namespace hv
