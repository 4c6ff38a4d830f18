// One-dimensional views of the members of the coefficient-pointer holders.
#include "har/flatten.h"

#include <cstdlib>

#include "core/stop.h"

namespace hv {

namespace {

// Gives one-dimensional views of the chosen member of three pointer holders; the views share the
// members' storage, so they are valid only as long as it is.
template <class T>
array_view<T> flat(const ptr_array<T>& m) {
  if (!m.associated()) return {};
  return array_view<T>(m.data, m.size());
}

}  // namespace

void flatten_ptr_array(const tpcsvcrpointers& cvrp, const tpcsvcdpointers& cvdp, const tpcsvcipointers& cvip,
                       array_view<float>& r_ptr, array_view<double>& d_ptr, array_view<std::int32_t>& i_ptr,
                       std::int64_t /*sizesinglearray*/, std::int64_t /*sizedoublearray*/,
                       std::int64_t /*sizeintarray*/, std::int32_t pointerdim) {
  // Checked before use because member() subtracts 1 and indexes without a check: 0 would fall
  // before the first member.
  if (pointerdim < 1 || pointerdim > 14) {
    error_stop("flatten_ptr_array", "Pointer Dim to large for Cflatten", prog_err_id);
    std::abort();
  }
  i_ptr = flat(cvip.member(pointerdim));
  r_ptr = flat(cvrp.member(pointerdim));
  d_ptr = flat(cvdp.member(pointerdim));
}

}  // namespace hv
