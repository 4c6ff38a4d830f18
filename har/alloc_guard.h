// Runs the work of a typed data-block routine so that a buffer that cannot
// be allocated ends the run as an allocation failure naming the routine,
// not as an uncaught exception.
#pragma once

#include <cstdlib>
#include <new>
#include <string_view>

#include "core/stop.h"

namespace hv::har {

template <class F>
decltype(auto) with_alloc_guard(std::string_view routine, F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    error_stop(routine, "Allocation would exceed memory limit", alloc_err_id, 1);
    std::abort();
  }
}

}  // namespace hv::har
