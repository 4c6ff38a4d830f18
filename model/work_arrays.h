// Work arrays of the model tables that other subsystems borrow for one
// task: the general character work array of 1024-character lines (module
// `hvcwk`), obtained by `hvacw` and released by `hvdcw`. Obtaining it while
// it is held, or a release when it is not held, stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

namespace hvcwk {

inline constexpr std::size_t kLineLength = 1024;

struct State {
  std::vector<std::string> cwork;  // lines of kLineLength characters
  std::int32_t dcwork = 0;         // lines asked for by the last hvacw
  bool held = false;
};

State& state();

}  // namespace hvcwk

// Sets DCWORK to `n1` and obtains `cwork` with that many blank lines (none
// when `n1` < 1).
void hvacw(std::int32_t n1, std::string& errmes);
// Releases `cwork`.
void hvdcw(std::string& errmes);

}  // namespace hv
