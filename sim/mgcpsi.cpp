// The shock values for a part of the simulation: the total shocks from the
// shock work file, each cut to its share of the part.
#include "sim/mgcpsi.h"

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/sequential_headers.h"
#include "model/engine_counts.h"
#include "sys/close.h"

namespace hv {

// Reads the total shocks from the work file and rescales them in place to the part that starts at
// `sidone` and has length `silen`. The values lie end to end in the order of the condensed
// variables, so one running index goes through them while the shock counts tell where each
// variable ends.
void read_shock_chain(std::int32_t swkun, std::string_view header, std::span<float> shock, std::int32_t mmshk,
                      std::int32_t& tshock, std::string& errmes) {
  // Rewinding first lets the header be found wherever an earlier read left the unit.
  hvrew(swkun, errmes);
  std::string tempch(4, ' ');
  posfil(swkun, header, tempch, errmes);
  std::string tfilpb(4, ' ');
  r1r1bd(swkun, mmshk, "MMSHK", array_view<float>(shock.data(), shock.size()), 1, tshock, "    ", tfilpb, errmes);
}

void mgcpsi(std::int32_t swkun, std::span<float> shock, std::int32_t& tshock, double sidone, double silen,
            std::string& errmes) {
  CallName cn("MGCPSI");
  const Dxinc1& d1 = dxinc1();
  read_shock_chain(swkun, "SHOC", shock, dxinc5().mmshk, tshock, errmes);
  std::size_t at = 0;
  for (std::int32_t i = 0; i < d1.numcvc; ++i) {
    const std::int32_t cnt = d1.shcomp[static_cast<std::size_t>(i)];
    const char type = cnt > 0 ? d1.cvctp[static_cast<std::size_t>(i)] : 'n';
    for (std::int32_t j = 0; j < cnt; ++j, ++at) {
      // A count beyond the values read is caught by the check below.
      if (at >= static_cast<std::size_t>(tshock)) continue;
      const double v = shock[at];
      if (type == 'p') {
        // The level before the part, with 100 at the start of the simulation. A total of 10 with
        // sidone = silen = 0.5 gives c = 105 and a shock of 500 / 105 = 4.76. A total of -200 at
        // sidone = 0.5 gives c = 0, which must stop before the division.
        const double c = 100.0 + sidone * v;
        if (c == 0.0) {
          hv_to_out('t', 0, "\\\\n Error partitioning shock.\\\\n Levels value is zero before this subinterval.");
          tf_set_message(errmes, "E-Partition shock error");
          return error_stop("MGCPSI", errmes, user_err_id);
        }
        shock[at] = static_cast<float>(100.0 * silen * v / c);
      } else if (type == 'c') {
        shock[at] = static_cast<float>(v * silen);
      } else if (type != 'n') {
        tf_set_message(errmes, "E-Cannot shock this type of variable");
        return error_stop("MGCPSI", errmes, user_err_id);
      }
    }
  }
  // `at` also counted the components past the values read, so too few and too many values both
  // show up as a difference.
  tsteqi(static_cast<std::int32_t>(at), tshock, "E 1 150", errmes);
}

}  // namespace hv
