// Tests of the record layer: length codes, form recognition, reading and
// skipping records, record splitting, writing, the byte cursor and the text
// of record fields.
#include "recordio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "errors.h"
#include "streams.h"
#include "testbytes.h"

using namespace vx;
using vxtest::Bytes;
using vxtest::ByteVec;
using vxtest::HarBytes;
using vxtest::TempDir;

namespace {

ByteVec Code(int32_t v) {
    std::array<unsigned char, 4> c{};
    int n = 0;
    MkRecLenBytes(v, c, n);
    return ByteVec(c.begin(), c.begin() + n + 1);
}

TMemoryStream Mem(const ByteVec& b) { return TMemoryStream(std::vector<unsigned char>(b)); }

}  // namespace

TEST(RecordLayer, LaheyLengthCodes) {
    EXPECT_EQ(Code(0), (ByteVec{0x00}));
    EXPECT_EQ(Code(63), (ByteVec{0xFC}));
    EXPECT_EQ(Code(64), (ByteVec{0x01, 0x01}));
    EXPECT_EQ(Code(16383), (ByteVec{0xFD, 0xFF}));
    EXPECT_EQ(Code(16384), (ByteVec{0x02, 0x00, 0x01}));
    EXPECT_EQ(Code(4194304), (ByteVec{0x03, 0x00, 0x00, 0x01}));
    for (int32_t v : {0, 63, 64, 16383, 16384, 4194303, 4194304, 88000000})
        EXPECT_EQ(size_t(LengthEndRec(v)), Code(v).size()) << v;
    // The trailing code of a 4-byte payload codes T = 5 as one byte.
    EXPECT_EQ(Code(5), (ByteVec{0x14}));
}

TEST(RecordLayer, RecognisesTheForm) {
    TempDir tmp("form");
    struct Case {
        const char* what;
        ByteVec bytes;
        bool ok;
        bool fuji;
        std::string emes;
    };
    ByteVec fdStart;  // FD 00 00 00 = a 4-byte length 253: not a Lahey name record
    {
        Bytes p;
        p.str(std::string(253, 'x'));
        HarBytes h;
        h.rec(p);
        fdStart = h.out;
        ASSERT_EQ(fdStart[0], 0xFD);
    }
    ByteVec oneRec = HarBytes().name("AB").out;
    ByteVec laheyTwo = HarBytes(true).name("AB").rec(Bytes().blanks4().i32(7)).out;
    ByteVec firstNot4 = HarBytes().rec(Bytes().str("12345")).out;
    const std::string line = "hello world\nthis is text\n";  // "hell": a length above the largest record
    ByteVec text(line.begin(), line.end());
    ByteVec badTrail = oneRec;
    badTrail.back() = 9;
    std::vector<Case> cases = {
        {"one 4-byte record", oneRec, true, true, ""},
        {"Lahey file", laheyTwo, true, false, ""},
        {"FD start, 4-byte file", fdStart, false, true,
         "First record not length 4 [IsWhichLaheyFile]"},
        {"empty", {}, false, true, "Empty file:"},
        {"signature only", {0xFD}, false, true,
         "Unexpected end-of-file [FileRead] [FujiGetRecLen] [IsWhichLaheyFile]"},
        {"first record not 4", firstNot4, false, true,
         "First record not length 4 [IsWhichLaheyFile]"},
        {"text file", text, false, true, "File record too long [IsWhichLaheyFile]"},
        {"bad trailing length", badTrail, false, true, "Bad RecLenCheck value [FujiChkRecLen] [IsWhichLaheyFile]"},
    };
    for (const auto& c : cases) {
        std::string path = tmp.file("f.har");
        HarBytes h;
        h.out = c.bytes;
        h.save(path);
        bool fuji = false;
        std::string emes;
        bool ok = IsWhichLaheyFile(path, fuji, emes);
        EXPECT_EQ(ok, c.ok) << c.what << ": " << emes;
        if (ok) {
            EXPECT_EQ(fuji, c.fuji) << c.what;
        }
        if (std::string(c.what) == "empty")
            EXPECT_EQ(emes, "Empty file:" + path + " [IsWhichLaheyFile]");
        else
            EXPECT_EQ(emes, c.emes) << c.what;
    }
    bool fuji = false;
    std::string emes;
    EXPECT_FALSE(IsWhichLaheyFile(tmp.file("missing"), fuji, emes));
    EXPECT_EQ(emes.rfind("Cannot open file:" + tmp.file("missing") + " (", 0), 0u) << emes;
}

TEST(RecordLayer, OpenLeavesStreamAtFirstRecord) {
    TempDir tmp("open");
    for (bool lahey : {false, true}) {
        std::string path = tmp.file(lahey ? "l.har" : "f.har");
        HarBytes(lahey).rec(Bytes().blanks4().i32(1)).name("ab").save(path);
        // A first record of 8 bytes is not a valid Header Array start.
        TFileStreamPtr F;
        bool fuji = true;
        std::string emes;
        EXPECT_FALSE(OpenLaheyFile(F, path, fuji, emes));
        EXPECT_NE(emes.find("[OpenLaheyFile]"), std::string::npos);

        HarBytes(lahey).name("ab").rec(Bytes().blanks4().i32(1)).name("cd").save(path);
        ASSERT_TRUE(OpenLaheyFile(F, path, fuji, emes)) << emes;
        EXPECT_EQ(fuji, !lahey);
        std::string name;
        bool found = false;
        ASSERT_TRUE(GetHead(*F, name, found, fuji, emes)) << emes;
        EXPECT_TRUE(found);
        EXPECT_EQ(name, "AB  ");
        ASSERT_TRUE(GetHead(*F, name, found, fuji, emes)) << emes;
        EXPECT_EQ(name, "CD  ");
        ASSERT_TRUE(GetHead(*F, name, found, fuji, emes)) << emes;
        EXPECT_FALSE(found);
        EXPECT_EQ(name, "    ");
        CloseFile(F);
    }
}

TEST(RecordLayer, ReadsRecordsAndReportsDamage) {
    for (bool lahey : {false, true}) {
        bool fuji = !lahey;
        HarBytes h(lahey);
        h.rec(Bytes().blanks4().ints({1, 2, 3})).rec(Bytes().str(std::string(100, 'z')));
        ByteVec body(h.out.begin() + (lahey ? 1 : 0), h.out.end());
        {
            TMemoryStream s = Mem(body);
            TBufPtr P, Q;
            int64_t N = 0;
            std::string emes;
            ASSERT_TRUE(GetRecBuf(s, P, 4, Q, N, 4, fuji, emes)) << emes;
            EXPECT_EQ(N, 2);
            EXPECT_EQ(RdBufInt(P), 1);
            EXPECT_EQ(RdBufInt(Q), 2);
            EXPECT_EQ(RdBufInt(Q), 3);
            EXPECT_THROW(RdBufInt(Q), ERangeError);
            ASSERT_TRUE(GetRecBuf(s, P, 0, Q, N, 1, fuji, emes)) << emes;
            EXPECT_EQ(N, 96);
            EXPECT_FALSE(GetRecBuf(s, P, 0, Q, N, 1, fuji, emes));
            EXPECT_EQ(emes, " [GetLaheyRec] [GetRecBuf]");
        }
        struct Bad {
            int64_t lenChar, elmSize;
            std::string emes;
        };
        for (const Bad& b : {Bad{13, 1, "Record too Short 16/17 [GetRecBuf]"},
                             Bad{0, 5, "Non-Unit Record Length [GetRecBuf]"}, Bad{0, 0, "sizelms=0 [GetRecBuf]"}}) {
            TMemoryStream s = Mem(body);
            TBufPtr P, Q;
            int64_t N = 0;
            std::string emes;
            EXPECT_FALSE(GetRecBuf(s, P, b.lenChar, Q, N, b.elmSize, fuji, emes));
            EXPECT_EQ(emes, b.emes);
        }
        // Truncated payload and a damaged trailing code.
        {
            ByteVec cut(body.begin(), body.begin() + 10);
            TMemoryStream s = Mem(cut);
            unsigned char* buf = RecordLayer().Buffer();
            int32_t L = 0;
            std::string emes;
            EXPECT_FALSE(GetLaheyRec(s, buf, L, fuji, emes));
            EXPECT_EQ(emes, "Unexpected end-of-file [FileRead] [GetLaheyRecA] [GetLaheyRec]");
        }
        {
            ByteVec bad = body;
            bad[(lahey ? 1 : 4) + 16] ^= 0x04;  // first byte of the trailing code
            TMemoryStream s = Mem(bad);
            int32_t L = 0;
            std::string emes;
            EXPECT_FALSE(GetLaheyRec(s, RecordLayer().Buffer(), L, fuji, emes));
            EXPECT_EQ(emes, lahey ? "Bad RecLenCheck value [ChkRecLen] [GetLaheyRecA] [GetLaheyRec]"
                                  : "Bad RecLenCheck value [FujiChkRecLen] [GetLaheyRecA] [GetLaheyRec]");
        }
    }
    {
        // A Lahey trailing code whose byte count does not match its length.
        ByteVec bad = {0x10, 'A', 'B', 'C', 'D', 0x15};
        TMemoryStream s = Mem(bad);
        int32_t L = 0;
        std::string emes;
        EXPECT_FALSE(GetLaheyRec(s, RecordLayer().Buffer(), L, false, emes));
        EXPECT_EQ(emes, "Bad NExtraCheck value [ChkRecLen] [GetLaheyRecA] [GetLaheyRec]");
    }
    {
        ByteVec neg = Bytes().i32(-8).b;
        TMemoryStream s = Mem(neg);
        int32_t L = 0;
        std::string emes;
        EXPECT_FALSE(GetLaheyRec(s, RecordLayer().Buffer(), L, true, emes));
        EXPECT_EQ(emes, "RecLen<0 [FujiGetRecLen] [GetLaheyRecA] [GetLaheyRec]");
    }
}

TEST(RecordLayer, LargestRecordIsReadAndOneMoreRefused) {
    TempDir tmp("big");
    for (int64_t L : {MaxHarBuf, MaxHarBuf + 1}) {
        std::string path = tmp.file("big.bin");
        {
            // Sparse file: length, a hole for the payload, the length again.
            ByteVec len = Bytes().i32(L).b;
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(len.data(), 1, 4, f);
            std::fseek(f, long(4 + L), SEEK_SET);
            std::fwrite(len.data(), 1, 4, f);
            std::fclose(f);
        }
        TFileStreamPtr F;
        ASSERT_TRUE(ResetFile(path, fmShareDenyWrite, -1, F).OK);
        int32_t got = 0;
        std::string emes;
        bool ok = GetLaheyRec(*F, RecordLayer().Buffer(), got, true, emes);
        if (L == MaxHarBuf) {
            EXPECT_TRUE(ok) << emes;
            EXPECT_EQ(got, MaxHarBuf);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(emes, "File record too long: is 88000001; max is 88000000 [GetLaheyRecA] [GetLaheyRec]");
        }
        CloseFile(F);
    }
    // The Lahey form refuses without the numbers.
    ByteVec code = vxtest::LaheyCode(uint32_t(MaxHarBuf + 1));
    TMemoryStream s = Mem(code);
    int32_t got = 0;
    std::string emes;
    EXPECT_FALSE(GetLaheyRec(s, RecordLayer().Buffer(), got, false, emes));
    EXPECT_EQ(emes, "File record too long [GetLaheyRecA] [GetLaheyRec]");
}

TEST(RecordLayer, GetRecBufIntsLimit) {
    Bytes p;
    p.blanks4();
    for (int k = 1; k <= 16; ++k) p.i32(k);
    ByteVec file = HarBytes().rec(p).out;
    TMemoryStream s = Mem(file);
    TBufPtr P;
    std::string emes;
    EXPECT_FALSE(GetRecBufInts(s, P, 16, true, emes));
    EXPECT_EQ(emes, "NumInt(16)>LenIntsArr(15) [GetRecBufInts]");
    EXPECT_EQ(s.Position(), 0);  // nothing read
    ASSERT_TRUE(GetRecBufInts(s, P, 15, true, emes)) << emes;
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(RdBufInt(P), k);
    EXPECT_EQ(RdBufInt(P), 16);  // what follows is accepted
}

TEST(RecordLayer, SkipHeadFindsNamesByLength) {
    for (bool lahey : {false, true}) {
        HarBytes h(lahey);
        // Long records between names, one of them 100 000 bytes.
        h.rec(Bytes().blanks4().i32(3)).rec(Bytes().str(std::string(100000, 'q')));
        h.rec(Bytes().raw({'x', 'y', 0, 'z'}));
        ByteVec body(h.out.begin() + (lahey ? 1 : 0), h.out.end());
        TMemoryStream s = Mem(body);
        std::string name, emes;
        bool found = false;
        ASSERT_TRUE(GetHead(s, name, found, !lahey, emes)) << emes;
        EXPECT_TRUE(found);
        EXPECT_EQ(name, "XY");  // bytes up to the first zero byte, upper-cased
        ASSERT_TRUE(GetHead(s, name, found, !lahey, emes));
        EXPECT_FALSE(found);
    }
    // A damaged trailing length of a skipped 4-byte-form record is found.
    ByteVec bad = HarBytes().rec(Bytes().blanks4().i32(3)).out;
    bad.back() = 1;
    TMemoryStream s = Mem(bad);
    std::string name, emes;
    bool found = false;
    EXPECT_FALSE(GetHead(s, name, found, true, emes));
    EXPECT_EQ(emes, "Bad RecLenCheck value [FujiChkRecLen] [SkipHead] [GetHead]");
}

TEST(RecordLayer, WritesBothForms) {
    TempDir tmp("write");
    for (bool lahey : {false, true}) {
        std::string path = tmp.file("w.har");
        TFileStreamPtr F;
        std::string emes;
        ASSERT_TRUE(CreateLaheyFile(F, path, !lahey, emes)) << emes;
        ASSERT_TRUE(WriteLaheyRec(*F, "ABCD", 4, !lahey, emes)) << emes;
        ByteVec chars = {'1', 'C'};
        ByteVec elms = Bytes().ints({5, 6, 7}).b;
        ASSERT_TRUE(WriteRecBuf(*F, chars.data(), 2, elms.data(), 3, 4, !lahey, emes)) << emes;
        ByteVec big(20000, 'w');
        ASSERT_TRUE(WriteRecBuf(*F, nullptr, 0, big.data(), 5000, 4, !lahey, emes)) << emes;
        CloseFile(F);
        HarBytes want(lahey);
        want.rec(Bytes().str("ABCD"));
        want.rec(Bytes().blanks4().str("1C").ints({5, 6, 7}));
        want.rec(Bytes().blanks4().raw(big));
        EXPECT_EQ(vxtest::ReadAll(path), want.out) << (lahey ? "Lahey" : "4-byte");
    }
    TMemoryStream s;
    std::string emes;
    EXPECT_FALSE(WriteRecBuf(s, nullptr, 0, nullptr, -1, 4, true, emes));
    EXPECT_EQ(emes, "LenElms<0 [WriteRecBuf]");
    EXPECT_FALSE(WriteRecBuf(s, nullptr, -4, nullptr, 0, 4, true, emes));
    EXPECT_EQ(emes, "RecSize<=0 [WriteRecBuf]");
    EXPECT_FALSE(WriteRecBuf(s, nullptr, 0, nullptr, 600000000, 4, true, emes));
    EXPECT_EQ(emes, "RecSize>MaxInt [WriteRecBuf]");
    EXPECT_FALSE(WriteRecBuf(s, nullptr, 0, nullptr, 300000000, 4, false, emes));
    EXPECT_NE(emes.find("[WriteRecBuf]"), std::string::npos);
    EXPECT_EQ(s.Size(), 0);
}

TEST(RecordLayer, CursorAndFieldText) {
    unsigned char buf[8] = {0};
    TBufPtr w(buf, buf + 8);
    WrBufBool(w, true);
    WrBufInt(w, 2);
    EXPECT_EQ(ByteVec(buf, buf + 8), (ByteVec{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
    EXPECT_THROW(WrBufAnsiChar(w, 'x'), ERangeError);
    TBufPtr r(buf, buf + 8);
    EXPECT_TRUE(RdBufBool(r));
    EXPECT_TRUE(RdBufBool(r));  // 2 reads as true
    EXPECT_EQ(r.Left(), 0);

    unsigned char text[] = {'a', 'b', ' ', 'c', '-', 'd', ' ', ' '};
    TBufPtr c(text, text + 8);
    std::string s;
    MkStringX(s, c, 8);
    EXPECT_EQ(s, "abcd");
    TBufPtr c4(text, text + 8);
    MkStringX(s, c4, 4);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(c4.p, text + 4);
    MkString(s, text, 3);
    EXPECT_EQ(s, "ab ");
    MkString(s, text, 0);
    EXPECT_EQ(s, "");
    unsigned char e9[] = {0xE9};
    MkString(s, e9, 1);
    EXPECT_EQ(s, "\xC3\xA9");  // ANSI e-acute
    std::string t = "a b  ";
    NoTrail(t);
    EXPECT_EQ(t, "a b");
    EXPECT_THROW(DiffPtr(text, text + 1), EIntOverflow);
    EXPECT_EQ(DiffPtr(text + 3, text), 3);
}
