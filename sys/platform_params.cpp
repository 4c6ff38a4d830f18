// Platform parameters by key: operating-system word, integer and text
// parameters.
#include "sys/platform_params.h"

#include <array>
#include <utility>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

constexpr char kHvbnf1[] = "HVBNF1";
constexpr char kHvbnfc[] = "HVBNFC";

// Integer parameters that do not depend on the operating system.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 14> kIntParams{{
    {"ff", 12},
    {"mmrli", 8000},
    {"mmrlr", 8000},
    {"mmrlch", 30000},
    {"mmrdr", 200},
    {"tab", 9},
    {"page width", 132},
    {"page length", 58},
    {"chprl", 4},
    {"chpi", 4},
    {"machf", 6},
    {"mxrecl", 32000},
    {"max read length", 512},
    {"ctrlz", 26},
}};

// The length 1 given with "\x01" makes this text one byte long. "min int" is -2147483647, the
// exact negative of "max int" and one above the lowest 32-bit value.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTextParams{{
    {"npch", std::string_view("\x01", 1)},
    {"max real", "3.39E38"},
    {"min real", "-3.39E38"},
    {"max int", "2147483647"},
    {"min int", "-2147483647"},
}};

// Value of an operating-system dependent parameter: windows or unix.
void by_opsystem(std::int32_t on_windows, std::int32_t on_unix, std::int32_t& value, std::string& errmes) {
  // Seven blanks are the length of "windows". hvwopsys cuts or pads to the size it is given, so
  // the comparisons below need exactly this width, with "unix" carrying three trailing blanks.
  std::string opsys(7, ' ');
  hvwopsys(opsys, errmes);
  if (opsys == "windows") {
    value = on_windows;
  } else if (opsys == "unix   ") {
    value = on_unix;
  } else {
    std::string msg = "E-Unexpected OpSystem:" + opsys;
    tf_set_message(errmes, msg);
    error_stop("HVBNF1", msg, prog_err_id);
  }
}

}  // namespace

void hvwopsys(std::string& opsystem, std::string& /*errmes*/) { tf_assign(opsystem, kOpSystemWord); }

void hvbnf1(std::string_view key, std::int32_t& value, std::string& errmes) {
  CallName cn(kHvbnf1, 2);
  // Trailing blanks go, but case counts: "dirsep   " finds its key, while "Dirsep" ends at the
  // stop below.
  const std::string_view k = tf_trim(key);
  for (const auto& [name, v] : kIntParams) {
    if (k == name) {
      value = v;
      return;
    }
  }
  if (k == "case-sensitive file names") {
    by_opsystem(0, 1, value, errmes);
    return;
  }
  if (k == "dirsep") {
    // The value is a character code: 92 is the backslash, 47 the slash.
    by_opsystem(92, 47, value, errmes);
    return;
  }
  tf_set_message(errmes, "E-Unexpected key");
  // This stops in the program-error class, whereas an unknown key in hvbnfc stops in the
  // user-error class, so the two runs end with different exit codes (4 and 1).
  error_stop("HVBNF1", "E-Unexpected key", prog_err_id);
}

void hvbnfc(std::string_view key, std::string& chst, std::int32_t& length, std::string& errmes) {
  CallName cn(kHvbnfc, 4);
  const std::string_view k = tf_trim(key);
  for (const auto& [name, text] : kTextParams) {
    if (k == name) {
      tf_assign(chst, text);
      // The length is that of the whole text even if chst was too short for it: "max int" into
      // five characters gives "21474" and length 10, which lets a caller notice the cut.
      length = static_cast<std::int32_t>(text.size());
      return;
    }
  }
  hv_to_out('t', 0, "\\\\n Unexpected KEY '", std::string(k), "'.");
  tf_set_message(errmes, "E-Unexpected key");
  error_stop("HVBNFC", "E-Unexpected key", user_err_id);
}

}  // namespace hv
