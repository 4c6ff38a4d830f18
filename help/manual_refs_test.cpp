// Checks of the manual references in messages: the printed reference and
// version notes, the two lines for the option help, the choice between the
// built-in table and the local manual by their dates, and that every help id
// the sources cite has a row of the built-in table.
#include "help/manual_refs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/manual_fixture.h"
#include "help/manual_table.h"
#include "help/test_support.h"

namespace hv {
namespace {

using manref::Hvmanref;
using manref::hvmanref;
using manref::testing::in_child;
using manref::testing::stopped;

const std::string kRef1 =
    "   [See Section 30.6.1 of the HOLVARD Manual, \"Warnings about equations not\n"
    "    being satisfied very accurately\".][TopicID:hvd3.12.6.1]\n";
const std::string kFirstNote =
    "   The reference given above is for the version of HVMANUAL.HTM dated\n";

std::string printed(std::string_view id, std::string_view oldmess = "[See Section 12.6.1 of HVD-3.]") {
  ::testing::internal::CaptureStdout();
  manreftt(id, oldmess, "");
  return ::testing::internal::GetCapturedStdout();
}

std::string web() { return hvmanref().hvmanwebaddress; }

std::string notes_a() {
  return kFirstNote + "   27 September 2018. A local copy of HVMANUAL.HTM was not found. Download\n" +
         "   the appropriate version at:\n" + "     " + web() + ".\n";
}

class ManualRefs : public manref::testing::ManualFixture {
};

TEST_F(ManualRefs, WithoutLocalManualEveryReferenceHasTheNotes) {
  const std::string expected = kRef1 + notes_a();
  EXPECT_EQ(printed("hvd3.12.6.1"), expected);
  // The older citation is never shown, whatever it holds.
  EXPECT_EQ(printed("hvd3.12.6.1", std::string(120, 'Z')), expected);
  EXPECT_EQ(printed("hvd3.12.6.1   ", ""), expected);
  EXPECT_EQ(printed("hvd3.2"),
            "   [See Chapter 20 of the HOLVARD Manual, \"Command (CMF) files\".]\n"
            "   [TopicID:hvd3.2]\n" +
                notes_a());
}

TEST_F(ManualRefs, TwoLinesForTheOptionHelp) {
  struct Case {
    const char* id;
    int maxll, m1, m2;
    std::string line1, line2;
    int len1, len2;
  };
  const Case cases[] = {
      {"hvd3.12.6.1", 67, 11, 12,
       std::string(11, ' ') + "[See Section 30.6.1 of the HOLVARD Manual, \"Warnings",
       std::string(12, ' ') + "about equations not being satisfied very accurately\".]", 63, 66},
      {"hvd3.2", 0, 0, 0,
       "[See Chapter 20 of the HOLVARD Manual, \"Command (CMF) files\".][TopicID:hvd3.2]", "", 78, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string l1(79, '?'), l2(79, '?');
    std::int32_t n1 = -1, n2 = -1;
    ::testing::internal::CaptureStdout();
    manrefr2l(c.id, "[See HVD-3.]", c.maxll, c.m1, l1, n1, c.m2, l2, n2, "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(l1, c.line1 + std::string(79 - c.line1.size(), ' '));
    EXPECT_EQ(l2, c.line2 + std::string(79 - c.line2.size(), ' '));
    EXPECT_EQ(n1, c.len1);
    EXPECT_EQ(n2, c.len2);
  }
}

TEST_F(ManualRefs, UnknownHelpIdStopsTheRun) {
  EXPECT_EXIT(in_child([] { manreftt("nosuchid", "", ""); }), ::testing::ExitedWithCode(4),
              stopped("HVFindManRefID", "E-ManRef identifier not found:nosuchid"));
}

// Every help id that the sources pass to the two entry points has a row.
TEST(ManualRefsInSources, EveryCitedHelpIdIsInTheTable) {
  const std::regex call(R"re(manref(?:tt|r2l)\s*\(\s*"([^"]*)")re");
  std::set<std::string> table;
  {
    std::vector<manual::ManrefId> ids(2000);
    std::int32_t n = 0;
    manual::getnhelpid(n);
    manual::setmanref_id(ids, n);
    for (int i = 0; i < n; ++i) table.insert(std::string(manref::field_text(ids[static_cast<std::size_t>(i)])));
  }
  const std::filesystem::path root(HV_SOURCE_DIR);
  int cited = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    if (name.size() > 9 && name.substr(name.size() - 9) == "_test.cpp") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
      ++cited;
      std::string id = (*m)[1].str();
      id.erase(id.find_last_not_of(' ') + 1);
      EXPECT_TRUE(table.count(id)) << it->path() << " cites \"" << id << "\"";
    }
  }
  std::cout << "help ids cited in the sources: " << cited << "\n";
}

}  // namespace
}  // namespace hv
