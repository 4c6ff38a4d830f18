// Submatrix headings of text data files (`txsmhd`): an array of more than
// two dimensions is written as two-dimensional slices, each preceded by a
// comment heading saying which slice follows, its free part to column 78
// filled with "+" so that headings are easy to find:
//
//   ! The (%1, %2, 3) submatrix with %1=1-4, %2=1-5.  +++++++++++++++++++
//   ! The matrix X(%1,%2,"agric")  with %1 in REG and %2 in COM. +++++++++
//
// With set and element information the component text of the slice
// (X(REG,COM,"agric")) is also built for the caller's messages.
//
// `stn` and `meln` have 16 entries, index 0 to 15 (index k is dimension k;
// index 0 is never a dimension); `rqmap` and `rqsz` 15, the first two
// entries being the slice's varying dimensions and their sizes. `elad`
// gives each set's first position in `stel`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Writes the heading to `actun` when `dowrite`; the `meln` entries of the
// two varying dimensions are left -1 after a plain heading and 0 after a
// call with `usesei`, which also fills `csexp` (a field) and `lcsexp`.
void txsmhd(bool dowrite, std::int32_t actun, std::int32_t csdim, bool usesei, std::string_view csname,
            std::string_view sep, std::span<const std::int32_t> stn, std::span<std::int32_t> meln,
            std::span<const std::int32_t> rqmap, std::span<const std::int32_t> rqsz, std::int32_t mmnst,
            std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& csexp, std::int32_t& lcsexp,
            std::string& errmes);

}  // namespace hv
