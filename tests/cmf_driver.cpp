// Test driver of the Command-file reader.
#include "cmf_driver.h"

#include <fstream>

#include "cmf/debug_options.h"
#include "cmf/extra_counts.h"
#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv::cmf_driver {

namespace {
// Takes a Command file through the opening steps of a run and records the outcome as text. The
// command-line words are put into the shared tables first, then the file is read and stored, and
// the debug options and extra statements are worked out from that store. These counts pass from
// run to dump_store through g_counts, so a dump is complete only after mgcexs has filled it.
ExtraCounts g_counts;
}

std::string dump_store() {
  const Hvcm& cm = hvcm();
  std::string out = "ncm=" + std::to_string(cm.ncm) + "\n";
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    std::string t;
    for (const char c : cm.text(k)) {
      if (c == '\1') {
        t += "<NP>";
      } else {
        t += c;
      }
    }
    out += std::to_string(k) + (cm.taken(k) ? "* " : ": ") + t + "\n";
  }
  out += "NEXFL=" + std::to_string(g_counts.nexfl) + " NEXST=" + std::to_string(g_counts.nexst) +
         " NEXSS=" + std::to_string(g_counts.nexss) + " NEXWR=" + std::to_string(g_counts.nexwr) +
         " NEXDS=" + std::to_string(g_counts.nexds) + " NEXTR=" + std::to_string(g_counts.nextr) +
         " NEXIG=" + std::to_string(g_counts.nexig) + "\n";
  out += "debug on:";
  for (int k = 1; k <= mmdebg; ++k)
    if (mgdebg().on(k)) out += " " + std::to_string(k);
  out += "\n";
  return out;
}

void run(const std::vector<std::string>& words, const std::string& dump_path) {
  testing_child::start_run_state();
  // No echo of file opening or creation information, no conversion.
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  init_callinfo(0.0f, false, 0);
  callinfo_push("MG_PROGRAM");
  Mgbas1& b1 = mgbas1();
  std::string cmffile;
  for (const std::string& w : words) {
    // For "-p1=base", d is 1 and the value starts at position 4, giving length 8 - 4 = 4. The
    // length is kept apart because the stored value is fitted to 512 characters. Only one digit is
    // accepted, so "-p12=x" is taken as the file name.
    if (w.size() >= 4 && w[0] == '-' && (w[1] == 'p' || w[1] == 'P') && w[2] >= '0' && w[2] <= '9' && w[3] == '=') {
      const std::size_t d = static_cast<std::size_t>(w[2] - '0');
      b1.cmfparam[d] = tf_fit(w.substr(4), 512);
      b1.cmfparamset[d] = true;
      b1.lencmfparam[d] = static_cast<std::int32_t>(w.size()) - 4;
    } else if (starts_with(w, "-newcmf=")) {
      b1.newcmfsetcommandline = true;
      b1.newcmfnamecommandline = tf_fit(w.substr(8), 512);
    } else if (starts_with(w, "-deb=")) {
      // Set before the file is read, so the option is already on while the statements are handled.
      mgdebg().at(std::stoi(w.substr(5))) = 1;
    } else {
      // If several words match no option, the last one is the file name.
      cmffile = w;
    }
  }
  std::string errmes(70, ' ');
  hvscmf(true, errmes);
  hvbas1().cmdfil = tf_fit(cmffile, 512);
  read_command_file(cmffile, errmes);
  cmdbop(hvcm(), mgdebg(), errmes);
  mgcexs(true, hvcm(), g_counts, mgdebg(), errmes);
  {
    // The block closes the stream before hvstop ends the run, so the dump is fully written by
    // then. A run that stops earlier leaves no dump.
    std::ofstream dump(dump_path, std::ios::binary);
    dump << dump_store();
  }
  if (b1.newcmffilewritten) hv_to_out('t', 0, "(Command file in use: ", std::string(tf_trim(hvbas1().cmdfil)), ")");
  tf_set_message(errmes, "");
  hvstop(errmes);
}

}  // namespace hv::cmf_driver
