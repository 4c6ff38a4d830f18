// Signed integer text.
#include "sys/int_text.h"

#include "core/numtext.h"

namespace hv {

// Strips one leading minus, has hvctip read the rest and negates its result: "-12" is read as 12,
// giving -12.
void hvctai(std::string_view chstr, bool& isint, std::int32_t& value, std::string& errmes) {
  if (chstr.empty() || chstr[0] != '-') {
    hvctip(chstr, isint, value, errmes);
    return;
  }
  // A lone "-" is no integer; value and errmes keep what they held.
  if (chstr.size() < 2) {
    isint = false;
    return;
  }
  hvctip(chstr.substr(1), isint, value, errmes);
  if (isint) value = -value;
}

}  // namespace hv
