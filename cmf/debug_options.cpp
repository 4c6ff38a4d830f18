// The debug options statement.
#include "cmf/debug_options.h"

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {
// Finds the debug options statement, turns its words one by one into numbers and sets the matching
// switches, then searches again so that a second statement stops the run. Unusable entries share
// one refusal helper that reports the place, prints a line and stops. Switches are set while the
// words are read, so those ahead of a refused word are already on.
constexpr char kCmdbop[] = "CMDBOP";
constexpr char kPhrase[] = "debug options =";

void refuse(Hvcm& cm, std::int32_t num, std::string& errmes, const str& line, std::string_view stop_text) {
  cmsep(cm, "sm", num, cm.start(num) + 1, errmes);
  hv_to_out('t', 0, line);
  tf_set_message(errmes, stop_text);
  error_stop(kCmdbop, errmes, user_err_id);
}
}  // namespace

void cmdbop(Hvcm& cm, Mgdebg& debug, std::string& errmes) {
  CallName cn(kCmdbop);
  std::int32_t num = 0;
  cmgnck(cm, kPhrase, num, errmes);
  if (num != 0) {
    std::string word(512, ' ');
    std::int32_t count = 0;
    // The phrase takes up three words, so for "debug options = 5 12 ;" the skips 3, 4 and 5 give
    // 5, 12 and the closing semicolon.
    for (std::int32_t skip = 3;; ++skip) {
      std::int32_t nextp = 0;
      cmgnwc(cm, word, num, 1, nextp, skip, errmes);
      if (tf_trim(word) == ";") break;
      // Counts words, not distinct options: "5 5" reports 2 but sets one switch.
      ++count;
      bool isint = false;
      std::int32_t n = -1;
      hvctip(word, isint, n, errmes);
      if (!isint || n < 1) {
        refuse(cm, num, errmes, str(" %% Positive integer debug options expected but not found."),
               "E-integer debug options expected");
        return;
      }
      if (n > mmdebg) {
        refuse(cm, num, errmes,
               concat_str_str(concat_str_str(str(" %% Debug options cannot exceed "), str_from_int(mmdebg)), str(".")),
               "E-debug option too large");
        return;
      }
      debug.at(n) = 1;
    }
    if (count == 0) {
      refuse(cm, num, errmes, str(" %% No debug options listed."), "E-No debug options listed");
      return;
    }
    hv_to_out('t', 0, "(", str_from_int(count), " debug options set.)");
  }
  cmgnck(cm, kPhrase, num, errmes);
  if (num != 0) {
    hv_to_out('t', 0, "\\\\n %% Only one \"debug options = ... ;\" statement is allowed in a Command file.");
    tf_set_message(errmes, "E-Two 'DEBUG OPTIONS =' statements");
    error_stop(kCmdbop, errmes, user_err_id);
  }
}

}  // namespace hv
