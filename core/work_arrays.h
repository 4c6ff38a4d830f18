// Work arrays of the model tables that other subsystems borrow for one
// task: the general character work array of 1024-character lines (module
// `hvcwk`, `hvacw`/`hvdcw`), the integer work array (`hviwk`,
// `hvaiw`/`hvdiw`) and the real work array (`hvrwk`, `hvarw` or the 8-byte
// sized `hvarwi8`, `hvdrw`). The size member is set before the request.
// Obtaining one while it is held (alloc_err_id, status 5014), or a release
// when it is not held (dealloc_err_id, status 1), stops the run.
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

namespace hviwk {
struct State {
  std::vector<std::int32_t> iwork;
  std::int32_t diwork = 0;
  bool held = false;
};
State& state();
}  // namespace hviwk

namespace hvrwk {
struct State {
  std::vector<float> rwork;
  std::int64_t drwork = 0;
  bool held = false;
};
State& state();
}  // namespace hvrwk

void hvaiw(std::int32_t n, std::string& errmes);
void hvdiw(std::string& errmes);
void hvarw(std::int32_t n, std::string& errmes);
// Also refuses a size of 2^62 or more, as a request memory cannot meet.
void hvarwi8(std::int64_t n, std::string& errmes);
void hvdrw(std::string& errmes);

}  // namespace hv
