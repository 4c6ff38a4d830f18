// The run's instances of the run-wide state records, with their initial
// values: texts start with character code 0 unless a value is given.
#include "core/state.h"

#include "core/textfield.h"

namespace hv {

namespace {
std::string zeros(std::size_t n) { return std::string(n, '\0'); }
}  // namespace

Hvbas1Variables::Hvbas1Variables()
    : hvcommandline(zeros(lenhvcommandline)),
      cmdfil(zeros(llfile)),
      stifil(zeros(llfile)),
      logfil(zeros(llfile)),
      programfullpathname(zeros(llfile)),
      currentdirectory(zeros(llfile)),
      envvaluehvdirasstring(zeros(llfile)),
      envvaluetempasstring(zeros(llfile)),
      iomsgstring(std::string(leniomsgstring, ' ')),
      programslfilewritetype(zeros(2)),
      programeqfilewritetype(zeros(2)),
      programenvfilewritetype(zeros(2)),
      compresssu24a(tf_fit("no", 3)),
      increasemmnzratesu24(tf_fit("veryfast", 8)),
      mgmnzworkfile(tf_fit("hvxxx.w5k", llfile)),
      tfilpb(zeros(4)) {
  pgotherwordscommandline.fill(zeros(llfile));
  pginfiles.fill(zeros(llfile));
  pgoutfiles.fill(zeros(llfile));
  undsc.fill(zeros(6));
  hvtostartstring.fill(std::string(64, ' '));
}

Hvbas1Variables& hvbas1() {
  static Hvbas1Variables v;
  return v;
}

LengthsTokens& lengths_tokens() {
  static LengthsTokens t;
  return t;
}

Mgdebg& mgdebg() {
  static Mgdebg d;
  return d;
}

}  // namespace hv
