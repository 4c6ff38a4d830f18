// The numbers of the model trevo12 that its generated code is built on:
// sets, subsets, coefficients, statement groups and the model-file lines
// of its formulas. The model's coefficient module and statement pass use
// them, and so does the test description of the model, so the two cannot
// disagree.
#pragma once

#include <array>
#include <cstdint>

namespace hv::trevo12 {

// Sets, in the order of their SET statements' sets.
enum Set : std::int32_t {
  kCom = 1,     // commodities
  kSrc = 2,     // sources
  kInd = 3,     // industries
  kAll = 4,     // commodities and industries
  kDst = 5,     // destinations
  kSrcInd = 6,  // SRC x IND
  kComDst = 7,  // COM x DST
};
inline constexpr std::int32_t kNumSets = 7;

// Subsets: (small set, big set).
inline constexpr std::array<std::array<std::int32_t, 2>, 2> kSubsets = {{{kCom, kAll}, {kInd, kAll}}};

// Coefficients: the four projection mappings, the array read and the
// array the formulas compute.
enum Coef : std::int32_t {
  kSi2Src = 1,  // SRCIND -> SRC
  kSi2Ind = 2,  // SRCIND -> IND
  kCd2Com = 3,  // COMDST -> COM
  kCd2Dst = 4,  // COMDST -> DST
  kFlow = 5,    // on (SRCIND, COMDST), read
  kIrio4d = 6,  // on (IND, SRC, DST, COM), computed and written
};
inline constexpr std::int32_t kNumCoefs = 6;

// Domain and codomain of each mapping coefficient (1 to 4).
inline constexpr std::array<std::array<std::int32_t, 2>, 4> kMappings = {
    {{kSrcInd, kSrc}, {kSrcInd, kInd}, {kComDst, kCom}, {kComDst, kDst}}};
// The argument sets of FLOW and IRIO4D, in order.
inline constexpr std::array<std::int32_t, 2> kFlowSets = {kSrcInd, kComDst};
inline constexpr std::array<std::int32_t, 4> kIrio4dSets = {kInd, kSrc, kDst, kCom};
// The mappings in the order in which they index IRIO4D in formula 2.
inline constexpr std::array<std::int32_t, 4> kIrio4dLhsMaps = {kSi2Ind, kSi2Src, kCd2Dst, kCd2Com};

// Statement groups, numbered in the order of the model file.
inline constexpr std::array<std::int32_t, 5> kSetGroupsFirst = {3, 4, 5, 6, 7};  // sets 1 to 5
inline constexpr std::array<std::int32_t, 2> kSubsetGroups = {8, 9};
inline constexpr std::array<std::int32_t, 2> kSetGroupsLast = {10, 11};  // sets 6 and 7
inline constexpr std::array<std::int32_t, 4> kMappingGroups = {12, 13, 14, 15};
inline constexpr std::int32_t kReadGroup = 17;
inline constexpr std::int32_t kFormula1Group = 19;
inline constexpr std::int32_t kFormula2Group = 20;
inline constexpr std::int32_t kWriteGroup = 21;
inline constexpr std::int32_t kNumGroups = 21;
// Model-file lines of the two formulas.
inline constexpr std::int32_t kFormula1Line = 20;
inline constexpr std::int32_t kFormula2Line = 22;

}  // namespace hv::trevo12
