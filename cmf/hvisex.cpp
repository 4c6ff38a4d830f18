// Comment removal of an input line.
#include "cmf/hvisex.h"

namespace hv {

void hvisex(std::string& line, std::int32_t& newlen, std::string& /*errmes*/) {
  const std::size_t len = line.size();
  newlen = static_cast<std::int32_t>(len);
  std::size_t i = 0;  // 0-based search position
  for (;;) {
    const std::size_t p = line.find('!', i);
    if (p == std::string::npos) return;
    if (p == len - 1) {  // a "!" in the last position
      line[p] = ' ';
      newlen = static_cast<std::int32_t>(len) - 1;
      return;
    }
    if (line[p + 1] != '!') {  // a single "!": the comment
      for (std::size_t k = p; k < len; ++k) line[k] = ' ';
      newlen = static_cast<std::int32_t>(p);
      return;
    }
    // "!!" stands for one literal "!".
    if (p + 1 == len - 1) {
      line[p + 1] = ' ';
      newlen = static_cast<std::int32_t>(len) - 1;
      return;
    }
    line.erase(p + 1, 1);
    line.push_back(' ');
    --newlen;
    i = p + 1;
  }
}

}  // namespace hv

namespace hv {

std::int32_t hvisex_plain_length(std::string_view line) {
  const std::size_t p = line.find('!');
  if (p == std::string_view::npos) return static_cast<std::int32_t>(line.size());
  if (p == line.size() - 1 || line[p + 1] != '!') return static_cast<std::int32_t>(p);
  return -1;
}

}  // namespace hv
