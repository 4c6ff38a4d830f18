// The read of the shock work file before the passes of a simulation.
#include "sim/shock_work_read.h"

#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/sequential_headers.h"
#include "model/engine_counts.h"
#include "sim/component_lists.h"
#include "sim/mgcpsi.h"
#include "sys/switches.h"

namespace hv {

// Loads closure and shock data from the work file into the shared engine arrays before the passes
// start. `mgresl` reads three component lists, then the shock values, then one real from "UVAL";
// the shock counts from the third list decide how many values must follow. The short form keeps
// that real in the object returned here.
ShockWorkRead& shock_work_read() {
  static ShockWorkRead s;
  return s;
}

void mgresl(std::int32_t swkun, float& usu12, std::string& errmes) {
  CallName cn("MGRESL");
  hv_to_out('t', 0, " [Reading closure and shock information.]");
  // The setting fetched here is switched off for the reads and put back after the last one.
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off", errmes);

  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  const auto nv = static_cast<std::size_t>(d1.numcvc);
  const std::span<const std::int32_t> cvcncp(d1.cvcncp.data(), nv);
  std::vector<std::int32_t>& endcmp = dxinc1().endcmp;
  // The arrays only grow, to at least one entry per variable, before the reads fill them.
  for (std::vector<std::int32_t>* v : {&d1.excmp, &endcmp, &d1.shcomp})
    if (v->size() < nv) v->resize(nv);
  rptrd(swkun, "OREX", true, "ha", d1.numcvc, cvcncp, d1.excmp, d5.texlst, d5.mmlist, "MMLIST", d5.exlst.all(),
        errmes);
  rptrd(swkun, "ORND", true, "ha", d1.numcvc, cvcncp, endcmp, d5.tndlst, d5.mmlist, "MMLIST", d5.endlst.all(),
        errmes);
  rptrd(swkun, "SHCK", true, "ha", d1.numcvc, cvcncp, d1.shcomp, d5.tshlst, d5.mmlist, "MMLIST", d5.shlst.all(),
        errmes);
  std::int32_t tshock = 0;
  for (std::size_t i = 0; i < nv; ++i) tshock += d1.shcomp[i];
  d5.tshock = tshock;

  std::int32_t n1 = 0;
  read_shock_chain(swkun, "SHOC", d5.shock.all(), d5.mmshk, n1, errmes);
  // Values belong to components by position alone, so a count that differs from the lists' total
  // would leave shocks without a matching component.
  if (n1 != tshock) {
    tf_set_message(errmes, "E-N1/TSHOCK problem");
    return error_stop("MGRESL", errmes, prog_err_id);
  }
  std::string tempch(4, ' ');
  posfil(swkun, "UVAL", tempch, errmes);
  float u[1] = {0.0f};
  std::string tfilpb(4, ' ');
  std::int32_t nu = 0;
  r1r1bd(swkun, 1, "UVAL", array_view<float>(u, 1), 1, nu, "    ", tfilpb, errmes);
  usu12 = u[0];
  hvseha(tf_trim(eha), errmes);
}

void mgresl(std::int32_t swkun, std::string& errmes) { mgresl(swkun, shock_work_read().usu12, errmes); }

}  // namespace hv
