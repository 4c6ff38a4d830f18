// Tests of array input: repeat counts, commas, too many values, bad items
// with recovery re-prompts or a stop, data-file lines, the string reader and
// the item reader's faults.
#include "sys/array_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/terminal.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr std::int32_t kUnit = 84;

class ArrayInput : public systest::TypedInput {
 protected:
  ArrayInput() : TypedInput("test-array-input") {}
  void TearDown() override {
    TypedInput::TearDown();
    fio::close(kUnit, fio::Disposal::keep);
  }
  // A text unit (a data file, or the Stored-input file) with the content.
  void data_file(const std::string& content) {
    fio::OpenSpec spec;
    spec.unit = kUnit;
    spec.name = write("data.txt", content).string();
    ASSERT_EQ(fio::open(spec), 0);
  }
  std::vector<std::int32_t> ints(std::int32_t number, std::int32_t dim = 0, std::int32_t st = 1,
                                 std::int32_t jump = 1) {
    if (dim == 0) dim = number;
    std::vector<std::int32_t> arr(static_cast<std::size_t>(dim), -1);
    hvinia(dim, arr, st, number, jump, errmes);
    return arr;
  }
};

TEST_F(ArrayInput, RepeatCountsCommasAndBlankLines) {
  typed("3*7, 2\n9\n3*7 2\n\n9\n1, 2 0*4 3\n");
  EXPECT_THAT(ints(5), ElementsAre(7, 7, 7, 2, 9));
  EXPECT_THAT(ints(5), ElementsAre(7, 7, 7, 2, 9));
  EXPECT_THAT(ints(3, 7, 2, 2), ElementsAre(-1, 1, -1, 2, -1, 3, -1)) << "0*4 adds nothing";
  EXPECT_THAT(ints(0), ElementsAre()) << "no line is read for no values";
}

TEST_F(ArrayInput, TooManyValuesAreShownAndAskedForAgain) {
  typed("1 2 3 4\n5 6 7\n5*1\n8 9\n");
  EXPECT_THAT(ints(3), ElementsAre(5, 6, 7));
  EXPECT_THAT(ints(2), ElementsAre(8, 9));
  const std::vector<std::string> term = terminal();
  EXPECT_THAT(term, ::testing::IsSupersetOf({"  1 2 3 4", "        ?", "  Expecting 3 numbers but found (at least) 4.",
                                             "  Please input the 3 numbers again.", "  5*1", "    ?",
                                             "  Expecting 2 numbers but found (at least) 5."}));
}

TEST_F(ArrayInput, BadItemsAndCommasAreMarkedAndAskedForAgain) {
  typed("*4\n4*\nx*4\n4*x\n1,, 2\n, 1\n12 3.5\n6\n");
  EXPECT_THAT(ints(1), ElementsAre(6));
  const std::vector<std::string> term = terminal();
  // Each bad line: the line, a "?" under the fault, the message, the request.
  const std::vector<std::pair<std::string, std::string>> shown = {
      {"  *4", "  ?"}, {"  4*", "   ?"}, {"  x*4", "  ?"}, {"  4*x", "    ?"},
      {"  1,, 2", "    ?"}, {"  , 1", "  ?"}, {"  12 3.5", "     ?"}};
  for (const auto& [line, marker] : shown) {
    const auto it = std::find(term.begin(), term.end(), line);
    ASSERT_NE(it, term.end()) << line;
    ASSERT_LT(it + 3, term.end());
    EXPECT_EQ(*(it + 1), marker) << line;
    EXPECT_EQ(*(it + 2), "  Expecting one or more integers.") << line;
  }
  EXPECT_EQ(std::count(term.begin(), term.end(), "  Please input the number again."), 7);
}

TEST_F(ArrayInput, RealsOfBothWidths) {
  typed("1.5 2*2.5\n-3e2,4d0\n");
  std::vector<float> s(3, 0.0f);
  bool doneok = false;
  hvinra(0, "hv", 3, s, 1, 3, 1, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_THAT(s, ElementsAre(1.5f, 2.5f, 2.5f));
  std::vector<double> d(2, 0.0);
  hvinrda(0, "hv", false, 0, {}, true, 2, d, 1, 2, 1, doneok, errmes);
  EXPECT_THAT(d, ElementsAre(-300.0, 4.0));
}

TEST_F(ArrayInput, StoredInputStopsAtABadItem) {
  data_file("1 y 3\n");
  hvssti("u", kUnit, errmes);
  hvsrec(false, errmes);
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        ints(3);
      },
      1, "batch");
  const std::string out = testing_child::read_captured("batch").out;
  EXPECT_THAT(out, HasSubstr("  1 y 3\n    ?\n  Expecting one or more integers.\n"));
  EXPECT_THAT(out, HasSubstr("(E-Unexpected input in non-recovery mode)"));
}

TEST_F(ArrayInput, DataFileLines) {
  const std::string long_bad = std::string(100, ' ') + "7 bad8 9";
  data_file(std::string(499, ' ') + "1\n" + std::string(500, ' ') + "x\n" + long_bad + "\n3\n");
  std::vector<std::int32_t> arr(1, 0);
  bool doneok = false;
  hvini3(kUnit, "hv", 1, arr, 1, 1, 1, doneok, errmes);
  EXPECT_TRUE(doneok) << "a line of exactly 500 characters is read";
  EXPECT_EQ(arr[0], 1);
  hvini3(kUnit, "hv", 1, arr, 1, 1, 1, doneok, errmes);
  EXPECT_FALSE(doneok) << "text in column 501";
  std::vector<std::int32_t> three(3, 0);
  hvini3(kUnit, "hv", 3, three, 1, 3, 1, doneok, errmes);
  EXPECT_FALSE(doneok);
  hvini3(kUnit, "hv", 1, arr, 1, 1, 1, doneok, errmes);
  EXPECT_TRUE(doneok) << "the next call reads on";
  EXPECT_EQ(arr[0], 3);
  const std::vector<std::string> term = terminal();
  EXPECT_THAT(term, ::testing::IsSupersetOf({"  (Reading real data from a text file.)",
                                             "  %% Line is too long. Line length should not exceed 500.",
                                             "  bad8", "     ?"}));
  EXPECT_THAT(term, ::testing::Not(::testing::Contains(::testing::HasSubstr("7 bad8 9"))))
      << "a long data line shows only the bad word";
  hvini3(kUnit, "hv", 1, arr, 1, 1, 1, doneok, errmes);
  EXPECT_FALSE(doneok) << "end of the file under recovery";
}

TEST_F(ArrayInput, FreeFormatFromADataFile) {
  data_file("1, 2\n 3\n");
  std::vector<std::int32_t> arr(3, 0);
  bool doneok = false;
  hvini3(kUnit, "ft", 3, arr, 1, 3, 1, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_THAT(arr, ElementsAre(1, 2, 3));
  hvini3(kUnit, "ft", 3, arr, 1, 1, 1, doneok, errmes);
  EXPECT_FALSE(doneok);
  EXPECT_THAT(terminal(), ::testing::Contains("   End of file reached unexpectedly while reading data from a text file."));
}

TEST_F(ArrayInput, Strings) {
  typed("alpha! a comment\nbeta\n");
  std::vector<std::string> arr(3, std::string(7, '.'));
  bool doneok = false;
  hvinca(0, "hv", 3, 1, 2, 2, 7, 3, 5, doneok, errmes, arr);
  EXPECT_TRUE(doneok);
  EXPECT_THAT(arr, ElementsAre("..alpha", ".......", "..beta "));
  // No strings: nothing read, done; so for an empty array.
  typed("gamma\n");
  for (std::int64_t room : {3, 0}) {
    doneok = false;
    std::vector<std::string> none(static_cast<std::size_t>(room), std::string(7, '.'));
    hvinca(0, "hv", room, 1, 0, 1, 7, 3, 5, doneok, errmes, none);
    EXPECT_TRUE(doneok);
  }
  // The line is still there for the next read.
  std::vector<std::string> one(1, std::string(5, ' '));
  hvinca(0, "hv", 1, 1, 1, 1, 5, 1, 5, doneok, errmes, one);
  EXPECT_THAT(one, ElementsAre("gamma"));
}

TEST_F(ArrayInput, ItemReaderFaults) {
  struct Case {
    const char* item;
    bool single, integer, ok;
    std::int64_t count;
    const char* mes;
    std::int32_t errpos;
  };
  const Case cases[] = {
      {"3*7", false, true, true, 3, "", 0},
      {"-12", false, true, true, 1, "", 0},
      {"*4", false, true, false, 0, "Expecting a (positive) integer before the \"*\".", 1},
      {"4*", false, true, false, 0, "Expecting a real number after the \"*\".", 2},
      {"x*4", false, true, false, 0, "Expecting a (positive) integer before \"*\" but found \"x\".", 1},
      {"-2*4", false, true, false, 0, "Expecting a (positive) integer before \"*\" but found \"-2\".", 1},
      {"4*x", false, true, false, 0, "Expecting an integer but found \"x\".", 3},
      {"4*x", true, false, false, 0, "Expecting a single precision real number but found \"x\".", 3},
      {"1.5", false, false, true, 1, "", 0},
      {"q", false, false, false, 0, "Expecting a double precision real number but found \"q\".", 1},
      {"-", false, true, false, 0, "Expecting an integer but found \"-\".", 1},
  };
  for (const Case& c : cases) {
    bool isok = !c.ok;
    std::int64_t count = 0;
    float sv = 0;
    double dv = 0;
    std::int32_t iv = 0, errpos = 0;
    std::string mes;
    hvctmrdi(c.item, c.single, c.integer, isok, count, sv, dv, iv, mes, errpos, errmes);
    EXPECT_EQ(isok, c.ok) << c.item;
    if (c.ok) {
      EXPECT_EQ(count, c.count) << c.item;
    } else {
      EXPECT_EQ(mes, c.mes) << c.item;
      EXPECT_EQ(errpos, c.errpos) << c.item;
    }
  }
}

TEST_F(ArrayInput, CallerErrorsStopTheRun) {
  struct Case {
    const char* tag;
    void (*call)(std::string&);
    const char* text;
  };
  const Case cases[] = {
      {"logicals",
       [](std::string& m) {
         bool ok;
         hvinrdia(0, "hv", true, 1, {}, false, 0, {}, true, 1, {}, 1, 1, 1, ok, m);
       },
       "E-Problem with logicals"},
      {"style", [](std::string& m) { std::int32_t a[1]; bool ok; hvini3(0, "xx", 1, a, 1, 1, 1, ok, m); },
       "E-Unexpected STYLE"},
      {"ft-user", [](std::string& m) { std::int32_t a[1]; bool ok; hvini3(0, "ft", 1, a, 1, 1, 1, ok, m); },
       "E-Bad terminal STYLE"},
      {"jump", [](std::string& m) { std::int32_t a[1]; bool ok; hvini3(0, "hv", 1, a, 1, 1, 0, ok, m); },
       "E-ST/NUMBER/JUMP problem"},
      {"dim", [](std::string& m) { std::int32_t a[4]; bool ok; hvini3(0, "hv", 4, a, 2, 2, 3, ok, m); },
       " ST=2, NUMBER=2\n DimIntArray=4, JUMP=3\n"},
      {"dim-no-values", [](std::string& m) { std::int32_t a[2]; bool ok; hvini3(0, "hv", 2, a, 5, 0, 1, ok, m); },
       " ST=5, NUMBER=0\n DimIntArray=2, JUMP=1\n"},
      {"lengths",
       [](std::string& m) {
         std::vector<std::string> s(2);
         bool ok;
         hvinca(0, "hv", 2, 1, 1, 1, 6, 3, 5, ok, m, s);
       },
       "E-Bad string length integers"},
      {"room",
       [](std::string& m) {
         std::vector<std::string> s(2);
         bool ok;
         hvinca(0, "hv", 2, 1, 2, 2, 6, 1, 5, ok, m, s);
       },
       "E-Not room to read strings"},
      // The room is checked when no string is to be read as well.
      {"room-no-strings-start-0",
       [](std::string& m) {
         std::vector<std::string> s(2);
         bool ok;
         hvinca(0, "hv", 2, 0, 0, 1, 6, 1, 5, ok, m, s);
       },
       "E-Not room to read strings"},
      {"room-no-strings-past-the-end",
       [](std::string& m) {
         std::vector<std::string> s(2);
         bool ok;
         hvinca(0, "hv", 2, 5, 0, 1, 6, 1, 5, ok, m, s);
       },
       "E-Not room to read strings"},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          to_stdout();
          std::string m(70, ' ');
          c.call(m);
        },
        4, c.tag);
    EXPECT_THAT(testing_child::read_captured(c.tag).out, HasSubstr(c.text)) << c.tag;
  }
}

}  // namespace
}  // namespace hv
