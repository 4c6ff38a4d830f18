// Tests of the command-line parameter list: loading, lookups with and
// without letter case and within ranges, values after a parameter, the
// cursor, the rebuilt command line and the process-wide instance.
#include "cmdparams.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(CmdParams, ValuesAfterParameters) {
    TCmdLineParams p;
    p.LoadParamsFrom({"/opt/hv/Vendrix", "-o", "file.txt"});
    EXPECT_EQ(p.ExeName(), "/opt/hv/Vendrix");
    EXPECT_EQ(p.ExePath(), "/opt/hv/");
    EXPECT_EQ(p.ParamCount(), 2);
    EXPECT_EQ(p.LastIndex(), 0);
    // The lookup puts the cursor on 0, then reading the value moves it to 1.
    EXPECT_EQ(p.ValueAfterParam("-o", "def"), "file.txt");
    EXPECT_EQ(p.LastIndex(), 1);
    EXPECT_EQ(p.ValueAfterParam(1, "def"), "def");
    EXPECT_EQ(p.ValueAfterParam(-1, "def"), "def");
    EXPECT_EQ(p.ValueAfterParam(0, "def"), "file.txt");

    p.LoadParamsFrom({"Vendrix", "-o"});
    EXPECT_EQ(p.ValueAfterParam("-o", "def"), "def");
    // "-o" was found at 0 but has no follower, so the default came back and the cursor stayed on
    // the parameter.
    EXPECT_EQ(p.LastIndex(), 0);
    EXPECT_FALSE(p.ExePath().empty());  // the program module's folder

    p.LoadParamsFrom({"Vendrix", "-n", "one", "x", "-n"});
    // The third value is the second "-n" itself: values are not checked for being parameter names.
    EXPECT_EQ(p.ValuesAfterParam("-n", 3, "d"), (std::vector<std::string>{"one", "x", "-n"}));
    // Starting at 1 skips the first "-n" and finds the one at 3, which is last, so all three slots
    // keep the default.
    EXPECT_EQ(p.ValuesAfterParam("-n", 3, "d", false, 1), (std::vector<std::string>{"d", "d", "d"}));
    p.LoadParamsFrom({"Vendrix", "-n", "one"});
    EXPECT_EQ(p.ValuesAfterParam("-n", 3, "d"), (std::vector<std::string>{"one", "d", "d"}));
    EXPECT_EQ(p.ValuesAfterParam(0, 2, "d"), (std::vector<std::string>{"one", "d"}));
}

TEST(CmdParams, LookupsRangesAndCursor) {
    TCmdLineParams p;
    p.LoadParamsFrom({"Vendrix", "a", "-O", "b", "-o", "key=v=w"});
    // Without regard to case "-O" at 1 matches first; the exact search goes on to 3.
    EXPECT_EQ(p.IndexOfParam("-o"), 1);
    EXPECT_EQ(p.IndexOfParam("-o", true), 3);
    EXPECT_EQ(p.IndexOfParam("-o", false, 2), 3);
    // The end is exclusive, so just position 0 is searched here.
    EXPECT_EQ(p.IndexOfParam("-o", false, 0, 1), -1);
    // Bounds outside the list are brought to 0 and 5 instead of failing.
    EXPECT_EQ(p.IndexOfParam("-o", false, -5, 99), 1);
    EXPECT_TRUE(p.HasParam("A"));
    EXPECT_FALSE(p.HasParam("A", true));
    // A failed search leaves the cursor at -1.
    EXPECT_EQ(p.LastIndex(), -1);
    EXPECT_EQ(p.CurrentParam(), "");
    EXPECT_TRUE(p.HasMoreParams());
    EXPECT_EQ(p.NextParam(), "a");
    EXPECT_EQ(p.LastIndex(), 0);
    // Puts the cursor on 3, so that the next step reads "key=v=w" at 4 and cuts after the first
    // '='.
    p.IndexOfParam("-o", true);
    EXPECT_EQ(p.NextParam('='), "v=w");
    EXPECT_FALSE(p.HasMoreParams());
    // Moves the cursor to 5, one past the last parameter.
    EXPECT_EQ(p.NextParam(), "");
    EXPECT_TRUE(p.HasMoreParams(2, 5));
    EXPECT_FALSE(p.HasMoreParams(3, 4));
    EXPECT_EQ(TCmdLineParams::ValueAfterChar("a=b=c", '='), "b=c");
    EXPECT_EQ(TCmdLineParams::ValueAfterChar("abc", '='), "");
    EXPECT_EQ(TCmdLineParams::ValueAfterChar("abc", '\0'), "abc");
}

TEST(CmdParams, CommandLineAndProcessInstance) {
    TCmdLineParams p;
    p.LoadParamsFrom({"/bin/Vendrix", "a b", "c"});
    EXPECT_EQ(p.GetCmdLine(), "\"/bin/Vendrix\" \"a b\" c");
    // The process-wide instance holds this test program's own parameters.
    TCmdLineParams& c = CLP();
    EXPECT_EQ(&c, &CLP());
    // The name comes from the executable link, so the test program's path must contain this text.
    EXPECT_NE(c.ExeName().find("test_compare"), std::string::npos);
    EXPECT_EQ(c.ExeName().front(), '/');
    FreeCLP();
    // A fresh instance is loaded here, with its cursor at the start.
    EXPECT_EQ(CLP().LastIndex(), 0);
    FreeCLP();
}

}  // namespace
}  // namespace vx
