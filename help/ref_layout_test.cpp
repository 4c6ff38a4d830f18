// Checks of the reference layout: one line, title and topic id moved, split
// at a blank or at the column limit, the cut rule, and the refused requests.
#include "help/ref_layout.h"

#include <string>

#include "help/test_support.h"

namespace hv::manref {
namespace {

using testing::in_child;
using testing::stopped;

// The trimmed result of one layout call. `lay_out` makes the checks that hold for each layout,
// which leaves the tests to compare texts, lengths and the flag.
struct Layout {
  std::string line1, line2;
  std::int32_t len1 = 0, len2 = 0;
  bool two = false;
};

// Both lines start full of '?', so a position the routine leaves unwritten shows up. From the
// returned length on there must be blanks only; the lines are then cut there, so comparing the
// text also checks the length. The default width is above the largest maximum, 79.
Layout lay_out(std::string_view id, std::string_view sec, std::string_view title, int maxll,
               int m1, int m2, std::size_t width = 99) {
  Layout r;
  r.line1.assign(width, '?');
  r.line2.assign(width, '?');
  hvfmtmrtts(id, sec, title, maxll, m1, r.line1, r.len1, m2, r.line2, r.len2, r.two, "");
  EXPECT_EQ(r.line1.size(), width);
  EXPECT_EQ(r.line2.size(), width);
  EXPECT_EQ(r.line1.find_first_not_of(' ', static_cast<std::size_t>(r.len1)), std::string::npos);
  EXPECT_EQ(r.line2.find_first_not_of(' ', static_cast<std::size_t>(r.len2)), std::string::npos);
  r.line1.resize(static_cast<std::size_t>(r.len1));
  r.line2.resize(static_cast<std::size_t>(r.len2));
  return r;
}

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(RefLayout, PinnedCases) {
  // Margin 2, "[See Section " 13, the number 4, the text up to the title 24 and the quote 1 make
  // 44, which leaves 35 for the title in 79 columns. The close takes 3 and this topic id 18, so 14
  // is the longest title for one line (44 + 14 + 3 + 18 = 79).
  const std::string head44 = "  [See Section 23.2 of the HOLVARD Manual, \"";
  const std::string letters35 = "Abcdefghijklmnopqrstuvwxyzabcdefghi";
  const std::string t14 = "Fourteen chars", t15 = "Fifteen chars!!";
  const std::string t32 = "A title of exactly thirty-two ch";
  const std::string t33 = "A title of exactly thirty-three c";
  const std::string head53 = sp(11) + "[See Section 49.3 of the HOLVARD Manual, \"";
  // The only blank is at position 3. A split there leaves 36 characters, and 12 + 36 + 3 + 18 = 69
  // is above 67. A split after the 14 that fit behind `head53` leaves 25, and 12 + 25 + 3 + 18 =
  // 58 fits.
  const std::string t39 = "ab cdefghijklmnopqrstuvwxyzabcdefghijkl";
  struct Case {
    const char* what;
    std::string id, sec, title;
    int maxll, m1, m2;
    std::string line1, line2;  // line2 "" stands for the blank second line
  };
  // A second line that is too long loses its topic id first, and then the end of its title. With
  // 57 x's, 12 + 1 + 57 + 3 = 73 is above 67 even without the id, so 47 stay, followed by three
  // dots.
  const std::vector<Case> cases = {
      {"worked example of the messages", "hvd3.12.6.1", "30.6.1",
       "Warnings about equations not being satisfied very accurately", 79, 2, 3,
       "  [See Section 30.6.1 of the HOLVARD Manual, \"Warnings about equations not",
       "   being satisfied very accurately\".][TopicID:hvd3.12.6.1]"},
      {"same with a request of 0", "hvd3.12.6.1", "30.6.1",
       "Warnings about equations not being satisfied very accurately", 0, 2, 3,
       "  [See Section 30.6.1 of the HOLVARD Manual, \"Warnings about equations not",
       "   being satisfied very accurately\".][TopicID:hvd3.12.6.1]"},
      {"exact fit of 79", "hvd3.5.2", "23.2", t14, 79, 2, 3,
       head44 + t14 + "\".][TopicID:hvd3.5.2]", ""},
      {"one more moves the topic id, at margin 1", "hvd3.5.2", "23.2", t15, 79, 2, 3,
       head44 + t15 + "\".]", "  [TopicID:hvd3.5.2]"},
      {"title and close fill the first line", "hvd3.5.2", "23.2", t32, 79, 2, 3,
       head44 + t32 + "\".]", "  [TopicID:hvd3.5.2]"},
      {"split at the last blank within 35", "hvd3.5.2", "23.2", t33, 79, 2, 3,
       head44 + "A title of exactly thirty-three", "   c\".][TopicID:hvd3.5.2]"},
      {"no blank: whole title to line 2", "hvd3.5.2", "23.2", letters35, 79, 2, 3,
       "  [See Section 23.2 of the HOLVARD Manual,",
       "   \"" + letters35 + "\".][TopicID:hvd3.5.2]"},
      {"chapter", "hvd3.14", "33", "Options", 79, 2, 3,
       "  [See Chapter 33 of the HOLVARD Manual, \"Options\".][TopicID:hvd3.14]", ""},
      {"no blank, second line cut", "hvd1.5.3", "49.3", std::string(57, 'x'), 67, 11, 12,
       sp(11) + "[See Section 49.3 of the HOLVARD Manual,", sp(12) + "\"" + std::string(47, 'x') + "...\".]"},
      {"split at the column limit", "hvd1.5.3", "49.3", t39, 67, 11, 12,
       head53 + t39.substr(0, 14), sp(12) + t39.substr(14) + "\".][TopicID:hvd1.5.3]"},
      {"split at the blank without the topic id", "newcmf", "1.1",
       "ab " + std::string(35, 'y'), 48, 0, 0,
       "[See Section 1.1 of the HOLVARD Manual, \"ab", std::string(35, 'y') + "\".]"},
      {"split at the blank, second line cut", "newcmf", "1.1", "ab " + std::string(50, 'y'), 48,
       0, 0, "[See Section 1.1 of the HOLVARD Manual, \"ab", std::string(41, 'y') + "...\".]"},
      {"topic id cut at 30", "abcdefghijklmnopqrstuvwxy", "1", "Intro", 79, 0, 0,
       "[See Chapter 1 of the HOLVARD Manual, \"Intro\".][TopicID:abcdefghijklmnopqrstu", ""},
      {"id of 20 keeps its bracket", "hvd6.11.14.2.summary", "1", "Intro", 79, 0, 0,
       "[See Chapter 1 of the HOLVARD Manual, \"Intro\".][TopicID:hvd6.11.14.2.summary]", ""},
      {"blank id", "   ", "1", "Intro", 79, 0, 0,
       "[See Chapter 1 of the HOLVARD Manual, \"Intro\".][TopicID: ]", ""},
      {"one-character id, blank title", "x  ", "1", "", 79, 0, 0,
       "[See Chapter 1 of the HOLVARD Manual, \" \".][TopicID:x]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout r = lay_out(c.id, c.sec, c.title, c.maxll, c.m1, c.m2);
    EXPECT_EQ(r.line1, c.line1);
    EXPECT_EQ(r.two, !c.line2.empty());
    if (c.line2.empty()) {
      EXPECT_EQ(r.line2, " ");
      EXPECT_EQ(r.len2, 1);
    } else {
      EXPECT_EQ(r.line2, c.line2);
    }
    EXPECT_LE(r.len1, c.maxll == 0 ? 79 : c.maxll);
    EXPECT_LE(r.len2, c.maxll == 0 ? 79 : c.maxll);
  }
}

TEST(RefLayout, WorkedLimitsAtBothWidths) {
  // For the values of the printed references (79, margins 2 and 3) and of
  // the option help (67, margins 11 and 12): one line up to the exact fit,
  // then the topic id alone, then a split title.
  struct Width { int maxll, m1, m2; };
  for (Width w : {Width{79, 2, 3}, Width{67, 11, 12}}) {
    // 38 is the fixed text of the head with its quote (13 + 24 + 1), so `head` is 44 at the
    // maximum of 79 and 53 at 67.
    const int head = w.m1 + 38 + 4;  // section "23.2"
    const int t = 18;                // "[TopicID:hvd3.5.2]"
    for (int len = 1; len <= w.maxll - head; ++len) {
      SCOPED_TRACE(std::to_string(w.maxll) + " " + std::to_string(len));
      const std::string title(static_cast<std::size_t>(len), 'q');
      const Layout r = lay_out("hvd3.5.2", "23.2", title, w.maxll, w.m1, w.m2);
      // The 3 is the close after the title. At 79 this branch takes lengths 1 to 14, the next one
      // 15 to 32 and the last 33 to 35. At 67 even one character needs 53 + 1 + 3 + 18 = 75, so
      // only the other two run, for 1 to 11 and 12 to 14.
      if (head + len + 3 + t <= w.maxll) {
        EXPECT_FALSE(r.two);
        EXPECT_EQ(r.len1, head + len + 3 + t);
      } else if (head + len + 3 <= w.maxll) {
        EXPECT_TRUE(r.two);
        EXPECT_EQ(r.line2, sp(w.m1) + "[TopicID:hvd3.5.2]");
      } else {
        EXPECT_TRUE(r.two);
        EXPECT_EQ(r.line1.back(), ',');
      }
    }
  }
}

TEST(RefLayout, RefusedRequestsStopTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The nearest values outside 48 to 79, and a negative one; 0 is not among them because it asks
  // for 79.
  for (int bad : {47, 80, -1}) {
    EXPECT_EXIT(in_child([&] { lay_out("newcmf", "20.9.1", "The newcmf= option", bad, 2, 3); }),
                ::testing::ExitedWithCode(4),
                ::testing::AllOf(::testing::HasSubstr("HVFMTMRTTS: ReqMaxLL=" + std::to_string(bad)),
                                 stopped("HVFMTMRTTS", "E-ReqMaxLL out of allowed range")));
  }
  EXPECT_EXIT(in_child([] { lay_out("newcmf", "20.9.1", "The newcmf= option", 67, 11, 12, 66); }),
              ::testing::ExitedWithCode(4),
              stopped("HVFMTMRTTS", "E-length of ManRefMess1/2 too small"));
  // A head longer than the maximum.
  EXPECT_EXIT(in_child([] { lay_out("newcmf", "12.12.12.12", "T", 48, 21, 0); }),
              ::testing::ExitedWithCode(4),
              ::testing::AllOf(
                  ::testing::HasSubstr("lenManRefMess1=68\n ManRefMess1=" + sp(21) + "[See Section"),
                  ::testing::HasSubstr("lenManRefMess2="),
                  stopped("HVFMTMRTTS", "E-lenManReffMess1/2 too big, something went wrong")));
}

}  // namespace
}  // namespace hv::manref
