// The selector letters of the variable description headers: the suffix
// each gives to the long names of "VARS" and of the argument headers, read
// back by the independent parser.
#include <gtest/gtest.h>

#include "result_headers_support.h"
#include "run/variable_headers.h"

namespace hv {
namespace {

using namespace resulttest;

class VariableSelectors : public ResultHeaders {};

TEST_F(VariableSelectors, LongNameSuffixes) {
  struct Case {
    const char* sel;
    const char* vars;  // long name of "VARS"
    const char* vcna;  // long name of "VCNA"
  };
  const Case cases[] = {
      {"c", "Names of the variables (condensed only)",
       "VCNIND - number of arguments for variables (condensed only)"},
      {"b", "Names of the variables (condensed+backsolved)",
       "VCNIND - number of arguments for variables (condensed+backsolved)"},
      {"?", "Names of the variables", "VCNIND - number of arguments for variables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sel);
    const std::string name = std::string("sel") + (c.sel[0] == '?' ? "q" : c.sel) + ".har";
    const std::int32_t u = new_ha(name);
    wrvars(u, "ha", c.sel, 1, 1, SV{"v"}, IV{3}, e_);
    wrvcal(u, "ha", c.sel, 1, IV{1}, 1, IV{2}, SV{"label"}, e_);
    close_keep(u);
    const vxparse::File f = parse(name);
    ASSERT_NE(f.Find("VARS"), nullptr);
    EXPECT_EQ(f.Find("VARS")->longName, pad(c.vars, 70));
    EXPECT_EQ(f.Find("VCNA")->longName, pad(c.vcna, 70));
    EXPECT_EQ(strings(f.Find("VARS")), SV{pad("v", 15)});
    EXPECT_EQ(column(f.Find("VCAR")), IV{2});
  }
}

}  // namespace
}  // namespace hv
