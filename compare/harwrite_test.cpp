// Tests of the Header Array writer: storage choice, block plans, the records
// of every kind of header against bytes built from the record layouts, the
// whole-file order, the record forms, refusals and the file on disk.
#include "harwrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "hardata.h"
#include "harread.h"
#include "testbytes.h"
#include "winhelpers.h"

namespace vx {
namespace {

using vxtest::Bytes;
using vxtest::HarBytes;
using vxtest::TempDir;

// Settings of the writer and of the file code, restored after each test.
struct SettingsGuard {
    HarWriteSettings w = HarWriteUnit();
    HarFileSettings f = HarFileUnit();
    ~SettingsGuard() {
        HarWriteUnit() = w;
        HarFileUnit() = f;
    }
};

// A real header of the given file lengths (values dimension 1 fastest).
PHVHeader Real(const std::string& name, std::vector<int64_t> fileDims, const std::vector<double>& values,
               const std::string& type = "RE") {
    TDims d = TDims::Ones();
    for (size_t j = 0; j < fileDims.size(); ++j) d[8 - int(j + 1)] = fileDims[j];
    PHVHeader h;
    std::string e;
    EXPECT_TRUE(CreateUnLabelledRE(h, name, "long " + name, int32_t(fileDims.size()), d, true, e)) << e;
    h->SetHeadType(type);
    EXPECT_TRUE(h->CompleteHeaderRecord(e)) << e;
    for (size_t k = 0; k < values.size(); ++k) h->RealMat.Data()[k] = values[k];
    return h;
}

PHVHeader Strings(const std::string& name, const std::vector<std::string>& s, int32_t len) {
    THVDim1<std::string> v{""};
    v.insert(v.end(), s.begin(), s.end());
    PHVHeader h;
    std::string e;
    EXPECT_TRUE(Create1C(h, name, "strings " + name, v, int32_t(s.size()), len, e)) << e;
    return h;
}

PHVHeader Ints(const std::string& name, int32_t rows, int32_t cols) {
    auto h = std::make_unique<THVHeader>(name, "ints " + name);
    h->SetHeadType("2I");
    h->StoreMethod = "FULL";
    std::string e;
    EXPECT_TRUE(h->Alloc2IArr(rows, cols, e)) << e;
    h->NumRow = rows;
    h->NumCol = cols;
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= cols; ++c) h->IntArr[size_t(r)][size_t(c)] = r * 100 + c;
    EXPECT_TRUE(h->CompleteHeaderRecord(e)) << e;
    return h;
}

vxtest::ByteVec Written(THVHeader& h, bool Fuji = true) {
    TMemoryStream ms;
    std::string e;
    EXPECT_TRUE(h.WriteHead(ms, Fuji, e)) << e;
    return ms.Bytes();
}

std::string WriteError(THVHeader& h) {
    TMemoryStream ms;
    std::string e;
    EXPECT_FALSE(h.WriteHead(ms, true, e));
    return e;
}

std::vector<int64_t> All7(std::initializer_list<int64_t> lohi) {
    std::vector<int64_t> v(lohi);
    while (v.size() < 14) v.push_back(1);
    return v;
}

// The file of one string header that a refused or failed write must leave
// as it was.
vxtest::HarBytes OldFile() {
    vxtest::HarBytes old;
    old.name("OLD ").desc("1C", "FULL", "old", {2, 1, 4}).strings1C({"old"}, 4);
    return old;
}

TEST(HarWriteTest, RoundHalfEven) {
    const std::vector<std::pair<double, int64_t>> cases = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, 0}, {-1.5, -2},
                                                           {2.4, 2},  {2.6, 3},   {12.5, 12}, {37.5, 38}, {39.0, 39},
                                                           {3.5, 4},  {-2.5, -2}, {0.0, 0}};
    for (const auto& [x, r] : cases) EXPECT_EQ(RoundHalfEven(x), r) << x;
}

TEST(HarWriteTest, ChooseSparse) {
    SettingsGuard guard;
    struct Case {
        int32_t threshold;
        int n, nonZero;
        bool sparse;
    };
    const std::vector<Case> cases = {
        {60, 1000, 390, true},   // 61 percent zero
        {60, 1000, 400, false},  // 60 percent zero
        {60, 1000, 0, true},     // all zero
        {100, 1000, 0, false},   // never sparse
        {0, 10, 10, true},       // always sparse
        {87, 8, 1, true},        // 12.5 rounds to 12: 88 percent zero
        {62, 8, 3, false},       // 37.5 rounds to 38: 62 percent zero
    };
    for (const Case& c : cases) {
        HarWriteUnit().SparseThreshold = c.threshold;
        std::vector<double> v(size_t(c.n), 0.0);
        for (int k = 0; k < c.nonZero; ++k) v[size_t(k * (c.n / std::max(c.nonZero, 1)))] = 1.5;
        PHVHeader h = Real("AA", {c.n}, v);
        bool sparse = !c.sparse;
        std::string e;
        ASSERT_TRUE(ChooseSparse(*h, sparse, e)) << e;
        EXPECT_EQ(sparse, c.sparse) << c.threshold << " " << c.nonZero;
        // from 100 on the zeros are not counted
        if (c.threshold >= 100) {
            EXPECT_EQ(h->RealMat.ElmCount, 0);
        }
    }
}

TEST(HarWriteTest, PlanFullBlocks) {
    struct Case {
        std::vector<int64_t> d;
        int b;
        int64_t L, R, C, O, S;
    };
    const std::vector<Case> cases = {
        {{5, 3}, 7, 15, 1, 1, 1, 1},
        {{10000}, 1, 1, 7000, 2, 1, 2},
        {{200, 50, 4}, 2, 200, 35, 2, 4, 8},
        {{7000, 2}, 2, 7000, 1, 2, 1, 2},
        {{7001, 2}, 1, 1, 7000, 2, 2, 4},
    };
    for (const Case& c : cases) {
        TDims d = TDims::Ones();
        for (size_t j = 0; j < c.d.size(); ++j) d[int(j + 1)] = c.d[j];
        TFullBlockPlan p;
        ASSERT_TRUE(PlanFullBlocks(d, p));
        EXPECT_EQ(p.b, c.b);
        EXPECT_EQ(p.L, c.L);
        EXPECT_EQ(p.R, c.R);
        EXPECT_EQ(p.C, c.C);
        EXPECT_EQ(p.O, c.O);
        EXPECT_EQ(p.S, c.S);
        EXPECT_EQ(p.K, 2 * c.S + 1);
    }
    TDims z = TDims::Ones();
    z[2] = 0;
    TFullBlockPlan p;
    EXPECT_FALSE(PlanFullBlocks(z, p));
}

// Full real records: the 5 x 3 example in one block, 200 x 50 x 4 in 8
// blocks over dimension 2, a zero-length dimension in three records, 8-byte
// values for a "DE" header; details that do not hold together make "RL".
TEST(HarWriteTest, FullRealRecords) {
    SettingsGuard guard;
    HarWriteUnit().SparseThreshold = 100;
    std::vector<double> v15;
    for (int i = 1; i <= 15; ++i) v15.push_back(i * 0.5);
    {
        PHVHeader h = Real("AA", {5, 3}, v15);  // set details never completed
        HarBytes want;
        want.name("AA").desc("RL", "FULL", "long AA", {7, 5, 3, 1, 1, 1, 1, 1});
        want.realFirst(1, {5, 3, 1, 1, 1, 1, 1}).realBlock(2, All7({1, 5, 1, 3}), v15);
        EXPECT_EQ(Written(*h), want.out);
        EXPECT_EQ(h->StoreMethod, "FULL");
        EXPECT_EQ(h->HeadType(), "RE");
    }
    {
        std::vector<double> v(40000);
        for (size_t k = 0; k < v.size(); ++k) v[k] = double(k % 1000) + 1;
        PHVHeader h = Real("BB", {200, 50, 4}, v);
        HarBytes want;
        want.name("BB").desc("RL", "FULL", "long BB", {7, 200, 50, 4, 1, 1, 1, 1});
        want.realFirst(8, {200, 50, 4, 1, 1, 1, 1});
        int left = 16;
        for (int64_t i3 = 1; i3 <= 4; ++i3) {
            for (int64_t c = 0; c < 2; ++c) {
                const int64_t lo = c * 35 + 1, hi = std::min<int64_t>(c * 35 + 35, 50);
                const size_t from = size_t((i3 - 1) * 10000 + (lo - 1) * 200), to = size_t((i3 - 1) * 10000 + hi * 200);
                want.realBlock(left, All7({1, 200, lo, hi, i3, i3}), std::vector<double>(v.begin() + long(from), v.begin() + long(to)));
                left -= 2;
            }
        }
        EXPECT_EQ(Written(*h), want.out);
    }
    {
        TDims d = TDims::Ones();
        d[7] = 3;
        d[6] = 0;
        PHVHeader h;
        std::string e;
        ASSERT_TRUE(CreateUnLabelledRE(h, "ZZ", "long ZZ", 2, d, true, e)) << e;
        ASSERT_TRUE(h->CompleteHeaderRecord(e)) << e;
        HarBytes want;
        want.name("ZZ").desc("RL", "FULL", "long ZZ", {7, 3, 0, 1, 1, 1, 1, 1});
        want.realFirst(1, {3, 0, 1, 1, 1, 1, 1}).realBlock(2, All7({1, 3, 1, 0}), {});
        EXPECT_EQ(Written(*h), want.out);
    }
    {
        PHVHeader h = Real("DD", {3}, {1.0 / 3, -2, 1e300}, "DE");
        h->redetails.stknow = true;  // valid details: a set record follows
        h->StoreSetDetails(1, "SET1", THVDim1<std::string>{"", "e1", "e2", "e3"});
        HarBytes want;
        want.name("DD").desc("DE", "FULL", "long DD", {7, 3, 1, 1, 1, 1, 1, 1});
        want.setRecord(1, true, 1, "", true, {"SET1"}, "k", {0}, {});
        want.strings1C({"e1", "e2", "e3"}, 12);
        want.realFirst(1, {3, 1, 1, 1, 1, 1, 1}).realBlock(2, All7({1, 3}), {1.0 / 3, -2, 1e300}, true);
        EXPECT_EQ(Written(*h), want.out);
    }
}

// Values made by a source of equal slices laid end to end: slice s of n
// values holds value(s, i); with `sliced` false the source does not tell
// its slices.
struct SliceSource : TRealSource {
    int64_t n = 1, slices = 1;
    bool sliced = true;
    static double Value(int64_t s, int64_t i) {
        const int64_t k = (i * 7919 + s * 104729) % 3001;
        return k == 0 ? 0.0 : k == 1 ? -0.0 : k == 2 ? 1e300 : double(k - 1500) / 7 + double(s);
    }
    void Fill(int64_t at, int64_t len, double* out) const override {
        for (int64_t e = 0; e < len; ++e) out[e] = Value((at + e) / n, (at + e) % n);
    }
    int64_t NonZeroCount() const override { return n * slices; }
    int64_t SliceLength() const override { return sliced ? n : 0; }
};

// A memory stream that refuses to take more than `room` bytes.
struct ShortStream : TMemoryStream {
    int64_t room = 0;
    int64_t Write(const void* buffer, int64_t count) override {
        if (count > room) throw EWriteError("No space left on device");
        room -= count;
        return TMemoryStream::Write(buffer, count);
    }
};

// A full array made by a source of slices goes out, in the 4-byte form,
// through all slices together, each at its place: the bytes are those of the
// same values held whole, for slices of several stretches with a part block
// at the end, a block dimension with whole leading lengths, and later
// dimensions inside each slice; in the Lahey form and for a source that does
// not tell its slices the blocks go out one after another, with the same
// bytes too. A write that fails part way gives the text the held array
// gives.
TEST(HarWriteTest, FullArrayFromSlicedSource) {
    SettingsGuard guard;
    HarWriteUnit().SparseThreshold = 100;
    const std::vector<std::vector<int64_t>> shapes = {{70001, 3}, {150, 101, 2}, {9001, 3, 2}, {100, 4}};
    for (const std::vector<int64_t>& dims : shapes) {
        SCOPED_TRACE(::testing::PrintToString(dims));
        auto source = std::make_shared<SliceSource>();
        source->slices = dims.back();
        int64_t total = 1;
        for (int64_t d : dims) total *= d;
        source->n = total / source->slices;
        std::vector<double> values(static_cast<size_t>(total));
        source->Fill(0, total, values.data());
        PHVHeader held = Real("HELD", dims, values, "RL");
        PHVHeader made = Real("HELD", dims, {}, "RL");
        made->RealMat.Root.reset();
        made->RealSource = source;
        for (bool sliced : {true, false}) {
            source->sliced = sliced;
            for (bool fuji : {true, false}) {
                const vxtest::ByteVec want = Written(*held, fuji), got = Written(*made, fuji);
                EXPECT_TRUE(got == want) << sliced << fuji << ": " << got.size() << " and " << want.size() << " bytes";
            }
        }
        source->sliced = true;
        for (int64_t room : {int64_t(200), total * 2, total * 4 - 100}) {
            std::string wantText, gotText;
            ShortStream a, b;
            a.room = b.room = room;
            EXPECT_FALSE(held->WriteHead(a, true, wantText));
            EXPECT_FALSE(made->WriteHead(b, true, gotText));
            EXPECT_EQ(gotText, wantText) << room;
        }
    }
}

// Sparse real records: 2333 entries a record, positions counting every
// element; an all-zero array; 8-byte values of a "DE" header.
TEST(HarWriteTest, SparseRealRecords) {
    SettingsGuard guard;
    HarWriteUnit().SparseThreshold = 60;
    {
        std::vector<double> v(10000, 0.0);
        std::vector<int64_t> pos;
        std::vector<double> vals;
        for (int k = 0; k < 2500; ++k) {
            v[size_t(k * 4 + 1)] = k + 0.25;
            pos.push_back(k * 4 + 2);
            vals.push_back(k + 0.25);
        }
        PHVHeader h = Real("SS", {100, 100}, v);
        HarBytes want;
        want.name("SS").desc("RL", "SPSE", "long SS", {7, 100, 100, 1, 1, 1, 1, 1});
        want.sparseFirst(2500, 4);
        want.sparseBlock(2, 2500, std::vector<int64_t>(pos.begin(), pos.begin() + 2333),
                         std::vector<double>(vals.begin(), vals.begin() + 2333));
        want.sparseBlock(1, 2500, std::vector<int64_t>(pos.begin() + 2333, pos.end()),
                         std::vector<double>(vals.begin() + 2333, vals.end()));
        EXPECT_EQ(Written(*h), want.out);
        EXPECT_EQ(h->StoreMethod, "SPSE");
    }
    {
        PHVHeader h = Real("Z0", {4}, {0, 0, 0, 0});
        HarBytes want;
        want.name("Z0").desc("RL", "SPSE", "long Z0", {7, 4, 1, 1, 1, 1, 1, 1});
        want.sparseFirst(0, 4).rec(Bytes().blanks4().ints({1, 0, 0}));
        EXPECT_EQ(Written(*h), want.out);
    }
    {
        PHVHeader h = Real("D8", {5}, {0, 0, 0.1, 0, 0}, "DE");
        HarBytes want;
        want.name("D8").desc("DL", "SPSE", "long D8", {7, 5, 1, 1, 1, 1, 1, 1});
        want.sparseFirst(1, 8).sparseBlock(1, 1, {3}, {0.1}, true);
        EXPECT_EQ(Written(*h), want.out);
    }
}

// "2I" records: columns per record from 7000 integers, at least one column;
// no rows: one record without values. "1C": strings cut or blank-filled.
TEST(HarWriteTest, IntegerAndStringRecords) {
    auto expectInts = [](THVHeader& h) {
        const int32_t r = h.NumRow, c = h.NumCol;
        HarBytes want;
        want.name(h.Header).desc("2I", "FULL", h.Name, {2, r, c});
        if (r <= 0 || c <= 0) {
            want.intBlock(1, r, c, 1, r, 1, c, {});
            return want.out;
        }
        const int m = std::max(1, 7000 / r);
        const int K = (c + m - 1) / m;
        for (int i = 1; i <= K; ++i) {
            const int c1 = (i - 1) * m + 1, c2 = std::min(i * m, c);
            std::vector<int64_t> v;
            for (int col = c1; col <= c2; ++col)
                for (int row = 1; row <= r; ++row) v.push_back(row * 100 + col);
            want.intBlock(K - i + 1, r, c, 1, r, c1, c2, v);
        }
        return want.out;
    };
    {
        PHVHeader h = Ints("I1", 3000, 10);
        const vxtest::ByteVec got = Written(*h);
        EXPECT_EQ(got, expectInts(*h));
        // the first data record carries 5 records and columns 1 to 2
        vxtest::ByteVec first(got.begin() + 8 + 4 + 8 + 92, got.begin() + 8 + 4 + 8 + 92 + 4 + 4 + 28);
        EXPECT_EQ(first, (Bytes().i32(4 + 28 + 6000 * 4).blanks4().ints({5, 3000, 10, 1, 3000, 1, 2}).b));
    }
    for (auto [r, c] : {std::pair{8000, 2}, std::pair{0, 4}, std::pair{1, 1}}) {
        PHVHeader h = Ints("I2", r, c);
        EXPECT_EQ(Written(*h), expectInts(*h)) << r << " x " << c;
    }
    PHVHeader s = Strings("ST", {"abcdefghij", "ab", ""}, 6);
    HarBytes want;
    want.name("ST").desc("1C", "FULL", "strings ST", {2, 3, 6}).strings1C({"abcdef", "ab", ""}, 6);
    EXPECT_EQ(Written(*s), want.out);
}

TEST(HarWriteTest, HeaderErrors) {
    PHVHeader s = Strings("ST", {"a"}, 6);
    s->LenString = 0;
    EXPECT_EQ(WriteError(*s), "LenString<=0 [Write1CData] [WriteHead:ST  ]");
    PHVHeader r = Real("R8", {2}, {1, 2});
    r->OrigNDim = 8;
    EXPECT_EQ(WriteError(*r), "Cannot write header \"R8  \" as v1 header, reason: More than 7 dimensions [WriteHead:R8  ]");
    PHVHeader x = Ints("XI", 1, 1);
    x->SetHeadType("2R");
    EXPECT_EQ(WriteError(*x), "unknown header type: \"2R\" [WriteHead:XI  ]");
    PHVHeader i = Ints("IS", 2, 2);
    i->NumRow = 3;
    EXPECT_EQ(WriteError(*i), "IntArr smaller than 3 x 2 [Write2IData] [WriteHead:IS  ]");
}

// The whole file: creation headers, the history, reserved headers of the
// list, then the others in list order; "XXFF" never.
TEST(HarWriteTest, WholeFileOrder) {
    SettingsGuard guard;
    HarWriteUnit().SparseThreshold = 60;
    TempDir tmp("wholefile");
    PHarData hd;
    std::string e;
    ASSERT_TRUE(NewHarFile(hd, "maker", "01/02/2025", false, e)) << e;
    ASSERT_TRUE(hd->AddHistoryLine("made for a test", e)) << e;
    PHVHeader a = Ints("i1", 2, 1), b = Strings("XXAB", {"reserved"}, 8), c = Strings("XXFF", {"secret"}, 6);
    PHVHeader d = Real("RR", {2}, {1, 2});
    hd->AddItem(a);
    hd->AddItem(b);
    hd->AddItem(c);
    hd->AddItem(d);
    const std::string name = tmp.file("w.har");
    std::string lost;
    ASSERT_TRUE(hd->WriteHarFile(name, "Writer", "02/03/2025 10:00", lost, e)) << e;
    EXPECT_EQ(lost, "");
    EXPECT_FALSE(hd->OldLahey);

    HarBytes want;
    want.name("XXCD").desc("1C", "FULL", "Creation Date and Time", {2, 1, 70}).strings1C({"at 02/03/2025 10:00"}, 70);
    want.name("XXCR").desc("1C", "FULL", "Creating Program", {2, 2, 70});
    want.strings1C({"Writer", hd->CreatingProgHeader->StringRec[2]}, 70);
    want.name("XXCP").desc("1C", "FULL", "compiler used to make EXE which created this file", {2, 1, 6});
    want.strings1C({hd->CreatingProgCompilerHeader->StringRec[1]}, 6);
    want.name("XXHS").desc("1C", "FULL", "File History", {2, 1, 60}).strings1C({"made for a test"}, 60);
    want.name("XXAB").desc("1C", "FULL", "strings XXAB", {2, 1, 8}).strings1C({"reserved"}, 8);
    want.name("I1").desc("2I", "FULL", "ints i1", {2, 2, 1}).intBlock(1, 2, 1, 1, 2, 1, 1, {101, 201});
    // "RE" with its set names completed before writing
    want.name("RR").desc("RE", "FULL", "long RR", {7, 2, 1, 1, 1, 1, 1, 1});
    want.setRecord(0, true, 1, "", true, {"Unk2"}, "u", {0}, {});
    want.realFirst(1, {2, 1, 1, 1, 1, 1, 1}).realBlock(2, All7({1, 2}), {1, 2});
    EXPECT_EQ(vxtest::ReadAll(name), want.out);

    // read back and written again: the history grows after its old lines
    PHarData back;
    bool bad = false;
    ASSERT_TRUE(ReadHarFile(name, back, false, true, bad, e)) << e;
    ASSERT_TRUE(back->AddHistoryLine("second run", e)) << e;
    ASSERT_TRUE(back->WriteHarFile(name, "Writer", "x", lost, e)) << e;
    PHarData again;
    ASSERT_TRUE(ReadHarFile(name, again, false, true, bad, e)) << e;
    EXPECT_EQ(again->HistoryHeader->StringRec, (THVDim1<std::string>{"", "made for a test", "second run"}));
    EXPECT_EQ(again->GetHeadCount(), 3);
    EXPECT_EQ(again->GetHeadItem(3)->RealMat.Data()[1], 2);
}

TEST(HarWriteTest, RecordForms) {
    SettingsGuard guard;
    HarWriteUnit().SparseThreshold = 100;
    TempDir tmp("forms");
    auto make = [](PHarData& hd) {
        std::string e;
        ASSERT_TRUE(NewHarFile(hd, "p", "d", false, e)) << e;
        PHVHeader h = Real("RR", {2}, {1, 2});
        hd->AddItem(h);
    };
    auto expected = [](PHarData& hd, bool lahey) {
        HarBytes want(lahey);
        want.name("XXCD").desc("1C", "FULL", "Creation Date and Time", {2, 1, 70}).strings1C({"at d"}, 70);
        want.name("XXCR").desc("1C", "FULL", "Creating Program", {2, 2, 70});
        want.strings1C({"p", hd->CreatingProgHeader->StringRec[2]}, 70);
        want.name("XXCP").desc("1C", "FULL", "compiler used to make EXE which created this file", {2, 1, 6});
        want.strings1C({hd->CreatingProgCompilerHeader->StringRec[1]}, 6);
        want.name("RR").desc("RE", "FULL", "long RR", {7, 2, 1, 1, 1, 1, 1, 1});
        want.setRecord(0, true, 1, "", true, {"Unk2"}, "u", {0}, {});
        want.realFirst(1, {2, 1, 1, 1, 1, 1, 1}).realBlock(2, All7({1, 2}), {1, 2});
        return want.out;
    };
    std::string e, lost;
    // the form follows the object's OldLahey flag
    HarFileUnit().FormFromUnitSetting = false;
    PHarData hd;
    make(hd);
    hd->OldLahey = true;
    ASSERT_TRUE(hd->WriteHarFile(tmp.file("l.har"), "p", "d", lost, e)) << e;
    EXPECT_EQ(vxtest::ReadAll(tmp.file("l.har")), expected(hd, true));
    EXPECT_TRUE(hd->OldLahey);
    // the form follows the unit setting, and the flag is set from it
    HarFileUnit().FormFromUnitSetting = true;
    HarFileUnit().WriteFourByteForm = true;
    ASSERT_TRUE(hd->WriteHarFile(tmp.file("f.har"), "p", "d", lost, e)) << e;
    EXPECT_EQ(vxtest::ReadAll(tmp.file("f.har")), expected(hd, false));
    EXPECT_FALSE(hd->OldLahey);
}

// Refusals: a history of the wrong string length after the file is begun,
// headers too large for a reader's record before it is; either way an
// existing file of that name is left as it was and nothing else remains.
TEST(HarWriteTest, FailedWritesLeaveTheTargetAlone) {
    TempDir tmp("refuse");
    const std::string name = tmp.file("keep.har");
    const vxtest::HarBytes old = OldFile();
    old.save(name);
    ::chmod(name.c_str(), 0640);

    struct Case {
        std::string what;
        std::function<void(THarData&)> spoil;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"twice",
         [](THarData& hd) {
             for (const char* n : {"cd", "r r"}) {
                 PHVHeader s = Strings(n, {"x"}, 1);
                 hd.AddItem(s);
             }
         },
         "Header \"RR  \" appears twice, at positions 1 and 3 [WriteHarFile]"},
        {"illegal",
         [](THarData& hd) {
             PHVHeader s = Strings("x", {"x"}, 1);
             s->Header = "a-b";
             hd.AddItem(s);
         },
         "Header no 2, \"A-B \" is illegal: \r\nHeader must only contain letters A-Z or digits 0-9 [WriteHarFile]"},
        {"history", [](THarData& hd) { hd.HistoryHeader->LenString = 70; },
         "History strings are of length 70 should be 60. [WriteHarFile]"},
        {"strings",
         [](THarData& hd) {
             PHVHeader s = Strings("BIG", {}, 100);
             s->NumString = 1000000;
             hd.AddItem(s);
         },
         "Header \"BIG \" is too large to be written: its strings need a record of 100000016 bytes, more than the "
         "88000000 a reader takes [WriteHarFile]"},
        {"column",
         [](THarData& hd) {
             PHVHeader i = Ints("COL", 0, 0);
             i->NumRow = 22000000;
             i->NumCol = 2;
             hd.AddItem(i);
         },
         "Header \"COL \" is too large to be written: one column needs a record of 88000032 bytes, more than the "
         "88000000 a reader takes [WriteHarFile]"},
        {"elements",
         [](THarData& hd) {
             PHVHeader r = Real("EL", {2}, {1, 2});
             r->OrigDims[7] = 7333333;
             r->redetails.RDelst[1] = 'k';
             r->redetails.StName[1] = "HUGE";
             hd.AddItem(r);
         },
         "Header \"EL  \" is too large to be written: the element names of set HUGE need a record of 88000012 "
         "bytes, more than the 88000000 a reader takes [WriteHarFile]"},
    };
    for (const Case& c : cases) {
        PHarData hd;
        std::string e, lost;
        ASSERT_TRUE(NewHarFile(hd, "p", "d", false, e)) << e;
        ASSERT_TRUE(hd->AddHistoryLine("line", e)) << e;
        PHVHeader r = Real("RR", {2}, {1, 2});
        hd->AddItem(r);
        c.spoil(*hd);
        EXPECT_FALSE(hd->WriteHarFile(name, "p", "d", lost, e)) << c.what;
        EXPECT_EQ(e, c.error) << c.what;
        EXPECT_EQ(vxtest::ReadAll(name), old.out) << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir), std::filesystem::directory_iterator()), 1)
            << c.what;
    }

    // success replaces the file and keeps its permissions
    PHarData hd;
    std::string e, lost;
    ASSERT_TRUE(NewHarFile(hd, "p", "d", false, e)) << e;
    ASSERT_TRUE(hd->WriteHarFile(name, "p", "d", lost, e)) << e;
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(vxtest::ReadAll(name), old.out);
    // a new file gets the usual permissions
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(hd->WriteHarFile(tmp.file("new.har"), "p", "d", lost, e)) << e;
    ::umask(mask);
    ASSERT_EQ(::stat(tmp.file("new.har").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // a folder that does not exist
    EXPECT_FALSE(hd->WriteHarFile(tmp.file("none/x.har"), "p", "d", lost, e));
    EXPECT_EQ(e.rfind("Can't create file: " + tmp.file("none/x.har") + " (", 0), 0u) << e;
}

// A file the user may not write is not replaced through the temporary
// name, though the user may write its folder: the write is refused as
// creating the file would be, and the file stays as it was. The run is made
// by a child that takes the identity of an unprivileged user: its own file
// of mode 0444 and another owner's file of mode 0644 are refused, a file
// of mode 0666 of that other owner is replaced.
TEST(HarWriteTest, WriteProtectedTargetIsRefused) {
    TempDir tmp("protect");
    ASSERT_EQ(::chmod(tmp.dir.c_str(), 0777), 0);
    const std::string locked = tmp.file("locked.har"), other = tmp.file("other.har"), open = tmp.file("open.har");
    const vxtest::HarBytes old = OldFile();
    for (const std::string& n : {locked, other, open}) old.save(n);
    const bool root = ::getuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(locked.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(other.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0666), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        PHarData hd;
        std::string e, lost;
        if (!NewHarFile(hd, "p", "d", false, e)) ::_exit(11);
        int code = 12;
        for (const std::string& n : {locked, other}) {
            if (n == other && !root) continue;  // the test's own file
            if (hd->WriteHarFile(n, "p", "d", lost, e)) ::_exit(code);
            if (e != "Can't create file: " + n + " (Permission denied) [CreateLaheyFile] [WriteHarFile]")
                ::_exit(code + 1);
            code += 2;
        }
        if (!hd->WriteHarFile(open, "p", "d", lost, e)) ::_exit(16);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(vxtest::ReadAll(locked), old.out);
    EXPECT_EQ(vxtest::ReadAll(other), old.out);
    EXPECT_NE(vxtest::ReadAll(open), old.out);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir), std::filesystem::directory_iterator()), 3);
}

// The refusal of a file the user could not open for writing, seen by a
// test that runs as root through the write check of the platform helpers:
// the system's reason is named, nothing is made, the file stays. Without
// the refusal, root replaces a file of mode 0444, which keeps its mode.
TEST(HarWriteTest, RefusedWriteCheckLeavesTheTargetAlone) {
    TempDir tmp("nowrite");
    const std::string name = tmp.file("ro.har");
    const vxtest::HarBytes old = OldFile();
    old.save(name);
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    static std::string asked;
    PHarData hd;
    std::string e, lost;
    ASSERT_TRUE(NewHarFile(hd, "p", "d", false, e)) << e;
    struct Case {
        int err;
        const char* reason;
    };
    for (const Case c : {Case{EACCES, "Permission denied"}, Case{EROFS, "Read-only file system"}}) {
        static int err;
        err = c.err;
        WinHelpers().WriteAccess = [](const char* n) {
            asked = n;
            errno = err;
            return -1;
        };
        EXPECT_FALSE(hd->WriteHarFile(name, "p", "d", lost, e));
        WinHelpers().WriteAccess = nullptr;
        EXPECT_EQ(asked, name);
        EXPECT_EQ(e, "Can't create file: " + name + " (" + c.reason + ") [CreateLaheyFile] [WriteHarFile]");
        EXPECT_EQ(vxtest::ReadAll(name), old.out);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir), std::filesystem::directory_iterator()),
                  1);
    }
    if (::geteuid() != 0) return;
    ASSERT_TRUE(hd->WriteHarFile(name, "p", "d", lost, e)) << e;
    EXPECT_NE(vxtest::ReadAll(name), old.out);
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST(HarWriteTest, WriteHeaderAsHarFile) {
    TempDir tmp("onehead");
    PHVHeader h = Strings("ONE", {"alone"}, 5);
    bool lost = true;
    std::string e;
    ASSERT_TRUE(h->WriteHeaderAsHarFile(tmp.file("one.har"), "p", "d", lost, e)) << e;
    EXPECT_FALSE(lost);
    // the header stays with its owner
    EXPECT_EQ(h->StringRec[1], "alone");
    PHarData back;
    bool bad = false;
    ASSERT_TRUE(ReadHarFile(tmp.file("one.har"), back, false, true, bad, e)) << e;
    ASSERT_EQ(back->GetHeadCount(), 1);
    EXPECT_EQ(back->GetHeadItem(1)->StringRec[1], "alone");
    EXPECT_FALSE(back->HistoryHeader && back->HistoryHeader->NumString > 0);
}

}  // namespace
}  // namespace vx
