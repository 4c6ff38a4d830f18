// Allocators of the set and subset tables of `mqmgcom1` and of their
// neighbours: the compiler-side grow-only routines `mqalst` and `mqalss`,
// the program-side `allst` (`SSZ` -1, `STNAMEDBY` "u") and `allss` (subset
// map starts and offsets -9653), the element-name table of `dxinc3`
// (`allel`), its index-value stack (`mgaiinsvsk`) and the real work array
// of `dxinc8` (`allcow`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

inline constexpr std::int64_t kUnsetSubsetMap = -9653;

// The element-name table and the index-value stack (`dxinc3`).
struct Dxinc3 {
  std::int32_t mmel = 0;
  std::int64_t mmeli8 = 0;
  bool el_held = false;
  std::vector<std::string> stel;      // c12
  std::vector<std::string> longstel;  // c40
  std::int32_t dim_iins_values_stack = 0;
  bool iins_held = false;
  std::vector<std::int32_t> iins_values_stack;
};
Dxinc3& dxinc3();

// The real work array (`dxinc8`).
struct Dxinc8 {
  std::int32_t drcow = 0;
  bool held = false;
  std::vector<float> rcow;
};
Dxinc8& dxinc8();

// Test aid: both records as at the start of the process.
void reset_set_neighbours();

void mqalst(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void allst(std::string_view action, std::int32_t n, std::string& errmes);
void mqalss(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void allss(std::string_view action, std::int32_t n, std::string& errmes);
void allel(std::string_view action, std::int32_t n, std::string& errmes);
void mgaiinsvsk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void allcow(std::string_view action, std::int32_t n, std::string& errmes);

}  // namespace hv
