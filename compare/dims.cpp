// Dimension vectors: comparison, product, reduction and text forms.
#include "dims.h"

namespace vx {

bool SameDims(const TDims& a, const TDims& b) { return a == b; }

int64_t DimProd(const TDims& d) {
    uint64_t p = 1;  // wraps without a check, as the estimate's arithmetic does
    for (int k = 1; k <= 7; ++k) p *= uint64_t(d[k]);
    return int64_t(p);
}

bool HasZeroDim(const TDims& d) {
    for (int k = 1; k <= 7; ++k)
        if (d[k] == 0) return true;
    return false;
}

void ResetDimIx(TDims& d) { d.v.fill(1); }

void SetD(const TDims& d, int64_t& d1, int64_t& d2, int64_t& d3, int64_t& d4, int64_t& d5, int64_t& d6,
          int64_t& d7) {
    d1 = d[1];
    d2 = d[2];
    d3 = d[3];
    d4 = d[4];
    d5 = d[5];
    d6 = d[6];
    d7 = d[7];
}

bool ReduceDim(const TDims& source, TDims& target, int K, int64_t value, std::string& errorText) {
    errorText.clear();
    const TDims src = source;  // target may be the source
    if (K < 1 || K > 7) {
        target = src;
        return true;
    }
    target[1] = value;
    for (int i = 1; i <= K - 1; ++i) target[i + 1] = src[i];
    for (int i = K + 1; i <= 7; ++i) target[i] = src[i];
    return true;
}

void DimRep(std::string& text, const TDims& d, int N, char separator) {
    text.clear();
    for (int k = 1; k <= N && k <= 7; ++k) {
        text += std::to_string(d[k]);
        text += separator;
    }
    if (!text.empty()) text.pop_back();
}

void NumDimRep(std::string& text, const TDims& d, int N, char separator) {
    text.clear();
    for (int k = 7; k >= 8 - N && k >= 1; --k) {
        text += std::to_string(d[k]);
        text += separator;
    }
    if (!text.empty()) text.pop_back();
}

std::string DimRep(const TDims& d, int N, char separator) {
    std::string s;
    DimRep(s, d, N, separator);
    return s;
}

std::string NumDimRep(const TDims& d, int N, char separator) {
    std::string s;
    NumDimRep(s, d, N, separator);
    return s;
}

}  // namespace vx
