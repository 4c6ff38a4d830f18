// Fuzz target of the extra-statement check: the input is a Command file,
// read into the statement store as the model program reads it, then
// checked by `mgpeac` against model tables like those of trevo12 (the
// logical files INFILE, old, and OUTFILE, new, both Header Array; a READ of
// "FLOW" from INFILE and a WRITE of "IO4D" to OUTFILE; tables sized without
// room for the extra statements, so that they must grow). A faulty
// statement must end the run as a user error (status 1); any other stop is
// a finding, except the program's fixed limits ("E-Parameter value
// problem", as for an eighth quantifier) and routines still to come, which
// stop as internal errors naming themselves.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "extra/extra_check.h"
#include "fuzz/hv_harness.h"
#include "model/io_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"
#include "model/engine_counts.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "sys/direct.h"
#include "sys/fileio.h"
#include "sys/switches.h"
#include "sys/tempnames.h"
#include "sys/units.h"

namespace {

using namespace hv;

std::string g_path;
std::string g_temp;
bool g_checking = false;  // the check has begun (stops of the reader are its own target's)

void model_tables() {
  reset_mqmgcom1();
  reset_parser_state();
  std::string e(70, ' ');
  allig(1, e);
  allst("p", 1, e);
  // The per-set counts of set expressions, as the set-up allocates them.
  mgantermssetexp(1, e);
  mganumsetsingleton(1, e);
  mgasetexparray(1, e);
  mgasetsingletonarray(1, e);
  mgasetexpstack(false, e);
  allss("p", 1, e);
  allrig(1, e);
  allfl(2, e);
  alltr(1, e);
  mgalwr(1, e);
  mgalrd(1, e);
  Mqmgcom1& m = mqmgcom1();
  m.numfl = 2;
  m.fllnam[0] = tf_fit("INFILE", 20);
  m.fltyp[0] = "old";
  m.flfm[0] = 'h';
  m.fludst[0] = 'y';
  m.fllnam[1] = tf_fit("OUTFILE", 20);
  m.fltyp[1] = "new";
  m.flfm[1] = 'h';
  m.fludst[1] = 'n';
  m.numrd = 1;
  m.rdfln[0] = 1;
  m.rdhd[0] = "FLOW";
  m.numwr = 1;
  m.wrfln[0] = 2;
  m.wrhd[0] = "IO4D";
}

// The element scratch file of the run, empty: the model has no sets.
std::int32_t element_file(std::string& errmes) {
  std::int32_t un = 0;
  std::string desc = "EL2UN";
  hvuni2("new", un, desc, errmes);
  std::string fname(512, ' ');
  hvtmpn(".el2", fname, errmes);
  bool openok = false;
  opdpfn(un, tf_trim(fname), "new", "unformatted", 52, 0, 0, openok, errmes);
  if (!openok) std::abort();
  set_file_handle(un, "Element scratch file", "delete");
  dxinc1().tpstel = 0;
  return un;
}

void check() {
  std::string errmes(70, ' ');
  hvscmf(true, errmes);
  read_command_file(g_path, errmes);
  model_tables();
  const std::int32_t el2un = element_file(errmes);
  std::int32_t exsun = 0;
  bool exsop = false, exsuse = false;
  g_checking = true;
  mgpeac(exsun, exsop, exsuse, true, el2un, errmes);
  fio::close(exsun, fio::Disposal::remove);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = fuzz::start_harness(".cmf");
  g_temp = g_path + ".temp";
  std::filesystem::create_directories(g_temp);
  std::atexit([] { std::filesystem::remove_all(g_temp); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::fresh_run_state();
  reset_mgbas1();
  mgdebg() = Mgdebg();
  destroy_file_termination_type();
  Hvbas1Variables& bas = hvbas1();
  bas.envvaluetempknown = true;
  bas.envvaluetempasstring = tf_fit(g_temp, 512);
  fuzz::write_input(g_path, data, size);
  g_checking = false;
  try {
    check();
  } catch (const fuzz::RunStopped& s) {
    const std::string& why = stop_state().stop_message;
    const bool expected = s.status == kExitError || why.find("not built yet") != std::string::npos ||
                          why.find("E-Parameter value problem") != std::string::npos;
    if (g_checking && !expected) {
      std::fprintf(stderr, "stop %d: %s\n", s.status, why.c_str());
      std::abort();
    }
  }
  fuzz::close_all_units();
  // Work files left by a check that ended normally.
  for (const auto& e : std::filesystem::directory_iterator(g_temp)) std::filesystem::remove(e.path());
  return 0;
}
