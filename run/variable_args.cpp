// The argument tables of the backsolved and condensed variables.
#include "run/variable_args.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"

namespace hv {

// Packs the argument counts and set numbers of the variables with status b or c into the dxinc1
// tables without gaps, stopping if `dbvcsn` is too small.
void mgbvc1(std::string& errmes) {
  static constexpr char kName[] = "MGBVC1";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  Dxinc1& d = dxinc1();
  std::int32_t k = 0, q = 0, p = 0;
  for (std::int32_t i = 0; i < m.numvc; ++i) {
    const auto iu = static_cast<std::size_t>(i);
    const std::int32_t n = m.vcnind[iu];
    if (m.vcstat[iu] == 'b' || m.vcstat[iu] == 'c') {
      d.bvcnin[static_cast<std::size_t>(k++)] = n;
      for (std::int32_t a = 1; a <= n; ++a) {
        if (++q > d.dbvcsn) stop_as(kName, errmes, "E-DBVCSN error", prog_err_id);
        d.bvcstn[static_cast<std::size_t>(q - 1)] = m.vcstn[static_cast<std::size_t>(p + a - 1)];
      }
    }
    // Skipped variables advance p too: after one with 2 arguments, the next one's start at
    // vcstn[2].
    p += n;
  }
}

}  // namespace hv
