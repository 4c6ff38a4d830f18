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

#include "help/manual_table.h"
#include "help/manual_test_support.h"
#include "help/test_support.h"

namespace hv {
namespace {

using manref::Hvmanref;
using manref::hvmanref;
using manref::testing::entry;
using manref::testing::in_child;
using manref::testing::stopped;

// Expected output sits one blank further right than the text handed to `hv_to_out_1`: the print
// margins 2 and 3 show as three and four blanks here, and the notes, built with two, show three.
const std::string kRef1 =
    "   [See Section 30.6.1 of the HOLVARD Manual, \"Warnings about equations not\n"
    "    being satisfied very accurately\".][TopicID:hvd3.12.6.1]\n";
const std::string kFirstNote =
    "   The reference given above is for the version of HVMANUAL.HTM dated\n";

// The store is built during the first call after a reset, so a test must write its local manual
// before calling this. The default `oldmess` is a real-looking citation, so exact comparisons also
// prove that it is not printed.
std::string printed(std::string_view id, std::string_view oldmess = "[See Section 12.6.1 of HVD-3.]") {
  ::testing::internal::CaptureStdout();
  manreftt(id, oldmess, "");
  return ::testing::internal::GetCapturedStdout();
}

std::string web() { return hvmanref().hvmanwebaddress; }

// The notes when no local manual is in use. The date is the built-in edition 20180927 in printed
// form: day from the last two digits, month name from 09, year from the first four.
std::string notes_a() {
  return kFirstNote + "   27 September 2018. A local copy of HVMANUAL.HTM was not found. Download\n" +
         "   the appropriate version at:\n" + "     " + web() + ".\n";
}

// The built-in rows as local entry lines, with one row changed.
std::vector<std::string> builtin_entries(std::string_view id, std::string_view sec,
                                         std::string_view title, int rows = 1401) {
  // The setters fill columns that are already sized, so `rows` must stay within these 2000
  // elements and within the `n` rows filled.
  std::vector<manual::ManrefId> ids(2000);
  std::vector<manual::ManrefSectionNo> secs(2000);
  std::vector<manual::ManrefText> titles(2000);
  std::int32_t n = 0;
  manual::getnhelpid(n);
  manual::setmanref_id(ids, n);
  manual::setmanref_sectionno(secs, n);
  manual::setmanref_text(titles, n);
  std::vector<std::string> out;
  for (int i = 0; i < rows; ++i) {
    const std::string rid(manref::field_text(ids[static_cast<std::size_t>(i)]));
    // An id that matches no row leaves the whole table as built in.
    if (rid == id)
      out.push_back(entry(rid, sec, title));
    else
      out.push_back(entry(rid, manref::field_text(secs[static_cast<std::size_t>(i)]),
                          manref::field_text(titles[static_cast<std::size_t>(i)])));
  }
  return out;
}

class ManualRefs : public manref::testing::ManualFixture {
 protected:
  // The notes when a local manual of another edition lacks the id or has a different title. They
  // fit only manuals written with the date 20190305, and `tail1` continues the line that holds
  // that date.
  std::string notes_bc(std::string_view tail1, std::string_view tail2) const {
    return kFirstNote + "   27 September 2018. The local file\n" + "     " + manual_path() + "\n" +
           "   is dated 05 March 2019 " + std::string(tail1) + "\n" + "   " + std::string(tail2) +
           "\n" + "     " + web() + ".\n";
  }
};

TEST_F(ManualRefs, WithoutLocalManualEveryReferenceHasTheNotes) {
  const std::string expected = kRef1 + notes_a();
  EXPECT_EQ(printed("hvd3.12.6.1"), expected);
  // The older citation is never shown, whatever it holds.
  EXPECT_EQ(printed("hvd3.12.6.1", std::string(120, 'Z')), expected);
  // Trailing blanks in the help id do not count in the search, nor do they reach the printed topic
  // id.
  EXPECT_EQ(printed("hvd3.12.6.1   ", ""), expected);
  // The whole reference is 78 characters without a margin (62 plus 16 for the topic id). The print
  // margin of 2 makes it 80, over the limit of 79, so the topic id moves to the second line.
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
  // In the first case "Warnings" ends at column 63 and "about" would end at 69, past 67, so the
  // line breaks there. The second line ends at 66, which leaves no room for the 21 characters of
  // the topic id, and it is dropped. In the second case 0 means 79, and the 78 characters fit on
  // one line.
  const Case cases[] = {
      {"hvd3.12.6.1", 67, 11, 12,
       std::string(11, ' ') + "[See Section 30.6.1 of the HOLVARD Manual, \"Warnings",
       std::string(12, ' ') + "about equations not being satisfied very accurately\".]", 63, 66},
      {"hvd3.2", 0, 0, 0,
       "[See Chapter 20 of the HOLVARD Manual, \"Command (CMF) files\".][TopicID:hvd3.2]", "", 78, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The lines must be sized before the call, because `manrefr2l` blanks them at the size they
    // have. The '?' filling shows up if any position is left unwritten.
    std::string l1(79, '?'), l2(79, '?');
    std::int32_t n1 = -1, n2 = -1;
    ::testing::internal::CaptureStdout();
    // No local manual exists here, so version notes are made, but this entry point discards them.
    manrefr2l(c.id, "[See HVD-3.]", c.maxll, c.m1, l1, n1, c.m2, l2, n2, "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(l1, c.line1 + std::string(79 - c.line1.size(), ' '));
    EXPECT_EQ(l2, c.line2 + std::string(79 - c.line2.size(), ' '));
    EXPECT_EQ(n1, c.len1);
    EXPECT_EQ(n2, c.len2);
  }
}

// With equal dates the local row is taken by position and only its id is compared. A different
// title is therefore accepted, and no notes follow.
TEST_F(ManualRefs, LocalManualOfTheSameEdition) {
  // The local row at the help id's position gives section and title.
  write_block(1401, 20180927, builtin_entries("hvd3.7.5", "99.1", "Local title"));
  EXPECT_EQ(printed("hvd3.7.5"),
            "   [See Section 99.1 of the HOLVARD Manual, \"Local title\".][TopicID:hvd3.7.5]\n");

  // A local row is used only when it is there and names the same id.
  const std::string builtin =
      "   [See Section 26.5 of the HOLVARD Manual, \"Newton's method for levels\n"
      "    models\".][TopicID:hvd3.7.5]\n";
  // Rotating by one puts the next row's id at the position of hvd3.7.5, so the id check fails. The
  // 100-row manual instead ends before that position.
  std::vector<std::string> shifted = builtin_entries("", "", "");
  std::rotate(shifted.begin(), shifted.begin() + 1, shifted.end());
  for (const auto& rows : {builtin_entries("hvd3.7.5", "99.1", "Local title", 100), shifted}) {
    // The store is built only once, so without this reset the second manual would not be read.
    hvmanref() = Hvmanref{};
    write_block(static_cast<int>(rows.size()), 20180927, rows);
    EXPECT_EQ(printed("hvd3.7.5"), builtin);
  }
}

TEST_F(ManualRefs, LocalManualOfAnotherEdition) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string out;
  };
  // The built-in title is expected in all three cases; only the section number can come from the
  // local manual.
  const auto ref = [](std::string_view sec) {
    return "   [See Section " + std::string(sec) +
           " of the HOLVARD Manual, \"Newton's method for levels\n    models\".][TopicID:hvd3.7.5]\n";
  };
  // With different dates the local row is searched by id, not position. Titles are then compared
  // without regard to letter case or trailing blanks: a match takes the local section silently,
  // anything else keeps the built-in section and adds notes.
  const std::vector<Case> cases = {
      {"same title in other letter case: local section, built-in title",
       {entry("pivots", "1", "P"), entry("hvd3.7.5", "27.5", "NEWTON'S METHOD FOR LEVELS MODELS  ")},
       ref("27.5")},
      {"help id missing",
       {entry("pivots", "1", "P")},
       ref("26.5") +
           notes_bc("and does not contain the reference given above.",
                    "Download the appropriate version at:")},
      {"another title",
       {entry("hvd3.7.5", "27.5", "Newton's method")},
       ref("26.5") +
           notes_bc("and may be significantly different at the",
                    "given reference. Download the appropriate version at:")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hvmanref() = Hvmanref{};
    write_block(static_cast<int>(c.rows.size()), 20190305, c.rows);
    EXPECT_EQ(printed("hvd3.7.5"), c.out);
  }
}

TEST_F(ManualRefs, LocalManualIsReadOnceAtTheFirstReference) {
  write_block(1, 20190305, {entry("hvd3.7.5", "27.5", "Newton's method for levels models")});
  const std::string out = printed("hvd3.7.5");
  EXPECT_NE(out.find("Section 27.5"), std::string::npos);
  std::filesystem::remove(manual_path());
  // The file is gone, so the same text can come only from the rows kept in the store.
  EXPECT_EQ(printed("hvd3.7.5"), out);
  // A manual installed after the first reference is not seen either.
  hvmanref() = Hvmanref{};
  std::filesystem::remove(manual_path());
  EXPECT_EQ(printed("hvd3.2.7").find("Section 27.5"), std::string::npos);
  write_block(1, 20190305, {entry("hvd3.2.7", "1.1", "Elsewhere")});
  EXPECT_EQ(printed("hvd3.2.7").find("Section 1.1 "), std::string::npos);
}

TEST_F(ManualRefs, DamagedLocalDateIsWarnedAndTheBuiltInTableUsed) {
  // A printable date needs eight digits and a month from 01 to 12. These have seven digits, month
  // 13 and month 00.
  for (int date : {2018092, 20181327, 20180027}) {
    SCOPED_TRACE(date);
    hvmanref() = Hvmanref{};
    write_block(1, date, {entry("hvd3.12.6.1", "1.1", "Local")});
    const std::string out = printed("hvd3.12.6.1");
    EXPECT_NE(out.find("%%WARNING. Corrupt HVMANUAL.HTM file."), std::string::npos);
    // The damaged manual counts as absent, so the notes say no local copy was found although the
    // file exists. The warning is printed too, hence a search instead of an exact comparison.
    EXPECT_NE(out.find(kRef1 + notes_a()), std::string::npos) << out;
    EXPECT_FALSE(hvmanref().havehtmmanrefs);
  }
}

TEST_F(ManualRefs, UnknownHelpIdStopsTheRun) {
  // The stop ends the process, so the call runs in a child whose exit code and message are
  // checked.
  EXPECT_EXIT(in_child([] { manreftt("nosuchid", "", ""); }), ::testing::ExitedWithCode(4),
              stopped("HVFindManRefID", "E-ManRef identifier not found:nosuchid"));
}

// Every help id that the sources pass to the two entry points has a row.
TEST(ManualRefsInSources, EveryCitedHelpIdIsInTheTable) {
  // Only calls whose first argument is a string literal are matched; `\s*` also spans line breaks.
  // The raw string needs its `re` delimiter because the pattern itself contains `)"`.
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
      // Must come before the iterator advances, or the walk would already have entered the
      // directory.
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // Test files are left out because they cite ids that are meant to be unknown, such as
    // "nosuchid". The size check keeps the unsigned subtraction from wrapping on short names.
    if (name.size() > 9 && name.substr(name.size() - 9) == "_test.cpp") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    // The match iterators point into this string, so it must be a named object that outlives the
    // loop.
    const std::string src = text.str();
    for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
      ++cited;
      std::string id = (*m)[1].str();
      // For an all-blank id the search gives `npos`, and adding 1 wraps to 0, so the whole id is
      // erased.
      id.erase(id.find_last_not_of(' ') + 1);
      EXPECT_TRUE(table.count(id)) << it->path() << " cites \"" << id << "\"";
    }
  }
  std::cout << "help ids cited in the sources: " << cited << "\n";
}

}  // namespace
}  // namespace hv
