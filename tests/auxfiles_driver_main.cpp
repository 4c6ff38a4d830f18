// Test driver: opens a model's auxiliary files as the model program does at
// start-up and reads the Statement head, then reports the counts.
//   hv_auxfiles_driver [-nopath] [<Command file>]
// The program's own path names the files unless -nopath is given; the
// preset model name is "trevo12". Ends through the run's normal end.
#include <filesystem>
#include <string>

#include "cmf/data_files.h"
#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/random.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/aux_files.h"
#include "model/axs_head.h"
#include "model/axs_splitting.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

using namespace hv;

int main(int argc, char** argv) {
  testing_child::start_run_state();
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  {
    std::string e(70, ' ');
    hv::hvseha("off", e);
  }
  init_callinfo(0.0f, false, 0);
  callinfo_push("MG_PROGRAM");
  seed_random();
  bool usepath = true;
  std::string cmffile;
  for (int k = 1; k < argc; ++k) {
    const std::string w = argv[k];
    if (w == "-nopath") {
      usepath = false;
    } else {
      cmffile = w;
    }
  }
  Hvbas1Variables& bas = hvbas1();
  if (usepath) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    bas.programfullpathname = tf_fit(self.string(), 512);
    bas.programfullpathnameknown = !ec;
  }
  std::string errmes(70, ' ');
  const bool iscmdf = !cmffile.empty();
  if (iscmdf) {
    hvscmf(true, errmes);
    bas.cmdfil = tf_fit(cmffile, 512);
    read_command_file(cmffile, errmes);
  }
  std::string axsfil = tf_fit("trevo12", 512);
  std::string axtfil = axsfil;
  std::int32_t axsun = 0, axtun = 0;
  bool axsop = false, axtop = false;
  mgoaxf("mg", axsfil, axtfil, axsun, axtun, axsop, axtop, iscmdf, hvcm(), errmes);
  AxsHead head;
  mgraxs(axsun, kAxsVersion, head, errmes);
  const Mqmgcom1& m = mqmgcom1();
  auto n = [](std::int32_t v) { return std::to_string(v); };
  hv_to_out('t', 0, " [NUMST=", n(m.numst), " NUMSS=", n(m.numss), " NUMCS=", n(m.numcs), " NUMIG=", n(m.numig),
            " TCSRIG=", n(m.tcsrig), " NUMFM=", n(m.numfm), " NUMIN=", n(dxinc5().numin), "]");
  hv_to_out('t', 0, " [NUMFL=", n(m.numfl), " NUMRD=", n(m.numrd), " NUMWR=", n(m.numwr), " NUMDS=", n(m.numds),
            " NUMTR=", n(m.numtr), " NUMCP=", n(dxcomp().numcp), " NCSSTN=", n(m.ncsstn), "]");
  hv_to_out('t', 0, " [PGDOWR=", mgrun1().pgdowr ? "T" : "F", " PGDOEQ=", head.pgdoeq ? "T" : "F",
            " NWRPG=", n(head.nwrpg), " DATEXS=", std::string(tf_trim(head.datexs)), "]");
  close_axs_split_files();
  clseq(axsun, "keep", errmes);
  clseq(axtun, "keep", errmes);
  tf_set_message(errmes, "");
  hvstop(errmes);
}
