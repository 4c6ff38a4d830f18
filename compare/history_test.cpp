// Tests of history lines, creation texts, header summaries and suggested
// header names.
#include "history.h"

#include <gtest/gtest.h>

#include "hardata.h"
#include "hvheader.h"

namespace vx {
namespace {

std::string Rep(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(HistoryTest, SplitHistoryText) {
    const std::string words13 = Rep("abcdefghi ", 13);  // 130 characters
    const std::string path = "C:\\models\\version two\\" + Rep("x", 50) + "\\file.har";
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {Rep("y", 45), {Rep("y", 45)}},
        // cut after the last blank within 60 characters; later lines begin with three blanks
        {words13, {Rep("abcdefghi ", 6), "   " + Rep("abcdefghi ", 5), "   abcdefghi abcdefghi"}},
        // a path breaks after a backslash (the last break character within 60)
        {path, {"C:\\models\\version two\\", "   " + Rep("x", 50) + "\\", "   file.har"}},
        // no blank, backslash or comma: cut after character 60
        {Rep("z", 130), {Rep("z", 60), "   " + Rep("z", 57), "   " + Rep("z", 13)}},
        // a comma counts, and the blanks around the text go
        {"  \t" + Rep("w", 58) + ",more text\r\n", {Rep("w", 58) + ",", "   more text"}},
        {"", {}},
        {"   \t  ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitHistoryText(c.text), c.lines) << c.text;
}

TEST(HistoryTest, ContinuationsAlwaysAdvance) {
    // a continuation whose only blanks are its three leading ones is cut
    // after character 60, so the text always runs out
    const std::vector<std::string> lines = SplitHistoryText(Rep("q", 61) + " " + Rep("r", 200));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], Rep("q", 60));
    EXPECT_EQ(lines[1], "   q ");
    EXPECT_EQ(lines[2], "   " + Rep("r", 57));
    for (const std::string& l : lines) EXPECT_LE(l.size(), 60u);
}

TEST(HistoryTest, HistoryLinesOfAFileObject) {
    THarData hd;
    std::string e;
    ASSERT_FALSE(hd.HistoryHeader);
    ASSERT_TRUE(hd.AddHistoryLine("first line", e)) << e;
    ASSERT_TRUE(hd.HistoryHeader);
    EXPECT_EQ(hd.HistoryHeader->Header, "XXHS");
    EXPECT_EQ(hd.HistoryHeader->Name, "File History");
    EXPECT_EQ(hd.HistoryHeader->LenString, 60);
    ASSERT_TRUE(hd.AddHistoryLines({"  ", "second", Rep("abcdefghi ", 7)}, e)) << e;
    EXPECT_EQ(hd.HistoryHeader->NumString, 4);
    EXPECT_EQ(hd.HistoryHeader->StringRec,
              (THVDim1<std::string>{"", "first line", "second", Rep("abcdefghi ", 6), "   abcdefghi"}));

    // a header holding no strings cannot take history lines
    THVHeader real("RR", "real");
    real.SetHeadType("RE");
    EXPECT_FALSE(real.AddHistLine("x", e));
    EXPECT_EQ(e, "StringRec=nil [AddHistLine]");
}

TEST(HistoryTest, CreationTexts) {
    THarData hd;
    std::string s, e;
    // nothing recorded: empty texts, still success
    EXPECT_TRUE(hd.GetCreationDate(s, e));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(hd.GetCreationDetails(s, e));
    EXPECT_EQ(s, "");
    EXPECT_EQ(hd.HistoryCaption(), "");

    ASSERT_TRUE(hd.SetCreationDateHeader("16/12/2025", e)) << e;
    ASSERT_TRUE(hd.SetCreatingProgHeader("Vendrix", e)) << e;
    hd.CreatingProgHeader->StringRec[1] = "  MyProg ";
    hd.CreatingProgHeader->StringRec[2] = "lib 1";
    EXPECT_TRUE(hd.GetCreationProg(s, e));
    EXPECT_EQ(s, "myprog");
    EXPECT_TRUE(hd.GetCreationDate(s, e));
    EXPECT_EQ(s, "at 16/12/2025");
    EXPECT_TRUE(hd.GetCreationDetails(s, e));
    EXPECT_EQ(s, "\r\nCreated at 16/12/2025\r\nby program   MyProg \r\nwith routines from lib 1");
    EXPECT_EQ(hd.HistoryCaption(), s + "\r\ncompiled with " + hd.CreatingProgCompilerHeader->StringRec[1]);

    // headers with fewer strings than they should hold are read no further
    hd.CreatingProgHeader->NumString = 1;
    hd.CreatingProgHeader->StringRec.resize(2);
    hd.CreationDateHeader->NumString = 0;
    hd.CreatingProgCompilerHeader->StringRec.clear();
    EXPECT_TRUE(hd.GetCreationDetails(s, e));
    EXPECT_EQ(s, "\r\nby program   MyProg \r\nwith routines from ");
    EXPECT_EQ(hd.HistoryCaption(), s);
}

TEST(HistoryTest, HedSumSetsTheSummary) {
    PHVHeader h;
    std::string e;
    TDims d = TDims::Ones();
    d[7] = 3;
    ASSERT_TRUE(CreateUnLabelledRE(h, "RR", "real", 1, d, true, e)) << e;
    h->RealMat.Data()[0] = -4;
    h->RealMat.Data()[1] = 0.5;
    ASSERT_TRUE(h->HedSum(true, e)) << e;
    EXPECT_TRUE(h->HedSumCalled);
    EXPECT_EQ(h->RealMat.LargestAbsValue, -4);
    EXPECT_EQ(h->RealMat.SmallestAbsValue, 0.5);
}

TEST(HistoryTest, SuggestNewHeader) {
    THarData hd;
    std::string e;
    PHVHeader h;
    THVDim1<std::string> s;
    ASSERT_TRUE(Create1C(h, "NH07", "taken", s, 0, 4, e));
    hd.AddItem(h);
    EXPECT_EQ(hd.SuggestNewHeader("ab"), "AB  ");
    struct Case {
        int32_t next;
        std::string suggest, answer;
    };
    const std::vector<Case> cases = {
        {7, "XXAB", "NH08"},  // reserved; NH07 is taken
        {3, "", "NH03"},      {42, "a-b", "NH42"}, {123, "NH07", "N123"}, {1234, "xx", "1234"},
        {10000, "XX", "NH00"},
    };
    for (const Case& c : cases) {
        hd.NextHedNo = c.next;
        EXPECT_EQ(hd.SuggestNewHeader(c.suggest), c.answer) << c.next;
        // not advanced past the answer
        EXPECT_EQ(hd.SuggestNewHeader(c.suggest), c.answer) << c.next;
    }
}

}  // namespace
}  // namespace vx
