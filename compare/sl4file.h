// Solution files into header data: recognising a Solution file, reading
// its model information and its solution layout (which components are
// exogenous, shocked or retained in each kind of solution column), the
// count-and-list pairs, and MakeCumSol, which turns a Solution file into a
// file object of one real header per variable with its cumulative results.
#pragma once

#include <cstdint>
#include <string>

#include "allocators.h"
#include "hardata.h"
#include "solinfo.h"

namespace vx {

// Most sets a Solution file may have.
constexpr int32_t MaxSl4Sets = 5000;

// The solution layout. Vectors are 1-based (entry 0 unused).
struct TSl4FileInfoRec {
    bool ProducedByWULKO = false;
    int32_t NumVC = 0;
    int32_t NumBVC = 0;
    TLongIntVec PNumBVCComp;
    int32_t TotNumBVCComp = 0;
    int32_t NumberSubtotalSolutions = 0;
    int32_t NumberLevelsSolutions = 0;
    int32_t NumberIndividualColumnSolutions = 0;
    char CumulativeAnswer = 0;
    char IndividualColumnAnswer = 0;
    int32_t TotShockedComp = 0;
    TLongIntVec PExogComp, PExogList;
    int32_t TotExogList = 0;
    TLongIntVec PShockComp, PShockList;
    int32_t TotShockList = 0;
    THVRealVec PShockArray;
    int32_t TotCumRetEndogComp = 0;
    TLongIntVec PCumRetEndogComp, PCumRetEndogList;
    int32_t TotCumRetEndogList = 0;
    TPStrVec PSubtotalDescArray;
    TPStrVec PLevValuesAvailableArray;
    int32_t NumberLevelsCompsAvailable = 0;
    int32_t TotIndivRetEndogComp = 0;
    TLongIntVec PIndivRetEndogComp, PIndivRetEndogList;
    int32_t TotIndivRetEndogList = 0;
    int32_t TotIndivRetExogComp = 0;
    TLongIntVec PIndivRetExogComp, PIndivRetExogList;
    int32_t TotIndivRetExogList = 0;

    void Clear() { *this = TSl4FileInfoRec(); }
    // True for a record that has not been read (all counts 0, all vectors
    // empty, both answers the zero character).
    bool IsZero() const;
};

// ---- small routines -----------------------------------------------------------
// The current local date and time as text ("dd/mm/yyyy hh:nn:ss"), for the
// creation headers of temporary file objects.
std::string Sl4NowText();
// The extension with its dot, lower-cased ("" when there is none).
std::string LoCaseExt(const std::string& FileName);
bool IsFileAHeaderArrayFile(const std::string& FileName);
bool IsSolutionFileProducedByWULKO(const std::string& FileName);
int32_t TotalIntegerVector(const TLongIntVec& V, int32_t First, int32_t Last);
// Sum of Counts[i] over i = 1..n with Counts[i] < CompCounts[i].
int32_t TotalInCompList(const TLongIntVec& Counts, const TLongIntVec& CompCounts, int32_t n);
bool GetCompsAndList(const THarData* HD, const std::string& CountHead, const std::string& ListHead,
                     const TLongIntVec& CompCounts, int32_t NumBVC, TLongIntVec& Counts, TLongIntVec& List,
                     int32_t& ListLen, std::string& Emes);
bool FreeSl4FileInfoRec(TSl4FileInfoRec& R, std::string& Emes);

// ---- reading the file -----------------------------------------------------------
bool GetSlInfoAndSl4FileRecFromHAFile(const std::string& FileName, int32_t NumSpare, int32_t MaxSets,
                                      bool AddClosure, bool CaseInsensitive, TSolInfoRec& SolInfo, bool FillLayout,
                                      TSl4FileInfoRec& Layout, std::string& Emes);
bool GetSolutionFileSummary(const TSl4FileInfoRec& R, char& CumAnswer, char& IndivAnswer, char& LevelsAnswer,
                            int32_t& NumSubtotals, int32_t& NumIndiv, char& LevelsCode, int32_t& HasCum,
                            std::string& Emes);

// The cumulative results of a Solution file as one real header per
// variable. HD is created inside and belongs to the caller, also after a
// failure (it may then be partly built or empty).
bool MakeCumSol(const std::string& FileName, PHarData& HD, bool LevelsAsPercent, bool Sort, bool Merge,
                std::string& Emes);

}  // namespace vx
