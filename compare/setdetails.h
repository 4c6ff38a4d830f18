// Set and element labels of real headers: the details record of a labelled
// real array, set records, reading and writing the RE set/element record
// with its element-name records, and the generated set names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arr1.h"
#include "dims.h"
#include "hvmatrix.h"
#include "streams.h"
#include "v3types.h"

namespace vx {

// Set name of each dimension, memory order (file dimension j at 8 - j).
using TSetNames = TArr1<std::string, 7>;

// Labels of a real header. The seven-entry arrays are in file order (a
// record of more dimensions keeps its first seven).
struct TREDetails {
    int32_t AcDim = 0;
    TArr1<std::string, 7> StName;
    TArr1<char, 7> RDelst;
    bool stknow = false;
    int32_t neltrd = 0;
    std::string csname;
    bool AcDmKn = false;
    TArr1<std::string, 7> eltnam;
    TArr1<int32_t, 7> ElNo;

    void Clear() { *this = TREDetails(); }
};

// One set handed between the Solution-file code and header building.
struct TSetRec {
    int32_t SetLen = 0;
    std::string SetName;
    std::string SetDesc;
    bool ElmsKnown = false;
    THVDim1<std::string> SetElms;  // 1..SetLen; empty when the names are unknown
    bool Used = false;

    void Clear() { *this = TSetRec(); }
};
using PSetRec = std::unique_ptr<TSetRec>;
// One set record per dimension, file order.
using THVSetRecArr = TArr1<PSetRec, 7>;
// The sets of a whole model: entries 1..count (entry 0 unused), at most 5000.
constexpr int32_t MaxSetRecArr = 5000;
using TSetRecArrHuge = std::vector<PSetRec>;
// Shared so that a shallow copy of a file object can refer to the same sets.
using PSetRecArr = std::shared_ptr<TSetRecArrHuge>;

// ---- set records ------------------------------------------------------------
// One empty record into P, which must be empty.
bool AllocSetRec(PSetRec& P, std::string& Emes);
// Frees the record (an empty P is accepted).
bool FreeSetRec(PSetRec& P, std::string& Emes);
// Frees records 1..min(count, 5000) and the array; A empty, count 0.
bool FreeSetRecArr(PSetRecArr& A, int32_t& count, std::string& Emes);
bool FreeHVSetRecArr(THVSetRecArr& A, std::string& Emes);

// ---- the RE record ----------------------------------------------------------
// GetOrgREData then TransferREData. Dims are the header's OrigDims.
bool GetREData(TStream& F, TREDetails& RE, int32_t& NDim, const TDims& Dims, THVSetElements& SetElements,
               TSetNames& SetNames, bool WasV3, const THAExtraInfo& X, const THAV3Info& V3, bool Fuji,
               std::string& Emes);
// Reads the RE set/element record and the element-name records.
bool GetOrgREData(TStream& F, const TDims& Dims, TREDetails& RE, THVSetElements& SetElements, bool WasV3,
                  const THAExtraInfo& X, const THAV3Info& V3, bool Fuji, std::string& Emes);
// Copies the names read into the header's memory-order set names.
void TransferREData(TREDetails& RE, int32_t& NDim, const TDims& Dims, TSetNames& SetNames);
// Writes the RE record and the element-name records; FileDims are the
// header's lengths in file order (FileDims[j] = file dimension j).
bool WriteOrgREData(TStream& F, const TREDetails& RE, const TDims& FileDims, const THVSetElements& SetElements,
                    bool Fuji, std::string& Emes);

// "Unk" followed by the size.
std::string UnknownSetName(int64_t size);
// Details of NDim dimensions with no names ('u' everywhere).
void SetDefaultREDetails(int32_t NDim, TREDetails& RE);
// Empty set names become "Unk<length>"; stknow := true; LabelsLost := false.
// Dims in memory order.
void SetUpStKnow(TREDetails& RE, bool& LabelsLost, const TDims& Dims);

class THVHeader;
// Sets the labels of Hed from one set record per dimension.
bool SetREDetailsFromHVSetRecArr(THVSetRecArr& Sets, const std::string& CoeffName, int32_t NDim, THVHeader* Hed,
                                 std::string& Emes);

}  // namespace vx
