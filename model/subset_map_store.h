// The subset-map store (`dxinc6`): the values of every subset map, map
// after map, as 8-byte integers, with its capacity and the entries in use;
// `allssm` prepares it ("p") or releases and prepares it again ("d"), all
// entries 0. Growth that keeps the values is `mgincpi8` "DSSMP"
// (model/capacity_growth.h).
// Files of 4-byte integers are written from 4-byte copies of the store
// and of its index tables (SSMPST, SSIOS of `mqmgcom1`): `setupssi4` makes
// them afresh, every value checked to fit ("E-IntI8 is too large" or "too
// small"), and `deallssi4` frees them.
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
  // The 4-byte copy of the store: capacity, count, values.
  std::int32_t dssmpi4 = 0, nssmpi4 = 0;
  bool ssmpi4_held = false;
  std::vector<std::int32_t> ssmpi4;
};
Dxinc6& dxinc6();

// Test aid: the store as at the start of the process.
void reset_subset_map_store();

void allssm(std::string_view action, std::int64_t n, std::string& errmes);
void setupssi4(std::string& errmes);
void deallssi4(std::string& errmes);

}  // namespace hv
