// A real into a text field by each numeric edit form, left-adjusted, with
// the length written; the figure of the memory reports; and the refusals.
#include <gtest/gtest.h>

#include <functional>

#include "core/mgr2dnc.h"
#include "core/testing_child.h"

namespace hv {
namespace {

TEST(Mgr2dnc, EditForms) {
  const struct {
    double value;
    const char* type;
    int w, d, e;
    std::string text;
  } cases[] = {
      {1.5, "F", 10, 2, 0, "1.50"},
      {1.5, "F  ", 10, 2, 3, "1.50"},  // trailing blanks ignored; F has no exponent
      {-0.25, "F", 8, 3, 0, "-0.250"},
      {12345678.9, "F", 10, 2, 0, "**********"},
      {1234.6, "E", 10, 3, 0, "0.123E+04"},
      {1234.6, "E", 12, 3, 3, "0.123E+004"},
      {1234.6, "D", 10, 3, 0, "0.123D+04"},
      {1234.6, "ES", 10, 3, 0, "1.235E+03"},
      {1.5, "G", 10, 3, 0, "1.50"},
      {123456.0, "EN", 12, 3, 0, "123.456E+03"},
      {0.00123, "EN", 10, 2, 0, "1.23E-03"},
      {999.9999, "EN", 10, 2, 0, "1.00E+03"},
      {0.0, "EN", 10, 2, 0, "0.00E+00"},
      // Wide fields keep every decimal asked for.
      {0.0, "EN", 100, 80, 0, "0." + std::string(80, '0') + "E+00"},
      {123.0, "EN", 100, 80, 0, "123." + std::string(80, '0') + "E+00"},
  };
  for (const auto& c : cases) {
    std::string field(std::max<std::size_t>(16, static_cast<std::size_t>(c.w)), '#');
    std::int32_t len = 0;
    std::string e(70, ' ');
    mgr2dnc(c.value, c.type, c.w, c.d, c.e, field, len, e);
    const std::string want = c.text;
    EXPECT_EQ(field, want + std::string(field.size() - want.size(), ' ')) << c.type << " " << c.value;
    EXPECT_EQ(len, static_cast<std::int32_t>(want.size())) << c.type << " " << c.value;
  }
}

TEST(Mgr2dnc, MegabyteFigures) {
  std::string e(70, ' ');
  EXPECT_EQ(megabyte_figure(9999.99f, e), "9999.99");
  EXPECT_EQ(megabyte_figure(10000.0f, e), "10000.0");
  EXPECT_EQ(megabyte_figure(0.0f, e), "0.00");
  EXPECT_EQ(megabyte_figure1(3.14159f, e), "3.1");
}

TEST(Mgr2dnc, Refusals) {
  const struct {
    const char* tag;
    std::function<void()> run;
    const char* text;
  } stops[] = {
      {"type",
       [] {
         std::string f(10, ' '), e(70, ' ');
         std::int32_t n = 0;
         mgr2dnc(1.0, "X", 10, 2, 0, f, n, e);
       },
       "E-illegal formattype"},
      {"field",
       [] {
         std::string f(8, ' '), e(70, ' ');
         std::int32_t n = 0;
         mgr2dnc(1.0, "F", 10, 2, 0, f, n, e);
       },
       "E-char string too small for field width"},
      {"decimals",
       [] {
         std::string f(10, ' '), e(70, ' ');
         std::int32_t n = 0;
         mgr2dnc(1.0, "E", 10, 6, 2, f, n, e);
       },
       "E-ndecimal+nexponents too big"},
  };
  for (const auto& s : stops) {
    testing_child::start_run_state();
    HV_EXPECT_EXIT_CAPTURED(s.run(), 4, s.tag);
    const std::string out = testing_child::read_captured(s.tag).out;
    EXPECT_NE(out.find(s.text), std::string::npos) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE:MGR2DNC)"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv
