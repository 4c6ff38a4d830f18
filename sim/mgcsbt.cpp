// The count of the subtotal statements of the Command file.
#include "sim/mgcsbt.h"

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/textfield.h"

namespace hv {

// Reads the first word of each untaken statement and counts the matches; the count is zeroed
// before the early return, so a run that skips the scan still gets 0.
void mgcsbt(bool iscmdf, bool pgdsim, Hvcm& cm, std::int32_t& nsubto, const Mgdebg& debg, std::string& errmes) {
  CallName cn("MGCSBT");
  nsubto = 0;
  if (!iscmdf || !pgdsim) return;
  std::string word(512, ' ');
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    if (cm.taken(k)) continue;
    std::int32_t nextp = 0;
    cmgnwc(cm, word, k, 1, nextp, 0, errmes);
    // The buffer is blank-filled, hence the trim before comparing.
    if (tf_trim(word) == "subtotal") ++nsubto;
  }
  if (debg.on(81)) hv_to_out('t', 0, " NSUBTO=", str_from_int(nsubto));
}

}  // namespace hv
