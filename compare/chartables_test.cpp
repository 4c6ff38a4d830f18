// Tests of the character tables, number text and memory figures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "chartables.h"
#include "memstat.h"

using namespace vx;

TEST(CharTablesTest, NumRep) {
    struct Case {
        double x;
        const char* want;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, "0"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {123.456, "123.456"},
        {2, "2"},
        {10000000, "10000000"},
        {100000000, "100000000"},  // the bound itself is fixed
        {0.01, "0.01"},
        {0.005, "5.00000000000000E-0003"},
        {1e10, "1.00000000000000E+0010"},
        {-1e10, "-1.00000000000000E+0010"},
        {0.123456789012345, "0.12345678901"},
        {0.0123456789012345, "0.012345678901"},
        {1234567.891, "1234567.891"},
        {std::nan(""), "Nan"},
        {inf, "+Inf"},
        {-inf, "-Inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumRep(c.x), c.want) << c.x;
}

TEST(CharTablesTest, TextHelpers) {
    EXPECT_EQ(RemoveTrailingZero("100"), "100");
    EXPECT_EQ(RemoveTrailingZero("2.500"), "2.5");
    EXPECT_EQ(RemoveTrailingZero("3.000"), "3");
    EXPECT_EQ(CharRange('Z', 'A'), CharRange('A', 'Z'));
    EXPECT_EQ(CharRange('A', 'Z').size(), 26u);
    EXPECT_EQ(CharRange('x', 'x'), "x");
    EXPECT_EQ(Trim(" \t \t "), "");
    EXPECT_EQ(Trim("\t a b \n"), "a b");
    EXPECT_TRUE(CharInSet('P', "ODAPM"));
    EXPECT_FALSE(CharInSet('p', "ODAPM"));
    const TCharTables& t = CharTables();
    const std::pair<const std::string*, size_t> lengths[] = {
        {&t.DigitChars, 10},     {&t.UpperChars, 26},         {&t.DigitUpperChars, 36}, {&t.LowerChars, 26},
        {&t.DigitLowerChars, 36}, {&t.LetterChars, 52},       {&t.AlnumChars, 62},      {&t.GraphChars, 94},
        {&t.PrintChars, 95},     {&t.PathChars, 69},          {&t.SignedIntChars, 12},  {&t.DecimalChars, 11},
        {&t.SignedDecimalChars, 13}, {&t.NumberChars, 15},    {&t.LetterChars2, 52},    {&t.IdentChars, 63},
        {&t.IdentAtChars, 64},   {&t.UpperIdentChars, 39},    {&t.UpperWordChars, 37},
    };
    for (auto [s, n] : lengths) EXPECT_EQ(s->size(), n) << *s;
    EXPECT_EQ(t.PathChars.substr(62), " _-:.\\~");
}

TEST(CharTablesTest, HoldScreenOnlyWhenAsked) {
    std::ostringstream out;
    std::istringstream in("\n");
    General().IsConsole = true;
    HoldScreen(false, out, in);
    EXPECT_EQ(out.str(), "");
    HoldScreen(true, out, in);
    EXPECT_EQ(out.str(), "Press return to close this console window.\n");
    General().IsConsole = false;
    HoldScreen(true, out, in);
    EXPECT_EQ(out.str(), "Press return to close this console window.\n");
}

TEST(MemStatTest, FreeMemorySaturates) {
    TMemStat m;
    m.TotalPhysMB = 8192;
    m.AvailVirtualMB = 134217727;
    EXPECT_EQ(MemFreeMbOf(m), 8142u);
    m.TotalPhysMB = 40;  // below 50 MB the figure is 0, never an error
    EXPECT_EQ(MemFreeMbOf(m), 0u);
    m.TotalPhysMB = 8192;
    m.AvailVirtualMB = 100;
    EXPECT_EQ(MemFreeMbOf(m), 50u);

    TMemStat real;
    HVGetMemStat(real);
    EXPECT_GT(real.TotalPhysMB, 0u);
    EXPECT_LE(real.AvailPhysMB, real.TotalPhysMB);
    EXPECT_LE(real.MemoryLoad, 100u);
    EXPECT_GT(WorkingSetMB(), 0u);
    EXPECT_EQ(GetTotalMbPhysicalRAM(), real.TotalPhysMB);
    TMemStat basic;
    GetMemStat(basic);
    EXPECT_GT(basic.TotalPhysMB, 0u);

    // The figure from the inputs read once is the figure of the full status;
    // asked again, it reads nothing more.
    MemStat().Known = false;
    EXPECT_EQ(MemFreeMb(), MemFreeMbOf(real));
    const uint64_t reads = MemStat().SystemReads;
    for (int k = 0; k < 100; ++k) MemFreeMb();
    if (!MemStat().VirtualLimited) {
        EXPECT_EQ(MemStat().SystemReads, reads);
    }
}

#include "commonfunc.h"

TEST(CommonFuncTest, StartUpTables) {
    const CommonFuncState& s = CommonFunc();
    EXPECT_EQ(s.Base64Std.size(), 64u);
    EXPECT_EQ(s.Base64Std.substr(62), "+/");
    EXPECT_EQ(s.Base64Own.size(), 64u);
    EXPECT_EQ(s.BlankChars.size(), 51u);  // line feed occurs twice
    EXPECT_EQ(s.ProgramName, "test_compare");
    EXPECT_EQ(s.GcgPath.substr(s.GcgPath.size() - 17), "/test_compare.gcg");
}
