// Coefficient values held through holders of pointer arrays (one member per
// rank: members 1..7 of rank 1..7, members 8..15 of rank 7), and their
// one-dimensional views for routines that take one vector. No data is
// copied.
#pragma once

#include <array>
#include <cstdint>

#include "har/array_view.h"

namespace hv {

// A pointer array: the address of its first element (first index fastest,
// elements one after another) and its bounds per dimension.
template <class T>
struct ptr_array {
  T* data = nullptr;
  std::int32_t rank = 0;
  std::array<std::int64_t, 7> lbound{1, 1, 1, 1, 1, 1, 1};
  std::array<std::int64_t, 7> ubound{0, 0, 0, 0, 0, 0, 0};

  bool associated() const { return data != nullptr; }
  std::int64_t size() const {
    std::int64_t n = 1;
    for (std::int32_t k = 0; k < rank; ++k) {
      const std::int64_t e = ubound[static_cast<std::size_t>(k)] - lbound[static_cast<std::size_t>(k)] + 1;
      n *= e > 0 ? e : 0;
    }
    return n;
  }
};

// The holder of one value type: members 1..15.
template <class T>
struct coefficient_pointers {
  std::array<ptr_array<T>, 15> members;
  // Member k (1-based): prvalues<k>, pdvalues<k> or pivalues<k>.
  ptr_array<T>& member(std::int32_t k) { return members[static_cast<std::size_t>(k - 1)]; }
  const ptr_array<T>& member(std::int32_t k) const { return members[static_cast<std::size_t>(k - 1)]; }
};

using tpcsvcrpointers = coefficient_pointers<float>;         // prvalues1 .. prvalues15
using tpcsvcdpointers = coefficient_pointers<double>;        // pdvalues1 .. pdvalues15
using tpcsvcipointers = coefficient_pointers<std::int32_t>;  // pivalues1 .. pivalues15

// Views of member `pointerdim` (1..14) of the three holders: element 1 is
// the member's first element, extent its number of elements, stride 1. A
// member not in use gives an empty view. Another `pointerdim` stops the run
// ("Pointer Dim to large for Cflatten"). The three sizes are not used.
void flatten_ptr_array(const tpcsvcrpointers& cvrp, const tpcsvcdpointers& cvdp, const tpcsvcipointers& cvip,
                       array_view<float>& r_ptr, array_view<double>& d_ptr, array_view<std::int32_t>& i_ptr,
                       std::int64_t sizesinglearray, std::int64_t sizedoublearray, std::int64_t sizeintarray,
                       std::int32_t pointerdim);

}  // namespace hv
