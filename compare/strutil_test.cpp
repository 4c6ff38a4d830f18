// Tests of the string helpers and ANSI conversions.
#include <gtest/gtest.h>

#include "errors.h"
#include "strutil.h"

using namespace vx;

TEST(StrUtilTest, AnsiRoundTripAndRefusal) {
    TBytes all;
    // Byte 0 is left out of the set, which runs from 1 to 255 and so includes the unassigned
    // bytes.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<unsigned char>(b));
    std::string s = AnsiBytesToStr(all);
    EXPECT_EQ(StrToAnsiBytes(s, -1, -1, ' '), all);  // every byte survives
    EXPECT_EQ(AnsiBytesToStr(TBytes{0x80, 0xE9}), "\u20AC\u00E9");
    // characters the code page lacks and bytes that are not text become '?'
    EXPECT_EQ(StrToAnsiBytes("a\u4E2Db", -1, -1, ' '), (TBytes{'a', '?', 'b'}));
    // The literal is split because "\xC3b" would take the b as a further hex digit. 0xC3 needs a
    // continuation byte and b is none, so only 0xC3 becomes '?'.
    EXPECT_EQ(StrToAnsiBytes(std::string("a\xC3") + "b", -1, -1, ' '), (TBytes{'a', '?', 'b'}));
    // header names: cut to 4, not padded
    EXPECT_EQ(StrToAnsiBytes("ABCDEF", 4, -1, ' '), (TBytes{'A', 'B', 'C', 'D'}));
    // A limit of -1 switches padding off, so the text stays shorter than 4.
    EXPECT_EQ(StrToAnsiBytes("AB", 4, -1, ' '), (TBytes{'A', 'B'}));
    // The first character takes two bytes, so a cut by bytes would split it.
    EXPECT_EQ(BytesStrPad("\u00E9x", 1, -1, ' '), "\u00E9");  // cut by characters
    EXPECT_EQ(BytesStrPad("ab", 0, 4, '.'), "ab..");
    EXPECT_EQ(StrToAnsiStr("7", 3, '0', true), (TBytes{'0', '0', '7'}));
    EXPECT_EQ(StrToAnsiStr("7", 3, ' ', false), (TBytes{'7', ' ', ' '}));
    // The code is above 255, so the replacement is returned although the code page has a byte for
    // this character.
    EXPECT_EQ(CharToAnsiChar(0x20AC, '?'), '?');
    EXPECT_EQ(CharToAnsiChar(0xE9, '?'), 0xE9);
    EXPECT_EQ(AnsiCharToChar(0x80), "\u0080");  // no code-page mapping
}

TEST(StrUtilTest, EmbeddedBuffers) {
    // The calls below share this buffer, and several checks rely on what the call before left in
    // it, so their order matters.
    unsigned char buf[4] = {1, 2, 3, 4};
    EmbStrToAnsiStr("", buf, 4, '?');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "????");
    EmbStrToAnsiStr("AB", buf, 4, '?');
    EXPECT_EQ(buf[0], 'A');
    EXPECT_EQ(buf[1], 'B');
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[3], '?');  // left as it was
    EmbStrToAnsiStr("ABCDEFG", buf, 4, '?');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "ABCD");
    EmbStrToAnsiStr("X", nullptr, 4, '?');  // no buffer: nothing
    EmbStrToAnsiStr("X", buf, 0, '?');
    // Still the 'A' of "ABCDEFG", which shows that capacity 0 wrote nothing.
    EXPECT_EQ(buf[0], 'A');
    // The Z behind the zero byte must not show up in the result.
    const unsigned char name[4] = {'S', 0xE9, 0, 'Z'};
    EXPECT_EQ(EmbAnsiStrToStr(name, 4), "S\u00E9");
    // No zero byte lies within the capacity of 1, so the capacity itself ends the scan.
    EXPECT_EQ(EmbAnsiStrToStr(name, 1), "S");
}

TEST(StrUtilTest, CaseComparisonAndSearch) {
    EXPECT_EQ(StrUpper("abz\u00E9", false), "ABZ\u00E9");  // C locale: ASCII only
    EXPECT_EQ(StrLower("ABZ", true), "abz");
    EXPECT_TRUE(TextSame("Size", "sIZE"));
    EXPECT_FALSE(StrSame("Size", "size"));
    // Upper-cased, 65 is below 66; the raw bytes 97 and 66 would give the opposite order.
    EXPECT_LT(CompareText("a", "B"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_EQ(StrPos("P", "DPP", 1), 2);
    // The offset is inclusive: a match starting exactly at 3 is found.
    EXPECT_EQ(StrPos("P", "DPP", 3), 3);
    EXPECT_THROW(IndexInArray('a', "a", true, int64_t(1) << 40), ERangeError);
    // The int64_t argument selects the 64-bit overload, and the result 1 is a 0-based index.
    EXPECT_EQ(IndexInArray('A', "xa", false, int64_t(0)), 1);
}

TEST(StrUtilTest, QuotingPaddingTruncation) {
    EXPECT_EQ(QuotedString("it's", '\''), "'it''s'");
    // The zero character is added as a char because a string literal would end at it.
    EXPECT_EQ(XMLEncode(std::string("a'b\"c&<>") + '\0' + "d"), "a'b&quot;c&amp;&lt;&gt; d");
    // The field left holds the result expected of PADL and right that of PADR; they differ only
    // where padding is added.
    struct Case {
        const char* s;
        int64_t len;
        char c;
        int kind;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"7", 4, '0', 1, "0007", "7000"},
        {"12345", 4, '0', 1, "2345", "2345"},
        {"12345", 4, '0', 2, "1234", "1234"},
        {"12345", 4, '0', 0, "12345", "12345"},
        {"ab", 2, ' ', 0, "ab", "ab"},
        {"\u00E9", 3, '-', 0, "--\u00E9", "\u00E9--"},  // counted in characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PADL(c.s, c.len, c.c, c.kind), c.left) << c.s;
        EXPECT_EQ(PADR(c.s, c.len, c.c, c.kind), c.right) << c.s;
    }
    EXPECT_EQ(TruncateStr("abc", -1, 2), "");
}

TEST(StrUtilTest, SplitRemoveReplace) {
    TNameVal nv = SplitParam(" a = b ", "=", "", true, true);
    EXPECT_EQ(nv.Name, "a");
    EXPECT_EQ(nv.Value, "b");
    // Without a separator the whole text becomes the name, and the lead character is then removed.
    nv = SplitParam("-name", "=", "-/", true, true);
    EXPECT_EQ(nv.Name, "name");
    EXPECT_EQ(nv.Value, "");
    nv = SplitParam("k= v =w", "=", "", false, false);
    EXPECT_EQ(nv.Name, "k");
    EXPECT_EQ(nv.Value, " v =w");
    EXPECT_EQ(RemoveChars("aXbxc", "X", 1), "abc");
    EXPECT_EQ(RemoveChars("aXbxc", "X", 3), "aXbc");
    // A start past the end returns the text unchanged.
    EXPECT_EQ(RemoveChars("aXbxc", "X", 9), "aXbxc");
    EXPECT_EQ(RemoveChars("", "X", 1), "");
    std::vector<char> a{'a', 'x', 'X', 'b'};
    EXPECT_EQ(ReplaceChars(a, "x", '_', 0), (std::vector<char>{'a', '_', '_', 'b'}));
    // The start is 0-based here, so the x at index 1 stays and the X at index 2 is replaced.
    EXPECT_EQ(ReplaceChars(a, "x", '_', 2), (std::vector<char>{'a', 'x', '_', 'b'}));
}
