// Tests of the storing of WRITE and DISPLAY statements: the one-element
// sets and subsets their element arguments add, the group order and the
// EXS records, the VoduRar marks, and variables substituted out of the
// model.
#include "extra/write_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "extra/set_tables_test_support.h"
#include "model/io_tables.h"

namespace hv {
namespace {

using extratest::at;
using extratest::exs;
using ::testing::HasSubstr;

// The sets of the set tests, with RUN and Q whose elements are read during
// the run; the coefficient X(RUN, Q, A); the variables P(A) and B(A), both
// in the model, and SUBD(A), substituted out.
class WriteStorage : public extratest::SetTables {
 protected:
  // The numbers follow from the order in which sets are added: the base fixture must leave 6 sets,
  // so that RUN becomes 7, Q 8 and the first set a statement makes 9.
  enum : std::int32_t { kRun = 7, kQ, kFirstNew };
  enum : std::int32_t { kX = 8 };
  enum : std::int32_t { kP = 1, kB, kSubd };

  void SetUp() override {
    SetTables::SetUp();
    Mqmgcom1& m = mqmgcom1();
    fixed_set("RUN", {});
    fixed_set("Q", {});
    // With 'r' the elements are not known yet, so an element argument cannot be looked up in RUN
    // or Q.
    m.stelst[at(kRun)] = 'r';
    m.stelst[at(kQ)] = 'r';
    coefficient("X", 'r', 0, 'a');
    m.csnind[at(kX)] = 3;
    // Start 4 counts from 1, so X's three sets are the vector entries 3 to 5 filled below.
    m.csstnp[at(kX)] = 4;
    m.csstn[3] = kRun;
    m.csstn[4] = kQ;
    m.csstn[5] = kA;
    std::string e(70, ' ');
    mgalds(2, e);
    m.numvc = m.mmnvc = 3;
    m.vcnam = {tf_fit("P", 15), tf_fit("B", 15), tf_fit("SUBD", 15)};
    m.vcnind = {1, 1, 1, 0};
    // All three variables start at the same entry and so share the one set A.
    m.vcstnp = {1, 1, 1};
    m.vcstn = {kA};
    // P and B have the two statuses that may be shown; SUBD's 's' is refused.
    m.vcstat = {'c', 'b', 's'};
  }

  // Gathers one write's 7 arguments, which lie MMNWR entries apart, or with `seteltisin` the sets
  // that its element arguments belong to.
  std::array<std::int32_t, 7> wrarg(std::int32_t w, bool seteltisin = false) const {
    const Mqmgcom1& m = mqmgcom1();
    std::array<std::int32_t, 7> a{};
    for (std::size_t k = 0; k < 7; ++k) {
      const std::size_t p = at(w) + k * static_cast<std::size_t>(m.mmnwr);
      a[k] = seteltisin ? m.wrseteltisin[p] : m.wrarg[p];
    }
    return a;
  }
};

TEST_F(WriteStorage, ElementSetsAndSubsetsGoBeforeTheirWrite) {
  // The file statement is group 1, so the first write enters as group 2. Its arguments add three
  // groups, which move to 2, 3 and 4 while the write goes to 5. The second write spells the
  // element "X1" and still finds the same set, so it adds nothing and is group 6.
  check({"xfile (new) XOUT \"xout.har\" ;", "xwrite (all,i,A) X(\"x1\", \"k2\", i) to file XOUT header \"XW\" ;",
         "xwrite X(\"X1\", \"k2\", \"a2\") to terminal ;"});
  // "x1" makes the set S@x1 and its subset of RUN; "k2" is U's one
  // element, so U is declared a subset of Q. The second WRITE finds both.
  EXPECT_EQ(exs_bytes(), exs("st", 2) + exs("ss", 3) + exs("ss", 4) + exs("wr", 5) + exs("wr", 6) + exs("dn", 0));
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numig, 6);
  EXPECT_EQ(std::vector<std::string>(m.igtp.begin(), m.igtp.begin() + 6),
            (std::vector<std::string>{"fl", "st", "ss", "ss", "wr", "wr"}));
  // Each entry is a number in the table of the group's own type: set 9, subsets 2 and 3, then
  // writes 2 and 3, as the fixture already holds one subset and one write.
  EXPECT_EQ(std::vector<std::int32_t>(m.igtbn.begin() + 1, m.igtbn.begin() + 6),
            (std::vector<std::int32_t>{kFirstNew, 2, 3, 2, 3}));
  EXPECT_EQ(std::vector<std::int32_t>(m.ncsrig.begin() + 1, m.ncsrig.begin() + 6),
            (std::vector<std::int32_t>{0, 0, 0, 1, 1}));
  EXPECT_EQ(std::string(m.igvodurar.begin(), m.igvodurar.begin() + 6), "nnnnnn");
  EXPECT_EQ(m.tcsrig, 2);
  EXPECT_EQ(m.csrig[at(2)], kX);

  ASSERT_EQ(m.numst, kFirstNew);
  EXPECT_EQ(tf_trim(m.stnam[at(kFirstNew)]), "S@x1");
  EXPECT_EQ(m.stlb[at(kFirstNew)].substr(0, 50), "Set with one element x1, a subset of RUN          ");
  EXPECT_EQ(elements(kFirstNew), std::vector<std::string>{"x1"});
  ASSERT_EQ(m.numss, 3);
  EXPECT_EQ(m.ssltsn[at(2)], kFirstNew);
  EXPECT_EQ(m.ssbgsn[at(2)], kRun);
  EXPECT_EQ(m.ssltsn[at(3)], kU);
  EXPECT_EQ(m.ssbgsn[at(3)], kQ);
  EXPECT_EQ(nssbfi().nssbefig, 3);

  ASSERT_EQ(m.numwr, 3);
  // A positive argument is the set an index runs over; a negative one is an element's position.
  // Here "x1" and "k2" are both element 1 of their one-element sets.
  EXPECT_EQ(wrarg(2), (std::array<std::int32_t, 7>{-1, -1, kA, 0, 0, 0, 0}));
  EXPECT_EQ(wrarg(2, true), (std::array<std::int32_t, 7>{kFirstNew, kU, 0, 0, 0, 0, 0}));
  // "a2" is -2, the second element of A, and its set appears in the row checked next.
  EXPECT_EQ(wrarg(3), (std::array<std::int32_t, 7>{-1, -1, -2, 0, 0, 0, 0}));
  EXPECT_EQ(wrarg(3, true), (std::array<std::int32_t, 7>{kFirstNew, kU, kA, 0, 0, 0, 0}));
  EXPECT_EQ(m.wrfln[at(2)], 6);
  EXPECT_EQ(m.wrhd[at(2)], "XW  ");
  // The terminal is kept as a negative number, a named file as a positive one.
  EXPECT_LT(m.wrfln[at(3)], 0);
  EXPECT_TRUE(exsuse_);
}

TEST_F(WriteStorage, AVodurarWriteMarksItsGroupAndWhatItAdded) {
  check({"xwrite (vodurar) X(\"x1\", \"k2\", \"a1\") to terminal ;", "xwrite W to terminal ;"});
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numig, 5);
  EXPECT_EQ(std::vector<std::string>(m.igtp.begin(), m.igtp.begin() + 5),
            (std::vector<std::string>{"st", "ss", "ss", "wr", "wr"}));
  // The first write marks its three added groups as well as its own; the second has no qualifier
  // and falls back to the default 'n'.
  EXPECT_EQ(std::string(m.igvodurar.begin(), m.igvodurar.begin() + 5), "yyyyn");
  EXPECT_EQ(m.stvodurar[at(kFirstNew)], 'y');
  EXPECT_EQ(m.ssvodurar[at(2)], 'y');
  EXPECT_EQ(m.ssvodurar[at(3)], 'y');
  // U itself was there before.
  EXPECT_EQ(m.stvodurar[at(kU)], 'n');
  EXPECT_EQ(exs_bytes(), exs("st", 1) + exs("ss", 2) + exs("ss", 3) + exs("wr", 4) + exs("wr", 5) + exs("dn", 0));
}

TEST_F(WriteStorage, VariablesSubstitutedOutCannotBeShown) {
  const std::string table_file = "xfile (new, text, sse) T \"t.csv\" ;";
  struct Case {
    const char* name;
    std::vector<std::string> statements;
    bool stored;
  };
  const Case cases[] = {
      {"write", {"xwrite (vodurar) SUBD to terminal ;"}, false},
      {"display", {"xdisplay (vodurar) SUBD ;"}, false},
      {"table", {table_file, "xwrite (table, vodurar) W : P : SUBD to file T ;"}, false},
      {"kept", {table_file, "xwrite (table, vodurar) W : P : B to file T ;", "xdisplay (vodurar) B ;",
                "xwrite (vodurar) P to terminal ;"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called by hand for every case, because the framework runs it only once per test and the
    // statements change the global tables.
    SetUp();
    if (c.stored) {
      check(c.statements);
      EXPECT_TRUE(exsuse_);
      EXPECT_EQ(mqmgcom1().numds, 1);
      // B is variable 2, so the display holds -2.
      EXPECT_EQ(mqmgcom1().dscsn[at(1)], -kB);
      continue;
    }
    // Status 1 is a user error. In the table case SUBD is the third member, so the check has to go
    // through the whole list and not just the first name.
    HV_EXPECT_EXIT_CAPTURED(check_uncaptured(c.statements), 1, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    // The name is filled with blanks to 15 characters, and each line begins with one blank more
    // than in the message's own text.
    EXPECT_THAT(out, HasSubstr("\n  %% Sorry, cannot write or display values of variable \"SUBD           \"\n"
                               "   since it has been substituted out of the model.\n"));
    EXPECT_THAT(out, HasSubstr("E-Cannot write subbed out variable"));
  }
}

}  // namespace
}  // namespace hv
