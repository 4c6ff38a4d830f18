// The largest 4-byte integer of the platform parameters, as an integer.
#include "core/max_int.h"

#include "core/numtext.h"
#include "core/textfield.h"
#include "sys/platform_params.h"

namespace hv {

std::int32_t platform_max_int(bool& isint, std::string& errmes) {
  std::string chst(40, ' ');
  std::int32_t len = 0;
  hvbnfc("max int", chst, len, errmes);
  std::int32_t value = 0;
  hvctip(tf_trim(chst), isint, value, errmes);
  return value;
}

}  // namespace hv
