// The comparison of the compare utility: reading both inputs, pairing their
// real arrays by name and dimensions, one output header per pair (one
// measure, or the selected slices along an added dimension "Compare"), the
// per-array console lines, the report and the history lines of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "hardata.h"

namespace vx {

// Reads a Solution file into header data: file name, out data, levels as
// percent, sort, merge, out error text.
using TMakeCumSol = std::function<bool(const std::string&, PHarData&, bool, bool, bool, std::string&)>;

// State of the comparison unit.
struct HarDiffState {
    // Where the per-array lines go (the console).
    std::ostream* Out = nullptr;
    // The Solution-file reader; without one, Solution files are refused.
    TMakeCumSol MakeCumSol;
    // Outputs of several slices with at least this many values are not held
    // whole: their values are made from the pair as the file is written (the
    // headers then have a RealSource and no store).
    int64_t MadeWhenWrittenFrom = int64_t(1) << 22;
};
HarDiffState& HarDiffUnit();

// Reads both inputs, fills Har3 with the result headers, appends the
// history lines of the comparison and releases the inputs.
bool GetHARSL4Diffs(const std::string& input1, const std::string& input2, THarData* Har3, bool O, bool D, bool A,
                    bool P, bool M, bool solutionMode, int32_t& identicalCount, int32_t& differentCount,
                    std::string& report, std::string& Emes);

// 2 for O, plus one for each of D, A, P, M.
int32_t NDiffRes(bool O, bool D, bool A, bool P, bool M);

// Clears the pairing marks, counts the real arrays without a zero-length
// dimension and normalises their names.
void prepare(THarData& HD, int32_t& count);

// Pairs the real arrays of at most maxDims dimensions: same name (variable
// name in solution mode) and same dimensions. Only the first of several
// arrays of one name in a file is paired (a warning names the others). The
// file names are those of the warnings.
bool CrossRefSolHar(THarData* Har1, THarData* Har2, int32_t maxDims, bool solutionMode, int32_t& pairCount,
                    int32_t& count1, int32_t& count2, int32_t& nameWidth, std::string& report, std::string& Emes,
                    const std::string& fileName1 = "file 1", const std::string& fileName2 = "file 2");

// One measure per pair (op one of '-', 'A', 'p', 'M'). Each pair leaves
// the two files as it is done; the first header of a pair of equal lengths
// becomes its output header.
bool FileDiff(THarData* Har1, THarData* Har2, THarData* Har3, char op, bool solutionMode, int32_t& pairCount,
              int32_t& identicalCount, int32_t& differentCount, std::string& report, std::string& Emes,
              const std::string& fileName1 = "file 1", const std::string& fileName2 = "file 2");
// The selected slices of each pair along the added dimension "Compare".
bool FileDiff2(THarData* Har1, THarData* Har2, THarData* Har3, bool O, bool D, bool A, bool P, bool M,
               bool solutionMode, int32_t& pairCount, int32_t& identicalCount, int32_t& differentCount,
               std::string& report, std::string& Emes, const std::string& fileName1 = "file 1",
               const std::string& fileName2 = "file 2");

// Whether the two arrays hold equal values everywhere (the same lengths).
bool SameValues(const THVHeader& h1, const THVHeader& h2);

// The per-array line (without line end).
std::string ReportLine(int32_t width, bool same, bool solutionMode, const THVHeader& H, bool D, bool A, bool P,
                       bool M, double vD, double vA, double vP, double vM);
std::string ReportLine1(int32_t width, bool same, bool solutionMode, const THVHeader& H, char op, double value);
std::string ReportBigPos(bool solutionMode, const std::string& name);
// Fixed-point text with 1 to 5 decimals, a blank in front unless negative.
std::string DiffStr(double x);
// Keeps the value of largest magnitude and its name; returns v.
double KeepTally(double v, double& tallyValue, const std::string& name, std::string& tallyName);
// Padded with blanks to the width (a longer text stays whole).
std::string RPad(const std::string& s, int64_t width);
std::string LPad(const std::string& s, int64_t width);

}  // namespace vx
