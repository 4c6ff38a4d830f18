// Test driver of the run settings from the Command file.
#include "runswitch_driver.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cmf/debug_options.h"
#include "cmf/extra_counts.h"
#include "cmf/hvcm.h"
#include "sim/hvlu_analyse.h"
#include "cmf/load.h"
#include "cmf/lu_options.h"
#include "cmf/options_menu.h"
#include "cmf/run_settings.h"
#include "cmf/run_switches.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/end_policies.h"
#include "sys/oscmd.h"
#include "sys/startup.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/units.h"

namespace hv::runswitch_driver {

namespace {

// The same text goes to hvstrt, mgcop and mgopcf, and the test NewLogFileHead compares a whole
// line of the log with it, two blanks in front. A change here has to be made there as well.
constexpr const char* kProgNv = "TREVO12   generated 16-DEC-2026   a MERQO-generated model program";

// At file scope because dump_settings takes no arguments. run fills these step by step and nothing
// sets them back, so one process can serve one run.
OptionSettings g_o;
CmfRunArgs g_a;
// Holds its defaults until run copies job.plan into it. mgpop then works on it, so the dump shows
// the plan after the statements have had their say: in row pop_counts ndspg goes in as 2 and is
// dumped as 4.
RunPlan g_plan;

std::string b(bool v) { return v ? "T" : "F"; }
// Trimming drops the blank padding of fixed-width text fields; the quotes keep an empty value
// visible as "".
std::string t(std::string_view s) { return "\"" + std::string(tf_trim(s)) + "\""; }
std::string ch(char c) { return std::string("\"") + c + "\""; }

}  // namespace

// The tests match names and values as whole lines, and defaults.txt is compared with the complete
// text. A row added, renamed or moved here therefore means rewriting that file too.
std::string dump_settings() {
  std::ostringstream o;
  const OptionSettings& s = g_o;
  const CmfRunArgs& a = g_a;
  const RunSettings& r = run_settings();
  const auto& bas = hvbas1();
  auto kv = [&](const char* name, const std::string& v) { o << name << "=" << v << "\n"; };
  auto ki = [&](const char* name, long v) { o << name << "=" << v << "\n"; };
  // Floats use the stream's default form of at most six significant digits, so the float nearest
  // to 0.9 is dumped as 0.9 and the tests can name the short value.
  auto kf = [&](const char* name, float v) { o << name << "=" << v << "\n"; };
  // options-menu settings
  ki("reqf", s.reqf);
  kv("kzc1", b(s.kzc1));
  kv("kzc2", b(s.kzc2));
  kv("rcpu", b(s.rcpu));
  kv("rupiv", b(s.rupiv));
  kv("itref", b(s.itref));
  ki("dsppw", s.dsppw);
  ki("dsppl", s.dsppl);
  ki("dspdec", s.dspdec);
  kv("dsalls", b(s.dsalls));
  kv("wtalls", b(s.wtalls));
  kv("wtmo", t(s.wtmo));
  kv("wrnens", b(s.wrnens));
  kv("dspanp", b(s.dspanp));
  kv("dspoim", b(s.dspoim));
  kv("d1drow", b(s.d1drow));
  kv("neltx", b(s.neltx));
  kv("svef", b(s.svef));
  kv("tneq", b(s.tneq));
  kv("tnds", b(s.tnds));
  kv("tnwr", b(s.tnwr));
  kv("tnud", b(s.tnud));
  kv("tnsm", b(s.tnsm));
  kv("tnas", b(s.tnas));
  kv("ceaa", ch(s.ceaa));
  kv("use48", b(s.use48));
  kv("tlogop", b(s.tlogop));
  kv("usenwt", b(s.usenwt));
  kv("suvfi", b(s.suvfi));
  // the main program's own variables
  kv("tssl", ch(a.tssl));
  kv("tsup", ch(a.tsup));
  kv("dolev", b(a.dolev));
  kv("randst", b(a.randst));
  kv("sertab", b(a.sertab));
  kv("cprpsc", b(a.cprpsc));
  ki("cpstar", a.cpstar);
  kf("cpslmf", a.cpslmf);
  kv("cpapproxassubtotset", ch(a.cpapproxassubtotset));
  kv("autshk", b(a.autshk));
  kv("ludecomposetranspose", b(a.ludecomposetranspose));
  kv("novodurarprocessing", b(a.novodurarprocessing));
  kv("keepaddingrupivcmffile", t(a.keepaddingrupivcmffile));
  kv("modifypivotinfocmffile", t(a.modifypivotinfocmffile));
  // run settings
  kv("nwtyes", b(r.newtl.nwtyes));
  kv("nwtask", b(r.newtl.nwtask));
  kf("nwtres", r.newtr.nwtres);
  kv("rnwterrinit", b(r.newtrptlog.rnwterrinit));
  kv("rnwterrsubint", b(r.newtrptlog.rnwterrsubint));
  kv("rnwterrend", b(r.newtrptlog.rnwterrend));
  kv("rnwterrall", b(r.newtrptlog.rnwterrall));
  kv("sh0xok", b(r.sh0xok));
  kv("solnisclosurepluszeros", b(r.solnisclosurepluszeros));
  kv("analysepolclosure", b(r.analysepolclosure));
  kv("rcpueachact", b(r.mgrun1.rcpueachact));
  kv("wrcli", b(r.mgrun1.wrcli));
  kv("clifil", t(r.mgrun1.clifil));
  kv("wrsvi", b(r.mgrun1.wrsvi));
  kv("svifil", t(r.mgrun1.svifil));
  kv("wrcdi", b(r.mgrun1.wrcdi));
  kv("cdifil", t(r.mgrun1.cdifil));
  kv("wrsmz", b(r.mgrun1.wrsmz));
  kv("smzfil", t(r.mgrun1.smzfil));
  ki("numthreadsforfm", r.mgrun1.numthreadsforfm);
  ki("numthreadsforsm", r.mgrun1.numthreadsforsm);
  ki("numthreadsforud", r.mgrun1.numthreadsforud);
  ki("numthreadsforbs", r.mgrun1.numthreadsforbs);
  kv("cpalsc", b(r.cpalsc));
  kv("cprsar", b(r.cprsar));
  kv("cpsbef", b(r.cpsbef));
  kv("cpskac", b(r.cpskac));
  kv("cpsubtotonapprox", b(r.cpsubtotonapprox));
  kv("incflg", b(r.mgincf.incflg));
  kf("incfrl", r.mgincf.incfrl);
  kv("stsgse", b(r.stsgse));
  kv("markowitzpivots", b(r.markowitzpivots));
  kv("use48orig", b(r.use48orig));
  kv("csshm", b(r.mgmemwf.csshm));
  kv("nzshm", b(r.mgmemwf.nzshm));
  kv("usehvlu", b(r.usehvlu));
  ki("lu_max_search", hvlu::m_su25flo().lu_max_search);
  kf("lu_eps_col", hvlu::m_su25flo().lu_eps_col);
  ki("lu_max_col_dense", hvlu::m_su25flo().lu_max_col_dense);
  kf("lu_reuse_u", hvlu::m_su25flo().lu_reuse_u);
  kv("hvluoptimize", b(hvlu::m_su25flo().hvluoptimize));
  ki("stmnz", r.mgstmnz.stmnz);
  ki("stmnz1", r.mgstmnz.stmnz1);
  ki("stmnz2", r.mgstmnz.stmnz2);
  // run-wide records
  kv("chstel", t(mgchel().chstel));
  {
    // The setting comes back through dupfat, so the call needs a writable buffer. The local
    // message buffer keeps this query apart from the errmes of run.
    std::string dupfat(1, ' '), dupocc(1, ' '), e(70, ' ');
    hvdphs("?", dupfat, dupocc, 0, e);
    kv("duplicate", t(dupfat));
  }
  kv("logfil", t(bas.logfil));
  {
    // hvlog reports the log mode through logch; the tests expect "b" for log file and terminal
    // together and "l" for the log file alone.
    char logch = 'n';
    std::int32_t logun = 0;
    std::string e(70, ' ');
    hvlog(logch, logun, e);
    kv("logmode", ch(logch));
  }
  kv("compresssu24a", t(bas.compresssu24a));
  kv("increasemmnzratesu24", t(bas.increasemmnzratesu24));
  kv("writesparseha", b(bas.writesparseha));
  kv("echosparseheaderreadswrites", b(bas.echosparseheaderreadswrites));
  kv("writehav2char", ch(bas.writehav2char));
  kv("writehav3char", ch(bas.writehav3char));
  kv("arithmeticproblemfatal", b(bas.arithmeticproblemfatal));
  kv("doasch", ch(mgbas1().doasch));
  kv("homotypetocheck", ch(mgbas1().homotypetocheck));
  kv("autohomosimtodo", ch(mgbas1().autohomosimtodo));
  kv("ismaster", b(mslave().ismaster));
  ki("numberslaves", mslave().numberslaves);
  ki("maxnumberslaves", mslave().maxnumberslaves);
  // what the run will do
  const RunPlan& p = g_plan;
  kv("pgdoeq", b(p.pgdoeq));
  kv("pgdods", b(p.pgdods));
  kv("pgdowr", b(p.pgdowr));
  kv("pgdsim", b(p.pgdsim));
  kv("pgdoud", b(p.pgdoud));
  kv("pgdoas", b(p.pgdoas));
  ki("ndspg", p.ndspg);
  ki("nwrpg", p.nwrpg);
  ki("naspg", p.naspg);
  kv("doud", b(p.doud));
  kv("echall", b(p.echall));
  return o.str();
}

// Follows the start-up order of a model program: start, command-line options, Command file, then
// the checks that combine them. The steps share errmes and the file-scope settings, and later ones
// read what earlier ones stored, so their order matters.
void run(const Job& job, const std::string& dump_path) {
  os_state().arguments = job.words;
  // A value inherited from the developer's environment could otherwise change the outcome from one
  // machine to the next.
  unsetenv("HVDIR");
  // Any wait requested through this hook returns at once, which keeps the many child runs quick.
  os_state().sleep_seconds = [](std::int32_t) {};
  init_callinfo(0.0f, false, 0, job.words);
  hvbas1().pgmaxotherwordscommandline = 15;
  std::string errmes(70, ' ');
  hvstrt(kProgNv, false, "MGPROG", 41000, errmes);
  mslave().isslave = job.isslave;
  mslave().thisslavelogfile = tf_fit(job.slavelog, 512);
  if (job.isslave) mslave().thisslavefinishedfile = tf_fit("servant-finished.ms0", 512);
  // The master mode asked for on the command line has to be in g_a before mgopcf reads the
  // "servants" statement, because it wins: with 3 here and "servants = 1 ;" in the file the result
  // is 3.
  g_a.ismastersetcommandline = job.master_cmdline;
  g_a.numberslavessetcommandline = job.master_servants;
  mgcop("mg", g_o, kProgNv, mmdebg, mgdebg().debg, errmes);
  g_plan = job.plan;
  if (g_o.iscmdf) {
    // The unit that mgcop left in g_o.cmdfun is closed and given back first, since the file is
    // read below by its name and not through that unit.
    clseq(g_o.cmdfun, "keep", errmes);
    hvunit("end", g_o.cmdfun, errmes);
    read_command_file(std::string(tf_trim(hvbas1().cmdfil)), errmes);
    cmdbop(hvcm(), mgdebg(), errmes);
    ExtraCounts counts;
    mgcexs(true, hvcm(), counts, mgdebg(), errmes);
    // Must come before mgopcf, which handles the "log file" statement: with the temporary log
    // ended, the new log file has no start-up text to take over and gets a head of its own.
    if (job.end_temp_log) hvtlg(g_o.tlogop, false, errmes);
    mgopcf(job.caller, g_o, g_a, hvcm(), kProgNv, errmes);
  }
  // Outside the branch above, so the plan is settled with or without a Command file.
  mgpop(g_plan, g_o, errmes);
  // Needs mgopcf for tsup and tssl and mgpop for doud, so it cannot move up.
  if (job.autacc) mgcaa(g_o.usenwt, job.lowmem, false, false, false, g_plan.doud, g_a.tsup, g_a.tssl, errmes);
  mgsnz(job.snz_caller, g_o.use48, hvcm(), errmes);
  {
    // The block closes the file, and so flushes it, before hvstop ends the process. Without it the
    // stream's destructor would never run, as run does not return, and the dump could be cut short
    // or empty.
    std::ofstream dump(dump_path, std::ios::binary);
    dump << dump_settings();
  }
  hvtlg(g_o.tlogop, g_o.kptlog, errmes);
  // An empty message makes hvstop end the run normally with status 0.
  tf_set_message(errmes, "");
  hvstop(errmes);
}

}  // namespace hv::runswitch_driver
