// The argument list that follows a name in the component-selection
// language and on text data files: "(" set names or quoted element names
// separated by "," and closed by ")" (`clas`). Faults are reported on the
// terminal with the line and a "?" under the offending word; the caller
// learns of them through `syntok` (syntax) and `argok` (meaning).
//
// A list may come in pieces: action "s" starts one, "c" continues it, "w"
// is a whole list. With `cfchk` a ":" is a word of its own and every
// element is followed by ":" and its set name: the argument's entry is then
// minus the set's number, and the element name stays in `arge`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

namespace clas_state {
// The parse state kept between the pieces of one list: 1 expects "(",
// 2 a set or element, 3 "," or ")", 4 ":" after an element.
struct State {
  std::int32_t state = 1;
};
State& state();
}  // namespace clas_state

// `arg` and `arge` have at least `mmarg` entries; `stnam` holds the first
// `numst` set names.
void clas(std::string_view action, std::string_view line, std::int32_t mmnst, std::int32_t numst,
          std::span<const std::string> stnam, bool argeok, std::int32_t mmarg, std::int32_t& narg,
          std::span<std::int32_t> arg, std::span<std::string> arge, bool& syntok, bool& argok, bool& fndend,
          std::int32_t& endpos, bool cfchk, std::string& errmes);

}  // namespace hv
