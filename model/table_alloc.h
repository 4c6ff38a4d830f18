// The allocator convention of the model tables, shared by every family:
// the action letter ("p" prepare, "d" grow keeping the entries, "dnc" grow
// keeping nothing; "dnc" is compared on three characters, the others on
// the first), and the growing of a family's parallel arrays at once, with
// the fallback to a minimum size when the desired one cannot be obtained.
// Failures stop the run: an unexpected letter with "E-Unexpected ACTION"
// (prog_err_id), a request for arrays already held or that memory cannot
// meet with the caller's message (alloc_err_id, status 5014), a release of
// arrays not held with the caller's message (dealloc_err_id, status 1), and
// a "d" that would keep more entries than the new size holds with "E-Expect
// to be increasing size" (prog_err_id). A request for more entries than the
// ceilings of model/alloc_limit.h allow (entries, or the bytes of one entry
// of every array of the family together) is one that memory cannot meet.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/stop.h"
#include "core/textfield.h"
#include "model/alloc_limit.h"

namespace hv {

enum class TableAction { prepare, grow_keep, grow_discard, unexpected };

inline constexpr std::int32_t kTableAllocStatus = 5014;
inline constexpr std::int32_t kTableDeallocStatus = 1;

TableAction table_action(std::string_view action);

// Stops with "E-Unexpected ACTION" under the routine's name.
void table_bad_action(std::string_view routine, const std::string& errmes);

namespace table_detail {
template <class T>
std::size_t entries(std::int32_t n) {
  return n < 1 ? 0 : static_cast<std::size_t>(n);
}
// The bytes one entry of the family takes: its slot in each array and,
// for a text column, the characters of a text too long to be held in its
// slot (the widest columns of the tables, blank-padded after the request).
template <class T>
constexpr std::uint64_t entry_bytes() {
  if constexpr (std::is_same_v<T, std::string>) return sizeof(T) + 48;
  return sizeof(T);
}
template <class... V>
bool obtain_all(std::int32_t n, V&... arrays) {
  if (!request_fits(entries<int>(n), (std::uint64_t{0} + ... + entry_bytes<typename V::value_type>()))) return false;
  try {
    (arrays.assign(entries<V>(n), typename V::value_type{}), ...);
  } catch (const std::bad_alloc&) {
    ((arrays = V{}), ...);
    return false;
  }
  return true;
}
}  // namespace table_detail

// A growing routine with a minimum size (minval < 1: none) acting on one
// family: `cap` is its capacity, `held` whether its arrays are held. Only
// "d" and "dnc" fall back to the minimum; a "p" that fails stops.
template <class... V>
void grow_table(std::string_view routine, std::string_view action, std::int32_t desval, std::int32_t minval,
                std::int32_t& cap, bool& held, std::string& errmes, V&... arrays) {
  const TableAction act = table_action(action);
  if (act == TableAction::unexpected) {
    table_bad_action(routine, errmes);
    return;
  }
  if (act == TableAction::prepare) {
    if (held) {
      error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
  } else if (!held) {
    error_stop(routine, errmes, dealloc_err_id, kTableDeallocStatus);
    return;
  }
  const std::int32_t old = cap;
  if (act == TableAction::grow_keep && desval < old) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Expect to be increasing size");
    error_stop(routine, msg, prog_err_id);
    return;
  }
  std::tuple<V...> saved;
  if (act == TableAction::grow_keep && old >= 1) {
    try {
      saved = std::tuple<V...>(arrays...);
    } catch (const std::bad_alloc&) {
      error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
  }
  ((arrays = V{}), ...);
  held = false;
  cap = desval;
  if (!table_detail::obtain_all(desval, arrays...)) {
    if (act == TableAction::prepare || minval < 1) {
      error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
    cap = minval;
    if (!table_detail::obtain_all(minval, arrays...)) {
      error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
  }
  held = true;
  if (act == TableAction::grow_keep && old >= 1) {
    if (cap < old) {
      std::string msg = errmes;
      tf_set_message(msg, "E-Expect to be increasing size");
      error_stop(routine, msg, prog_err_id);
      return;
    }
    std::apply(
        [&](auto&... kept) {
          ((std::copy(kept.begin(), kept.begin() + old, arrays.begin())), ...);
        },
        saved);
  }
}

// A program-side routine without an action letter: capacity n, arrays
// obtained at n entries (none for n below 1); arrays held stop the run.
template <class... V>
void obtain_table(std::string_view routine, std::int32_t n, std::int32_t& cap, bool& held, std::string& errmes,
                  V&... arrays) {
  cap = n;
  if (held || !table_detail::obtain_all(n, arrays...)) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  held = true;
}

// A re-creating routine: "d" releases every array first (arrays not held
// stop the run); any letter then sets the capacity to desval and obtains
// every array (arrays held stop the run). Nothing is kept.
template <class... V>
void recreate_table(std::string_view routine, std::string_view action, std::int32_t desval, std::int32_t& cap,
                    bool& held, std::string& errmes, V&... arrays) {
  if (!action.empty() && action[0] == 'd') {
    if (!held) {
      error_stop(routine, errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    ((arrays = V{}), ...);
    held = false;
  }
  obtain_table(routine, desval, cap, held, errmes, arrays...);
}

// Gives every entry of fixed-width text columns its width, blank-padded
// (entries obtained empty become blanks; kept entries stay as they are).
inline void pad_columns(std::size_t width, std::vector<std::string>& col) {
  for (std::string& e : col)
    if (e.size() != width) e.resize(width, ' ');
}

}  // namespace hv
