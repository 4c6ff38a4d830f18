// Tests of the name checks: each kind's rules and messages, the exact
// set-element forms, the caller's length limit, and the stops.
#include "model/name_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/har_test_support.h"

namespace hv {
namespace {

// Every case goes through check, which calls one of the two entry points and folds isok and the
// message into one comparable Verdict. Both outputs start with known values, so a case also shows
// whether the call changed them. The first test runs a table of names against the kinds' own
// limits, the second passes limits of its own, and the third expects kinds that cannot be
// recognised to end the run.
struct Verdict {
  bool ok = false;
  std::string message;  // trimmed
  bool operator==(const Verdict&) const = default;
};
// Lets a failed EXPECT_EQ print the flag and the text instead of raw bytes; it must stay in the
// namespace of Verdict to be found.
std::ostream& operator<<(std::ostream& o, const Verdict& v) { return o << v.ok << " [" << v.message << "]"; }

// Expected back with each accepted name, since the message is written only when a rule is broken.
constexpr const char* kUntouched = "untouched";

// The default -99 selects hvchname; other values, 0 and -1 included, go to hvchname2 as the limit.
// A limit of -99 itself therefore cannot be tested through this helper.
Verdict check(std::string_view kind, std::string_view name, bool chars, std::int32_t maxlen = -99) {
  std::string message = tf_fit(kUntouched, 200), e(70, ' ');
  // Starts true so that a false verdict proves the call lowered it.
  bool ok = true;
  if (maxlen == -99) {
    hvchname(kind, name, chars, ok, message, e);
  } else {
    hvchname2(kind, name, chars, maxlen, ok, message, e);
  }
  // The message must be fitted into the caller's buffer, never resize it; trimming afterwards
  // would hide such a change.
  EXPECT_EQ(message.size(), 200u);
  return {ok, std::string(tf_trim(message))};
}

TEST(NameChecks, RulesAndMessagesOfEveryKind) {
  const std::string letters = "Set element names must contain only printable characters and must not contain quote "
                              "\" or exclamation mark ! or square brackets [ or ].";
  struct Case {
    const char* kind;
    std::string name;
    bool chars;
    Verdict want;
  };
  // Several cases sit on a limit: 12 letters pass as a coefficient and 13 fail. The mixed
  // spellings show that matching ignores case, while the message keeps the caller's capitals and
  // raises only the first letter.
  const std::vector<Case> cases = {
      {"coefficient", "p_X1@a", true, {true, kUntouched}},
      {"coefficient", "1abc", true, {false, "Coefficient names must begin with a letter."}},
      {"coefficient", "", true, {false, "Coefficient names must begin with a letter."}},
      {"Coefficient", "abcdefghijkl", true, {true, kUntouched}},
      {"COEFFICIENT", "abcdefghijklm", true, {false, "COEFFICIENT names are restricted to 12 characters."}},
      {"variable", "ab-c", false, {true, kUntouched}},
      {"variable", "ab-c", true, {false, "Variable names can contain only letters, digits, \"_\" or \"@\"."}},
      {"variable", std::string(15, 'v'), true, {true, kUntouched}},
      {"linear variable", std::string(16, 'v'), true, {false, "Linear variable names are restricted to 15 characters."}},
      {"levels variable", std::string(13, 'v'), true, {false, "Levels variable names are restricted to 12 characters."}},
      {"equation", std::string(21, 'e'), true, {false, "Equation names are restricted to 20 characters."}},
      {"complementarity", std::string(11, 'c'), true, {false, "Complementarity names are restricted to 10 characters."}},
      {"set", "abcdefghijklm", true, {false, "Set names are restricted to 12 characters."}},
      {"set", "x", true, {true, kUntouched}},
      {"logical file", "in file", true, {false, "Logical file names can contain only letters, digits, \"_\" or \"@\"."}},
      {"logical file", std::string(21, 'f'), false, {false, "Logical file names are restricted to 20 characters."}},
      {"Set element", "ab cd", false, {true, kUntouched}},
      {"Set element", "ab-c.d/e", true, {true, kUntouched}},
      {"Set element", "a[1]", false, {false, letters}},
      {"Set element", "a\"b", false, {false, letters}},
      {"Set element", "a!", false, {false, letters}},
      {"Set element", std::string("a\tb"), false, {false, letters}},
      {"Set element", "abcdefghijklm", false, {false, "Set element names are restricted to 12 characters."}},
      {"set element", std::string(30, 'n'), false, {true, kUntouched}},
      {"set element", "9lives", false, {false, "Set element names must begin with a letter."}},
  };
  // The kind and name are streamed out because a failure inside the loop would otherwise not show
  // which case it was.
  for (const Case& c : cases) EXPECT_EQ(check(c.kind, c.name, c.chars), c.want) << c.kind << " / " << c.name;
}

TEST(NameChecks, LengthGivenByTheCaller) {
  // 40 letters exceed an equation's own 20, so acceptance shows that 0 replaces the kind's limit
  // rather than falling back to it.
  EXPECT_EQ(check("equation", std::string(40, 'e'), true, 0), (Verdict{true, kUntouched}));
  EXPECT_EQ(check("equation", std::string(40, 'e'), true, -1), (Verdict{true, kUntouched}));
  EXPECT_EQ(check("set", "abcd", true, 3), (Verdict{false, "Set names are restricted to 3 characters."}));
  // The limit of 5 is ignored for this form, while the next case, differing in the capital S, is
  // held to it.
  EXPECT_EQ(check("set element", std::string(30, 'n'), false, 5), (Verdict{true, kUntouched}));
  EXPECT_EQ(check("Set element", "abcdef", false, 5),
            (Verdict{false, "Set element names are restricted to 5 characters."}));
}

TEST(NameChecks, Stops) {
  testing_child::start_run_state();
  // Lower-casing does not rescue these two spellings, because the set-element forms are compared
  // before it and are absent from the table.
  HAR_EXPECT_STOP(check("SET ELEMENT", "a", false), 4, "E-Unexpected TypeString: SET ELEMENT");
  HAR_EXPECT_STOP(check("Set Element", "a", false, 12), 4, "E-Unexpected TypeString: Set Element");
  HAR_EXPECT_STOP(check("parameter", "a", false), 4, "E-Unexpected TypeString: parameter");
  // 21 characters is one more than kMaxTypeString, so the length test answers before the unknown
  // kind can be reported. The last two cases reach it through each entry point.
  HAR_EXPECT_STOP(check(std::string(21, 'c'), "a", false), 4, "E-MaxLenTypeString is too small");
  HAR_EXPECT_STOP(check(std::string(21, 'c'), "a", false, 5), 4, "E-MaxLenTypeString is too small");
}

}  // namespace
}  // namespace hv
