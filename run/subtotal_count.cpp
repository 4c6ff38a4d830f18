// The count of the Command file's subtotal statements.
#include "run/subtotal_count.h"

#include "cmf/hvcm.h"
#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/textfield.h"

namespace hv {

// Statement numbers run from 1 to `ncm` while `cmst` is indexed from 0, and a negative entry there
// skips the statement before its first word is read. `nsubto` is cleared ahead of the early
// return, so no old count survives.
void mgcsbt(bool iscmdf, bool pgdsim, std::int32_t& nsubto, std::string& errmes) {
  CallName cn("MGCSBT");
  nsubto = 0;
  if (!(iscmdf && pgdsim)) return;
  Hvcm& cm = hvcm();
  std::string word(12, ' ');
  for (std::int32_t n = 1; n <= cm.ncm; ++n) {
    if (cm.cmst[static_cast<std::size_t>(n - 1)] < 0) continue;
    std::int32_t nextp = 0;
    cmgnwc(cm, word, n, 1, nextp, 0, errmes);
    if (tf_trim(word) == "subtotal") ++nsubto;
  }
  if (mgdebg().on(81)) hv_to_out('t', 0, " NSUBTO=", std::to_string(nsubto));
}

}  // namespace hv
