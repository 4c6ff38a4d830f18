// Writing Header Array files in the version-1 form: the order of the
// headers, full or sparse storage of real arrays from the sparse threshold,
// the data cut into records of bounded size, the creation and history
// headers first. The whole-file and one-header writers are methods of
// THarData and THVHeader (hardata.h, hvheader.h); the steps of writing one
// header are the routines below.
#pragma once

#include <cstdint>
#include <string>

#include "dims.h"
#include "hvheader.h"
#include "streams.h"

namespace vx {

// Settings of the writer. SparseThreshold is a percentage of zero
// elements: 60 unless the user setting "UseSparse" is cleared, then 100
// (never sparse). Made on first use from the setting.
struct HarWriteSettings {
    int32_t SparseThreshold = 60;
};
HarWriteSettings& HarWriteUnit();

// Most values in one values record of a full real array.
constexpr int64_t MaxFullBlockValues = 7000;
// Most entries in one record of a sparse real array.
constexpr int64_t MaxSparseEntries = 2333;
// Most integers in one "2I" data record (unless one column is longer).
constexpr int64_t MaxIntsPerRecord = 7000;

// x rounded to the nearest integer, halves to the even one.
int64_t RoundHalfEven(double x);

// The blocks of a full real array of file lengths d[1..7] (d[j] = file
// dimension j): block dimension b, whole leading part L, indices of b per
// block R, chunks C, outer count O, blocks S and records K = 2S + 1.
struct TFullBlockPlan {
    int b = 1;
    int64_t L = 1, R = 1, C = 1, O = 1, S = 1, K = 3;
};
// False when a length is below 1 (no blocks).
bool PlanFullBlocks(const TDims& fileDims, TFullBlockPlan& plan);

// Whether the header can be written within the record sizes a reader takes
// (88,000,000 bytes a record): text when it cannot.
bool CheckRecordSizes(const THVHeader& H, std::string& Emes);

// ---- the steps of writing one header -----------------------------------------
// "More than 7 dimensions" for a real header of 8 or more.
bool CheckV1Dims(const THVHeader& H, std::string& Emes);
// Sets sparse from the threshold and the share of zero elements.
bool ChooseSparse(THVHeader& H, bool& sparse, std::string& Emes);
bool WriteRLData(THVHeader& H, TStream& F, bool Fuji, std::string& Emes);
bool WriteRealStart(THVHeader& H, TStream& F, bool Fuji, std::string& Emes);
bool WriteV1RealFull(THVHeader& H, TStream& F, bool Fuji, std::string& Emes);
bool WriteRealSparse(THVHeader& H, TStream& F, bool Fuji, std::string& Emes);
bool Write2IData(THVHeader& H, TStream& F, bool Fuji, std::string& Emes);
bool Write1CData(THVHeader& H, TStream& F, bool Fuji, std::string& Emes);
// The description record: type, storage, long name and nInts integers.
bool writedesc(TStream& F, const std::string& type, const std::string& storage, const std::string& longName,
               const int32_t* ints, int32_t nInts, bool Fuji, std::string& Emes);

}  // namespace vx
