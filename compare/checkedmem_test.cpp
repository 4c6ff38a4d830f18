// Tests of the pointer checks, checked blocks, dimension helpers and the
// KB memory estimate.
#include <gtest/gtest.h>

#include <cstdlib>

#include "checkedmem.h"
#include "memstat.h"

using namespace vx;

namespace {
struct FreeMb {
    explicit FreeMb(uint64_t mb) { MemStat().FreeMbOverride = mb; }
    ~FreeMb() { MemStat().FreeMbOverride.reset(); }
};
}  // namespace

TEST(CheckedMemTest, Checks) {
    std::string e;
    int x = 0;
    EXPECT_TRUE(PtrIsNil(nullptr, e));
    EXPECT_EQ(e, "Unexpected Nil Pointer");
    EXPECT_FALSE(PtrIsNil(&x, e));
    EXPECT_EQ(e, "");
    EXPECT_TRUE(NamedPtrIsNil(nullptr, "Root", e));
    EXPECT_EQ(e, "Unexpected Nil Pointer Root");
    EXPECT_TRUE(PtrIsNotNil(&x, e));
    EXPECT_EQ(e, "Expected Nil Pointer");
    uint16_t w[3] = {0, 0, 0};
    EXPECT_TRUE(IsZeroFilled(w, 3, "w", e));
    w[2] = 1;
    EXPECT_FALSE(IsZeroFilled(w, 3, "w", e));
    EXPECT_EQ(e, "Unexpected non-zero contents for w");
    EXPECT_FALSE(IsZeroFilled(nullptr, 3, "w", e));
    EXPECT_EQ(e, "Unexpected Nil Address for w");

    EXPECT_TRUE(CheckBools({true, false, true}, 1, 2, "", e));
    EXPECT_FALSE(CheckBools({true, true, true}, 1, 2, "", e));
    EXPECT_EQ(e, "NumTrue(3)>MaxTrue(2) [CheckBools]");
    EXPECT_FALSE(CheckBools({false}, 1, 2, "Options", e));
    EXPECT_EQ(e, "Options\r\nNumTrue(0)<MinTrue(1) [CheckBools]");
}

TEST(CheckedMemTest, SafeBlocks) {
    std::string e;
    void* p = nullptr;
    EXPECT_TRUE(SafeGetMem(p, 0, e));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(SafeGetMem(p, -1, e));
    EXPECT_EQ(e, "Size<0 [SafeGetMem]");
    ASSERT_TRUE(SafeGetMem(p, 64, e));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(p)[63], 0);
    void* held = p;
    EXPECT_FALSE(SafeGetMem(p, 8, e));  // a set pointer is refused...
    EXPECT_EQ(e, "pointer should be nil [SafeGetMem]");
    EXPECT_EQ(p, nullptr);  // ...and left nil
    p = held;
    EXPECT_TRUE(SafeFreeMem(p, 64, e));
    EXPECT_EQ(p, nullptr);
    void* q = nullptr;
    ASSERT_TRUE(SafeGetMem2(q, 4, 8, e));
    void* held2 = q;
    EXPECT_FALSE(SafeGetMem2(q, 4, 8, e));
    EXPECT_EQ(e, "pointer should be nil [SafeGetMem2]");
    EXPECT_EQ(q, nullptr);
    EXPECT_TRUE(SafeFreeMem2(held2, 4, 8, e));
    void* r = nullptr;
    EXPECT_FALSE(SafeGetMem2(r, -4, 8, e));
    EXPECT_EQ(e, "Size<0 [SafeGetMem2]");
    // Size 0 on a set pointer clears the pointer without releasing the block
    void* keep = std::malloc(8);
    void* alias = keep;
    EXPECT_TRUE(SafeFreeMem(alias, 0, e));
    EXPECT_EQ(alias, nullptr);
    std::free(keep);
}

TEST(CheckedMemTest, DimensionHelpers) {
    std::string e;
    EXPECT_FALSE(HasZeroDim(TDims{3, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(HasZeroDim(TDims{3, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(DimProd(TDims{2, 3, 1, 1, 1, 1, 4}), 24);
    TDims t;
    EXPECT_TRUE(ReduceDim(TDims{1, 1, 1, 1, 1, 4, 5}, t, 6, 1, e));
    EXPECT_EQ(t, (TDims{1, 1, 1, 1, 1, 1, 5}));
    ReduceDim(TDims{1, 2, 3, 4, 5, 6, 7}, t, 7, 9, e);
    EXPECT_EQ(t, (TDims{9, 1, 2, 3, 4, 5, 6}));
    ReduceDim(TDims{1, 2, 3, 4, 5, 6, 7}, t, 3, 0, e);
    EXPECT_EQ(t, (TDims{0, 1, 2, 4, 5, 6, 7}));
    ReduceDim(TDims{1, 2, 3, 4, 5, 6, 7}, t, 0, 0, e);
    EXPECT_EQ(t, (TDims{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(DimRep(TDims{1, 2, 3, 4, 5, 6, 7}, 7, 'x'), "1x2x3x4x5x6x7");
    EXPECT_EQ(DimRep(TDims{1, 2, 3, 4, 5, 6, 7}, 0, 'x'), "");
    EXPECT_EQ(NumDimRep(TDims{1, 1, 1, 1, 1, 20, 10}, 7, '*'), "10*20*1*1*1*1*1");
    EXPECT_EQ(NumDimRep(TDims{1, 1, 1, 1, 1, 20, 10}, 2, '*'), "10*20");
    int64_t a, b, c, d, f, g, h;
    SetD(TDims{1, 2, 3, 4, 5, 6, 7}, a, b, c, d, f, g, h);
    EXPECT_EQ(a + h, 8);
    TDims ix{5, 5, 5, 5, 5, 5, 5};
    ResetDimIx(ix);
    EXPECT_EQ(ix, TDims::Ones());
}

TEST(CheckedMemTest, KbEstimateAndCheck) {
    int64_t dKB, pKB, oKB;
    EXPECT_EQ(MemNeededHVMatKB(TDims{1, 1, 1, 1, 1, 1, 1000}, 8, dKB, pKB, oKB), 8);
    EXPECT_EQ(dKB, 8);
    EXPECT_EQ(pKB, 0);
    EXPECT_EQ(oKB, 0);
    // ties go to the even integer: 512 bytes -> 0 KB, 1536 -> 2 KB
    MemNeededHVMatKB(TDims{1, 1, 1, 1, 1, 1, 512}, 1, dKB, pKB, oKB);
    EXPECT_EQ(dKB, 0);
    MemNeededHVMatKB(TDims{1, 1, 1, 1, 1, 1, 1536}, 1, dKB, pKB, oKB);
    EXPECT_EQ(dKB, 2);

    std::string e;
    EXPECT_FALSE(EnoughMem(TDims{1, 1, 1, 1, 1, 1, 268435455}, 0, e));
    EXPECT_EQ(e, "Dimension too large(268435455), max is 268435454");
    FreeMb f(1);
    // exactly 1024 KB needed: 131072 reals
    EXPECT_TRUE(EnoughMemReal(TDims{1, 1, 1, 1, 1, 1, 131072}, e));
    EXPECT_EQ(e, "");
    EXPECT_FALSE(EnoughMem(TDims{1, 1, 1, 1, 1, 10, 300000}, 4, e));
    EXPECT_EQ(e.rfind("Not enough memory for Double array size (300000*10*1*1*1*1*1) \r\nRequired: 22 MB, "
                      "[Doubles:22MB, Pointers:0MB, Heap overhead:0MB]\r\nAvailable: 1 MB.   Already used: ",
                      0),
              0u)
        << e;
    EXPECT_EQ(e.substr(e.size() - 7), " MB. \r\n");
}

TEST(CheckedMemTest, RealArrays) {
    std::string e;
    THVRealMat m;
    m.MaxValue = 9;
    ASSERT_TRUE(AllocRealHVMat(m, TDims{1, 1, 1, 1, 1, 2, 3}, e));
    EXPECT_EQ(m.Count(), 6);
    EXPECT_EQ(m.MaxValue, 9);  // summary fields are not touched
    FreeRealHVMat(m, e);
    EXPECT_TRUE(m.RootNil());
    EXPECT_EQ(m.DimLen, (TDims{1, 1, 1, 1, 1, 2, 3}));
    THVDim1<double> v;
    Alloc1Dim(v, 3, e);
    EXPECT_EQ(v.size(), 4u);
    THVDim2<double> a;
    AllocMat2(a, 2, 3, e);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2].size(), 4u);
    THVBoolMat b;
    ASSERT_TRUE(b.AllocMat(TDims{1, 1, 1, 1, 1, 1, 2}).OK);
    BoolVec2Arr(b, THVDim1<bool>{false, false, true});
    EXPECT_TRUE(b.GetValueNx(TDims{1, 1, 1, 1, 1, 1, 2}));
}
