// Name checks by kind of name (`hvchname`, `hvchname2`).
#include "model/name_checks.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"

namespace hv {
namespace {

// Both entry points run the same two stages: recognise turns the kind text into a Kind or ends the
// run, then check_name tests the name and leaves at the first broken rule. hvchname only looks up
// the kind's own limit and passes the original text on to hvchname2, so the kind is recognised
// twice on that path. isok is lowered in recognise and raised only at the end of check_name, so an
// early return leaves it false.
constexpr std::size_t kMaxTypeString = 20;

// Kinds other than set elements, with their length limits.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 8> kKinds{{
    {"coefficient", 12},
    {"variable", 15},
    {"linear variable", 15},
    {"levels variable", 12},
    {"equation", 20},
    {"complementarity", 10},
    {"set", 12},
    {"logical file", 20},
}};

struct Kind {
  bool setelement = false;       // "Set element" or "set element"
  bool unlimited = false;        // "set element"
  std::int32_t maxlength = 0;    // the kind's own limit
  std::string display;           // first character upper-cased, trimmed
};

// Steps shared by both checks: recognise the kind or stop the run.
Kind recognise(const char* routine, std::string_view typestring, bool& isok, std::string& errmes) {
  Kind k;
  const std::string_view trimmed = tf_trim(typestring);
  k.setelement = trimmed == "Set element" || trimmed == "set element";
  k.unlimited = trimmed == "set element";
  isok = false;
  if (trimmed.size() > kMaxTypeString) {
    tf_set_message(errmes, "E-MaxLenTypeString is too small");
    error_stop(routine, errmes, prog_err_id);
    // No Kind can be returned from here, so control must not pass this point even if error_stop
    // came back.
    std::abort();
  }
  std::string lower(trimmed);
  mqtrcs(lower, "LOWER", errmes);
  // A blank kind gets one blank so that display[0] exists on the next line; it matches no table
  // entry and ends in the stop below.
  k.display = trimmed.empty() ? std::string(1, ' ') : std::string(trimmed);
  k.display[0] = to_upper_ascii(k.display[0]);
  // The exact set-element forms leave before the table search, and the table has no entry for
  // them. "SET" is therefore found after lower-casing, while "SET ELEMENT" stops the run.
  if (k.setelement) {
    k.maxlength = k.unlimited ? 0 : 12;
    return k;
  }
  for (const auto& [name, maxlen] : kKinds) {
    if (lower == name) {
      k.maxlength = maxlen;
      return k;
    }
  }
  tf_set_message(errmes, "E-Unexpected TypeString: " + std::string(trimmed));
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

bool is_letter(char c, std::string& errmes) {
  bool yes = false;
  hvislt(c, yes, errmes);
  return yes;
}
bool is_digit(char c, std::string& errmes) {
  bool yes = false;
  hvisdg(c, yes, errmes);
  return yes;
}

void check_name(const Kind& kind, std::string_view name, bool checkall, std::int32_t maxlength, bool& isok,
                std::string& message, std::string& errmes) {
  const std::string_view n = tf_trim(name);
  // The empty test must come first because n[0] needs a character. An empty name gets the same
  // message as one that starts with a digit.
  if (n.empty() || !is_letter(n[0], errmes)) {
    tf_assign(message, kind.display + " names must begin with a letter.");
    return;
  }
  const std::size_t len = n.size();
  // Without the sign test, a limit of 0 would reject every name instead of meaning no limit.
  if (maxlength > 0 && len > static_cast<std::size_t>(maxlength)) {
    tf_assign(message, kind.display + " names are restricted to " + std::to_string(maxlength) + " characters.");
    return;
  }
  for (std::size_t p = 1; p < len; ++p) {
    const char c = n[p];
    if (kind.setelement) {
      // These bounds are the ASCII blank and tilde, so an inner blank passes and a tab (9) fails.
      // Bytes above 126 fail whether char is signed or not.
      const bool printable = c >= 32 && c <= 126;
      if (!printable || c == '"' || c == '!' || c == '[' || c == ']') {
        tf_assign(message, kind.display +
                               " names must contain only printable characters and must not contain quote \" or "
                               "exclamation mark ! or square brackets [ or ].");
        return;
      }
    } else if (checkall && !is_letter(c, errmes) && !is_digit(c, errmes) && c != '_' && c != '@') {
      tf_assign(message, kind.display + " names can contain only letters, digits, \"_\" or \"@\".");
      return;
    }
  }
  isok = true;
}

}  // namespace

void hvchname(std::string_view typestring, std::string_view nametocheck, bool checkallcharasexpected, bool& isok,
              std::string& message, std::string& errmes) {
  CallName cn("HVCHNAME");
  const Kind kind = recognise("HVCHNAME", typestring, isok, errmes);
  hvchname2(typestring, nametocheck, checkallcharasexpected, kind.maxlength, isok, message, errmes);
}

void hvchname2(std::string_view typestring, std::string_view nametocheck, bool checkallcharasexpected,
               std::int32_t allowedmaxlength, bool& isok, std::string& message, std::string& errmes) {
  CallName cn("HVCHNAME2");
  const Kind kind = recognise("HVCHNAME2", typestring, isok, errmes);
  // A caller's limit of 5 applies to "Set element" but is dropped here for "set element".
  check_name(kind, nametocheck, checkallcharasexpected, kind.unlimited ? 0 : allowedmaxlength, isok, message, errmes);
}

}  // namespace hv
