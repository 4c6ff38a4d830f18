#include "run/program_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"

namespace hv {
namespace {

TEST(Ssmnth, MonthNamesInAnyCaseAndLength) {
  struct Case {
    const char* text;
    bool found;
    const char* abbrev;
  };
  const Case cases[] = {{"January", true, "Jan"}, {"DECEMBER", true, "Dec"}, {"sep", true, "Sep"},
                        {"mAy", true, "May"},     {"ja", false, "ja "},      {"Foo", false, "Foo"},
                        {"", false, "   "},       {"Octopus", true, "Oct"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool found = !c.found;
    std::string abbrev(3, '?'), e(70, ' ');
    ssmnth(c.text, found, abbrev, e);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(abbrev, c.abbrev);
  }
}

TEST(Abtpnv, ShortIdentifications) {
  testing_child::start_run_state();
  struct Case {
    const char* caller;
    const char* prognv;
    const char* result;
  };
  const Case cases[] = {
      {"mg", "<trevo12 28-SEP-2018 (a MERQO-generated program)>", "<trevo12 28-SEP-2018>"},
      {"mg", "<trevo12 28-SEP-2018>", "<trevo12 28-SEP-2018>"},
      {"dx", "<DORPAX Version 4.1 January 2018>", "<DORPAX v4.1 Jan-2018>"},
      {"dx", "<DORPAX Version 4.1 Smarch 2018>", "<DORPAX Version 4.1 Smarch 2018>"},
      {"dx", "<DORPAX Version 4.1 May 18>", "<DORPAX Version 4.1 May 18>"},
      {"dx", "<DORPAX Release 4.1 May 2018>", "<DORPAX Release 4.1 May 2018>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prognv);
    std::string out(70, '?'), e(70, ' ');
    abtpnv(c.caller, tf_fit(c.prognv, 70), out, e);
    EXPECT_EQ(out, tf_fit(c.result, 70));
  }
}

TEST(Abtpnv, AnotherCallerIsAnInternalError) {
  std::string out(70, ' '), e(70, ' ');
  HV_EXPECT_EXIT_CAPTURED(abtpnv("mq", "<x>", out, e), 4, "caller");
  EXPECT_NE(testing_child::read_captured("caller").out.find(" (E-Unexpected CALLER: mq)\n"), std::string::npos);
}

TEST(Mgmels, EveryStatusBecomesUOrK) {
  std::vector<char> st = {'u', 'f', 'k', 'p', 'x'};
  std::string e(70, ' ');
  mgmels(5, 4, st, e);
  EXPECT_EQ(std::string(st.begin(), st.end()), "ukkkx");
}

}  // namespace
}  // namespace hv
