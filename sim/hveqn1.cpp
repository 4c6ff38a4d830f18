// The equation-naming hook: empty unless a namer is planted.
#include "sim/hveqn1.h"

namespace hv {

Hveqn1Hook& hveqn1_hook() {
  static Hveqn1Hook h;
  return h;
}

void hveqn1(std::int32_t row, std::string& text, std::int32_t& length, std::string& /*errmes*/) {
  if (hveqn1_hook().namer) hveqn1_hook().namer(row, text, length);
}

}  // namespace hv
