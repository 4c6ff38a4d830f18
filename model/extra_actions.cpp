// Replay of one extra action of the Command file.
#include "model/extra_actions.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "model/rwd_statements.h"
#include "model/set_builder.h"
#include "model/subset_checks.h"
#include "model/subset_statements.h"
#include "model/transfer_statements.h"

namespace hv {
namespace {

constexpr char kName[] = "MGDEAC";

// Turns a 1-based number into a zero-based index, so 1 gives 0. Nothing checks the range here, and
// 0 would wrap to a huge index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The abort after error_stop keeps the noreturn promise even if that call comes back, so code
// after a stop can rely on the condition it tested.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

}  // namespace

void mgdeac(std::string_view caller, std::string_view actp, std::int32_t igno, bool lowmem, bool sertab,
            std::string& lsactp, std::int32_t& lsacno, bool doud, std::string& errmes) {
  CallName cn(kName);
  if (lowmem) stop(errmes, "E-Cannot work when LOWMEM is true");
  lsactp = tf_fit(actp, 2);
  const Mqmgcom1& m = mqmgcom1();
  if (actp == "rd" || actp == "wr" || actp == "ds") {
    mgdorwd(igno, errmes);
    if (actp == "wr") {
      lsacno = igno;
    } else {
      lsactp = "??";
    }
  } else if (actp == "st") {
    // For "st" and "ss", lsacno takes the row that igtbn gives for the group, not igno itself.
    lsacno = m.igtbn[at(igno)];
    mgst(caller, igno, sertab, errmes);
  } else if (actp == "ss") {
    const std::int32_t row = m.igtbn[at(igno)];
    lsacno = row;
    // The 'C' test comes first because only the other rows go on through ssltsn to a set type.
    if (m.sstp[at(row)] == 'C') {
      mgssc(igno, errmes);
    } else {
      const char tp = m.sttp[at(m.ssltsn[at(row)])];
      if (tp == 'n') {
        mgniss(igno, errmes);
      } else if (tp == 'i') {
        mgiss(igno, errmes);
      } else {
        stop(errmes, std::string("E-Unexpected SETTP: ") + tp);
      }
    }
  } else if (actp == "tr") {
    mgtrhd("dx", igno, doud, errmes);
  } else {
    stop(errmes, "E-Unexpected ACTP: " + std::string(actp));
  }
}

}  // namespace hv
