// Tests of encoding detection, decoding and the text loaders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "encodings.h"
#include "stringlists.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += char(x);
    return s;
}

struct TempFile {
    std::string name;
    explicit TempFile(const std::string& bytes) {
        char tmpl[] = "/tmp/vxencXXXXXX";
        int fd = mkstemp(tmpl);
        close(fd);
        name = tmpl;
        std::ofstream(name, std::ios::binary) << bytes;
    }
    ~TempFile() { fs::remove(name); }
};
}  // namespace

TEST(EncodingsTest, DetectionFromPreambleAndContent) {
    struct Case {
        std::string bytes;
        TEncoding want;
        int preamble;
    };
    const Case cases[] = {
        {Bytes({0x41, 0, 0x42, 0}), TEncoding::Unicode, 0},
        {Bytes({0, 0x41, 0, 0x42}), TEncoding::BigEndianUnicode, 0},
        {"plain 7-bit text", TEncoding::UTF8ANSI, 0},
        {"caf" + Bytes({0xE9}) + "s", TEncoding::ANSI, 0},   // E9 followed by a plain letter
        {"caf" + Bytes({0xE9}), TEncoding::UTF8ANSI, 0},     // unfinished sequence at the end
        {Bytes({0, 0, 0, 0}), TEncoding::Unicode, 0},        // falls back to the default below
        {Bytes({0xEF, 0xBB, 0xBF}) + "x", TEncoding::UTF8ANSI, 3},
        {Bytes({0xFF, 0xFE, 0x41, 0}), TEncoding::Unicode, 2},
        {Bytes({0xFE, 0xFF, 0, 0x41}), TEncoding::BigEndianUnicode, 2},
        {"", TEncoding::Unicode, 0},                         // empty: the default
    };
    for (const Case& c : cases) {
        TMemoryStream s(c.bytes);
        s.SetPosition(2 < c.bytes.size() ? 2 : 0);
        TEncoding e = TEncoding::None;
        EXPECT_EQ(GetStreamEncoding(&s, e, TEncoding::Unicode), c.preamble);
        EXPECT_EQ(e, c.want) << c.bytes;
        EXPECT_EQ(s.Position(), 0);
    }
    TEncoding e = TEncoding::None;
    EXPECT_EQ(GetStreamEncoding(nullptr, e, TEncoding::ANSI), 0);
    EXPECT_EQ(e, TEncoding::ANSI);
    // a given encoding is only checked for its preamble
    TMemoryStream s(Bytes({0xEF, 0xBB, 0xBF}));
    e = TEncoding::Unicode;
    EXPECT_EQ(GetStreamEncoding(&s, e, TEncoding::ANSI), 0);
    EXPECT_EQ(e, TEncoding::Unicode);
}

TEST(EncodingsTest, Utf8AnsiDecoding) {
    EXPECT_EQ(DecodeBytes(TEncoding::UTF8ANSI, reinterpret_cast<const unsigned char*>("\xC3\xA9"), 2), "\u00E9");
    EXPECT_EQ(DecodeBytes(TEncoding::UTF8ANSI, reinterpret_cast<const unsigned char*>("\xE9"), 1), "\u00E9");
    // one invalid sequence sends the whole block through the ANSI page
    EXPECT_EQ(DecodeBytes(TEncoding::UTF8ANSI, reinterpret_cast<const unsigned char*>("\xC3\xA9\xE9"), 3),
              "\u00C3\u00A9\u00E9");
    EXPECT_THROW(DecodeBytes(TEncoding::UTF8, reinterpret_cast<const unsigned char*>("\xE9"), 1), EEncodingError);
    EXPECT_FALSE(IsValidUtf8(reinterpret_cast<const unsigned char*>("\xED\xA0\x80"), 3));  // surrogate
    // UTF-16 round trip including a character outside the basic plane
    std::string text = "a\u00E9\U0001F600z";
    for (TEncoding e : {TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
        TBytes b = EncodeString(e, text);
        EXPECT_EQ(DecodeBytes(e, b.data(), b.size()), text);
    }
    // an unpaired surrogate is replaced, not crashed on
    const unsigned char lone[] = {0x00, 0xD8, 0x41, 0x00};
    EXPECT_EQ(DecodeBytes(TEncoding::Unicode, lone, 4), "\uFFFDA");
}

TEST(EncodingsTest, LoadersReportAndLoad) {
    TResult r;
    TempFile bom(Bytes({0xEF, 0xBB, 0xBF}) + "line1\r\nline2\r\n");
    LoadStringFromFile(r, "  " + bom.name + " ", TEncoding::None, 0);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Msg, "line1\r\nline2\r\n");
    EXPECT_EQ(r.Data.ToString(), r.Msg);

    LoadStringFromFile(r, "/nonexistent/file.txt", TEncoding::None, 0);
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Msg, "File not found");
    LoadStringFromFile(r, "   ", TEncoding::None, 0);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Msg, "Empty file name");

    TempFile zeros(std::string("a\0b", 3));
    LoadStringFromFile(r, zeros.name, TEncoding::ANSI, 0);
    EXPECT_EQ(r.Msg, "a b");  // zero characters become blanks

    TempFile latin("caf" + Bytes({0xE9}) + " ok");
    LoadStringFromFile(r, latin.name, TEncoding::None, 0, 4);  // character limit
    EXPECT_EQ(r.Msg, "caf\u00E9");
    LoadStringFromFile(r, latin.name, TEncoding::None, 5);  // start position
    EXPECT_EQ(r.Msg, "ok");

    LoadStringFromStream(r, nullptr, TEncoding::None, 0);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Msg, "Empty stream");

    TStringListEx sl;
    EXPECT_EQ(LoadStringsFromFile(r, nullptr, bom.name, TEncoding::None, 0).Msg, "Strings not specified");
    TMemoryStream ms(std::string("x"));
    EXPECT_EQ(LoadStringsFromStream(r, nullptr, &ms, TEncoding::None, 0).Code, 2);
    EXPECT_EQ(LoadStringsFromStream(r, &sl, nullptr, TEncoding::None, 0).Msg, "Stream not specified");
    LoadStringsFromFile(r, &sl, bom.name, TEncoding::None, 0);
    EXPECT_TRUE(r.OK);
    ASSERT_EQ(sl.Count(), 2);
    EXPECT_EQ(sl.Get(1), "line2");

    // a file that exists but cannot be opened as a file fails with code 1
    LoadStringFromFile(r, "/dev/null/x", TEncoding::None, 0);
    EXPECT_FALSE(r.OK);
}
