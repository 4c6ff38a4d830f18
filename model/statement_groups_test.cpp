// Tests of the statement-group allocators and the allocator convention of
// the model tables: a case table over the letters and their stops.
#include "model/statement_groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/testing_child.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

std::string msg() { return std::string(70, ' '); }

// Both tables start from a reset state and are sized exactly as asked, with no growing and no
// minimum: 1 group and 4 list entries.
TEST(StatementGroups, ProgramSideObtainsAtTheCountAndClearsDone) {
  reset_mqmgcom1();
  std::string e = msg();
  allig(1, e);
  allrig(4, e);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.mmnig, 1);
  for (std::size_t n : {m.igtp.size(), m.igtbn.size(), m.iglno.size(), m.igcno.size(), m.ncsrig.size(),
                        m.igvodurar.size(), m.doig.size(), m.igdone.size()}) {
    EXPECT_EQ(n, 1u);
  }
  EXPECT_FALSE(m.igdone[0]);
  EXPECT_TRUE(m.igsc.empty());  // compiler-side arrays are not the program's
  EXPECT_EQ(m.dcsrig, 4);
  EXPECT_EQ(m.csrig.size(), 4u);
}

// Runs one table through "p", "d" and "dnc" in turn; each step starts from the size the previous
// one left, 5, then 11, then 12.
TEST(StatementGroups, GrowingKeepsOrDiscardsTheEntries) {
  reset_mqmgcom1();
  Mqmgcom1& m = mqmgcom1();
  std::string e = msg();
  mqalig("p", 5, 2, e);
  EXPECT_EQ(m.mmnig, 5);
  EXPECT_EQ(m.igelineqn.size(), 5u);
  EXPECT_TRUE(m.doig.empty());  // never touched by the compiler side
  // Distinct values 10 to 14 let the next step show that each entry kept its own place.
  for (int g = 0; g < 5; ++g) m.igtbn[static_cast<std::size_t>(g)] = 10 + g;
  mqalig("d", 11, 6, e);
  EXPECT_EQ(m.mmnig, 11);
  EXPECT_EQ(m.igtbn.size(), 11u);
  for (int g = 0; g < 5; ++g) EXPECT_EQ(m.igtbn[static_cast<std::size_t>(g)], 10 + g);
  // Unlike "d", this action discards: entry 0 held 10 and is 0 afterwards.
  mqalig("dnc", 12, 12, e);
  EXPECT_EQ(m.mmnig, 12);
  EXPECT_EQ(m.igtbn[0], 0);

  mqacrg("p", 0, 0, e);  // nothing held at size 0; "d" still releases and obtains
  EXPECT_EQ(m.dcsrig, 0);
  mqacrg("d", 3, 1, e);
  EXPECT_EQ(m.dcsrig, 3);
  EXPECT_EQ(m.csrig.size(), 3u);
}

// One misuse: `run` must end the process with `code`, and the captured output must contain every
// text in `lines`. `name` also labels the capture, so it has to differ from case to case.
struct StopCase {
  const char* name;
  std::function<void()> run;
  int code;
  std::vector<const char*> lines;
};

TEST(StatementGroups, ConventionStops) {
  // The cases hold this by reference, so it must outlive the table. Each case calls it first, so
  // that no case depends on tables left by another.
  auto fresh = [] {
    testing_child::start_run_state();
    reset_mqmgcom1();
  };
  const std::vector<StopCase> cases = {
      {"second p",
       [&] {
         fresh();
         std::string e = msg();
         mqalig("p", 2, 1, e);
         mqalig("p", 2, 1, e);
       },
       1,
       {"(IOSTAT value is 5014.)", "MQALIG"}},
      {"second allig",
       [&] {
         fresh();
         std::string e = msg();
         allig(1, e);
         allig(1, e);
       },
       1,
       {"(IOSTAT value is 5014.)", "ALLIG"}},
      {"release nothing",
       [&] {
         fresh();
         std::string e = msg();
         mqacrg("d", 4, 1, e);
       },
       4,
       {"%% Trying to deallocate something not allocated.", "(IOSTAT value is 1.)"}},
      {"unexpected letter",
       [&] {
         fresh();
         std::string e = msg();
         mqalig("p", 2, 1, e);
         // What the tables hold when the run has stopped.
         std::atexit(+[] {
           // Runs during normal process exit, after the stop has printed its message. The expected
           // line shows that the refused letter changed nothing: size 2, still held, 2 entries,
           // although 9 were asked for. The lambda captures nothing because `atexit` takes a plain
           // function pointer, so it fetches the tables again.
           const Mqmgcom1& m = mqmgcom1();
           std::printf("[MMNIG=%d held=%d entries=%zu]\n", m.mmnig, m.igc_held ? 1 : 0, m.igtp.size());
           std::fflush(stdout);
         });
         mqalig("x", 9, 9, e);
       },
       4,
       {"E-Unexpected ACTION", "MQALIG", "[MMNIG=2 held=1 entries=2]"}},
      {"d shrinking",
       [&] {
         fresh();
         std::string e = msg();
         mqacrg("p", 6, 1, e);
         // Asks for 3 entries while 6 are held. The minimum of 1 is met, so it is the drop in size
         // that stops the run.
         mqacrg("d", 3, 1, e);
       },
       4,
       {"E-Expect to be increasing size", "MQACRG"}},
  };
  // The same name is used to run the case and to read its output back; the trace names the case
  // when a check fails.
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    HV_EXPECT_EXIT_CAPTURED(c.run(), c.code, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    for (const char* l : c.lines) EXPECT_THAT(out, HasSubstr(l));
  }
}

}  // namespace
}  // namespace hv
