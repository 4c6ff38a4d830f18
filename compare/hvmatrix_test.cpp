// Tests of the nested arrays, their sizing and the matrix record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "hvmatrix.h"
#include "memstat.h"

using namespace vx;

namespace {
// Fixes the free-memory figure for the length of a test.
struct FreeMb {
    // The override is global state, so the destructor must clear it; being scoped, it is cleared
    // even when an ASSERT leaves the test early.
    explicit FreeMb(uint64_t mb) { MemStat().FreeMbOverride = mb; }
    ~FreeMb() { MemStat().FreeMbOverride.reset(); }
};
// Arguments run from DimLen[1], the outermost, to DimLen[7], the innermost.
TDims D(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g) { return TDims{a, b, c, d, e, f, g}; }
}  // namespace

TEST(HVMatrixTest, MemoryEstimate) {
    // With all lengths 1, N = 1, B = 6 and the innermost length selects k = 8: 8 + 24*6 + 8*6 + 16
    // = 216. The Boolean case below differs only in its 1-byte element, hence 209.
    EXPECT_EQ(THVRealMat::MemNeeded(TDims::Ones()), 216);
    EXPECT_EQ(THVRealMat::MemNeeded(D(1, 1, 1, 1, 1, 3, 4)), 336);
    // Strings cost 384 + 4 here: 388*12 + 24*8 + 4*8 + 16 = 4896.
    EXPECT_EQ(THVStrMat::MemNeeded(D(1, 1, 1, 1, 1, 3, 4)), 4896);
    EXPECT_EQ(THVBoolMat::MemNeeded(TDims::Ones()), 209);
    EXPECT_EQ(THVIntMat::MemNeeded(D(1, 1, 1, 1, 1, 3, 4)), 12 * 4 + 8 * 28 + 16);
}

TEST(HVMatrixTest, EnoughMemAtTheBoundAndItsMessage) {
    FreeMb f(1);
    // need == free passes
    TDims exact = D(1, 1, 1, 1, 1, 1, (1048576 - 16 - 6 * 28) / 8);
    // The innermost length is 131049, so k is 4 and the six nested arrays cost 28 bytes each:
    // 8*131049 + 168 + 16 is exactly 1 MB.
    ASSERT_EQ(THVRealMat::MemNeeded(exact), 1048576);
    EXPECT_TRUE(THVRealMat::EnoughMem(exact).OK);
    TDims over = D(1, 1, 1, 1, 1, 10, 300000);
    TResult r = THVRealMat::EnoughMem(over);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, -1);
    // The need is 8*3000000 + 28*15 + 16 = 24000436 bytes, cut down to 22 MB. The lengths appear
    // innermost first. Only the start and the end of the message are compared because the figure
    // for memory in use varies between runs.
    EXPECT_EQ(r.Msg.rfind("Not enough memory for Double array size (300000*10*1*1*1*1*1) \r\nRequired: 22 MB, \r\n"
                          "Available: 1 MB. \r\nAlready used: ",
                          0),
              0u)
        << r.Msg;
    EXPECT_EQ(r.Msg.substr(r.Msg.size() - 7), " MB. \r\n");
    THVRealMat m;
    // Gives the matrix contents first, so the failed call can be seen to discard them.
    ASSERT_TRUE(m.AllocMat(D(1, 1, 1, 1, 1, 1, 2)).OK);
    r = m.AllocMat(over);
    EXPECT_FALSE(r.OK);
    EXPECT_TRUE(m.RootNil());  // left empty and zeroed
    EXPECT_EQ(m.DimLen, TDims{});
}

TEST(HVMatrixTest, AllocAccessAndShare) {
    THVRealMat m;
    ASSERT_TRUE(m.AllocMat(TDims::Ones()).OK);
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetValueNx(TDims::Ones()), 0.0);
    ASSERT_TRUE(m.AllocMat(D(1, 1, 1, 1, 2, 3, 4)).OK);
    m.SetValueNx(5.5, D(1, 1, 1, 1, 2, 1, 3));
    EXPECT_EQ(m.GetValueRx(D(3, 1, 2, 1, 1, 1, 1)), 5.5);  // reversed order reaches the same element
    m.SetValueRx(7, D(4, 3, 2, 1, 1, 1, 1));
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 2, 3, 4)), 7);
    EXPECT_EQ(m.Data()[23], 7);  // innermost index runs fastest in the flat store
    // The index 99 is out of range on purpose: the innermost vector is found from the first six
    // indices alone.
    std::span<double> inner = m.GetD1Nx(D(1, 1, 1, 1, 2, 1, 99));
    ASSERT_EQ(inner.size(), 4u);
    EXPECT_EQ(inner[2], 5.5);
    // Two levels cover 3*4 = 12 elements, and the last two indices are ignored. The next check
    // passes an all-zero tuple, since the whole store needs no index.
    EXPECT_EQ(m.GetDNx(2, D(1, 1, 1, 1, 2, 9, 9)).size(), 12u);
    EXPECT_EQ(m.GetD7Nx(TDims{}).size(), 24u);
    THVRealMat copy = m;  // copies share the data
    copy.SetValueNx(1, TDims::Ones());
    EXPECT_EQ(m.GetValueNx(TDims::Ones()), 1);
    // The two failures sit on either side of the range: 3 exceeds the length 2, and 0 lies below
    // the first index.
    EXPECT_THROW(m.GetValueNx(D(1, 1, 1, 1, 3, 1, 1)), ERangeError);
    EXPECT_THROW(m.GetValueNx(D(1, 1, 1, 1, 1, 1, 0)), ERangeError);

    THVRealMat empty;
    EXPECT_EQ(empty.GetValue(TDims::Ones()), 0.0);
    empty.SetValue(3, TDims::Ones());  // does nothing
    EXPECT_TRUE(empty.RootNil());
    THVStrMat s;
    EXPECT_EQ(s.GetValue(TDims::Ones()), "");
    ASSERT_TRUE(m.FreeMat().OK);
    EXPECT_TRUE(m.RootNil());
    EXPECT_EQ(m.DimLen, TDims{});
    EXPECT_EQ(copy.GetValueNx(TDims::Ones()), 1);  // the other holder keeps it
}

TEST(HVMatrixTest, SizingMethods) {
    THVDim2<double> a;
    // An outer High of 2 gives entries 0..2, while the inner High of 0 leaves each level below
    // empty.
    THVGenArrays<THVDim2<double>>::HVSetLengthB1(a, {2, 0});
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[1].empty());
    EXPECT_TRUE(a[2].empty());
    // An outer High of 0 drops the whole array, so the inner 5 is not used.
    THVGenArrays<THVDim2<double>>::HVSetLengthB1(a, {0, 5});
    EXPECT_TRUE(a.empty());
    THVGenArrays<THVDim2<double>>::HVSetLengthB1(a, {2, 2});
    EXPECT_TRUE(a[0].empty());  // entry 0 is never sized
    ASSERT_EQ(a[1].size(), 3u);
    a[1][2] = 4;
    THVGenArrays<THVDim2<double>>::HVSetLengthB1(a, {3, 3});  // resizing keeps the overlap
    EXPECT_EQ(a[1][2], 4);
    EXPECT_EQ(a[3].size(), 4u);
    THVGenArrays<THVDim2<double>>::HVSetLengthB1(a, {});
    EXPECT_TRUE(a.empty());

    THVDim1<int32_t> v;
    // A negative High simply means no entries, whereas the same -1 passed as a length is an error
    // further down.
    THVGenArrays<THVDim1<int32_t>>::HVSetLengthB0HighDim(v, {-1});
    EXPECT_TRUE(v.empty());
    THVGenArrays<THVDim1<int32_t>>::HVSetLengthB0HighDim(v, {-5});
    EXPECT_TRUE(v.empty());
    THVGenArrays<THVDim1<int32_t>>::HVSetLengthB0HighDim(v, {0});
    EXPECT_EQ(v.size(), 1u);
    EXPECT_THROW(THVGenArrays<THVDim1<int32_t>>::HVSetLengthB0DimLen(v, {-1}), ERangeError);
    THVDim3<std::string> t;
    THVGenArrays<THVDim3<std::string>>::HVSetLengthB0DimLen(t, {2, 3, 4});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].size(), 3u);
    EXPECT_EQ(t[1][2].size(), 4u);
    // The length would be High + 1, which does not fit 64 bits for the largest High.
    EXPECT_THROW(THVGenArrays<THVDim1<int32_t>>::HVSetLengthB0HighDim(v, {INT64_MAX}), EIntOverflow);
}

TEST(HVMatrixTest, ReDimKeepsOverlap) {
    THVIntMat m;
    EXPECT_EQ(m.ReDimMat(TDims::Ones()).Msg, "Unexpected nil Root");
    ASSERT_TRUE(m.AllocMat(D(1, 1, 1, 1, 1, 2, 2)).OK);
    int32_t v = 1;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) m.SetValueNx(v++, D(1, 1, 1, 1, 1, i, j));
    // Holding a second share lets the next check compare the store itself: equal pointers prove
    // that nothing was reallocated.
    auto root = m.Root;
    EXPECT_TRUE(m.ReDimMat(D(1, 1, 1, 1, 1, 2, 2)).OK);
    EXPECT_EQ(m.Root, root);  // same lengths: untouched
    // Growing the innermost length shifts the second row in the flat store; a plain copy of the
    // four values would put 3 at (1, 3) instead of (2, 1).
    ASSERT_TRUE(m.ReDimMat(D(1, 1, 1, 1, 1, 3, 3)).OK);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 1, 1)), 1);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 1, 2)), 2);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 2, 1)), 3);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 2, 2)), 4);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 3, 3)), 0);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 2, 3)), 0);
    ASSERT_TRUE(m.ReDimMat(D(1, 1, 1, 1, 1, 1, 2)).OK);
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 1, 2)), 2);
}

TEST(HVMatrixTest, TestZeroCopyAndVec2Mat) {
    THVRealMat m;
    ASSERT_TRUE(m.AllocMat(D(1, 1, 1, 1, 2, 2, 3)).OK);
    TResult r = m.TestZeroMat();
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Code, 0);
    // NaN is not equal to 0, so it counts as non-zero; the -0.0 stored afterwards equals 0 and
    // passes.
    m.SetValueNx(std::nan(""), D(1, 1, 1, 1, 2, 1, 1));
    r = m.TestZeroMat();
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Msg, "First non-zero at 1x1x1x1x2x1x1");
    m.SetValueNx(-0.0, D(1, 1, 1, 1, 2, 1, 1));
    EXPECT_TRUE(m.TestZeroMat().OK);

    // Entry 0 is only a filler, so vec[n] lands at offset n - 1: the 12 reaches the last element,
    // and offset 3, the start of the second row, receives 4.
    THVDim1<double> vec{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m.Vec2Mat(vec);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 2, 2, 3)), 12);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 1, 2, 1)), 4);
    THVRealMat c;
    ASSERT_TRUE(m.CopyToMat(c).OK);
    EXPECT_NE(c.Root, m.Root);
    EXPECT_EQ(c.GetValueNx(D(1, 1, 1, 1, 2, 1, 2)), 8);
    // Changing the source after the copy shows that the two matrices have separate stores, unlike
    // plain assignment of the record.
    m.SetValueNx(99, D(1, 1, 1, 1, 2, 1, 2));
    EXPECT_EQ(c.GetValueNx(D(1, 1, 1, 1, 2, 1, 2)), 8);
    EXPECT_FALSE(c.Vec2Mat(THVDim1<double>{0, 1}).OK);  // too short: reported, not overrun

    THVBoolMat b;
    ASSERT_TRUE(b.AllocMat(D(1, 1, 1, 1, 1, 1, 3)).OK);
    b.Vec2Mat(THVDim1<bool>{false, false, true, false});
    // The true value is at entry 2 of the vector and so at innermost index 2, which is what Code
    // reports.
    EXPECT_EQ(b.TestZeroMat().Code, 2);
    THVStrMat s;
    ASSERT_TRUE(s.AllocMat(D(1, 1, 1, 1, 1, 1, 2)).OK);
    EXPECT_TRUE(s.TestZeroMat().OK);
}

TEST(HVMatrixTest, ReduceMat) {
    THVRealMat m;
    // The null Root is reported before the target is touched, so the matrix can stand as its own
    // target in this case.
    EXPECT_EQ(m.ReduceMat(TDims{}, m).Msg, "Unexpected Nil Root Pointer");
    // file dimensions 3 x 2 x 4 (entries 7, 6, 5)
    ASSERT_TRUE(m.AllocMat(D(1, 1, 1, 1, 4, 2, 3)).OK);
    double v = 1;
    // Numbers the elements 1..24 in flat order, so a value reveals its place: (a-1)*6 + (b-1)*3 +
    // c.
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 2; ++b)
            for (int c = 1; c <= 3; ++c) m.SetValueNx(v++, D(1, 1, 1, 1, a, b, c));

    THVRealMat r;
    TResult res = m.ReduceMat(D(-1, -1, -1, -1, 0, -1, -1), r);  // sum over entry 5
    ASSERT_TRUE(res.OK) << res.Msg;
    EXPECT_EQ(r.DimLen, D(1, 1, 1, 1, 1, 2, 3));
    // element (b, c) = sum over a of ((a-1)*6 + (b-1)*3 + c)
    EXPECT_EQ(r.GetValueNx(D(1, 1, 1, 1, 1, 1, 1)), 1 + 7 + 13 + 19);
    EXPECT_EQ(r.GetValueNx(D(1, 1, 1, 1, 1, 2, 3)), 6 + 12 + 18 + 24);

    res = m.ReduceMat(D(-1, -1, -1, -1, 3, -1, -1), r);  // take position 3 of entry 5
    ASSERT_TRUE(res.OK);
    // Position 3 of entry 5, then b = 2 and c = 1: 2*6 + 1*3 + 1 = 16.
    EXPECT_EQ(r.GetValueNx(D(1, 1, 1, 1, 1, 2, 1)), 16);

    // Entry 5 goes first because its length 4 is greater than 2, then entry 6. Each remaining
    // element sums eight values, here the ones with c = 2.
    res = m.ReduceMat(D(-1, -1, -1, -1, 0, 0, -1), r);  // two passes
    ASSERT_TRUE(res.OK);
    EXPECT_EQ(r.DimLen, D(1, 1, 1, 1, 1, 1, 3));
    EXPECT_EQ(r.GetValueNx(D(1, 1, 1, 1, 1, 1, 2)), 2 + 5 + 8 + 11 + 14 + 17 + 20 + 23);
    EXPECT_EQ(m.GetValueNx(D(1, 1, 1, 1, 4, 2, 3)), 24);  // source unchanged

    res = m.ReduceMat(D(-1, -1, -1, -1, -1, -1, -1), r);  // nothing condensed
    // Entry 5 keeps its length 4, which is outside the two dimensions a result may have. The
    // target is filled all the same, and with no pass made it shares the source's store.
    EXPECT_FALSE(res.OK);
    EXPECT_EQ(res.Msg, "Logic error, Dims are 1x1x1x1x4x2x3");
    EXPECT_EQ(r.Root, m.Root);

    THVBoolMat b;
    ASSERT_TRUE(b.AllocMat(D(1, 1, 1, 1, 1, 3, 2)).OK);
    // The first column is true in all three rows and the second only in row 1, so reducing the
    // rows with a logical and gives true and false.
    b.SetValueNx(true, D(1, 1, 1, 1, 1, 1, 1));
    b.SetValueNx(true, D(1, 1, 1, 1, 1, 2, 1));
    b.SetValueNx(true, D(1, 1, 1, 1, 1, 3, 1));
    b.SetValueNx(true, D(1, 1, 1, 1, 1, 1, 2));
    THVBoolMat br;
    ASSERT_TRUE(b.ReduceMat(D(-1, -1, -1, -1, -1, 0, -1), br).OK);
    EXPECT_TRUE(br.GetValueNx(D(1, 1, 1, 1, 1, 1, 1)));
    EXPECT_FALSE(br.GetValueNx(D(1, 1, 1, 1, 1, 1, 2)));

    THVStrMat s;
    ASSERT_TRUE(s.AllocMat(D(1, 1, 1, 1, 1, 2, 1)).OK);
    s.SetValueNx("a", D(1, 1, 1, 1, 1, 1, 1));
    s.SetValueNx("b", D(1, 1, 1, 1, 1, 2, 1));
    THVStrMat sr;
    ASSERT_TRUE(s.ReduceMat(D(-1, -1, -1, -1, -1, 0, -1), sr).OK);
    // The line break follows each string, the last one included.
    EXPECT_EQ(sr.GetValueNx(TDims::Ones()), "a\r\nb\r\n");
}

TEST(HVMatrixTest, SortAndTranspose) {
    // a two-level array is read as columns: AMat[c][r]
    THVDim2<std::string> sm(3, THVDim1<std::string>(4));
    const char* keys[] = {"", "b", "A", "c"};
    for (int r = 1; r <= 3; ++r) {
        sm[1][r] = keys[r];
        // The second column records the original row number, so it shows whether a row moved as a
        // whole.
        sm[2][r] = std::to_string(r);
    }
    THVStrMat::SortMatRows(sm, 1, false);
    EXPECT_EQ(sm[1][1], "A");
    EXPECT_EQ(sm[1][2], "b");
    EXPECT_EQ(sm[1][3], "c");
    EXPECT_EQ(sm[2][1], "2");  // whole rows move
    THVStrMat::SortMatRows(sm, 1, true);
    EXPECT_EQ(sm[1][1], "c");

    // Boolean keys compare equal, yet the partition exchanges rows; columns 2
    // and 3 carry each row's number in two bits so the moves can be seen
    for (auto [n, want] : {std::pair<int, std::string>{2, "ba"}, {3, "cba"}, {4, "cdab"}}) {
        THVDim2<bool> b(4, THVDim1<bool>(size_t(n + 1)));
        for (int r = 1; r <= n; ++r) {
            b[2][r] = ((r - 1) & 1) != 0;
            b[3][r] = ((r - 1) & 2) != 0;
        }
        // For four rows, abcd becomes dbca and then dcba in the first partition; the halves dc and
        // ba are then exchanged in turn, giving cdab. With three rows the ends swap and the middle
        // row meets itself, giving cba.
        THVBoolMat::SortMatRows(b, 1, false);
        std::string got;
        for (int r = 1; r <= n; ++r) got += char('a' + (b[2][r] ? 1 : 0) + (b[3][r] ? 2 : 0));
        EXPECT_EQ(got, want);
    }

    // NaN keys compare greater than everything, themselves included, so no
    // element stops a scan at a NaN pivot: the sorts stay within their rows,
    // end, and keep every row whole
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> withNaN = {
        {nan, nan}, {nan, nan, nan}, {3, nan, 1}, {nan, 2, nan, 1}, {5, 4, nan, 3, 2, 1, nan}};
    for (const std::vector<double>& keys : withNaN) {
        for (bool desc : {false, true}) {
            const size_t n = keys.size();
            // The filler -7 in entry 0 would show up among the rows, or be missing from entry 0,
            // if a scan ran below row 1.
            THVDim2<double> d(3, THVDim1<double>(n + 1, -7.0));
            for (size_t r = 1; r <= n; ++r) {
                d[1][r] = keys[r - 1];
                d[2][r] = double(r);
            }
            THVRealMat::SortMatRows(d, 1, desc);
            // A second sort starts from the order the first one left, which gives the partition
            // another arrangement of NaN keys.
            THVRealMat::QuickSortMatRows(d, 1, 1, int64_t(n), desc);
            EXPECT_EQ(d[1][0], -7.0);  // entry 0 untouched
            std::vector<double> rows;
            for (size_t r = 1; r <= n; ++r) {
                rows.push_back(d[2][r]);
                // each row keeps its key
                const double k = keys[size_t(d[2][r]) - 1];
                // NaN differs from itself, so a plain comparison would fail for rows that did keep
                // their key.
                EXPECT_TRUE(std::isnan(k) ? std::isnan(d[1][r]) : d[1][r] == k);
            }
            // The order of rows with NaN keys is left open; the sorted row numbers must still be
            // exactly 1..n, so no row was lost or doubled.
            std::sort(rows.begin(), rows.end());
            for (size_t r = 1; r <= n; ++r) EXPECT_EQ(rows[r - 1], double(r));
        }
    }

    THVDim2<double> t(3, THVDim1<double>(4));
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) t[i][j] = 10 * i + j;
    ASSERT_TRUE(THVRealMat::TransposeMat(t).OK);
    // Two rows of three become three rows of two, and each size includes the unused entry 0.
    ASSERT_EQ(t.size(), 4u);
    ASSERT_EQ(t[1].size(), 3u);
    EXPECT_EQ(t[3][2], 23);
    EXPECT_EQ(t[1][1], 11);
    THVDim2<double> none;
    EXPECT_FALSE(THVRealMat::TransposeMat(none).OK);
}
