// Tests of prototype-word matching, word finding and the prototype table.
#include "cmf/cmmat.h"

#include <gtest/gtest.h>

#include "cmf/cmf_test_support.h"
#include "cmf/prototypes.h"

namespace hv {
namespace {

// Checks word matching, word positions, the prototype table and the statements stored through it.
// The first two tests run tables of cases directly on the functions, while the last two set up a
// fresh run, because the table depends on the debug switches and the reader on the statement
// store.
TEST(Cmmat, LeadingPartsOfExactlyOneAlternative) {
  struct Case {
    const char* word;
    const char* target;
    bool ismat;
    const char* match;
  };
  const Case cases[] = {
      {"meth", "method", true, "method"},       {"y", "YES|no", true, "YES"},
      {"N", "yes|NO", true, "NO"},              {"methods", "method", false, ""},
      {"initiali", "initialise|initialize", false, ""},
      {"initialis", "initialise|initialize", true, "initialise"},
      {"i", "Never|Always|IfNeeded", true, "IfNeeded"},
      {"\"a b\"", "*", true, "\"a b\""},        {";", "...", true, ";"},
      {"x", "...   ", true, "x"},                {"", "file", true, "file"},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected result, so a call that leaves it unset fails. The 'q'
    // filling likewise shows that match is blanked or padded over its full width.
    bool ismat = !c.ismat;
    std::string match(20, 'q');
    std::int32_t endm = 0;
    std::string e(70, ' ');
    cmmat(c.word, c.target, ismat, match, endm, e);
    EXPECT_EQ(ismat, c.ismat) << c.word << " / " << c.target;
    EXPECT_EQ(match, tf_fit(c.match, 20)) << c.word;
    EXPECT_EQ(endm, c.ismat ? static_cast<std::int32_t>(std::string(c.match).size()) : 1) << c.word;
  }
}

// Covers leading blanks, the last word, a number one past the end and a text of blanks only.
TEST(Cmsubw, WordPositions) {
  struct Case {
    const char* text;
    std::int32_t n;
    bool found;
    std::int32_t st, en;
  };
  const Case cases[] = {
      {"file X = a ;", 1, true, 1, 4},  {"  file X = a ;", 2, true, 8, 8}, {"file X = a ;", 5, true, 12, 12},
      {"file X = a ;", 6, false, 0, 0}, {"a bc", 2, true, 3, 4},           {"   ", 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    bool found = !c.found;
    std::int32_t st = 0, en = 0;
    std::string e(70, ' ');
    cmsubw(c.text, c.n, found, st, en, e);
    EXPECT_EQ(found, c.found) << c.text << " " << c.n;
    // Positions are compared only for found words, since cmsubw does not set them otherwise.
    if (c.found) {
      EXPECT_EQ(st, c.st) << c.text << " " << c.n;
      EXPECT_EQ(en, c.en) << c.text << " " << c.n;
    }
  }
}

TEST(Prototypes, TableFitsTheReader) {
  cmftest::fresh_run();
  std::vector<std::string> t = command_prototypes();
  ASSERT_EQ(t.size(), 119u);
  for (const std::string& p : t) {
    EXPECT_LE(p.size(), 256u) << p;
    // The reader completes a statement only when it stores ";", so a prototype without it would
    // run out of words.
    EXPECT_TRUE(p.ends_with(" ;")) << p;
  }
  EXPECT_EQ(t[14], "method = johansen|euler|midpoint|GRAGG|newton ;");
  // This switch adds "path" to the methods; the records are reset afterwards so that later tests
  // see the plain table.
  mgdebg().at(130) = 1;
  EXPECT_EQ(command_prototypes()[14], "method = johansen|euler|midpoint|GRAGG|newton|path ;");
  mgdebg() = Mgdebg();
}

// Stored forms of statements of kinds with and without readers.
TEST(Prototypes, StoredForms) {
  // "meth=g;" has no blanks, yet is stored as "method = GRAGG ;": "=" and ";" are words of their
  // own, and "g" leads just one method. Numbers are stored as typed.
  cmftest::store_lines({"WriteHAV2 = i ;", "WriteHAV3 = a ;", "tear-case = 3 ;", "meth=g;", "su24 comp = ve ;",
                        "range test init values = w ;", "complementarity redo_steps = 1 2 ;"});
  const char* stored[] = {"WriteHAV2 = IfNeeded ;", "WriteHAV3 = Always ;", "tear-case = 3 ;", "method = GRAGG ;",
                          "su24 compress = veryfast ;", "range test initial values = warn ;",
                          "complementarity redo_steps = 1 2 ;"};
  // Stops the test on a wrong count, as the loop reads statements 1 to 7.
  ASSERT_EQ(hvcm().ncm, 7);
  for (std::int32_t k = 1; k <= 7; ++k) EXPECT_EQ(hvcm().text(k), stored[k - 1]);
}

}  // namespace
}  // namespace hv
