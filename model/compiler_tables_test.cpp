// Tests of the compiler's allocators of the READ, WRITE, DISPLAY, file,
// variable, update and equation tables, as one table of families: prepare,
// re-create (nothing kept) or grow (entries kept), the letters each kind
// takes, and the stops, with the shared core stopping first where there is
// one; then the program-side routines beside them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/alloc_limit.h"
#include "model/io_tables.h"
#include "model/mqmgcom1.h"
#include "model/var_tables.h"

namespace hv {
namespace {

using Alloc = std::function<void(std::string_view action, std::int32_t desval, std::int32_t minval, std::string&)>;

struct Family {
  const char* routine;
  const char* first_stop;  // the routine whose stop comes first: the shared core where there is one
  bool growing;            // else re-creating
  Alloc alloc;
  std::function<std::int32_t()> cap;
  std::function<std::size_t()> own;   // entries of one of the routine's own arrays
  std::function<std::size_t()> core;  // entries of one array of the shared core (or its own)
  std::function<void()> mark;         // marks entry 1 of that own array
  std::function<bool()> marked;       // entry 1 still holds the mark
};

template <class F>
Alloc recreating(F f) {
  return [f](std::string_view a, std::int32_t d, std::int32_t, std::string& e) { f(a, d, e); };
}

std::vector<Family> families() {
  Mqmgcom1& m = mqmgcom1();
  return {
      {"MQALRD", "MQMGALRD", false, recreating(mqalrd), [&m] { return m.mmnrd; }, [&m] { return m.rdastp.size(); },
       [&m] { return m.rdcsn.size(); }, [&m] { m.rdastp[0] = 'y'; }, [&m] { return m.rdastp[0] == 'y'; }},
      {"MQALWR", "MQMGALWR", false, recreating(mqalwr), [&m] { return m.mmnwr; }, [&m] { return m.wrsm.size(); },
       [&m] { return m.wrcsn.size(); }, [&m] { m.wrastp[0] = 'y'; }, [&m] { return m.wrastp[0] == 'y'; }},
      {"MQALDS", "MQALDS", false, recreating(mqalds), [&m] { return m.mmnds; }, [&m] { return m.dsastp.size(); },
       [&m] { return m.dsarg.size() / 7; }, [&m] { m.dssm[0] = true; }, [&m] { return m.dssm[0]; }},
      {"MQALFL", "MQALFL", false, recreating(mqalfl), [&m] { return m.mmnfl; }, [&m] { return m.fllb.size(); },
       [&m] { return m.fllnam.size(); }, [&m] { m.fllnam[0] = tf_fit("BASEDATA", 20); },
       [&m] { return m.fllnam[0] == tf_fit("BASEDATA", 20); }},
      {"MQALVC", "MQMGALVC", false, recreating(mqalvc), [&m] { return m.mmnvc; }, [&m] { return m.vcbsor.size(); },
       [&m] { return m.vcnind.size() - 1; }, [&m] { m.vclsbn[0] = 7; }, [&m] { return m.vclsbn[0] == 7; }},
      {"MQALUD", "MQALUD", false, recreating(mqalud), [&m] { return m.mmnud; }, [&m] { return m.udlscs.size(); },
       [&m] { return m.udlscn.size(); }, [&m] { m.udastp[0] = 'y'; }, [&m] { return m.udastp[0] == 'y'; }},
      {"MQALEQ", "MQALEQ", false, recreating(mqaleq), [&m] { return m.mmneq; },
       [&m] { return m.eqhomotopycsno.size(); }, [&m] { return m.eqendformula_cno.size(); },
       [&m] { m.eqorig[0] = "orig  "; }, [&m] { return m.eqorig[0] == "orig  "; }},
      {"MQACVU", "MQACVU", true, mqacvu, [&m] { return m.mmncvu; }, [&m] { return m.udcvi.size(); },
       [&m] { return m.udcvi.size(); }, [&m] { m.udcvi[0] = 41; }, [&m] { return m.udcvi[0] == 41; }},
      {"MQAEST", "MQAEST", true, mqaest, [&m] { return m.mmestn; }, [&m] { return m.eqstn.size(); },
       [&m] { return m.eqstn.size(); }, [&m] { m.eqstn[0] = 43; }, [&m] { return m.eqstn[0] == 43; }},
  };
}

class CompilerTables : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    alloc_limit() = AllocLimit();
  }
  void TearDown() override {
    alloc_limit() = AllocLimit();
    reset_mqmgcom1();
  }
  std::string e_ = tf_fit("E-message of the caller", 70);
};

// Prepare at 3, mark entry 1, "d" to 5: a re-creating routine loses the
// mark, a growing one keeps it; any other letter is a prepare to a
// re-creating routine.
TEST_F(CompilerTables, EveryFamilyPreparesAndRecreatesOrGrows) {
  for (const Family& f : families()) {
    SCOPED_TRACE(f.routine);
    reset_mqmgcom1();
    f.alloc("p", 3, 3, e_);
    EXPECT_EQ(f.cap(), 3);
    EXPECT_EQ(f.own(), 3u);
    EXPECT_EQ(f.core(), 3u);
    f.mark();
    f.alloc("d", 5, 4, e_);
    EXPECT_EQ(f.cap(), 5);
    EXPECT_EQ(f.own(), 5u);
    EXPECT_EQ(f.core(), 5u);
    EXPECT_EQ(f.marked(), f.growing);
    if (f.growing) {
      f.alloc("dnc", 6, 4, e_);
      EXPECT_EQ(f.own(), 6u);
      EXPECT_FALSE(f.marked());
    } else {
      reset_mqmgcom1();
      f.alloc("x", 2, 0, e_);
      EXPECT_EQ(f.cap(), 2);
      EXPECT_EQ(f.own(), 2u);
    }
  }
}

// A growing routine whose desired size memory refuses under "d" falls back
// to the minimum, keeping its entries.
TEST_F(CompilerTables, GrowingFamiliesFallBackToTheMinimum) {
  for (const Family& f : families()) {
    if (!f.growing) continue;
    SCOPED_TRACE(f.routine);
    reset_mqmgcom1();
    f.alloc("p", 3, 3, e_);
    f.mark();
    alloc_limit().max_entries = 10;
    f.alloc("d", 100, 8, e_);
    alloc_limit() = AllocLimit();
    EXPECT_EQ(f.cap(), 8);
    EXPECT_TRUE(f.marked());
  }
}

struct StopCase {
  const char* tag;
  std::vector<std::pair<const char*, std::int32_t>> steps;  // action and desired size (minimum 4)
  std::size_t limit;                                         // 0: none
  bool growing_only;
  int status;
  const char* text;
  bool named = true;  // the stop names the routine
};

TEST_F(CompilerTables, StopsOfEveryFamily) {
  const std::vector<StopCase> cases = {
      {"second-p", {{"p", 3}, {"p", 3}}, 0, false, 1, "(IOSTAT value is 5014.)"},
      {"d-before-p", {{"d", 3}}, 0, false, 4, "Trying to deallocate something not allocated", false},
      {"p-refused", {{"p", 50}}, 10, false, 1, "Unable to allocate sufficient memory"},
      {"bad-letter", {{"p", 3}, {"x", 6}}, 0, true, 4, "E-Unexpected ACTION"},
      {"minimum-refused", {{"p", 3}, {"d", 50}}, 2, true, 1, "Unable to allocate sufficient memory"},
  };
  for (const Family& f : families()) {
    for (const StopCase& c : cases) {
      if (c.growing_only && !f.growing) continue;
      const std::string tag = std::string(f.routine) + "." + c.tag;
      SCOPED_TRACE(tag);
      HV_EXPECT_EXIT_CAPTURED(
          {
            reset_mqmgcom1();
            if (c.limit != 0) alloc_limit().max_entries = c.limit;
            for (const auto& [action, size] : c.steps) f.alloc(action, size, 4, e_);
          },
          c.status, tag);
      const std::string out = testing_child::read_captured(tag).out;
      EXPECT_NE(out.find(c.text), std::string::npos) << out;
      if (c.named) {
        EXPECT_NE(out.find(std::string("(ERROR RETURN FROM ROUTINE:") + f.first_stop + ")"), std::string::npos)
            << out;
      }
    }
  }
}

// The program-side routines beside the compiler's: `allfl` through the
// shared core, whose "d" then re-creates the shared columns; arrays held
// by one side stop the other.
TEST_F(CompilerTables, ProgramSideBesideTheCompilerSide) {
  Mqmgcom1& m = mqmgcom1();
  m.numfl = 1;
  allfl(2, e_);
  EXPECT_EQ(m.mmnfl, 2);
  EXPECT_EQ(m.numfl, 1);
  EXPECT_EQ(m.afn_.size(), 18u);
  EXPECT_EQ(m.afs_, std::vector<char>(18, ' '));
  EXPECT_EQ(m.afn(2, 9), std::string(512, ' '));
  EXPECT_EQ(m.flrls, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(m.fltempcopy, (std::vector<char>{'n', 'n'}));
  EXPECT_EQ(m.fllnam[1], std::string(20, ' '));
  EXPECT_EQ(m.fltyp[1], "   ");
  EXPECT_EQ(m.flfm[1], ' ');
  EXPECT_EQ(m.fludh1[1], "    ");
  m.fllnam[0] = tf_fit("OLD", 20);
  mqalfl("d", 4, e_);
  EXPECT_EQ(m.fllnam, std::vector<std::string>(4, std::string(20, ' ')));
  EXPECT_EQ(m.fllb.size(), 4u);

  // A program-side routine that shares its core calls it with "p".
  mgalrd(3, e_);
  EXPECT_EQ(m.rdlnm, std::vector<std::string>(3, std::string(70, ' ')));
  EXPECT_EQ(m.rdarg.size(), 21u);
  EXPECT_TRUE(m.rdastp.empty());
  HV_EXPECT_EXIT_CAPTURED(mqalrd("p", 3, e_), 1, "rd-held");
  EXPECT_NE(testing_child::read_captured("rd-held").out.find("(ERROR RETURN FROM ROUTINE:MQMGALRD)"),
            std::string::npos);

  // A program-side routine finds the compiler's arrays held.
  reset_mqmgcom1();
  mqaleq("p", 2, e_);
  HV_EXPECT_EXIT_CAPTURED(alleq(2, e_), 1, "alleq-held");
  EXPECT_NE(testing_child::read_captured("alleq-held").out.find("(ERROR RETURN FROM ROUTINE:ALLEQ )"),
            std::string::npos);
}

}  // namespace
}  // namespace hv
