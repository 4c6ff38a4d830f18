// Tests of the function stacks and code arrays: one case table over the
// growth rules of the compiler-side allocators (prepare, regrow keeping the
// entries, fall-back to the minimum size, the stops), and the interpreter's
// code arrays and work stacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/code_arrays.h"

namespace hv {
namespace {

using Allocator = void (*)(std::string_view, std::int32_t, std::int32_t, std::string&);

class CodeArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_code_arrays();
    alloc_limit() = AllocLimit();
  }
  void TearDown() override { alloc_limit() = AllocLimit(); }
  std::string e_ = std::string(70, ' ');
  static std::string out(const std::string& tag) { return testing_child::read_captured(tag).out; }
};

// One member of the family: its allocator, its size, and a way to mark
// entry k of every one of its arrays and to read the marks back.
struct Member {
  const char* name;
  Allocator alloc;
  std::function<std::int32_t()> size;
  std::function<void(std::size_t, int)> mark;
  std::function<std::vector<std::string>(std::size_t)> marks;
};

// A text of `width` characters `fill` ending in the letter number v.
std::string ending(std::size_t width, char fill, int v) {
  std::string t(width, fill);
  t.back() = static_cast<char>('A' + v);
  return t;
}
std::string s12(int v) { return ending(12, ' ', v); }

std::vector<Member> members() {
  using mqdxim::state;
  return {
      {"MQAFSK", mqafsk, [] { return state().mmfsk; },
       [](std::size_t k, int v) {
         state().fnsk[k] = s12(v);
         state().fnnask[k] = v;
       },
       [](std::size_t k) {
         return std::vector<std::string>{state().fnsk[k], std::to_string(state().fnnask[k])};
       }},
      {"MQAFSKMQRWOF", mqafskmqrwof, [] { return state().mmfskmqrwof; },
       [](std::size_t k, int v) {
         state().fnskmqrwof[k] = s12(v);
         state().fnnaskmqrwof[k] = v;
         state().fnvtskmqrwof[k] = static_cast<char>('a' + v);
       },
       [](std::size_t k) {
         return std::vector<std::string>{state().fnskmqrwof[k], std::to_string(state().fnnaskmqrwof[k]),
                                         std::string(1, state().fnvtskmqrwof[k])};
       }},
      {"MQAFXK", mqafxk, [] { return state().mmfxsk; },
       [](std::size_t k, int v) {
         state().fnvtsk[k] = static_cast<char>('a' + v);
         state().fnrssk[k] = v;
         state().fnlnsk[k] = -v;
       },
       [](std::size_t k) {
         return std::vector<std::string>{std::string(1, state().fnvtsk[k]), std::to_string(state().fnrssk[k]),
                                         std::to_string(state().fnlnsk[k])};
       }},
      {"MQAGSK", mqagsk, [] { return state().mmdxsk; },
       [](std::size_t k, int v) {
         state().dxvtsk[k] = static_cast<char>('a' + v);
         state().dxrssk[k] = v;
         state().dxlnsk[k] = -v;
       },
       [](std::size_t k) {
         return std::vector<std::string>{std::string(1, state().dxvtsk[k]), std::to_string(state().dxrssk[k]),
                                         std::to_string(state().dxlnsk[k])};
       }},
      {"MQAGIC", mqagic, [] { return state().mmdxic; },
       [](std::size_t k, int v) { state().dxic[k] = ending(20, ' ', v); },
       [](std::size_t k) { return std::vector<std::string>{state().dxic[k]}; }},
      {"MQAGRC", mqagrc, [] { return state().mmdxrc; },
       [](std::size_t k, int v) { state().dxrc[k] = ending(20, '.', v); },
       [](std::size_t k) { return std::vector<std::string>{state().dxrc[k]}; }},
      {"MQAGIN", mqagin, [] { return state().mmdxin; }, [](std::size_t k, int v) { state().dxint[k] = 7 * v; },
       [](std::size_t k) { return std::vector<std::string>{std::to_string(state().dxint[k])}; }},
      {"MQAGOP", mqagop, [] { return state().mmdxop; },
       [](std::size_t k, int v) { state().dxop[k] = ending(2, 'R', v); },
       [](std::size_t k) { return std::vector<std::string>{state().dxop[k]}; }},
  };
}

// Every member: "p" at its size, marks in every entry, "d" to a bigger
// size keeping the marks; then "d" whose desired size memory refuses,
// falling back to the minimum with the marks kept.
TEST_F(CodeArrays, EveryMemberPreparesAndRegrowsKeepingItsEntries) {
  for (const Member& m : members()) {
    SCOPED_TRACE(m.name);
    reset_code_arrays();
    m.alloc("p", 0, 0, e_);
    EXPECT_EQ(m.size(), 0);
    m.alloc("d", 100, 100, e_);
    EXPECT_EQ(m.size(), 100);
    for (std::size_t k = 0; k < 100; ++k) m.mark(k, static_cast<int>(k % 26));
    std::vector<std::vector<std::string>> before;
    for (std::size_t k = 0; k < 100; ++k) before.push_back(m.marks(k));
    // Only the first character of the action counts.
    m.alloc("dnc", 303, 100, e_);
    EXPECT_EQ(m.size(), 303);
    for (std::size_t k = 0; k < 100; ++k) ASSERT_EQ(m.marks(k), before[k]) << k;
    alloc_limit().max_entries = 500;
    m.alloc("d", 1000, 400, e_);
    alloc_limit() = AllocLimit();
    EXPECT_EQ(m.size(), 400);
    for (std::size_t k = 0; k < 100; ++k) ASSERT_EQ(m.marks(k), before[k]) << k;
  }
  // Text columns keep their widths in the entries beyond the old size.
  reset_code_arrays();
  mqafsk("p", 1, 1, e_);
  mqafsk("d", 4, 4, e_);
  EXPECT_EQ(mqdxim::state().fnsk[3], std::string(12, ' '));
  mqagop("p", 1, 1, e_);
  mqagop("d", 4, 4, e_);
  EXPECT_EQ(mqdxim::state().dxop[3], "  ");
}

struct StopCase {
  const char* tag;
  std::vector<std::pair<const char*, std::int32_t>> steps;  // action and desired size (minimum 100)
  std::size_t limit;                                         // 0: none
  int status;
  const char* text;
  bool named = true;  // the trail names the allocator
};

TEST_F(CodeArrays, StopsOfTheAllocators) {
  const std::vector<StopCase> cases = {
      {"second-p", {{"p", 10}, {"p", 10}}, 0, 1, "(IOSTAT value is 5014.)"},
      {"d-before-p", {{"d", 10}}, 0, 4, "(IOSTAT value is 1.)", false},
      {"x", {{"p", 10}, {"x", 20}}, 0, 4, "E-Unexpected ACTION"},
      {"upper-P", {{"P", 10}}, 0, 4, "E-Unexpected ACTION"},
      {"p-refused", {{"p", 1000}}, 500, 1, "Unable to allocate sufficient memory"},
      {"minimum-refused", {{"p", 10}, {"d", 1000}}, 50, 1, "Unable to allocate sufficient memory"},
  };
  for (const Member& m : members()) {
    for (const StopCase& c : cases) {
      const std::string tag = std::string(m.name) + "." + c.tag;
      SCOPED_TRACE(tag);
      HV_EXPECT_EXIT_CAPTURED(
          {
            reset_code_arrays();
            if (c.limit != 0) alloc_limit().max_entries = c.limit;
            std::string e = "E-message of the caller";
            for (const auto& [action, size] : c.steps) m.alloc(action, size, 100, e);
          },
          c.status, tag);
      const std::string text = out(tag);
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
      if (c.named) {
        EXPECT_NE(text.find(std::string("(ERROR RETURN FROM ROUTINE:") + m.name + ")"), std::string::npos) << text;
      }
    }
  }
}
// The interpreter's arrays: the code arrays at their sizes, the work stacks
// rebuilt with a new row count, and their stops.
TEST_F(CodeArrays, InterpreterCodeArraysAndWorkStacks) {
  dxinc1b::State& s = dxinc1b::state();
  alloir(3, 4, 5, 6, e_);
  EXPECT_EQ(s.dxop, (limited_vector<std::string>(3, "  ")));
  EXPECT_EQ(s.dxint.size(), 4u);
  EXPECT_EQ(s.dxrc.size(), 5u);
  EXPECT_EQ(s.dxic.size(), 6u);
  EXPECT_EQ(s.mmdxic, 6);
  allril(2, 3, 1, e_);
  EXPECT_EQ(s.rs.size(), 100u);  // 50 rows
  EXPECT_EQ(s.is.size(), 150u);
  EXPECT_EQ(s.lg.size(), 50u);
  s.rs[0] = 1.5;
  s.dmmtog = 30;
  deallril(e_);
  allril(s.mmdxrs, s.mmdxis, s.mmdxlg, e_);
  EXPECT_EQ(s.rs, (limited_vector<double>(60, 0.0)));
  EXPECT_EQ(s.is.size(), 90u);
  EXPECT_EQ(s.lg.size(), 30u);

  struct Case {
    const char* tag;
    std::function<void(std::string&)> run;
    int status;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"alloir-twice", [](std::string& e) { alloir(1, 1, 1, 1, e); alloir(1, 1, 1, 1, e); }, 1,
       "(ERROR RETURN FROM ROUTINE:ALLOIR)"},
      {"allril-twice", [](std::string& e) { allril(1, 1, 1, e); allril(1, 1, 1, e); }, 1,
       "(ERROR RETURN FROM ROUTINE:ALLRIL)"},
      {"allril-refused", [](std::string& e) { alloc_limit().max_entries = 100; allril(1, 3, 1, e); }, 1,
       "(IOSTAT value is 5014.)"},
      {"deallril-first", [](std::string& e) { deallril(e); }, 4, "(IOSTAT value is 1.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(
        {
          reset_code_arrays();
          std::string e = "E-message of the caller";
          c.run(e);
        },
        c.status, c.tag);
    EXPECT_NE(out(c.tag).find(c.text), std::string::npos) << out(c.tag);
  }
}

}  // namespace
}  // namespace hv
