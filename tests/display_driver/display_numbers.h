// The numbers of the display driver's model beyond trevo12's: the two sets,
// subsets and six DISPLAY statements that follow trevo12's WRITE. The
// driver's statement pass and the test's description of the model use
// them, so the two cannot disagree.
#pragma once

#include <array>
#include <cstdint>

#include "run/trevo12_numbers.h"

namespace hv::display_model {

enum Set : std::int32_t {
  kDomInd = trevo12::kNumSets + 1,  // the domestic elements of SRCIND
  kNone = trevo12::kNumSets + 2,    // no elements
};

// Statement groups after trevo12's.
inline constexpr std::array<std::int32_t, 2> kSetGroups = {trevo12::kNumGroups + 1, trevo12::kNumGroups + 2};
inline constexpr std::array<std::int32_t, 2> kSubsetGroups = {trevo12::kNumGroups + 3, trevo12::kNumGroups + 4};
inline constexpr std::int32_t kFirstDisplayGroup = trevo12::kNumGroups + 5;
inline constexpr std::int32_t kNumDisplays = 6;
inline constexpr std::int32_t kLastDisplayGroup = kFirstDisplayGroup + kNumDisplays - 1;

}  // namespace hv::display_model
