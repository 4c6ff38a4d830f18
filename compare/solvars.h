// Variable headers from solution columns: one solution column (cumulative,
// subtotal, levels or individual column) of a Solution file turned into one
// real header per variable, with a value for every component, the status
// letters of the components, the percentage change of levels results and
// the position of a column among the headers that hold several columns.
#pragma once

#include <cstdint>
#include <string>

#include "allocators.h"
#include "hardata.h"
#include "sl4file.h"
#include "solinfo.h"

namespace vx {

// Running positions in the lists of one call of AddThisSolutionToHarData.
struct TCompListPos {
    int32_t Exog = 0;
    int32_t Shock = 0;
    int32_t SubtotShock = 0;
    int32_t CumRetEndog = 0;
    int32_t IndivRetEndog = 0;
};

// Kind is "cumulative", "subtotal", "levels" or "indiv col" (any other
// text: true, nothing added). HD is created when empty.
bool AddOneSolutionDataToHarData(const std::string& FileName, const std::string& Kind, int32_t ColNo,
                                 const TSl4FileInfoRec& Layout, const TSolInfoRec& SolInfo, bool LevelsAsPercent,
                                 PHarData& HD, int32_t& IndivVarNo, int32_t& IndivCompNo, double& IndivShock,
                                 std::string& Emes);

// Col[1..ColLen] is taken over and released. No flag set: cumulative.
bool AddThisSolutionToHarData(THVRealVec& Col, int32_t ColLen, bool Subtotal, bool Levels, bool Indiv,
                              const TLongIntVec& SubtotCounts, const TLongIntVec& SubtotList, int32_t SubtotListLen,
                              int32_t IndivVarNo, int32_t IndivCompNo, const TSl4FileInfoRec& Layout,
                              const TSolInfoRec& SolInfo, PHarData& HD, double& IndivShock, std::string& Emes);

// One letter per component of solution variable l with m components.
bool GetComponentStatus(int32_t l, int32_t m, const TSl4FileInfoRec& Layout, bool Subtotal, bool Indiv,
                        const TLongIntVec& SubtotCounts, const TLongIntVec& SubtotList, int32_t SubtotListLen,
                        int32_t IndivVarNo, int32_t IndivCompNo, TCompListPos& Pos, std::string& Status,
                        std::string& Emes);

void CalculatePercentageChange(double Pre, double Post, double& Result);
bool CalculateChangeLevelsResults(const THVRealVec& Pre, const THVRealVec& Post, const TSl4FileInfoRec& Layout,
                                  const TSolInfoRec& SolInfo, bool Percent, THVRealVec& Result, std::string& Emes);

void GetSubtotInfo(int32_t ColNo, int32_t Total, int32_t PerHeader, std::string& HeadName, int32_t& Offset,
                   int32_t& NumInHeader, int32_t& ColInHeader);
void GetIndivColInfo(int32_t ColNo, int32_t Total, int32_t PerHeader, std::string& HeadName, int32_t& Offset,
                     int32_t& NumInHeader, int32_t& ColInHeader);

}  // namespace vx
