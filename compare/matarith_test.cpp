// Tests of the element functions and the real matrix routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "checkedmem.h"
#include "matarith.h"

using namespace vx;

namespace {
// Builds a matrix of lengths d from values listed in storage order, the last dimension running
// fastest in the one-dimensional cases here. The results of AllocRealHVMat and Vec2RealHVMat are
// not looked at, so the list must hold as many values as d has elements.
THVRealMat Mat(const TDims& d, std::initializer_list<double> values) {
    THVRealMat m;
    std::string e;
    AllocRealHVMat(m, d, e);
    // Vec2RealHVMat reads from values[1], so one filler entry goes in front: {5, 6} is handed over
    // as {0, 5, 6}.
    THVDim1<double> v{0};
    v.insert(v.end(), values);
    Vec2RealHVMat(m, v, e);
    return m;
}
// Serves both as lengths (a vector of 2 along level 7) and as an index: indices count from 1, so
// GetValueNx(k1x2) reads the second element and TDims::Ones() the first.
const TDims k1x2{1, 1, 1, 1, 1, 1, 2};
}  // namespace

TEST(MatArithTest, ElementFunctions) {
    const double M = kMarker;
    // 1e10 is 9765625 * 1024, and 9765625 fits the 24 significant bits of a float, so the marker
    // is exact and can be compared with ==.
    EXPECT_EQ(M, 1e10);
    struct Case {
        char op;
        double a, b, want;
    };
    // The 'M' rows fit a difference divided by the smaller magnitude, or by 1 where that is below
    // 1: 10 and 8 give 2 / 8 = 0.25, while 0.5 and 0.25 give 0.25 / 1. 'M' does not pass the
    // marker through: M and 1 give M - 1. 'C' compounds two percentages, 1.1 * 1.1 - 1 = 21 %, and
    // its rows stop at 1e9 either way. For 'p' a zero second value gives 0, but a marker in the
    // first place still wins.
    const Case cases[] = {
        {'-', M, M, M},        {'-', 3, M, M},          {'-', 5, 3, 2},         {'+', M, 1, M},
        {'+', 2, 3, 5},        {'A', 3, 5, 2},          {'A', 1, M, M},         {'p', 5, 0, 0},
        {'p', M, 0, M},        {'p', 110, 100, 10},     {'M', 0.5, 0.25, 0.25}, {'M', 10, 8, 0.25},
        {'M', 7, 7, 0},        {'M', -4, 4, 2},         {'M', M, 1, M - 1},     {'C', 10, 10, 21},
        {'C', 1e6, 1e6, 1e9},  {'C', -1e6, 1e6, -1e9},  {'C', M, 1, M},         {'D', 5, -100, M},
        {'D', 110, 0, 110},    {'D', M, 0, M},
    };
    for (const Case& c : cases) {
        // One-element matrices take each row through ArithRealHVMat, so the choice of function by
        // op letter is tested along with the function itself.
        THVRealMat a = Mat(TDims::Ones(), {c.a}), b = Mat(TDims::Ones(), {c.b}), out;
        std::string e;
        ASSERT_TRUE(ArithRealHVMat(a, b, out, true, c.op, e)) << e;
        EXPECT_DOUBLE_EQ(out.GetValueNx(TDims::Ones()), c.want) << c.op << " " << c.a << " " << c.b;
    }
    // A NaN passes through a plain difference, but percDif with a zero second value and OddFunc
    // with -100 give their fixed answers whatever the first value is.
    EXPECT_TRUE(std::isnan(MinusFunc(std::nan(""), 1)));
    EXPECT_EQ(percDif(std::nan(""), 0), 0);
    EXPECT_EQ(OddFunc(std::nan(""), -100), kMarker);
}

TEST(MatArithTest, ArithFailures) {
    std::string e;
    THVRealMat a = Mat(k1x2, {1, 2}), b = Mat(k1x2, {1, 1}), c, none;
    // An unknown op must not leave a half-made result behind: c was to be allocated by the call
    // and has to be nil afterwards. The next call relies on this, since it needs a nil c to reach
    // its own error.
    EXPECT_FALSE(ArithRealHVMat(a, b, c, true, 'x', e));
    EXPECT_EQ(e, "Undefined op \"x\" [ArithRealHVMat]");
    EXPECT_TRUE(c.RootNil());  // released again
    EXPECT_FALSE(ArithRealHVMat(a, b, c, false, '-', e));
    EXPECT_EQ(e, "Unexpected nil Root c [ArithRealHVMat]");
    EXPECT_FALSE(ArithRealHVMat(none, b, c, true, '-', e));
    EXPECT_EQ(e, "Unexpected nil Root a [ArithRealHVMat]");
    EXPECT_FALSE(ArithRealHVMat(a, none, c, true, '-', e));
    EXPECT_EQ(e, "Unexpected nil Root b [ArithRealHVMat]");
    // in place: C is A
    ASSERT_TRUE(ArithRealHVMat(a, b, a, false, '-', e));
    // The second element is 2 - 1. Writing over A is allowed because each result depends only on
    // the elements at its own place.
    EXPECT_EQ(a.GetValueNx(k1x2), 1);
    // division by zero and overflow give infinities
    THVRealMat big = Mat(k1x2, {1e308, 1}), zero = Mat(k1x2, {-1e308, 0});
    // 1e308 - (-1e308) is 2e308, above the largest double of about 1.8e308. The call still returns
    // true: an infinity is a result here, not an error.
    ASSERT_TRUE(ArithRealHVMat(big, zero, c, true, '-', e));
    EXPECT_TRUE(std::isinf(c.GetValueNx(TDims::Ones())));
}

TEST(MatArithTest, CopyAndFill) {
    std::string e;
    THVRealMat a = Mat(k1x2, {3, 4});
    // Set by hand, with no summary run, so that the checks below show the copy carrying these
    // fields over rather than working them out again.
    a.MaxValue = 4;
    a.DimCnt = 1;
    THVRealMat b;
    ASSERT_TRUE(CopyRealHVMat(a, b, e));
    EXPECT_NE(b.Root, a.Root);
    EXPECT_EQ(b.MaxValue, 4);
    EXPECT_EQ(b.DimCnt, 1);
    b.SetValueNx(9, k1x2);
    EXPECT_EQ(a.GetValueNx(k1x2), 4);
    // Source and target share one Root here, so the copy must not release or clear the target
    // before reading the source.
    ASSERT_TRUE(CopyRealHVMat(a, a, e));  // onto itself
    EXPECT_EQ(a.GetValueNx(k1x2), 4);
    THVRealMat none;
    // b held a valid copy until now; a failed copy leaves it nil instead of keeping the old
    // values.
    EXPECT_FALSE(CopyRealHVMat(none, b, e));
    EXPECT_EQ(e, "Unexpected nil Root [CopyRealHVMat]");
    EXPECT_TRUE(b.RootNil());
    EXPECT_FALSE(Vec2RealHVMat(none, {0, 1}, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer [FillRealValHVMat]");
    // Two elements need three entries, the unused first one included. Only the tag is checked, so
    // the rest of the text may change.
    EXPECT_FALSE(Vec2RealHVMat(a, {0, 1}, e));  // too short
    EXPECT_NE(e.find("[FillRealValHVMat]"), std::string::npos);
}

TEST(MatArithTest, Summaries) {
    std::string e;
    // The positives are 5 + 2 = 7 and the negatives -5, which gives the total 2 and the absolute
    // total 12. The zero enters only ElmCount and ZeroCount.
    THVRealMat m = Mat(TDims{1, 1, 1, 1, 1, 1, 4}, {-5, 5, 0, 2});
    ASSERT_TRUE(GetSummaryRealHVMat(m, e));
    EXPECT_EQ(m.LargestAbsValue, -5);  // equal magnitudes: the minimum
    EXPECT_EQ(m.MaxValue, 5);
    EXPECT_EQ(m.MinValue, -5);
    EXPECT_EQ(m.ElmCount, 4);
    EXPECT_EQ(m.PosCount, 2);
    EXPECT_EQ(m.Negcount, 1);
    EXPECT_EQ(m.NonZeroCount, 3);
    EXPECT_EQ(m.ZeroCount, 1);
    EXPECT_EQ(m.MatTotPos, 7);
    EXPECT_EQ(m.MatTotNeg, -5);
    EXPECT_EQ(m.MatTot, 2);
    EXPECT_EQ(m.MatTotAbs, 12);

    // A NaN is neither above nor below zero, so a count made by those two comparisons leaves it
    // with the zeros. CountNonZeroes and TestZeroRealHVMat treat it as different from zero, so the
    // counts of the two routines must not be mixed.
    THVRealMat nan = Mat(k1x2, {1, std::nan("")});
    ASSERT_TRUE(GetSummaryRealHVMat(nan, e));
    EXPECT_EQ(nan.ZeroCount, 1);  // a NaN counts as zero here
    bool allZero = true;
    ASSERT_TRUE(TestZeroRealHVMat(Mat(k1x2, {0, std::nan("")}), allZero, e));
    EXPECT_FALSE(allZero);  // but not as zero in the zero test
    ASSERT_TRUE(TestZeroRealHVMat(Mat(k1x2, {0, -0.0}), allZero, e));
    EXPECT_TRUE(allZero);

    THVRealMat empty;
    // A length of 0 makes the element count 0, which is valid without storage. The stale MaxValue
    // of 3 must be reset to 0 rather than survive the call.
    empty.DimLen = TDims{1, 1, 1, 1, 1, 1, 0};
    empty.MaxValue = 3;
    ASSERT_TRUE(GetSummaryRealHVMat(empty, e));  // no Root needed
    EXPECT_EQ(empty.MaxValue, 0);
    EXPECT_EQ(empty.ElmCount, 0);
    // Lengths of 1 promise one element, so here a nil Root is an error, unlike in the empty matrix
    // above.
    THVRealMat noRoot;
    noRoot.DimLen = TDims::Ones();
    EXPECT_FALSE(GetSummaryRealHVMat(noRoot, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer [GetSummaryRealHVMat]");

    struct MinCase {
        std::initializer_list<double> v;
        double want;
    };
    // The value nearest zero is kept with its sign: -4 and 1 give 1, -1 and 4 give -1. On equal
    // magnitudes the negative one is taken, so -2 and 2 give -2.
    for (const MinCase& c : {MinCase{{-2, 2}, -2}, MinCase{{0, 0}, 0}, MinCase{{3, 7}, 3}, MinCase{{-3, -7}, -3},
                             MinCase{{-1, 4}, -1}, MinCase{{-4, 1}, 1}}) {
        THVRealMat x = Mat(k1x2, c.v);
        ASSERT_TRUE(GetSummaryMinAbsRealHVMat(x, e));
        EXPECT_EQ(x.SmallestAbsValue, c.want);
    }
    EXPECT_TRUE(GetSummaryMinAbsRealHVMat(empty, e));
    EXPECT_EQ(empty.SmallestAbsValue, 0);

    // The NaN differs from zero and is counted together with the 2, which makes 2 of 3 elements.
    THVRealMat cnt = Mat(TDims{1, 1, 1, 1, 1, 1, 3}, {0, std::nan(""), 2});
    ASSERT_TRUE(CountNonZeroes(cnt, e));
    EXPECT_EQ(cnt.ElmCount, 3);
    EXPECT_EQ(cnt.NonZeroCount, 2);
    EXPECT_FALSE(CountNonZeroes(noRoot, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer [CountNonZeroes]");
}

TEST(MatArithTest, PartCopyIntoSlice) {
    std::string e;
    // d = 1: a vector of 2 into column 2 of a 2 x 3 array (file dims 2, 3 in entries 7, 6)
    THVRealMat a = Mat(k1x2, {5, 6});
    THVRealMat b;
    // Level 6 has length 3 and level 7 length 2. With d = 1 the position runs along level 7 - 1 =
    // 6, so position 2 picks the second column.
    AllocRealHVMat(b, TDims{1, 1, 1, 1, 1, 3, 2}, e);
    ASSERT_TRUE(PartCopyRealHVMat(a, b, 1, 2, e)) << e;
    // GetValueRx takes the indices in reverse order, level 7 first: {2, 2, ...} is row 2 of column
    // 2. Column 3 must still read 0, which shows both that the copy stays in its slice and that a
    // new matrix starts at zero.
    EXPECT_EQ(b.GetValueRx(TDims{1, 2, 1, 1, 1, 1, 1}), 5);
    EXPECT_EQ(b.GetValueRx(TDims{2, 2, 1, 1, 1, 1, 1}), 6);
    EXPECT_EQ(b.GetValueRx(TDims{2, 3, 1, 1, 1, 1, 1}), 0);
    // d = 0: a single value into position 3 of a vector
    THVRealMat s = Mat(TDims::Ones(), {8});
    THVRealMat v;
    AllocRealHVMat(v, TDims{1, 1, 1, 1, 1, 1, 4}, e);
    ASSERT_TRUE(PartCopyRealHVMat(s, v, 0, 3, e));
    EXPECT_EQ(v.GetValueNx(TDims{1, 1, 1, 1, 1, 1, 3}), 8);
    THVRealMat none;
    EXPECT_FALSE(PartCopyRealHVMat(none, v, 0, 1, e));
    EXPECT_EQ(e, "Unexpected nil Root.A [PartCopyRealHVMat]");
    EXPECT_FALSE(PartCopyRealHVMat(s, none, 0, 1, e));
    EXPECT_EQ(e, "Unexpected nil Root.B [PartCopyRealHVMat]");
    // With d = 0 the position runs along level 7, whose length is 4, so 5 has no slice to go to.
    EXPECT_FALSE(PartCopyRealHVMat(s, v, 0, 5, e));  // beyond the slice dimension
}

// The measure with its summary from one pass equals the measure followed by
// the summary, for every measure, with markers, zeros, NaN in the first place
// and unequal lengths (which take the element-by-element path).
TEST(MatArithTest, MeasureSummedAsMade) {
    std::string e;
    const TDims k1x5{1, 1, 1, 1, 1, 1, 5};
    struct Case {
        TDims da, db;
        std::initializer_list<double> a, b;
    };
    // Comparisons with a NaN are false, so a running extreme started from a NaN first element
    // would never be replaced; the second case makes both routes agree on that. In the third, the
    // result follows B's single element, so only 2 and -4 are combined and the 9 is left out.
    const Case cases[] = {
        {k1x5, k1x5, {1, -2, kMarker, 0, 4}, {3, -2, 1, 0, -0.5}},
        {k1x5, k1x5, {std::nan(""), 7, -7, 2, 0}, {1, 0, 0, 2, 5}},
        {k1x2, TDims{1, 1, 1, 1, 1, 1, 1}, {2, 9}, {-4}},
    };
    for (const Case& c : cases)
        for (char op : {'-', 'A', 'p', 'M', '+'}) {
            SCOPED_TRACE(std::string(1, op));
            const THVRealMat a = Mat(c.da, c.a), b = Mat(c.db, c.b);
            THVRealMat want, got;
            // Both results are allocated beforehand with B's lengths, as ArithSummaryRealHVMat
            // expects an allocated C.
            AllocRealHVMat(want, c.db, e);
            AllocRealHVMat(got, c.db, e);
            ASSERT_TRUE(ArithRealHVMat(a, b, want, false, op, e)) << e;
            ASSERT_TRUE(GetSummaryRealHVMat(want, e));
            ASSERT_TRUE(ArithSummaryRealHVMat(a, b, got, op, true, e)) << e;
            for (int64_t k = 0; k < want.Count(); ++k) {
                const double w = want.Data()[k], g = got.Data()[k];
                // A NaN is unequal even to itself, so a pair of NaNs has to be accepted
                // separately.
                EXPECT_TRUE(w == g || (std::isnan(w) && std::isnan(g))) << k;
            }
            for (auto f : {&THVRealMat::MaxValue, &THVRealMat::MinValue, &THVRealMat::LargestAbsValue,
                           &THVRealMat::MatTotPos, &THVRealMat::MatTotNeg, &THVRealMat::MatTot, &THVRealMat::MatTotAbs})
                EXPECT_TRUE(want.*f == got.*f || (std::isnan(want.*f) && std::isnan(got.*f)));
            EXPECT_EQ(want.ElmCount, got.ElmCount);
            EXPECT_EQ(want.PosCount, got.PosCount);
            EXPECT_EQ(want.Negcount, got.Negcount);
            EXPECT_EQ(want.ZeroCount, got.ZeroCount);
        }
    THVRealMat out;
    AllocRealHVMat(out, k1x2, e);
    // The tag names ArithRealHVMat, not the routine called, so callers that look at the tag see
    // the same error by either route.
    EXPECT_FALSE(ArithSummaryRealHVMat(Mat(k1x2, {1, 2}), Mat(k1x2, {1, 2}), out, 'x', true, e));
    EXPECT_EQ(e, "Undefined op \"x\" [ArithRealHVMat]");
}

// The measures taken a stretch at a time, and several in one pass, give the
// element functions' values to the bit (signs of zeros included) on every
// pair of special values: zeros of both signs, the marker, values below and
// above 1 in magnitude, huge ones whose difference overflows; the pass's
// largest figures and counts of values other than zero are those of the
// summary and the count of each measure held whole.
TEST(MatArithTest, MeasuresInStretchesAndInOnePass) {
    // Sixteen values paired with each other give 256 elements, so both operands meet each special
    // value in combination with each other one.
    const std::vector<double> special = {0.0, -0.0, 1, -1, 0.5, -0.25, 3, 2.5, kMarker, -kMarker,
                                         1e300, -1e300, 1e-300, 7e9, 100, -100};
    std::vector<double> a, b;
    for (double x : special)
        for (double y : special) {
            a.push_back(x);
            b.push_back(y);
        }
    const int64_t n = int64_t(a.size());
    const char ops[4] = {'-', 'A', 'p', 'M'};
    std::vector<double> held[4], copyA(a.size()), copyB(a.size());
    double* outs[4];
    for (int k = 0; k < 4; ++k) {
        // The element function is the reference, chosen by the same letter that ArithStretch is
        // given.
        const auto f = ops[k] == '-' ? MinusFunc : ops[k] == 'A' ? AbsDiffFunc : ops[k] == 'p' ? percDif : DiffMetric;
        std::vector<double> got(a.size());
        ArithStretch(ops[k], a.data(), b.data(), got.data(), n);
        for (int64_t e = 0; e < n; ++e) {
            const double want = f(a[size_t(e)], b[size_t(e)]);
            // Compared by bytes because == takes 0.0 and -0.0 as equal and would hide a lost sign.
            EXPECT_EQ(std::memcmp(&want, &got[size_t(e)], sizeof want), 0)
                << ops[k] << " " << a[size_t(e)] << " " << b[size_t(e)] << ": " << want << " " << got[size_t(e)];
        }
        held[k].resize(a.size());
        // Taken only after the resize, which may move the storage; held[k] must not change size
        // while the pass writes through this pointer.
        outs[k] = held[k].data();
    }
    double largest[4];
    // One entry for each of the four measures, then one for a and one for b.
    int64_t nonZero[6];
    int64_t passed = 0;
    std::string e;
    ASSERT_TRUE(ArithSummaryMany(a.data(), b.data(), n, ops, 4, outs, largest, nonZero, copyA.data(), copyB.data(),
                                 [&](int64_t used) { passed = used; }, e))
        << e;
    // The last report must cover the whole input, or a caller releasing elements as they are
    // passed would keep a tail.
    EXPECT_EQ(passed, n);
    EXPECT_EQ(std::memcmp(copyA.data(), a.data(), a.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(copyB.data(), b.data(), b.size() * sizeof(double)), 0);
    const TDims d{1, 1, 1, 1, 1, 1, n};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(std::string(1, ops[k]));
        THVRealMat m;
        ASSERT_TRUE(AllocRealHVMat(m, d, e));
        // m holds the values written by the single pass and want those of ArithRealHVMat; after
        // they are found equal, m's own summary and count serve as the reference for the pass's
        // figures.
        std::copy(held[k].begin(), held[k].end(), m.Data());
        THVRealMat want;
        ASSERT_TRUE(AllocRealHVMat(want, d, e));
        THVRealMat ma, mb;
        ASSERT_TRUE(AllocRealHVMat(ma, d, e) && AllocRealHVMat(mb, d, e));
        std::copy(a.begin(), a.end(), ma.Data());
        std::copy(b.begin(), b.end(), mb.Data());
        ASSERT_TRUE(ArithRealHVMat(ma, mb, want, false, ops[k], e)) << e;
        EXPECT_EQ(std::memcmp(want.Data(), m.Data(), a.size() * sizeof(double)), 0);
        ASSERT_TRUE(GetSummaryRealHVMat(m, e));
        ASSERT_TRUE(CountNonZeroes(m, e));
        EXPECT_EQ(std::memcmp(&largest[k], &m.LargestAbsValue, sizeof(double)), 0) << largest[k];
        EXPECT_EQ(nonZero[k], m.NonZeroCount);
    }
    // Two of the sixteen values are zeros, so 14 * 16 = 224 elements are counted in a, and as many
    // in b.
    EXPECT_EQ(nonZero[4], int64_t(std::count_if(a.begin(), a.end(), [](double x) { return x != 0; })));
    EXPECT_EQ(nonZero[5], int64_t(std::count_if(b.begin(), b.end(), [](double x) { return x != 0; })));
    // '+' is valid for ArithRealHVMat but not for this pass. The counters, copies and callback are
    // left out here, as they are optional.
    EXPECT_FALSE(ArithSummaryMany(a.data(), b.data(), n, "+", 1, outs, largest, nullptr, nullptr, nullptr, {}, e));
    EXPECT_EQ(e, "Undefined op \"+\" [ArithSummaryMany]");
}

// Over several stretches and a part one, with values drawn from the special
// ones (a value that is not a number first or anywhere, infinities, zeros of
// both signs, a run where every value is zero or below), the pass without
// stores gives the largest figures and counts the held measures give.
TEST(MatArithTest, OnePassFiguresOverManyStretches) {
    const std::vector<double> special = {0.0, -0.0, 1, -1, 0.5, -3, kMarker, std::nan(""),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(), 1e300, -1e-300};
    // 12295 elements: three runs of 4096 and a remainder of 7, so the joining of partial figures
    // and the short tail are both exercised.
    const int64_t n = 3 * 4096 + 7;
    const char ops[4] = {'-', 'A', 'p', 'M'};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The generator's sequence is fixed by the C++ standard, and taking remainders instead of
        // using a library distribution keeps the drawn numbers the same across platforms, so a
        // failing seed can be repeated.
        std::mt19937 rng(seed);
        std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
        for (int64_t e = 0; e < n; ++e) {
            // Seeds 1-4: zeros and values below zero in a, zeros in b; 5-8:
            // small values, each largest figure met once; 9-12: any.
            if (seed <= 4) {
                // Gives a zero of either sign or -2, never anything positive. A largest figure
                // started from 0 instead of from the data could go unnoticed elsewhere, but here
                // the signs of zeros show.
                a[size_t(e)] = special[rng() % 2] * (rng() % 3 ? 1 : -1) - (rng() % 5 ? 0 : 2);
                b[size_t(e)] = 0.0;
            } else if (seed <= 8) {
                a[size_t(e)] = double(rng() % 200) / 100 - 1;
                b[size_t(e)] = double(rng() % 200) / 100 - 1.5;
            } else {
                a[size_t(e)] = special[rng() % special.size()];
                // About one time in three b repeats a, which gives zero differences for finite
                // values and, for equal infinities, a NaN from the subtraction.
                b[size_t(e)] = rng() % 3 ? special[rng() % special.size()] : a[size_t(e)];
            }
        }
        if (seed > 4 && seed <= 8) {
            // One value far from the others, followed at every distance up to
            // 16 by values that are not numbers.
            const size_t at = size_t(4096 + 37 * seed);
            // For seed 5 the place is 4096 + 185 = 4281, inside the second run of 4096. Other
            // differences stay below 2.5 in magnitude, while this one exceeds 49, so losing it
            // changes the largest figure; odd and even seeds try both signs.
            a[at] = seed % 2 ? 50 : -50;
            b[at + 1] = 1e-3;
            for (size_t k = 2; k <= 16; k += 2) a[at + k] = std::nan("");
            // Odd distances get their NaN in b and even ones in a, so both operands are covered.
            for (size_t k = 3; k <= 16; k += 2) b[at + k] = std::nan("");
        }
        // The remainders 1 and 2 each occur once in every group of four seeds, so each kind of
        // data is also tried with a NaN first and with a negative zero first.
        if (seed % 4 == 1) a[0] = std::nan("");
        if (seed % 4 == 2) a[0] = -0.0;
        // Null stores mean that no values are kept, so the figures must come from the pass itself.
        double* outs[4] = {nullptr, nullptr, nullptr, nullptr};
        double largest[4];
        int64_t nonZero[6];
        std::string e;
        ASSERT_TRUE(ArithSummaryMany(a.data(), b.data(), n, ops, 4, outs, largest, nonZero, nullptr, nullptr, {}, e))
            << e;
        const TDims d{1, 1, 1, 1, 1, 1, n};
        THVRealMat ma, mb;
        ASSERT_TRUE(AllocRealHVMat(ma, d, e) && AllocRealHVMat(mb, d, e));
        std::copy(a.begin(), a.end(), ma.Data());
        std::copy(b.begin(), b.end(), mb.Data());
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(1, ops[k]));
            THVRealMat m;
            ASSERT_TRUE(AllocRealHVMat(m, d, e));
            ASSERT_TRUE(ArithRealHVMat(ma, mb, m, false, ops[k], e)) << e;
            ASSERT_TRUE(GetSummaryRealHVMat(m, e));
            ASSERT_TRUE(CountNonZeroes(m, e));
            // A byte comparison also holds where the largest figure is a NaN, which == would
            // reject, and it tells the two zeros apart.
            EXPECT_EQ(std::memcmp(&largest[k], &m.LargestAbsValue, sizeof(double)), 0)
                << largest[k] << " " << m.LargestAbsValue;
            EXPECT_EQ(nonZero[k], m.NonZeroCount);
        }
        // x != 0 is true for a NaN, the same rule CountNonZeroes follows, so NaNs in the inputs
        // are counted.
        EXPECT_EQ(nonZero[4], int64_t(std::count_if(a.begin(), a.end(), [](double x) { return x != 0; })));
        EXPECT_EQ(nonZero[5], int64_t(std::count_if(b.begin(), b.end(), [](double x) { return x != 0; })));
    }
}

