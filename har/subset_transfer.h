// Values moved between a compact vector over subsets and a coefficient's
// array over its full sets (`mgtricss`). The vector ("small" side) holds,
// first index fastest, per dimension either every position of a subset of
// the dimension's set or one position; the array ("big" side) is over the
// full sets. Action "t" copies the vector into the array, "f" the array
// into the vector. A small position p of dimension k becomes a big index
// through the dimension's subset chain: `nssmap`(k) > 0 map steps through
// `ssmp` (q = ssmp(q + ssmpsk(j)) per step), < 0 offset steps adding
// `ssios`(ssmpsk(j)), 0 directly; the chain entries of dimension k follow
// those of the dimensions before it.
//
// The small side used follows the big side: integers to `sivect`, 4- or
// 8-byte reals to `sdvect` when `usesdvect` else to `svect` (converted),
// strings to `scvect`, `lenstringstotransfer` characters each (a string of
// the big side starts at character (P-1)*lenstringsinmemory + charstpos).
// All lists are spans whose entry k (1-based) is element k-1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mgtricss(std::string_view act, std::int32_t bignumdims, std::int64_t dsvect, std::string_view dname,
              std::span<float> svect, bool usesdvect, std::int64_t dsdvect, std::string_view ddname,
              std::span<double> sdvect, std::int64_t dsivect, std::string_view diname, std::span<std::int32_t> sivect,
              std::int64_t dscvect, std::string_view dcname, std::span<char> scvect,
              std::span<const std::int64_t> dimsmallarray, bool usesinglearr, std::int64_t sizesinglearr,
              std::span<float> singlearr, bool usedoublearr, std::int64_t sizedoublearr, std::span<double> doublearr,
              bool useintarr, std::int64_t sizeintarr, std::span<std::int32_t> intarr, bool usechararr,
              std::int64_t sizechararr, std::span<char> chararr, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstotransfer, std::span<const std::int64_t> dimbigarray,
              std::span<const std::int64_t> bigstposarray, std::int64_t dssmp, std::span<const std::int64_t> ssmp,
              std::span<const std::int32_t> nssmap, std::int32_t dmpsk, std::span<const std::int64_t> ssmpsk,
              std::int32_t mmnss, std::span<const std::int64_t> ssios, std::string& errmes);

}  // namespace hv
