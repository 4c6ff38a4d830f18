// The subset-map store (`dxinc6`): the values of every subset map, map
// after map, as 8-byte integers, with its capacity and the entries in use;
// `allssm` prepares it ("p") or releases and prepares it again ("d"), all
// entries 0. Growth that keeps the values is `mgincpi8` "DSSMP"
// (model/capacity_growth.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct Dxinc6 {
  std::vector<std::int64_t> ssmp;  // entry k is SSMP(k + 1)
  std::int64_t dssmp = 0;          // capacity
  std::int64_t nssmp = 0;          // entries in use
  bool held = false;
};
Dxinc6& dxinc6();

// Test aid: the store as at the start of the process.
void reset_subset_map_store();

void allssm(std::string_view action, std::int64_t n, std::string& errmes);

}  // namespace hv
