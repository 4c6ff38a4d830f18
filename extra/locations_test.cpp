// Tests of the file locations of the statement parsers (read, write and
// header-less write locations, one token per call) and of the set look-up.
#include "extra/locations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "core/textfield.h"
#include "extra/extra_test_support.h"
#include "model/set_tables.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

struct Located {
  std::int32_t fileno = 99;
  std::string header = std::string(4, '?'), lname = std::string(70, '?');
  bool done = false, syer = false, tkproc = true;
  char loctp = ' ';
  std::string last;  // the token of the last call
  std::string info;
};

// Calls `mqsloc` token by token on `text` (then ";") as a parser does.
Located locate(const std::string& text, char loctp, bool hdreq) {
  extratest::fresh_parser();
  extratest::small_tables();
  rendertest::Destinations d;
  extratest::store({"xl " + text + " ;"});
  extratest::read_from(1, 2);
  std::string e(70, ' ');
  Hvcm& cm = hvcm();
  StatementReader r(cm, 1, cm.en(1), true, e);
  Located l;
  std::int32_t subst = 1;
  for (int calls = 0; calls < 12; ++calls) {
    if (l.tkproc) r.next();
    if (r.type() == 'f') break;
    mqsloc(loctp, subst, r, hdreq, l.fileno, l.header, l.lname, l.done, l.syer, l.tkproc);
    l.last = std::string(r.text());
    if (l.done || l.syer) break;
  }
  l.loctp = loctp;
  l.info = d.info();
  return l;
}

TEST(Locations, AcceptedLocations) {
  struct Case {
    const char* text;
    char loctp;
    bool hdreq;
    std::int32_t fileno;
    const char* header;
    const char* lname;
    const char* last;  // the token on which the location is done
    bool tkproc;
  };
  const std::string blank70(70, ' ');
  const Case cases[] = {
      {"from file in header \"abc\"", 'r', true, 1, "abc ", "", "abc", true},
      {"TO FILE OUT HEADER \"ABCD\"", 'w', false, 2, "ABCD", "", ";", false},
      {"to file new2 header \"X\" longname \"Flows by row\"", 'w', false, 4, "X   ", "Flows by row", "Flows by row",
       true},
      {"to file out header \"h1\" longname \"\"", 'w', false, 2, "h1  ", " % Blank long name %", " ", true},
      {"to file OUT header \"h1\"", 'S', true, 2, "    ", "", "header", false},
      {"from terminal", 'r', false, -1, "    ", "", "terminal", true},
      {"from file TXT", 'r', false, 3, "    ", "", ";", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Located l = locate(c.text, c.loctp, c.hdreq);
    EXPECT_EQ(l.info, "");
    EXPECT_TRUE(l.done);
    EXPECT_FALSE(l.syer);
    EXPECT_EQ(l.fileno, c.fileno);
    EXPECT_EQ(l.header, c.header);
    EXPECT_EQ(l.lname, tf_fit(c.lname, 70));
    EXPECT_EQ(l.last, c.last);
    EXPECT_EQ(l.tkproc, c.tkproc);
    EXPECT_EQ(l.loctp, c.loctp == 'S' ? 'w' : c.loctp);
  }
}

TEST(Locations, RefusedLocations) {
  struct Case {
    std::string text;
    char loctp;
    bool hdreq;
    std::vector<std::string> messages;
    bool syer;
    std::int32_t fileno;
  };
  const Case cases[] = {
      {"from file in header \"ABCDE\"", 'r', false, {"Headers must not have more than 4 characters."}, false, 1},
      {"from file in header \"xX12\"", 'r', false, {"Headers beginning with XX are reserved for system use."}, false,
       1},
      {"from file in header \"\"", 'r', false, {"Headers must contain an nonblank character."}, false, 1},
      {"from file NOFILE", 'r', true, {"Unknown logical file."}, false, 0},
      {"from file IN", 'r', true, {"Header not specified but file is Header Array file."}, false, 1},
      {"from file TXT header \"A\"", 'r', true,
       {"Header Array file expected.", "Header specified but file is not Header Array file."}, false, 3},
      {"to file IN header \"A\"", 'w', false, {"Wrong file type to write to."}, false, 1},
      {"from file OUT header \"A\"", 'r', false, {"Wrong file type to read from."}, false, 2},
      {"from terminal", 'r', true, {"Header Array file required here.", "Expecting 'FILE' or 'TERMINAL'."}, true, -1},
      {"from disk", 'r', false, {"Expecting 'FILE' or 'TERMINAL'."}, true, 0},
      {"into file IN", 'r', false, {"Expecting 'FROM'."}, true, 0},
      {"from file \"IN\"", 'r', false, {"Expecting a logical file name."}, true, 0},
      {"from file IN header ABC", 'r', false, {"Expecting a header."}, true, 1},
      {"to file OUT header \"A\" longname x", 'w', false, {"Expecting a long name."}, true, 2},
      {"to file OUT header \"A\" longname \"" + std::string(71, 'n') + "\"", 'w', false,
       {"Long names must not have more than 70 characters."}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Located l = locate(c.text, c.loctp, c.hdreq);
    for (const std::string& msg : c.messages) EXPECT_THAT(l.info, HasSubstr(msg));
    EXPECT_EQ(l.syer, c.syer);
    EXPECT_EQ(l.fileno, c.fileno);
  }
  // No header presence or absence message for an unknown file.
  EXPECT_THAT(locate("from file NOFILE", 'r', true).info, ::testing::Not(HasSubstr("Header not specified")));
  // The first four characters of a long header are kept; a long name is cut.
  EXPECT_EQ(locate("from file in header \"ABCDE\"", 'r', false).header, "ABCD");
  EXPECT_EQ(locate("to file OUT header \"A\" longname \"" + std::string(71, 'n') + "\"", 'w', false).lname,
            std::string(70, 'n'));
  EXPECT_THAT(locate("to file TXT header \"A\" longname \"L\"", 'w', false).info,
              HasSubstr("Longname specified but file is not Header Array file."));
}

// Sets COM and PSIM (post-simulation); the look-up of the statement's word.
struct Looked {
  std::int32_t setno = -9;
  std::array<std::int32_t, 3> stack{7, 7, 7};
  std::string info;
};

Looked look_up(const std::string& word, char currentvodurar, bool stack) {
  extratest::fresh_parser();
  extratest::small_tables();
  std::string e(70, ' ');
  allst("p", 2, e);
  Mqmgcom1& m = mqmgcom1();
  m.numst = 2;
  m.stnam[0] = tf_fit("COM", 12);
  m.stnam[1] = tf_fit("PSIM", 12);
  m.stvodurar[0] = 'n';
  m.stvodurar[1] = 'y';
  mqsdec().currentvodurar = currentvodurar;
  rendertest::Destinations d;
  extratest::store({"xl " + word + " ;"});
  extratest::read_from(1, 2);
  Hvcm& cm = hvcm();
  StatementReader r(cm, 1, cm.en(1), true, e);
  r.next();
  Looked l;
  mqsmst(r, stack ? std::span<std::int32_t>(l.stack) : std::span<std::int32_t>(), 2, l.setno);
  l.info = d.info();
  return l;
}

TEST(SetLookUp, NamesInAnyCaseAndPostSimulationSets) {
  Looked l = look_up("com", 'n', true);
  EXPECT_EQ(l.setno, 1);
  EXPECT_EQ(l.stack, (std::array<std::int32_t, 3>{7, 1, 7}));
  EXPECT_EQ(l.info, "");
  l = look_up("nosuch", 'n', true);
  EXPECT_EQ(l.setno, 0);
  EXPECT_EQ(l.stack[1], -1);
  EXPECT_THAT(l.info, HasSubstr("Unknown set."));
  l = look_up("psim", 'n', false);
  EXPECT_EQ(l.setno, 2);
  EXPECT_THAT(l.info, HasSubstr("This set \"PSIM\" is a Vodurar one, so is  only allowed in Vodurar statements."));
  EXPECT_FALSE(mqsdec().hvok);
  l = look_up("PSIM", 'y', false);
  EXPECT_EQ(l.setno, 2);
  EXPECT_EQ(l.info, "");
  EXPECT_TRUE(mqsdec().hvok);
}

}  // namespace
}  // namespace hv
