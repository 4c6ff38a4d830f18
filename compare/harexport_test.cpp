// Tests of the text and delimited export: text data blocks of real, string
// and integer headers parsed back by the test, the blank lines between
// blocks, the factor, long-name quoting, labelled and unlabelled delimited
// lists, the whole-file writers, the report of small elements and the
// failures.
#include "harexport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../tests/compare/solfixture.h"
#include "checkedmem.h"
#include "matarith.h"

namespace vx {
namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(f, l)) lines.push_back(l);
    return lines;
}

std::vector<std::string> Split(const std::string& s, char d) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, d)) out.push_back(cur);
    if (!s.empty() && s.back() == d) out.push_back("");
    return out;
}

// A real header: file dimensions, values with dimension 1 fastest, and
// optional set names and element lists (file order).
PHVHeader Real(const std::string& name, const std::string& longName, const std::vector<int64_t>& dims,
               const std::vector<double>& values, const std::vector<std::string>& sets = {},
               const std::vector<std::vector<std::string>>& elems = {}) {
    TDims d = TDims::Ones();
    for (size_t j = 0; j < dims.size(); ++j) d[int(8 - (j + 1))] = dims[j];
    PHVHeader H;
    std::string e;
    EXPECT_TRUE(CreateUnLabelledRE(H, name, longName, int32_t(dims.size()), d, true, e)) << e;
    THVDim1<double> v(values.size() + 1);
    std::copy(values.begin(), values.end(), v.begin() + 1);
    if (!values.empty()) {
        EXPECT_TRUE(Vec2RealHVMat(H->RealMat, v, e)) << e;
    }
    if (!sets.empty()) {
        THVSetRecArr recs;
        for (size_t j = 0; j < sets.size(); ++j) {
            recs[int(j + 1)] = std::make_unique<TSetRec>();
            TSetRec& s = *recs[int(j + 1)];
            s.SetName = sets[j];
            s.SetLen = int32_t(dims[j]);
            if (j < elems.size() && !elems[j].empty()) {
                s.ElmsKnown = true;
                s.SetElms.push_back("");
                s.SetElms.insert(s.SetElms.end(), elems[j].begin(), elems[j].end());
            }
        }
        EXPECT_TRUE(SetREDetailsFromHVSetRecArr(recs, "coef" + name, int32_t(dims.size()), H.get(), e)) << e;
    }
    EXPECT_TRUE(H->CompleteHeaderRecord(e)) << e;
    return H;
}

PHVHeader Ints(const std::string& name, int rows, int cols) {
    auto H = std::make_unique<THVHeader>(name, "integers");
    H->SetHeadType("2I");
    std::string e;
    EXPECT_TRUE(H->Alloc2IArr(rows, cols, e)) << e;
    H->NumRow = rows;
    H->NumCol = cols;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) H->SetIntArrElm(r, c, r * 10 + c);
    return H;
}

// One block of the text data format read back: the sizes and name of the
// header line and the values of the lines that follow.
struct TextBlock {
    std::vector<int64_t> sizes;
    std::string kind, name, longName;
    std::vector<std::vector<std::string>> rows;
    int blanksAfter = 0;
};

std::vector<TextBlock> ParseText(const std::vector<std::string>& lines) {
    std::vector<TextBlock> blocks;
    for (size_t k = 0; k < lines.size();) {
        TextBlock b;
        const std::string& h = lines[k++];
        EXPECT_EQ(h.back(), ';') << h;
        const size_t q1 = h.find('"');
        std::istringstream head(h.substr(0, q1));
        std::string w;
        while (head >> w) {
            if (std::isdigit(static_cast<unsigned char>(w[0])))
                b.sizes.push_back(std::stoll(w));
            else
                b.kind += w + " ";
        }
        const size_t q2 = h.find('"', q1 + 1);
        b.name = h.substr(q1 + 1, q2 - q1 - 1);
        const size_t q3 = h.find('"', q2 + 1), q4 = h.rfind('"');
        b.longName = h.substr(q3 + 1, q4 - q3 - 1);
        int64_t expectRows = 0;
        if (b.kind.rfind("Real", 0) == 0) {
            int64_t rest = 1;
            for (size_t j = 1; j < b.sizes.size(); ++j) rest *= j == 1 ? 1 : b.sizes[j];
            expectRows = b.sizes[0] * (b.sizes.size() > 2 ? rest : 1);
        } else if (b.kind.find("Strings") != std::string::npos) {
            expectRows = b.sizes[0];
        } else {
            expectRows = b.sizes.size() == 2 ? b.sizes[0] : 1;
        }
        for (int64_t r = 0; r < expectRows && k < lines.size(); ++r) {
            if (lines[k].empty()) {
                ++k;
                --r;
                continue;
            }
            b.rows.push_back(Split(lines[k++], ','));
        }
        while (k < lines.size() && lines[k].empty()) {
            ++b.blanksAfter;
            ++k;
        }
        blocks.push_back(b);
    }
    return blocks;
}

std::vector<double> Numbers(const TextBlock& b) {
    std::vector<double> v;
    for (const auto& r : b.rows)
        for (const auto& s : r) v.push_back(std::stod(s));
    return v;
}

struct Export : ::testing::Test {
    vxtest::TempDir dir{"export"};
};

TEST_F(Export, RealBlocksFactorsAndBlankLines) {
    const std::string f = dir.file("a.txt");
    std::string e;
    PHVHeader A = Real("AB23", "two \"by\" three", {2, 3}, {1, 2, 3, 4, 0, 6});
    ASSERT_TRUE(A->SaveHeaderAsHolTextFile(f, 1, e)) << e;
    std::vector<std::string> lines = ReadLines(f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "2 3 Real SpreadSheet Header \"AB23\" LongName \"two 'by' three\";");
    // One line per index of dimension 1, values over dimension 2.
    EXPECT_EQ(lines[1], "1,3,0");
    EXPECT_EQ(lines[2], "2,4,6");

    ASSERT_TRUE(A->SaveHeaderAsHolTextFile(f, 100, e)) << e;
    std::vector<TextBlock> b = ParseText(ReadLines(f));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(Numbers(b[0]), (std::vector<double>{100, 300, 0, 200, 400, 600}));
    EXPECT_EQ(b[0].blanksAfter, 0);

    PHVHeader B = Real("B232", "", {2, 3, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(B->SaveHeaderAsHolTextFile(f, 1, e)) << e;
    lines = ReadLines(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 3 2 Real SpreadSheet Header \"B232\" LongName \"?\";", "1,3,5",
                                               "2,4,6", "", "7,9,11", "8,10,12", ""}));

    // Four dimensions: one more empty line after each run over dimension 3.
    std::vector<double> v(16);
    for (int i = 0; i < 16; ++i) v[size_t(i)] = i + 1;
    PHVHeader C = Real("C4", "four", {2, 2, 2, 2}, v);
    ASSERT_TRUE(C->SaveHeaderAsHolTextFile(f, 1, e)) << e;
    lines = ReadLines(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 2 2 2 Real SpreadSheet Header \"C4  \" LongName \"four\";", "1,3",
                                               "2,4", "", "5,7", "6,8", "", "", "9,11", "10,12", "", "13,15",
                                               "14,16", "", ""}));

    // No dimensions, and no elements.
    PHVHeader S = Real("SCAL", "scalar", {}, {0.5});
    ASSERT_TRUE(S->SaveHeaderAsHolTextFile(f, 1, e)) << e;
    EXPECT_EQ(ReadLines(f), (std::vector<std::string>{"1 Real SpreadSheet Header \"SCAL\" LongName \"scalar\";", "0.5"}));
    PHVHeader Z = Real("ZERO", "empty", {0, 2}, {});
    ASSERT_TRUE(Z->SaveHeaderAsHolTextFile(f, 1, e)) << e;
    EXPECT_EQ(ReadLines(f), (std::vector<std::string>{"0 2 Real SpreadSheet Header \"ZERO\" LongName \"empty\";", ""}));
}

TEST_F(Export, StringIntegerAndUnknownHeaders) {
    const std::string f = dir.file("s.txt");
    std::string e;
    PHVHeader C;
    THVDim1<std::string> s{"", "alpha", "be"};
    ASSERT_TRUE(Create1C(C, "STRS", "names", s, 2, 5, e)) << e;
    ASSERT_TRUE(C->SaveHeaderAsHolTextFile(f, 1, e)) << e;
    EXPECT_EQ(ReadLines(f),
              (std::vector<std::string>{"2 Strings Length 5 Header \"STRS\" LongName \"names\";", "alpha", "be"}));
    struct Case {
        int rows, cols;
        std::string first;
        std::vector<std::string> data;
    };
    for (const Case& c : std::vector<Case>{{1, 5, "5", {"11,12,13,14,15"}},
                                           {3, 1, "3", {"11", "21", "31"}},
                                           {2, 2, "2 2", {"11,12", "21,22"}},
                                           {0, 3, "0 3", {""}}}) {
        PHVHeader I = Ints("INTS", c.rows, c.cols);
        ASSERT_TRUE(I->SaveHeaderAsHolTextFile(f, 1, e)) << e;
        std::vector<std::string> want{c.first + " Integer SpreadSheet Header \"INTS\" LongName \"integers\";"};
        want.insert(want.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(ReadLines(f), want);
    }
    PHVHeader X = std::make_unique<THVHeader>("ODD ", "odd");
    X->SetHeadType("XY");
    EXPECT_FALSE(X->SaveHeaderAsHolTextFile(f, 1, e));
    EXPECT_EQ(e, "unknown header type: \"XY\" [WriteHeadAsText] [SaveHeaderAsHolTextFile]");
    EXPECT_FALSE(X->SaveHeaderAsHolTextFile(dir.file("no/such/dir.txt"), 1, e));
    EXPECT_EQ(e.rfind("Cannot create file ", 0), 0u) << e;
    EXPECT_NE(e.find("[TxtCreate] [SaveHeaderAsHolTextFile]"), std::string::npos) << e;
}

TEST_F(Export, WholeFileAsTextAndCsv) {
    THarData HD;
    std::string e;
    PHVHeader a = Real("AAAA", "first", {2, 2}, {1, 0, -3, 4.25}, {"REG", ""}, {{"north", "south"}});
    PHVHeader c;
    THVDim1<std::string> s{"", "x"};
    ASSERT_TRUE(Create1C(c, "STRS", "s", s, 1, 1, e));
    PHVHeader b = Real("BBBB", "second", {3}, {0, 0, 7});
    ASSERT_TRUE(HD.AddHeaderNil(a, e)) << e;
    ASSERT_TRUE(HD.AddHeaderNil(c, e)) << e;
    ASSERT_TRUE(HD.AddHeaderNil(b, e)) << e;

    const std::string t = dir.file("all.txt");
    ASSERT_TRUE(HD.SaveHARasHolTextFile(t, e)) << e;
    std::vector<TextBlock> blocks = ParseText(ReadLines(t));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].name, "AAAA");
    EXPECT_EQ(Numbers(blocks[0]), (std::vector<double>{1, -3, 0, 4.25}));
    EXPECT_EQ(blocks[1].rows, (std::vector<std::vector<std::string>>{{"x"}}));
    EXPECT_EQ(Numbers(blocks[2]), (std::vector<double>{0, 0, 7}));

    const std::string csv = dir.file("all.csv");
    int32_t n = 0;
    ASSERT_TRUE(HD.SaveHARasCSVFile(csv, true, false, false, false, false, ',', n, e)) << e;
    EXPECT_EQ(n, 2);
    std::vector<std::string> lines = ReadLines(csv);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("!Header: AAAA, dimensions: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(", description: first"), std::string::npos) << lines[0];
    // The second dimension has neither a set name nor element names.
    EXPECT_EQ(lines[1], "REG,index 2,Value");
    EXPECT_EQ(lines[2], "north,1,1");
    EXPECT_EQ(lines[3], "north,2,-3");  // zero at (south,1) skipped
    EXPECT_EQ(lines[4], "south,2,4.25");
    EXPECT_EQ(lines[5].rfind("!Header: BBBB", 0), 0u);
    EXPECT_EQ(lines[6], "index 1,Value");
    EXPECT_EQ(lines[7], "3,7");

    // Zeros, header and coefficient columns, another delimiter, no heading.
    ASSERT_TRUE(HD.GetHeadItem(3)->SaveHeaderAsCSVFile(csv, false, true, true, true, true, ';', e)) << e;
    // (BBBB has no sets, so no coefficient name.)
    EXPECT_EQ(ReadLines(csv), (std::vector<std::string>{"BBBB;;1;0", "BBBB;;2;0", "BBBB;;3;7"}));
    ASSERT_TRUE(HD.GetHeadItem(1)->SaveHeaderAsCSVFile(csv, false, false, true, true, false, ',', e)) << e;
    EXPECT_EQ(ReadLines(csv)[0], "coefAAAA,north,1,1");
    ASSERT_TRUE(HD.GetHeadItem(3)->SaveHeaderAsCSVFile(csv, false, false, false, true, true, ';', e)) << e;
    EXPECT_EQ(ReadLines(csv)[0], "Header,Coeff,index 1;Value");
    // A header of zeros only writes at most its description and heading.
    PHVHeader z = Real("ZZZZ", "zeros", {2}, {0, 0});
    ASSERT_TRUE(z->SaveHeaderAsCSVFile(csv, true, false, false, false, false, ',', e)) << e;
    EXPECT_EQ(ReadLines(csv).size(), 2u);
    // Other types write nothing and succeed.
    ASSERT_TRUE(HD.GetHeadItem(2)->SaveHeaderAsCSVFile(csv, true, true, false, false, false, ',', e)) << e;
    EXPECT_TRUE(ReadLines(csv).empty());
    // A real header without its values.
    PHVHeader nil = Real("NIL ", "nil", {2}, {1, 2});
    nil->RealMat.FreeMat();
    EXPECT_FALSE(nil->SaveHeaderAsCSVFile(csv, true, true, false, false, false, ',', e));
    EXPECT_EQ(e, "p1 is nil pointer at header NIL  [WriteHeadAsCSV] [SaveHeaderAsCSVFile]");
}

TEST_F(Export, ElementsBelowALimit) {
    std::string q, e;
    int32_t n = -1;
    PHVHeader P = Real("POSI", "positive", {3}, {1, 0, 2}, {"COM"}, {{"a", "b", "c"}});
    ASSERT_TRUE(P->SomeElmsLessThan(q, n, 0, 3, ',', e));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(q, "There were NO elements less than 0");
    PHVHeader N = Real("NEGS", "negative", {5, 1}, {-1, -2, 3, -4, -5}, {"", "ONE"});
    ASSERT_TRUE(N->SomeElmsLessThan(q, n, 0, 3, ',', e));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(q, "The first 3 elements less than 0 were:\r\nindex 1,ONE,\tValue\r\n1,1, \t-1\r\n2,1, \t-2\r\n4,1, \t-4");
    ASSERT_TRUE(N->SomeElmsLessThan(q, n, -3, 3, ',', e));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(q, "There were 2 elements less than -3, as follows:\r\nindex 1,ONE,\tValue\r\n4,1, \t-4\r\n5,1, \t-5");
    // NaN is never below the limit.
    PHVHeader W = Real("NANS", "nan", {2}, {std::nan(""), -1});
    ASSERT_TRUE(W->SomeElmsLessThan(q, n, 0, 5, ',', e));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ElemToStr(nullptr, 7, ';'), "7;");
}

}  // namespace
}  // namespace vx
