// Test servant: a servant run built on the library's servant routines, as a
// master's launcher starts it:
//   hv_test_servant -servant<k>=<folder>
// It writes its process id to "test-servant.pid" in the folder, then
// behaves as its Command file asks (see tests/servant_fixture.h): a normal
// servant reads its job and set files, writes its output and UCX files and
// ends with its Finished file; the others stop on a fatal error, report a
// coefficient out of range, wait until told to stop, end without finishing
// or never say that they run. Once it has started as its behaviour asks,
// it leaves "test-servant.started" in the folder, which the launch tests
// wait for before they count the master's polls.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/subset_map_store.h"
#include "model/ucx_names.h"
#include "run/mgrjsl.h"
#include "run/mgrssl.h"
#include "run/mgslst.h"
#include "run/mslave.h"
#include "run/servant_names.h"
#include "run/servant_output.h"
#include "run/servant_stop.h"
#include "servant_fixture.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

using namespace hv;

namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string trim(const std::string& s) { return std::string(tf_trim(s)); }

// The servant's LOG file, as its option reader keeps it: terminal and LOG.
void open_log(std::string& errmes) {
  const std::int32_t un = filetest::new_unit("LOGUN ");
  bool ok = false;
  opflpn(un, tf_trim(mslave().thisslavelogfile), "new", "formatted", ok, errmes);
  if (ok) hvslog(true, un, 'b', errmes);
}

}  // namespace

int main(int argc, char** argv) {
  testing_child::start_run_state();
  for (int p : {10, 12, 13, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  init_callinfo(0.0f, false, 0);
  callinfo_push("MG_PROGRAM");
  std::string errmes(70, ' ');

  const std::string option = argc > 1 ? argv[1] : "";
  const std::size_t eq = option.find('=');
  if (option.rfind("-servant", 0) != 0 || eq != 9) return 9;
  const std::int32_t k = option[8] - '0';
  const std::string dir = option.substr(eq + 1);
  std::ofstream(dir + "/test-servant.pid") << ::getpid() << "\n";
  const std::string behaviour = servant_fixture::behaviour_in(dir + "/servant-cmf.cmf", k);
  const auto started = [&] { std::ofstream(dir + "/test-servant.started") << behaviour << "\n"; };

  if (behaviour == "norun") {
    started();
    // Alive, but never says so; the master stops it.
    for (int i = 0; i < 3000; ++i) pause_ms(10);
    return 0;
  }
  servant_start(k, tf_fit(dir, 512), errmes);
  open_log(errmes);
  hv_to_out('t', 0, " [Test servant for KMSTSL=", std::to_string(k), " does \"", behaviour, "\".]");
  started();
  if (behaviour == "crash") ::kill(::getpid(), SIGKILL);

  // The job file, the set file and the SLC information file.
  JobFileValues job;
  mgrjsl("psp1", 0, 1, job, errmes);
  mgrjsl("cmffile", 0, 1, job, errmes);
  mgrjsl("ksint", 0, 1, job, errmes);
  hv_to_out('t', 0, " [Job: PSP1=", job.masterdovodurarpass1 ? "1" : "0", " MCMF=", trim(mslave().mastercmffile),
            " KSNT=", std::to_string(job.ksinttodo), " ", std::to_string(mslave().thisslaveksinta),
            " SIDN=", std::to_string(job.sidone), " ", std::to_string(job.silen), " ", std::to_string(job.sitot), "]");
  servant_fixture::model_tables(false, errmes);
  mgrssl(errmes);
  const Mqmgcom1& m = mqmgcom1();
  hv_to_out('t', 0, " [Sets: ", std::to_string(m.ssz[0]), " ", std::to_string(m.ssz[1]), " map ",
            std::to_string(dxinc6().ssmp[0]), " ", std::to_string(dxinc6().ssmp[1]), " read ",
            std::string(1, m.rdtxor[0]), "]");
  {
    const std::int32_t un = filetest::new_unit("SLCUN ");
    bool ok = false;
    opflpn(un, tf_trim(mslave().thisslaveslcinfofile), "old", "header", ok, errmes);
    hv_to_out('t', 0, ok ? " [SLC information file opened.]" : " [SLC information file not opened.]");
    if (ok) clseq(un, "keep", errmes);
  }

  if (behaviour == "fatal") {
    tf_set_message(errmes, "E-Test servant stops on purpose");
    error_stop("TEST_SERVANT", errmes, user_err_id);
  }
  if (behaviour == "outrange") {
    mgcmsf("outrange", errmes);
    hvstop(errmes);
  }
  if (behaviour == "wait") {
    bool told = false;
    for (int i = 0; i < 3000 && !told; ++i) {
      mgslst(told, errmes);
      if (!told) pause_ms(10);
    }
    hvstop(errmes);
  }

  // A finished calculation: four rows, one subtotal.
  Dxinc5& d = dxinc5();
  d.nsubto = 1;
  d.mstsol.v.assign(4 * 2 * 3, 0.0f);
  d.mstsol.n1 = 4;
  d.mstsol.n2 = 2;
  d.mstsol.n3 = 3;
  d.mstsol.allocated = true;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 2; ++j) d.mstsol(i, j, k) = servant_fixture::solution_value(k, i, j);
  Mgbas1& a = mgbas1();
  a.maxresidrat1wholesim = servant_fixture::ratio(k, 1);
  a.maxresidrat2wholesim = servant_fixture::ratio(k, 2);
  a.maxresidrat3wholesim = servant_fixture::ratio(k, 3);
  mgwslo(0, 4, errmes);
  std::string ucx(512, ' ');
  getucxfilename(k, job.ksinttodo, ucx, errmes);
  std::ofstream(trim(ucx)) << "UCX of servant " << k << "\n";
  hv_to_out('t', 0, " [Output written.]");
  errmes = std::string(70, ' ');
  hvstop(errmes);
}
