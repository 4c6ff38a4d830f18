// Model information of a Solution file: the record of sets, subsets,
// variables, closure and verbal description (TSolInfoRec) with its release
// routines, the readers that fill it from a file object holding the file's
// character and integer headers, the subset closure, the merge of sets and
// exogenous flags into the variable headers, the element list and the
// description-line record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "allocators.h"
#include "arr1.h"
#include "hardata.h"
#include "rbtree.h"
#include "setdetails.h"

namespace vx {

enum TModelInfoItem {
    miFILES, miKDLFILE, miTMDATE, miSTIFILE, miSETS, miVARIABLES, miVCSTAT, miVCTP, miSUBSETS, miCOEFFICIENTS,
    miEQUATIONS, miREADS, miREADEXTRA, miNCVARIABLES, miSTATEMENTS, miAVAIL, miLEVN, miNSOL, miVBDSC, miHVVER,
    miPRVER, miFINAL_LEVEL
};
constexpr int kModelInfoItems = 22;
using TModelInfoBool = std::array<bool, kModelInfoItems>;

// Most description lines kept.
constexpr int32_t MaxDescLines = 500;

struct TDesclines {
    int32_t NDescLine = 0;
    TArr1<std::string, MaxDescLines> DescLines;  // 1..NDescLine
};
// Adds a line; the 500th line becomes the truncation note.
void AddToDesc(TDesclines& D, const std::string& line);
void FreeDesc(TDesclines& D);

struct TVarRec {
    int32_t VarLen = 0;
    std::string SVarName;
    std::string VarDesc;
    int32_t NExog = 0;
    int32_t NVSet = 0;
    std::string VarDimString, VarUpName;
    TArr1<int32_t, 7> VarSets{};
    char ExoStat = 0;
    char VCSTAT = 0;
    char VCTP = 0;
    bool IsNCVariable = false;
    TBoolVec ExogElm;  // 0..VarLen
    std::string FinalLevelString, FinalLevelType;
    int32_t LevelCoeffNo = 0, Order = 0, VarUsed = 0;
    bool IsCompV = false;
    void Clear() { *this = TVarRec(); }
};

struct TEquRec {
    int32_t EquLen = 0;
    std::string EquDimString, EquUpName, SEquName, EquDesc;
    int32_t NESet = 0;
    TArr1<int32_t, 7> EquSets{};
    int32_t Order = 0, EquUsed = 0;
    bool IsCompE = false;
    void Clear() { *this = TEquRec(); }
};

struct TCoeffRec {
    int32_t CoeffLen = 0;
    std::string CoeffName, CoeffDesc;
    int32_t NCoeffSet = 0;
    TArr1<int32_t, 7> CoeffSets{};
    char CSTP = 0, CSIUFM = 0, IsRdCh = 0, MapChar = 0;
    int32_t DomainSetNo = 0, CoDomainSetNo = 0, LinVarNo = 0;
    char Spare1 = 0;
    void Clear() { *this = TCoeffRec(); }
};

struct TFileRec {
    std::string LogicalName, InOut;
    bool IsUpdated = false;
    std::string HolFileType, ActName, FileDesc;
    void Clear() { *this = TFileRec(); }
};
using PFileRec = std::unique_ptr<TFileRec>;
constexpr int32_t MaxFileRecs = 150;
constexpr int32_t MaxCoeffRecs = 5000;

// Record vectors are 1-based (entry 0 unused).
struct TSolInfoRec {
    int32_t NHolSet = 0;
    int32_t NHolSetAlloc = 0;
    PSetRecArr SetData;
    TBoolArr IsSubSet;  // [0..n][0..n]
    int32_t IsSubSetAllocSiz = 0;
    int32_t NHolVar = 0;
    int32_t NHolVarAlloc1 = 0;
    std::vector<TVarRec> SVarData;
    int32_t NHolEqu = 0, NHolEquAlloc = 0;
    std::vector<TEquRec> SEquData;
    int32_t NHolCoeff = 0, NHolCoeffAlloc = 0;
    std::vector<TCoeffRec> SCoeffData;
    int32_t NHolFile = 0;
    std::vector<PFileRec> FileData;
    int32_t NLevelsVariables = 0;
    IRBTree Svartree;
    IRBTree SCoeffTree;
    TDesclines VerbalDesc;
    int32_t NChangedSign = 0;
    TModelInfoBool GotData{};
    int32_t HVVER = 0, PRVER = 0;
    std::string TMdate, STIfile, KDLfile;
    std::string CreatProgName1;

    // Empties everything, releasing the arrays and both trees.
    void Clear() { *this = TSolInfoRec(); }
    // True when nothing has been put into the record.
    bool IsEmpty() const;
};

// ---- life cycle -------------------------------------------------------------
void InitSolInfo(TSolInfoRec& R);
bool FreeSolInfo(TSolInfoRec& R, std::string& Emes);
bool AllocSVarData(TSolInfoRec& R, int32_t n, std::string& Emes);
bool FreeSVarData(TSolInfoRec& R, std::string& Emes);
bool FreeSEquData(TSolInfoRec& R, std::string& Emes);
bool FreeSCoefData(TSolInfoRec& R, std::string& Emes);
bool FreeVarRec(TVarRec& V, std::string& Emes);
bool FreeEquRec(TEquRec& E, std::string& Emes);
bool FreeCoeffRec(TCoeffRec& C, std::string& Emes);
void FreeFileRec(PFileRec& F);
bool FreeFileRecArr(std::vector<PFileRec>& A, int32_t& count, std::string& Emes);
bool FreeIsSubset(TSolInfoRec& R, std::string& Emes);
bool AllocIsSubset(TSolInfoRec& R, int32_t n, std::string& Emes);

// ---- reading ----------------------------------------------------------------
bool MakeTransitiveClosure(TSolInfoRec& R, int32_t n, std::string& Emes);
bool AddImpliedSubSetInfo(TSolInfoRec& R, std::string& Emes);
// FileExt with the dot (".sl4", ".axt", ...).
bool GetSetSubsetDataFromPHarData(const THarData* HD, const std::string& FileExt, int32_t MaxSets, TSolInfoRec& R,
                                  std::string& Emes);
bool GetNumVCPHarData(const THarData* HD, bool AuxTable, bool Wulko, int32_t& NumVar, std::string& Emes);
bool AddHAVariableInfoToSolInfo(const THarData* HD, int32_t NumVar, int32_t NumSpare, bool CaseInsensitive,
                                const std::string& FileExt, bool Wulko, TSolInfoRec& R, std::string& Emes);
bool AddClosureInfoFromPHarDataFileToSolInfo(const THarData* HD, TSolInfoRec& R, std::string& Emes);

// ---- into the header data -----------------------------------------------------
bool MergeSolinfoToHar(TSolInfoRec& R, THarData* HD, std::string& Emes);
// ElmNames must be empty; it receives [0..count] in ascending order.
bool BuildElementList(int32_t NSets, const PSetRecArr& Sets, int32_t& NElm, THVDim1<std::string>& ElmNames,
                      std::string& Emes);

// The variable number stored with a name in Svartree (0 when absent).
int32_t SolVarNumber(const TSolInfoRec& R, const std::string& name);

}  // namespace vx
