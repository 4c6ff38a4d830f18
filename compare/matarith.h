// Real matrix arithmetic: element functions (with the 1e10 marker passed
// through), element-wise combination, copying, filling from a vector, the
// summary figures, the all-zero test and copying into one slice. Routines
// return false with an error text ending in their tag in square brackets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hvmatrix.h"

namespace vx {

// The marker of a missing result (a single-precision 1e10).
constexpr double kMarker = double(1e10f);

double AddFunc(double a, double b);
double MinusFunc(double a, double b);
double AbsDiffFunc(double a, double b);
double percDif(double a, double b);
double percCum(double a, double b);
double OddFunc(double a, double b);
double DiffMetric(double a, double b);

// C := f(A, B) over B's lengths; op one of "CD+-pAM".
bool ArithRealHVMat(const THVRealMat& A, const THVRealMat& B, THVRealMat& C, bool allocateC, char op,
                    std::string& errorText);
bool CopyRealHVMat(const THVRealMat& A, THVRealMat& B, std::string& errorText);
// Fills M from values[1..]; values[0] is unused.
bool Vec2RealHVMat(THVRealMat& M, const THVDim1<double>& values, std::string& errorText);
bool GetSummaryRealHVMat(THVRealMat& M, std::string& errorText);
// ArithRealHVMat into an allocated C, then, when summarize, GetSummaryRealHVMat
// of C: the same results, in one pass over the arrays where their lengths agree.
bool ArithSummaryRealHVMat(const THVRealMat& A, const THVRealMat& B, THVRealMat& C, char op, bool summarize,
                           std::string& errorText);
// Several measures of one pair of equal-length stores of n > 0 elements in
// one pass: for each k < count, out[k][e] := ops[k](a[e], b[e]) (ops from
// "-ApM"; a null out[k] keeps no values), and largest[k] the LargestAbsValue
// that GetSummaryRealHVMat of it gives. With nonZero (count + 2 entries), the
// values other than zero of each measure, then of a and of b, are counted.
// With copyA and copyB the inputs are copied there in the same pass. After
// each stretch, passed(used) tells how many leading elements of the inputs
// are no longer needed.
bool ArithSummaryMany(const double* a, const double* b, int64_t n, const char* ops, int count, double* const* out,
                      double* largest, int64_t* nonZero, double* copyA, double* copyB,
                      const std::function<void(int64_t)>& passed, std::string& errorText);
// c[e] := op(a[e], b[e]) over n elements (op from "-ApM").
void ArithStretch(char op, const double* a, const double* b, double* c, int64_t n);
bool GetSummaryMinAbsRealHVMat(THVRealMat& M, std::string& errorText);
bool CountNonZeroes(THVRealMat& M, std::string& errorText);
bool TestZeroRealHVMat(const THVRealMat& M, bool& allZero, std::string& errorText);
// A (d dimensions in the header order) into the slice `position` of B's
// level 7 - d.
bool PartCopyRealHVMat(const THVRealMat& A, THVRealMat& B, int d, uint64_t position, std::string& errorText);

}  // namespace vx
