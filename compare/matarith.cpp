// Element functions and element-wise routines on real matrices.
#include "matarith.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "checkedmem.h"
#include "stringlists.h"

namespace vx {

double AddFunc(double a, double b) { return (a == kMarker || b == kMarker) ? kMarker : a + b; }
double MinusFunc(double a, double b) { return (a == kMarker || b == kMarker) ? kMarker : a - b; }
double AbsDiffFunc(double a, double b) { return (a == kMarker || b == kMarker) ? kMarker : std::fabs(a - b); }

double percDif(double a, double b) {
    if (a == kMarker || b == kMarker) return kMarker;
    if (b == 0) return 0;
    return (a - b) * 100 / b;
}

double percCum(double a, double b) {
    if (a == kMarker || b == kMarker) return kMarker;
    double c = a + b + a * 0.01 * b;
    if (c < -1e9) return -1e9;
    if (c > 1e9) return 1e9;
    return c;
}

double OddFunc(double a, double b) {
    if (b + 100 == 0) return kMarker;
    return (a - b) * 100 / (b + 100);
}

double DiffMetric(double a, double b) {
    if (a == b) return 0;
    double m = std::min(std::fabs(a), std::fabs(b));
    double d = std::fabs(a - b);
    return m < 1 ? d : d / m;
}

namespace {

using ElemFunc = double (*)(double, double);

ElemFunc FuncOf(char op) {
    switch (op) {
    case 'C': return percCum;
    case 'D': return OddFunc;
    case '+': return AddFunc;
    case '-': return MinusFunc;
    case 'p': return percDif;
    case 'A': return AbsDiffFunc;
    case 'M': return DiffMetric;
    default: return nullptr;
    }
}

// The measures as selections between values that are all computed, with no
// division by zero asked for: the same results as the functions above, in a
// form the compiler can take several elements at a time. Exceptions of the
// arithmetic are masked wherever they run, so they need not be kept.
#if defined(__GNUC__) && !defined(__clang__)
#define VX_NO_TRAPS __attribute__((optimize("no-trapping-math")))
#else
#define VX_NO_TRAPS
#endif
VX_NO_TRAPS inline bool Marked(double a, double b) { return (a == kMarker) | (b == kMarker); }
VX_NO_TRAPS inline double MinusSel(double a, double b) { return Marked(a, b) ? kMarker : a - b; }
VX_NO_TRAPS inline double AbsDiffSel(double a, double b) { return Marked(a, b) ? kMarker : std::fabs(a - b); }
VX_NO_TRAPS inline double PercDifSel(double a, double b) {
    const double q = (a - b) * 100 / (b == 0 ? 1.0 : b);
    return Marked(a, b) ? kMarker : b == 0 ? 0.0 : q;
}
VX_NO_TRAPS inline double DiffMetricSel(double a, double b) {
    const double fa = std::fabs(a), fb = std::fabs(b);
    const double m = fb < fa ? fb : fa;
    const double d = std::fabs(a - b);
    const double q = d / (m < 1 ? 1.0 : m);
    return a == b ? 0.0 : m < 1 ? d : q;
}

// c[e] := F(a[e], b[e]) over n elements, F inlined.
template <double (*F)(double, double)>
VX_NO_TRAPS void ApplyEach(const double* a, const double* b, double* c, int64_t n) {
    for (int64_t e = 0; e < n; ++e) c[e] = F(a[e], b[e]);
}

void ApplyOp(char op, ElemFunc f, const double* a, const double* b, double* c, int64_t n) {
    switch (op) {
    case '-': return ApplyEach<MinusSel>(a, b, c, n);
    case 'A': return ApplyEach<AbsDiffSel>(a, b, c, n);
    case 'p': return ApplyEach<PercDifSel>(a, b, c, n);
    case 'M': return ApplyEach<DiffMetricSel>(a, b, c, n);
    default:
        for (int64_t e = 0; e < n; ++e) c[e] = f(a[e], b[e]);
    }
}

// Calls body(I) for every index tuple within d, innermost fastest.
template <class F>
void ForEachIndex(const TDims& d, F body) {
    for (int k = 1; k <= 7; ++k)
        if (d[k] <= 0) return;
    TDims I = TDims::Ones();
    for (;;) {
        body(I);
        int k = 7;
        for (; k >= 1; --k) {
            if (++I[k] <= d[k]) break;
            I[k] = 1;
        }
        if (k < 1) return;
    }
}

}  // namespace

bool ArithRealHVMat(const THVRealMat& A, const THVRealMat& B, THVRealMat& C, bool allocateC, char op,
                    std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    const THVRealMat a = A, b = B;  // C may be A or B
    std::string err;
    ElemFunc f = nullptr;
    if (allocateC) {
        C = THVRealMat{};
        AllocRealHVMat(C, a.DimLen, err);
    } else if (C.RootNil()) {
        err = "Unexpected nil Root c";
    }
    if (err.empty()) {
        f = FuncOf(op);
        if (!f) err = std::string("Undefined op \"") + op + "\"";
    }
    if (err.empty() && a.RootNil()) err = "Unexpected nil Root a";
    if (err.empty() && b.RootNil()) err = "Unexpected nil Root b";
    if (!err.empty()) {
        errorText = err + " [ArithRealHVMat]";
        if (allocateC) FreeRealHVMat(C, err);
        return false;
    }
    if (a.DimLen == b.DimLen && C.DimLen == b.DimLen) {
        const int64_t n = b.Count();
        const double* pa = a.Data();
        const double* pb = b.Data();
        double* pc = C.Data();
        ApplyOp(op, f, pa, pb, pc, n);
    } else {
        ForEachIndex(b.DimLen, [&](const TDims& I) {
            C.Root[C.OffsetNx(I)] = f(a.Root[a.OffsetNx(I)], b.Root[b.OffsetNx(I)]);
        });
    }
    return true;
}

bool CopyRealHVMat(const THVRealMat& A, THVRealMat& B, std::string& errorText) {
    errorText.clear();
    const THVRealMat a = A;  // B may be A
    std::string err;
    if (a.RootNil()) {
        errorText = "Unexpected nil Root [CopyRealHVMat]";
        FreeRealHVMat(B, err);
        return false;
    }
    AllocRealHVMat(B, a.DimLen, err);
    auto root = B.Root;
    B = a;
    B.Root = root;
    const int64_t n = a.Count();
    if (n > 0) std::copy(a.Data(), a.Data() + n, B.Data());
    return true;
}

bool Vec2RealHVMat(THVRealMat& M, const THVDim1<double>& values, std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    if (M.RootNil() || values.empty()) {
        errorText = "Unexpected Nil Pointer [FillRealValHVMat]";
        return false;
    }
    const int64_t n = M.Count();
    if (int64_t(values.size()) - 1 < n) {
        errorText = "Vector holds " + std::to_string(values.size() - 1) + " values, " + std::to_string(n) +
                    " needed [FillRealValHVMat]";
        return false;
    }
    std::copy(values.begin() + 1, values.begin() + 1 + n, M.Data());
    return true;
}

namespace {

// Running figures of a summary: extremes, counts and sums of the signs.
struct TSummarySums {
    double mx = 0, mn = 0, posSum = 0, negSum = 0;
    int64_t pos = 0, neg = 0;

    void Start(double x) { mx = mn = x; }
    void Add(double x) {
        if (x > mx) mx = x;
        else if (x < mn) mn = x;
        if (x > 0) {
            ++pos;
            posSum += x;
        } else if (x < 0) {
            ++neg;
            negSum += x;
        }
    }
};

// c[e] := F(a[e], b[e]) over n > 0 elements, summed as they are made.
template <double (*F)(double, double)>
void ApplySummed(const double* a, const double* b, double* c, int64_t n, TSummarySums& s) {
    s.Start(F(a[0], b[0]));
    for (int64_t e = 0; e < n; ++e) {
        const double x = F(a[e], b[e]);
        c[e] = x;
        s.Add(x);
    }
}

// The summary fields of M from its figures and element count n.
void SetSummary(THVRealMat& M, int64_t n, const TSummarySums& s) {
    M.MaxValue = s.mx;
    M.MinValue = s.mn;
    M.LargestAbsValue = std::fabs(s.mx) > std::fabs(s.mn) ? s.mx : s.mn;
    M.ElmCount = n > 0 ? n : 0;
    M.Negcount = s.neg;
    M.PosCount = s.pos;
    M.NonZeroCount = s.pos + s.neg;
    M.ZeroCount = M.ElmCount - M.NonZeroCount;
    M.MatTotPos = s.posSum;
    M.MatTotNeg = s.negSum;
    M.MatTot = s.posSum + s.negSum;
    M.MatTotAbs = s.posSum - s.negSum;
}

}  // namespace

bool ArithSummaryRealHVMat(const THVRealMat& A, const THVRealMat& B, THVRealMat& C, char op, bool summarize,
                           std::string& errorText) {
    errorText.clear();
    const int64_t n = DimProd(C.DimLen);
    const bool onePass = summarize && !A.RootNil() && !B.RootNil() && !C.RootNil() && A.DimLen == B.DimLen &&
                         C.DimLen == B.DimLen && n > 0 && C.Count() == n && B.Count() == n && A.Count() == n;
    if (!onePass)
        return ArithRealHVMat(A, B, C, false, op, errorText) && (!summarize || GetSummaryRealHVMat(C, errorText));
    IMathExcept guard = SetMathExceptMask(63);
    const double* pa = A.Data();
    const double* pb = B.Data();
    double* pc = C.Data();
    TSummarySums s;
    switch (op) {
    case '-': ApplySummed<MinusFunc>(pa, pb, pc, n, s); break;
    case 'A': ApplySummed<AbsDiffFunc>(pa, pb, pc, n, s); break;
    case 'p': ApplySummed<percDif>(pa, pb, pc, n, s); break;
    case 'M': ApplySummed<DiffMetric>(pa, pb, pc, n, s); break;
    default: return ArithRealHVMat(A, B, C, false, op, errorText) && GetSummaryRealHVMat(C, errorText);
    }
    SetSummary(C, n, s);
    return true;
}

namespace {

// How many of c[0..n) are other than zero (a value that is not a number is).
int64_t CountNonZero(const double* c, int64_t n) {
    int64_t count = 0, e = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    __m128i nz[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    for (; e + 4 <= n; e += 4)
        for (int l = 0; l < 2; ++l)
            nz[l] = _mm_sub_epi64(nz[l], _mm_castpd_si128(_mm_cmpneq_pd(_mm_loadu_pd(c + e + 2 * l), zero)));
    int64_t k[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(k), _mm_add_epi64(nz[0], nz[1]));
    count = k[0] + k[1];
#endif
    for (; e < n; ++e) count += c[e] != 0;
    return count;
}

// The first value of c[0..n) that equals zero (with its sign).
double FirstZero(const double* c, int64_t n) {
    for (int64_t e = 0; e < n; ++e)
        if (c[e] == 0) return c[e];
    return 0;
}

// The extremes of c[0..n) kept as TSummarySums keeps them (started by the
// caller: a value replaces the largest only when greater, the least only
// when less, so a value that is not a number is passed over and, among
// equal values, the first stays), and the count of values other than zero
// when nonZero is given. The values are taken in independent lanes, several
// at a time; where the extreme found is a zero, the first zero of the stretch
// gives its sign, as the value met first would.
VX_NO_TRAPS void StretchExtremes(const double* c, int64_t n, double& mx, double& mn, int64_t* nonZero) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double top = -inf, bottom = inf;
    int64_t count = 0;
    int64_t e = 0;
#if defined(__SSE2__)
    // Two lanes, four times over: the greater of x and the lane's value is
    // x only when x > it (a value that is not a number leaves the lane as it
    // is), the lesser likewise; a comparison "not equal" is true for a value
    // that is not a number, which counts as other than zero.
    __m128d hi[4], lo[4];
    __m128i nz[4];
    for (int l = 0; l < 4; ++l) {
        hi[l] = _mm_set1_pd(-inf);
        lo[l] = _mm_set1_pd(inf);
        nz[l] = _mm_setzero_si128();
    }
    const __m128d zero = _mm_setzero_pd();
    for (; e + 8 <= n; e += 8)
        for (int l = 0; l < 4; ++l) {
            const __m128d x = _mm_loadu_pd(c + e + 2 * l);
            hi[l] = _mm_max_pd(x, hi[l]);
            lo[l] = _mm_min_pd(x, lo[l]);
            nz[l] = _mm_sub_epi64(nz[l], _mm_castpd_si128(_mm_cmpneq_pd(x, zero)));
        }
    for (int l = 0; l < 4; ++l) {
        double h[2], w[2];
        int64_t k[2];
        _mm_storeu_pd(h, hi[l]);
        _mm_storeu_pd(w, lo[l]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(k), nz[l]);
        for (int j = 0; j < 2; ++j) {
            top = h[j] > top ? h[j] : top;
            bottom = w[j] < bottom ? w[j] : bottom;
            count += k[j];
        }
    }
#endif
    for (; e < n; ++e) {
        const double x = c[e];
        top = x > top ? x : top;
        bottom = x < bottom ? x : bottom;
        count += x != 0;
    }
    if (top > mx) mx = top == 0 ? FirstZero(c, n) : top;
    if (bottom < mn) mn = bottom == 0 ? FirstZero(c, n) : bottom;
    if (nonZero) *nonZero += count;
}

// c[e] := op(a[e], b[e]) over n elements, then their extremes and count
// (StretchExtremes).
void ApplyExtremes(char op, const double* a, const double* b, double* c, int64_t n, double& mx, double& mn,
                   int64_t* nonZero) {
    ApplyOp(op, nullptr, a, b, c, n);
    StretchExtremes(c, n, mx, mn, nonZero);
}

}  // namespace

bool ArithSummaryMany(const double* a, const double* b, int64_t n, const char* ops, int count, double* const* out,
                      double* largest, int64_t* nonZero, double* copyA, double* copyB,
                      const std::function<void(int64_t)>& passed, std::string& errorText) {
    errorText.clear();
    if (!a || !b || n <= 0 || count < 0 || count > 4) {
        errorText = "Unexpected Nil Pointer [ArithSummaryMany]";
        return false;
    }
    for (int k = 0; k < count; ++k) {
        if (!FuncOf(ops[k]) || ops[k] == 'C' || ops[k] == 'D' || ops[k] == '+') {
            errorText = std::string("Undefined op \"") + ops[k] + "\" [ArithSummaryMany]";
            return false;
        }
    }
    IMathExcept guard = SetMathExceptMask(63);
    double mx[4] = {}, mn[4] = {};
    for (int k = 0; k < count; ++k) mx[k] = mn[k] = FuncOf(ops[k])(a[0], b[0]);
    if (nonZero) std::fill(nonZero, nonZero + count + 2, 0);
    // Stretches small enough for both inputs to stay in cache while every
    // measure is taken from them.
    constexpr int64_t kStretch = 4096;
    constexpr int64_t kReport = int64_t(1) << 20;
    std::vector<double> scratch;
    for (int64_t lo = 0; lo < n; lo += kStretch) {
        const int64_t len = std::min(kStretch, n - lo);
        const double* pa = a + lo;
        const double* pb = b + lo;
        if (copyA) std::copy(pa, pa + len, copyA + lo);
        if (copyB) std::copy(pb, pb + len, copyB + lo);
        if (nonZero) {
            nonZero[count] += CountNonZero(pa, len);
            nonZero[count + 1] += CountNonZero(pb, len);
        }
        for (int k = 0; k < count; ++k) {
            double* pc = nullptr;
            if (out[k]) {
                pc = out[k] + lo;
            } else {
                scratch.resize(size_t(kStretch));
                pc = scratch.data();
            }
            ApplyExtremes(ops[k], pa, pb, pc, len, mx[k], mn[k], nonZero ? nonZero + k : nullptr);
        }
        const int64_t used = lo + len;
        if (passed && (used % kReport == 0 || used == n)) passed(used);
    }
    for (int k = 0; k < count; ++k) largest[k] = std::fabs(mx[k]) > std::fabs(mn[k]) ? mx[k] : mn[k];
    return true;
}

void ArithStretch(char op, const double* a, const double* b, double* c, int64_t n) {
    IMathExcept guard = SetMathExceptMask(63);
    ApplyOp(op, FuncOf(op), a, b, c, n);
}

bool GetSummaryRealHVMat(THVRealMat& M, std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    const int64_t n = DimProd(M.DimLen);
    TSummarySums s;
    if (n > 0) {
        if (M.RootNil()) {
            errorText = "Unexpected Nil Pointer [GetSummaryRealHVMat]";
            return false;
        }
        const double* p = M.Data();
        const int64_t cnt = M.Count();
        s.Start(p[0]);
        for (int64_t e = 0; e < cnt; ++e) s.Add(p[e]);
    }
    SetSummary(M, n, s);
    return true;
}

bool GetSummaryMinAbsRealHVMat(THVRealMat& M, std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    if (DimProd(M.DimLen) == 0) {
        M.SmallestAbsValue = 0;
        return true;
    }
    if (M.RootNil()) {
        errorText = "Unexpected Nil Pointer [GetSummaryMinAbsRealHVMat]";
        return false;
    }
    const double P0 = 3.4e38, N0 = -3.4e38;
    double P = P0, N = N0;
    const double* p = M.Data();
    const int64_t cnt = M.Count();
    for (int64_t e = 0; e < cnt; ++e) {
        const double x = p[e];
        if (x > 0 && x < P) P = x;
        else if (x < 0 && x > N) N = x;
    }
    const bool pMoved = P != P0, nMoved = N != N0;
    if (!pMoved && !nMoved) M.SmallestAbsValue = 0;
    else if (!pMoved) M.SmallestAbsValue = N;
    else if (!nMoved) M.SmallestAbsValue = P;
    else M.SmallestAbsValue = std::fabs(N) > std::fabs(P) ? P : N;
    return true;
}

bool CountNonZeroes(THVRealMat& M, std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    if (M.RootNil()) {
        errorText = "Unexpected Nil Pointer [CountNonZeroes]";
        return false;
    }
    M.ElmCount = DimProd(M.DimLen);
    int64_t nz = 0;
    const double* p = M.Data();
    const int64_t cnt = M.Count();
    for (int64_t e = 0; e < cnt; ++e)
        if (p[e] != 0) ++nz;
    M.NonZeroCount = nz;
    return true;
}

bool TestZeroRealHVMat(const THVRealMat& M, bool& allZero, std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    allZero = false;
    if (M.RootNil()) {
        errorText = "Unexpected Nil Pointer [TestZeroRealHVMat]";
        return false;
    }
    const double* p = M.Data();
    const int64_t cnt = M.Count();
    for (int64_t e = 0; e < cnt; ++e)
        if (p[e] != 0) return true;
    allZero = true;
    return true;
}

bool PartCopyRealHVMat(const THVRealMat& A, THVRealMat& B, int d, uint64_t position, std::string& errorText) {
    errorText.clear();
    IMathExcept guard = SetMathExceptMask(63);
    std::string err;
    if (A.RootNil()) err = "Unexpected nil Root.A";
    else if (B.RootNil()) err = "Unexpected nil Root.B";
    else if (d < 0 || d > 6) err = "Dimension count " + std::to_string(d) + " out of range";
    else if (position < 1 || position > uint64_t(B.DimLen[7 - d])) err = "Position out of range";
    if (!err.empty()) {
        errorText = err + " [PartCopyRealHVMat]";
        return false;
    }
    const int L = 7 - d;
    // The usual case, A of B's lengths less dimension L: whole blocks of the
    // dimensions inside L are copied at once.
    bool blocks = A.DimLen[L] == 1;
    int64_t inner = 1, outer = 1;
    for (int k = 1; k <= 7 && blocks; ++k) {
        if (A.DimLen[k] <= 0) blocks = false;
        else if (k != L && A.DimLen[k] != B.DimLen[k]) blocks = false;
        else if (k > L) inner *= A.DimLen[k];
        else if (k < L) outer *= A.DimLen[k];
    }
    if (blocks) {
        const double* a = A.Data();
        double* b = B.Data() + (int64_t(position) - 1) * inner;
        for (int64_t o = 0; o < outer; ++o) std::copy(a + o * inner, a + (o + 1) * inner, b + o * inner * B.DimLen[L]);
        return true;
    }
    ForEachIndex(A.DimLen, [&](const TDims& I) {
        TDims J = I;
        J[L] = int64_t(position);
        B.Root[B.OffsetNx(J)] = A.Root[A.OffsetNx(I)];
    });
    return true;
}

}  // namespace vx
