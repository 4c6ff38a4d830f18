// Typed value, option-letter and yes/no statements.
#include "cmf/values.h"

#include <algorithm>
#include <cmath>

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"

namespace hv {

namespace {

constexpr char kCmpsc[] = "CMPSC";
constexpr char kCmpsoc[] = "CMPSOC";
constexpr char kCmpyn[] = "CMPYN";

// The class tells a mistake in the Command file (`user_err_id`) from a wrong call by the program
// (`prog_err_id`).
void stop(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, cls);
}

char swap_case(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

// Loops until `cmgnck` finds no further statement for the phrase, so a normal return with `found`
// true means one pass took the statement and a second found none. An integer must be all digits,
// so an `ival` of -1 means that none was read, but -1.0 is a legal real value: callers must go by
// `found`.
void cmpsc(Hvcm& cm, std::string_view keywd, std::string_view exval, std::int32_t wrdno, bool& found,
           std::string& cval, std::int32_t& ival, float& rval, std::string& errmes) {
  CallName cn(kCmpsc);
  found = false;
  tf_assign(cval, "");
  ival = -1;
  rval = -1.0f;
  const std::string key(tf_trim(keywd));
  for (;;) {
    std::int32_t num = 0;
    cmgnck(cm, keywd, num, errmes);
    if (num == 0) return;
    if (found) {
      cmsep(cm, "sm", num, cm.start(num), errmes);
      hv_to_out('t', 0, "%% Found more than one command beginning with \\\\n '", key, "'\\\\n This should not happen.");
      stop(kCmpsc, errmes, "E-Repeated command not allowed here", user_err_id);
      return;
    }
    found = true;
    // Room for a name of the longest field (512) in quotes.
    std::string word(514, ' ');
    std::int32_t nextp = 0;
    // A statement that ends before its value word has no value, as one
    // with ";" in its place.
    if (cmgnwc_has_word(cm, num, 1, wrdno - 1)) {
      cmgnwc(cm, word, num, 1, nextp, wrdno - 1, errmes);
    } else {
      // "pivots keep ;" with `wrdno` 4 has only three words, so there is no fourth to fetch. The
      // ";" is then refused below, both as text and as an integer, before the unset `nextp` could
      // be used.
      tf_assign(word, ";");
    }
    const std::string_view w = tf_trim(word);
    // The reports of a bad value point just after the phrase and one blank.
    auto report = [&](std::string_view what) {
      // For "display width = -5 ;" the phrase has 15 characters and the statement starts at 1, so
      // the mark falls on 1 + 15 + 1 = 17, the minus sign.
      cmsep(cm, "sm", num, cm.start(num) + static_cast<std::int32_t>(keywd.size()) + 1, errmes);
      hv_to_out('t', 0, std::string(what), "\"", key, "\".");
    };
    const char kind = exval.empty() ? ' ' : exval[0];
    if (kind == 'c') {
      if (w == ";") {
        report("Expected word after \\\\b");
        stop(kCmpsc, errmes, "E-Expected word in Command file statement", user_err_id);
        return;
      }
      // A value is refused, never cut.
      if (w.size() > cval.size()) {
        report("Value too long after \\\\b");
        hv_to_out('t', 0, "  It has ", str_from_int(static_cast<std::int32_t>(w.size())), " characters: at most ",
                  str_from_int(static_cast<std::int32_t>(cval.size())), " are allowed.");
        stop(kCmpsc, errmes, "E-Value too long in Command file statement", user_err_id);
        return;
      }
      tf_assign(cval, w);
    } else if (kind == 'i') {
      bool alldigits = false, toolarge = false;
      std::string mess(70, ' ');
      std::int32_t v = -1;
      hvctip2(word, alldigits, toolarge, mess, v, errmes);
      if (!alldigits) {
        report("Expected integer after \\\\b");
        stop(kCmpsc, errmes, "E-Expected integer in Command file statement", user_err_id);
        return;
      }
      if (toolarge) {
        cmsep(cm, "sm", num, cm.start(num) + static_cast<std::int32_t>(keywd.size()) + 1, errmes);
        hv_to_out('t', 0, "  After \"", key, "\", ", std::string(tf_trim(mess)), ".");
        manreftt("hvd9.4.1.1", "[See section 4.1.1 of HVD-9.]", errmes);
        stop(kCmpsc, errmes, "E-Integer is too large", user_err_id);
        return;
      }
      ival = v;
    } else if (kind == 'r') {
      bool ok = false;
      float v = 0.0f;
      hvchtr(word, ok, v, errmes);
      // Words such as nan, inf or 1e39 (beyond the range of a float) must not become a setting, so
      // a conversion counts only when its result is finite.
      if (!ok || !std::isfinite(v)) {
        report("Expected real number after \\\\b");
        stop(kCmpsc, errmes, "E-Expected real number in Command file statement", user_err_id);
        return;
      }
      rval = v;
    } else {
      stop(kCmpsc, errmes, "E-Unexpected EXVAL", prog_err_id);
      return;
    }
    // The word after the value must be the closing ";". For "steps = 100 120 ;" this stops at 120,
    // although `ival` has already been set.
    cmexwd(cm, ";", 1, nextp, wrdno, num, errmes);
  }
}

// Only the first character of the word is compared, so "d" and "DEL" both select d. Missing,
// overlong and repeated values already stop inside `cmpsc`; without a statement `value` keeps what
// the caller put there.
void cmpsoc(Hvcm& cm, std::string_view keywd, std::int32_t wrdno, std::string_view opts, bool& found,
            std::string& value, std::string& errmes) {
  CallName cn(kCmpsoc);
  std::string word(256, ' ');
  std::int32_t ival = -1;
  float rval = -1.0f;
  cmpsc(cm, keywd, "c", wrdno, found, word, ival, rval, errmes);
  if (!found) return;
  const char first = word[0];
  for (const char o : opts) {
    // Stores `o` rather than `first`, so callers need to test for one spelling only: "DEL" against
    // "dkwi" gives d.
    if (o == first || swap_case(o) == first) {
      if (!value.empty()) value[0] = o;
      return;
    }
  }
  const std::string w(tf_trim(word));
  hv_to_out('t', 0, "\\\\n %% Unexpected word number ", str_from_int(wrdno), " \"", w,
            "\" in Command file\\\\n    statement beginning \"", std::string(tf_trim(keywd)), "\".");
  manreftt("hvd3.18", "[See HVD-3 for allowed options for this statement.]", errmes);
  manreftt("hvd3.14", "[See chapter 14 of HVD-3]", errmes);
  stop(kCmpsoc, errmes, "E-Unexpected option " + w + " in Command file statement", user_err_id);
}

void cmpyn(Hvcm& cm, std::string_view keywd, bool& log, std::string_view ymes, std::string_view nmes,
           std::string& errmes) {
  CallName cn(kCmpyn);
  // A phrase of n words holds n - 1 single blanks; the "=" comes next and then the value, at word
  // n + 2. "scale equations" has one blank, so its value is word 4.
  const std::int32_t wrdno = 3 + static_cast<std::int32_t>(std::count(keywd.begin(), keywd.end(), ' '));
  std::string ch(1, ' ');
  bool found = false;
  cmpsoc(cm, keywd, wrdno, "yn", found, ch, errmes);
  if (!found) return;
  std::string mes;
  if (ch[0] == 'y') {
    log = true;
    mes = tf_trim(ymes);
  } else if (ch[0] == 'n') {
    log = false;
    if (tf_len_trim(nmes) == 0) {
      mes = "Not ";
      std::string y(ymes);
      // Swapping the first letter turns "Doing iterative refinement" into "Not doing iterative
      // refinement".
      if (!y.empty()) y[0] = swap_case(y[0]);
      mes += y;
      if (mes.size() > 256) mes.resize(256);
      mes = std::string(tf_trim(mes));
    } else {
      mes = tf_trim(nmes);
    }
  } else {
    stop(kCmpyn, errmes, "E-Unexpected CH", prog_err_id);
    return;
  }
  hv_to_out('t', 0, "\\\\n (", mes, ".)");
}

}  // namespace hv
