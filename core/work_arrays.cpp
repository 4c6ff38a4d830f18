// The character, integer and real work arrays of the model tables.
#include "core/work_arrays.h"

#include <new>

#include "core/callstack.h"
#include "core/stop.h"

namespace hv {

namespace hvcwk {

// Built on the first call and then kept for the life of the process, so obtaining and releasing
// work on the same array. The integer and real arrays do likewise.
State& state() {
  static State s;
  return s;
}

}  // namespace hvcwk

// Obtains `n1` blank lines. `held`, not the size, tells whether the array is taken: zero or a
// negative count gives an empty array that still has to be released by `hvdcw` before the next
// request.
void hvacw(std::int32_t n1, std::string& errmes) {
  CallName cn("HVACW");
  auto& s = hvcwk::state();
  s.dcwork = n1;
  if (s.held) {
    error_stop("HVACW ", errmes, alloc_err_id, 5014);
    return;
  }
  try {
    s.cwork.assign(n1 > 0 ? static_cast<std::size_t>(n1) : 0, std::string(hvcwk::kLineLength, ' '));
  } catch (const std::bad_alloc&) {
    s.cwork.clear();
    error_stop("HVACW ", errmes, alloc_err_id, 5014);
    return;
  }
  s.held = true;
}

void hvdcw(std::string& errmes) {
  CallName cn("HVDCW");
  auto& s = hvcwk::state();
  if (!s.held) {
    error_stop("HVDCW ", errmes, dealloc_err_id, 1);
    return;
  }
  s.cwork.clear();
  // Clearing alone keeps the capacity; this asks for the memory to be given back.
  s.cwork.shrink_to_fit();
  s.held = false;
}

namespace hviwk {
State& state() {
  static State s;
  return s;
}
}  // namespace hviwk

namespace hvrwk {
State& state() {
  static State s;
  return s;
}
}  // namespace hvrwk

namespace {
template <class V>
void obtain_work(const char* routine, std::int64_t n, V& array, bool& held, std::string& errmes) {
  // A second request without a release is refused, as is a count of 2^62 or more, before any
  // storage is touched.
  if (held || n >= (std::int64_t{1} << 62)) {
    error_stop(routine, errmes, alloc_err_id, 5014);
    return;
  }
  try {
    array.assign(n > 0 ? static_cast<std::size_t>(n) : 0, typename V::value_type{});
  } catch (const std::bad_alloc&) {
    array.clear();
    error_stop(routine, errmes, alloc_err_id, 5014);
    return;
  }
  held = true;
}
template <class V>
void release_work(const char* routine, V& array, bool& held, std::string& errmes) {
  if (!held) {
    error_stop(routine, errmes, dealloc_err_id, 1);
    return;
  }
  // Assigning an empty array drops the old storage along with the elements.
  array = V{};
  held = false;
}
}  // namespace

void hvaiw(std::int32_t n, std::string& errmes) {
  CallName cn("HVAIW");
  auto& s = hviwk::state();
  s.diwork = n;
  obtain_work("HVAIW ", n, s.iwork, s.held, errmes);
}

void hvdiw(std::string& errmes) {
  CallName cn("HVDIW");
  auto& s = hviwk::state();
  release_work("HVDIW ", s.iwork, s.held, errmes);
}

void hvarw(std::int32_t n, std::string& errmes) {
  CallName cn("HVARW");
  auto& s = hvrwk::state();
  s.drwork = n;
  obtain_work("HVARW ", n, s.rwork, s.held, errmes);
}

// Shares its array and `held` with `hvarw`, so either one blocks the other until `hvdrw` releases
// it; only the range of the count differs.
void hvarwi8(std::int64_t n, std::string& errmes) {
  CallName cn("HVARWI8");
  auto& s = hvrwk::state();
  s.drwork = n;
  obtain_work("HVARWI8", n, s.rwork, s.held, errmes);
}

void hvdrw(std::string& errmes) {
  CallName cn("HVDRW");
  auto& s = hvrwk::state();
  release_work("HVDRW ", s.rwork, s.held, errmes);
}

}  // namespace hv
