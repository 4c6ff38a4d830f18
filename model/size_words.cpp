// Sizes in words.
#include "model/size_words.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {
// Puts the text into a copy of `errmes`, so the caller's message stays as it was; the abort keeps
// the promise not to return.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("HVRPSIZE", msg, prog_err_id);
  std::abort();
}

// The whole part of x in decimal digits, whatever its size.
std::string whole(float x) {
  // The largest float has 39 digits before the point, so 64 characters hold any finite value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::trunc(x)));
  return buf;
}
}  // namespace

void hvrpsize(float inputreal, std::string& outputstring, std::string& errmes) {
  CallName cn("HVRPSIZE");
  if (inputreal < 0.0f) stop(errmes, "E-Expect InputReal to be positive");
  std::string text;
  // Digits are cut, not rounded: 9999.9 stays in this range and gives "9999".
  if (inputreal < 10000.0f) text = whole(inputreal);
  else if (inputreal < 10000000.0f) text = whole(inputreal / 1000.0f) + " thousand";
  else text = whole(inputreal / 1000000.0f) + " million";
  // Equal lengths are refused too: "12 thousand" has 11 characters and needs a field of 12.
  if (text.size() >= outputstring.size()) stop(errmes, "E-OutputString too short");
  tf_assign(outputstring, text);
}

}  // namespace hv
