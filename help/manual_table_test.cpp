// Checks of the built-in manual section table: the fills, the rows that
// messages cite, and every numbering, id and width rule over the whole table.
#include "help/manual_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hv::manual {
namespace {

// Larger than the 1401 rows of the table, so that the tests can look at elements after the last
// row.
constexpr int kCap = 2000;

// A full copy of the table, filled on construction. The elements start as NULs, not blanks, so a
// field that no fill has written can be told from one that is blank padded.
struct Table {
  std::vector<ManrefId> ids = std::vector<ManrefId>(kCap, ManrefId{});
  std::vector<ManrefSectionNo> secs = std::vector<ManrefSectionNo>(kCap, ManrefSectionNo{});
  std::vector<ManrefText> titles = std::vector<ManrefText>(kCap, ManrefText{});
  int n = 0;

  Table() {
    getnhelpid(n);
    setmanref_id(ids, n);
    setmanref_sectionno(secs, n);
    setmanref_text(titles, n);
  }
};

// Keeps the whole width, with padding and NULs, because the length is passed explicitly.
template <std::size_t W>
std::string raw(const std::array<char, W>& a) {
  return std::string(a.data(), W);
}

template <std::size_t W>
std::string trimmed(const std::array<char, W>& a) {
  std::string s = raw(a);
  // For an all-blank field the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased. NULs aren't blanks and stay.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Splits a dotted number into its parts: "20.9.1" gives 20, 9, 1. At the last part `dot` is npos
// and substr stops at the end of the string. An empty part would make stoi throw, so callers check
// the form first.
std::vector<int> numbers(const std::string& sec) {
  std::vector<int> out;
  std::size_t pos = 0;
  while (true) {
    std::size_t dot = sec.find('.', pos);
    out.push_back(std::stoi(sec.substr(pos, dot - pos)));
    if (dot == std::string::npos) break;
    pos = dot + 1;
  }
  return out;
}

// The numbering rules: first subsection of the row before (with 0 in the
// places of headings before subsection 1), next at the same level, or next
// at a higher level.
bool follows(const std::vector<int>& p, const std::vector<int>& n) {
  // A deeper number must keep all of the previous one as its prefix and end in 1, with only zeros
  // between: after 10 both 10.1 and 10.0.1 pass, while 10.2 and 10.1.1 don't.
  if (n.size() > p.size()) {
    if (!std::equal(p.begin(), p.end(), n.begin())) return false;
    for (std::size_t i = p.size(); i + 1 < n.size(); ++i)
      if (n[i] != 0) return false;
    return n.back() == 1;
  }
  // At the same or a higher level, the parts before the last must agree and the last must be one
  // more than the previous number's part in that place. After 11.2.1 this accepts 11.2.2, 11.3 and
  // 12; after 10.0.1 it accepts 10.1, since the 0 counts as the part before 1.
  const std::size_t k = n.size();
  if (!std::equal(n.begin(), n.end() - 1, p.begin())) return false;
  return n.back() == p[k - 1] + 1;
}

TEST(ManualTable, CountDateAndEnds) {
  std::int32_t n = 0, d = 0;
  getnhelpid(n);
  gethelpdate(d);
  EXPECT_EQ(n, 1401);
  EXPECT_EQ(d, 20180927);

  Table t;
  // Compared at full width, so the padding is checked too: 6 characters and 14 blanks make up the
  // 20 of an id.
  EXPECT_EQ(raw(t.ids[0]), std::string("hvd1.1") + std::string(14, ' '));
  EXPECT_EQ(raw(t.secs[0]), std::string("1") + std::string(11, ' '));
  EXPECT_EQ(raw(t.titles[0]), std::string("Introduction") + std::string(58, ' '));
  EXPECT_EQ(raw(t.ids[1400]), std::string("docend") + std::string(14, ' '));
  EXPECT_EQ(raw(t.secs[1400]), std::string("85") + std::string(10, ' '));
  EXPECT_EQ(raw(t.titles[1400]), std::string("End of document") + std::string(55, ' '));
}

TEST(ManualTable, FillsIgnoreCountAndLeaveLaterElements) {
  // The counts lie below, at and above the real number of rows, and one is negative; the rows
  // written must be the same for all of them.
  for (std::int32_t n : {0, 5, 1401, 2000, -3}) {
    std::vector<ManrefId> ids(kCap, ManrefId{});
    std::vector<ManrefSectionNo> secs(kCap, ManrefSectionNo{});
    std::vector<ManrefText> titles(kCap, ManrefText{});
    // A marker in the first element after the table. It must survive the fill, which shows that
    // the fill doesn't even blank the elements that follow.
    ids[1401].fill('Q');
    setmanref_id(ids, n);
    setmanref_sectionno(secs, n);
    setmanref_text(titles, n);
    Table ref;
    for (int i = 0; i < 1401; ++i) {
      ASSERT_EQ(ids[i], ref.ids[i]) << i;
      ASSERT_EQ(secs[i], ref.secs[i]) << i;
      ASSERT_EQ(titles[i], ref.titles[i]) << i;
    }
    EXPECT_EQ(raw(ids[1401]), std::string(20, 'Q'));
    // Starts one element later because element 1401 of the ids holds the marker.
    for (int i = 1402; i < kCap; ++i) {
      ASSERT_EQ(ids[i], ManrefId{}) << i;
      ASSERT_EQ(secs[i], ManrefSectionNo{}) << i;
    }
    EXPECT_EQ(titles[1401], ManrefText{});
  }
  // A span shorter than the table gets only the rows that fit.
  std::vector<ManrefId> few(3, ManrefId{});
  setmanref_id(few, 3);
  EXPECT_EQ(trimmed(few[0]), "hvd1.1");
}

TEST(ManualTable, CitedRowsStandAtTheirSections) {
  struct Row { const char* id; const char* sec; const char* title; };
  const Row cited[] = {
      {"hvd1.2.8.1", "3.8.1", "Specifying a simulation via a HOLVARD command file"},
      {"hvd1.2.13.2", "3.12.2", "Johansen solutions"},
      {"hvd2.3.1", "10.1", "SET"},
      {"hvd2.4.2.1", "11.2.1", "Names"},
      {"hvd2.4.2.4", "11.2.5", "Index expressions with elements from run-time sets"},
      {"hvd2.4.6.9", "11.7.10", "Reading set elements from a file"},
      {"hvd2.4.6.10", "11.7.11", "Creating element names for set products"},
      {"hvd2.7.2.1", "16.2.1", "Set size and set elements - fixed or determined at run time"},
      {"hvd2.7.4", "16.4", "Enhancements to semantics for intertemporal models"},
      {"hvd3.2", "20", "Command (CMF) files"},
      {"hvd3.2.7", "20.7", "General points about command file statements"},
      {"cmfparm", "20.9", "Replaceable parameters in CMF files"},
      {"newcmf", "20.9.1", "The newcmf= option"},
      {"hvd3.4.4", "22.4", "Checking set and element information when reading data"},
      {"hvd3.6.1", "25.1", "Possible actions in DORPAX and MERQO-generated programs"},
      {"hvd3.7.2.3", "26.2.3", "Extrapolation accuracy files"},
      {"hvd3.7.2.4", "26.2.6", "Command file statements affecting extrapolation accuracy reports"},
      {"hvd3.7.3", "26.3", "Splitting a simulation into several subintervals"},
      {"hvd3.7.5", "26.5", "Newton's method for levels models"},
      {"hvd3.7.7.1", "26.7.1", "Saving solutions or updated data after each multi-step calculation"},
      {"hvd3.12.1", "30.1", "How HOLVARD programs solve linear equations"},
      {"hvd9.7.6", "30.1.4", "Accuracy warnings from iterative refinement"},
      {"hvd3.12.2", "30.2", "Gragg's method and the midpoint method"},
      {"hvd3.12.3", "30.3", "Reusing pivots"},
      {"hvd3.12.5", "30.4", "Ignoring/keeping zero coefficients"},
      {"hvd3.12.6.1", "30.6.1", "Warnings about equations not being satisfied very accurately"},
      {"hvd3.12.6.2", "30.6.2", "Warnings about variation between passes in endogenous results"},
      {"hvd3.13.3", "32.3", "MMNZ: Allocating memory for the LU decomposition"},
      {"hvd3.14", "33", "Options for DORPAX and MERQO-generated programs"},
      {"hvd3.14.2", "33.2", "Options affecting extrapolation accuracy summaries and files"},
      {"hvd3.14.4", "33.4", "Options affecting the actions carried out"},
      {"hvd3.15.1", "34.1", "Simulation fails because of a singular LHS matrix"},
      {"hvd3.15.2", "34.2", "Structurally singular matrices"},
      {"hvd9.7.4", "34.3", "Reporting arithmetic errors"},
      {"hvd3.18", "35", "Summary of command file statements"},
      {"hvd4.6", "38", "Syntax of HOLVARD text data files"},
      {"hvd1.5.3", "49.3", "Interactive and batch operation, stored-input and log files"},
      {"hvd1.5.3.3", "49.3.3", "Terminal output and log files"},
      {"hvd1.5.4", "49.4", "Other program options"},
      {"hvd9.4.1.1", "50.3.4", "Other size limits"},
      {"hvd9.4.1.2", "50.3.5", "Limits for DORPAX"},
      {"hvd3.16.5.6", "52.5.6", "Omitting the accurate run"},
      {"hvd5.5.2.1", "62.2.3.1", "Compressions if using new SU24A routine"},
      {"hvd5.5.2.2", "62.2.3.2", "Reallocations if using the new SU24 routines"},
      {"hvd2.3.1.2b", "", "Converting Non-Intertemporal Sets to Intertemporal Sets and vice versa"},
  };
  Table t;
  std::map<std::string, int> row_of_id;
  // A repeated id would leave its last row in the map; that ids are unique is checked by the test
  // of the whole table.
  for (int i = 0; i < t.n; ++i) row_of_id[trimmed(t.ids[i])] = i;
  for (const Row& r : cited) {
    SCOPED_TRACE(r.id);
    auto it = row_of_id.find(r.id);
    ASSERT_NE(it, row_of_id.end());
    // An empty section number in the list means that only the id and the title are compared.
    if (*r.sec) {
      EXPECT_EQ(trimmed(t.secs[it->second]), r.sec);
    }
    EXPECT_EQ(trimmed(t.titles[it->second]), r.title);
  }
  // The title of hvd2.3.1.2b fills the field with no blank after it.
  EXPECT_EQ(raw(t.titles[row_of_id["hvd2.3.1.2b"]]).back(), 'a');
}

TEST(ManualTable, EveryRowKeepsTheNumberingIdAndWidthRules) {
  Table t;
  ASSERT_EQ(t.n, 1401);
  // One to four levels without leading zeros. The first can't be 0, but a later one can, as in
  // 10.0.1.
  const std::regex sec_form(R"(^[1-9][0-9]*(\.(0|[1-9][0-9]*)){0,3}$)");
  // Group 1 is the dotted part with its leading full stop, ".3.7.5" for hvd3.7.5, and is read
  // again below. After it may come one suffix: a letter from the set, a run of letters, a full
  // stop with letters, or numbers after underscores.
  const std::regex numbered(
      R"(^hvd[1-689]((\.(0|[1-9][0-9]?)){1,4})([abcsx]|[a-z]{2,8}|\.[a-z]{2,12}|(_[1-9][0-9]?)+)?$)");
  // 4 to 15 characters in all: a first letter, 2 to 13 in the middle, and a letter or digit at the
  // end.
  const std::regex mnemonic(R"(^[a-z][a-z0-9.\-]{2,13}[a-z0-9]$)");

  std::set<std::string> ids, secs;
  std::set<int> chapters;
  std::vector<int> prev;
  int ids_of_20 = 0, titles_of_70 = 0, fine_print = 0, entity_titles = 0;
  int non_ascii = 0;
  std::size_t longest_sec = 0;
  for (int i = 0; i < t.n; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const std::string id = trimmed(t.ids[i]), sec = trimmed(t.secs[i]),
                      title = trimmed(t.titles[i]);
    // Fields: no leading blank or NUL, not empty, blank padded, no NUL.
    for (const std::string& f : {raw(t.ids[i]), raw(t.secs[i]), raw(t.titles[i])}) {
      ASSERT_NE(f[0], ' ');
      ASSERT_NE(f[0], '\0');
      ASSERT_EQ(f.find('\0'), std::string::npos);
    }
    // Section numbers: form, width, uniqueness, successor rule.
    ASSERT_TRUE(std::regex_match(sec, sec_form)) << sec;
    // Stricter than the field, which has room for 12.
    ASSERT_LE(sec.size(), 9u);
    longest_sec = std::max(longest_sec, sec.size());
    ASSERT_TRUE(secs.insert(sec).second) << sec;
    const std::vector<int> num = numbers(sec);
    // Zeros may stand only between levels, so no row is itself numbered 0.
    ASSERT_NE(num.back(), 0) << sec;
    // Row 1 has no predecessor, and `prev` is still empty there.
    if (i > 0) {
      ASSERT_TRUE(follows(prev, num)) << "after " << trimmed(t.secs[i - 1]) << ": " << sec;
    }
    prev = num;
    if (num.size() == 1) chapters.insert(num[0]);
    // Help ids: allowed forms, lower case, 4 to 20, unique.
    ASSERT_GE(id.size(), 4u);
    ASSERT_EQ(id.find(' '), std::string::npos);
    ASSERT_TRUE(ids.insert(id).second) << id;
    std::smatch m;
    if (std::regex_match(id, m, numbered)) {
      // The pattern lets each part go up to 99; this holds the parts to 22. substr(1) drops the
      // leading full stop, which would otherwise give an empty first part.
      for (int v : numbers(m[1].str().substr(1))) ASSERT_LE(v, 22) << id;
    } else {
      ASSERT_TRUE(std::regex_match(id, mnemonic)) << id;
      // Without this a malformed numbered id could pass as a mnemonic: "hvd7.1" fails the first
      // pattern but matches the second.
      ASSERT_NE(id.substr(0, 3), "hvd") << id;
    }
    if (id.size() == 20) ++ids_of_20;
    // Titles.
    if (title.size() == 70) ++titles_of_70;
    if (title == "Fine print") ++fine_print;
    if (title.find("&lt;") != std::string::npos || title.find("&gt;") != std::string::npos ||
        title.find("&amp;") != std::string::npos)
      ++entity_titles;
    for (const std::string& f : {raw(t.ids[i]), raw(t.secs[i]), raw(t.titles[i])})
      for (unsigned char c : f) {
        if (c >= 0x20 && c < 0x7f) continue;
        ++non_ascii;
        EXPECT_EQ(c, 0x96);
      }
  }
  // 85 distinct chapter numbers with 1 as the smallest and 85 as the largest mean that none is
  // left out.
  EXPECT_EQ(chapters.size(), 85u);
  EXPECT_EQ(*chapters.begin(), 1);
  EXPECT_EQ(*chapters.rbegin(), 85);
  EXPECT_EQ(longest_sec, 9u);
  // These totals pin the present contents of the table, so a change to its rows may need new
  // numbers here even when every rule above still holds.
  EXPECT_EQ(ids_of_20, 1);
  EXPECT_EQ(titles_of_70, 8);
  EXPECT_EQ(fine_print, 4);
  EXPECT_EQ(entity_titles, 3);
  EXPECT_EQ(non_ascii, 1);
}

}  // namespace
}  // namespace hv::manual
