// Coefficient tables of `mqmgcom1`: the shared growing allocator
// `mqmgalcs` (`CSOW` false), the compiler's `mqalcs`, the program-side
// `allcs` (sizes -1, no storage, no value vectors), the value vector of one
// coefficient (`all1dxvec`: obtained by type and precision, initialised
// from the Command file's initial value, with the argument extents and
// multipliers set) and the column-major position of one value (`csarrpos`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The Command file's "initialise coefficients = <value> ;" (`mgincf`).
struct Mgincf {
  bool incflg = false;
  float incfrl = 0.0f;
};
Mgincf& mgincf();

void mqmgalcs(std::string_view action, std::int32_t desval, std::string& errmes);
void mqalcs(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void allcs(std::int32_t n, std::string& errmes);
void all1dxvec(std::string_view action, bool doalloc, bool doinit, std::int32_t csno, std::string& errmes);
std::int64_t csarrpos(std::int32_t csno, std::span<const std::int32_t> args, std::string& errmes);

// The extents `CSDIM` and stride multipliers `CSMULT` of coefficient csno
// from the sizes of its argument sets: beyond its rank the extent is 1 and
// the multiplier that of its last argument (1 for a scalar).
struct Mqmgcom1;
void set_cs_extents(Mqmgcom1& m, std::int32_t csno);

// Entry (n, k) of a two-dimensional field of capacity `cap` (7 per object).
inline std::size_t at7(std::int32_t cap, std::int32_t n, std::int32_t k) {
  return static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(cap);
}

}  // namespace hv
