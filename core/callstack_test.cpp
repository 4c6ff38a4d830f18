/*
 * Pushes and pops routine names against the process-wide record and checks the stack, the trace
 * lines, the time records and the profile file. Command-line words are handed to init_callinfo
 * directly, so a test picks its own trace level, and calling it again within a test replaces the
 * fixture's untraced setup. Timings vary from run to run, so tests match their layout or overwrite
 * the records with fixed values. Paths that end the process are run through
 * HV_EXPECT_EXIT_CAPTURED and judged by status and captured output.
 */
#include "core/callstack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/testing_child.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_child::read_captured;

// Named arrays give each routine a single address, which push and pop compare.
constexpr char kProgram[] = "MG_PROGRAM";
// The trailing blanks check that names are trimmed before they are registered or printed.
constexpr char kSub[] = "SUBA  ";
constexpr char kLeaf[] = "LEAF";
constexpr char kDeep[] = "DEEP3";

void init_with(std::vector<std::string> args, std::int32_t mx_dep = 55) {
  // The 0.05 is the share of the summed own time that a routine's total must exceed to appear in
  // the summary table.
  init_callinfo(0.05f, false, mx_dep, args);
}

class CallStack : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    init_with({});
  }
  void TearDown() override {
    // Several tests leave routines on the stack on purpose, and destroy_callinfo does not reset
    // the pointer.
    cinfo().stack_ptr = 0;
    destroy_callinfo();
  }
};

TEST_F(CallStack, WithoutTraceAPushAndItsPopLeaveNoTrace) {
  callinfo_push(kProgram);
  const std::int32_t depth = cinfo().stack_ptr;
  ::testing::internal::CaptureStdout();
  {
    CallName cn(kSub);
    EXPECT_EQ(cinfo().stack_ptr, depth + 1);
    // Entry depth + 1 is stored at index depth, and the 4 letters are padded to 32 characters.
    EXPECT_EQ(std::string(cinfo().stack_name[static_cast<std::size_t>(depth)].data(), 32), "SUBA" + std::string(28, ' '));
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(cinfo().stack_ptr, depth);
  // Without a trace option the limit is 0, below the default level 1, so the call is neither
  // registered nor timed.
  EXPECT_EQ(dict_str_int_size(cinfo().routine_id_dict), 0);
  EXPECT_EQ(list_int_size(cinfo().timestack), 0);
}

TEST_F(CallStack, TraceLevelOnePrintsEnterAndLeaveLinesWithTimes) {
  init_with({"-cmf", "x.cmf", "--trace=1"});
  EXPECT_TRUE(cinfo().trace);
  EXPECT_EQ(cinfo().info_limit, 1);
  ::testing::internal::CaptureStdout();
  callinfo_push(kProgram);
  callinfo_push(kSub);
  callinfo_pop(kSub);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::vector<std::string> lines = testing_child::split_lines(out);
  // Two enter lines and one leave line; MG_PROGRAM is still open.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " 1 >>>MG_PROGRAM");
  EXPECT_EQ(lines[1], " 2 >>>>>>SUBA");
  // Each time is 13 wide with 3 decimals: 8 blanks and 5 characters such as 0.000. The ninth blank
  // before the first one belongs to the " Time: " label. The pattern holds for times under 10
  // seconds.
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"( 2 <<<<<<SUBA Time: {9}\d\.\d{3}/ {8}\d\.\d{3})")))
      << lines[2];
  // Both routines are registered; the pair (SUBA, MG_PROGRAM) counted one call.
  EXPECT_EQ(dict_str_int_get(cinfo().routine_id_dict, str("MG_PROGRAM")), 1);
  EXPECT_EQ(dict_str_int_get(cinfo().routine_id_dict, str("SUBA")), 2);
  // Callee first, then caller; identifiers follow the order of first push.
  const std::int32_t key[2] = {2, 1};
  EXPECT_EQ(dict_ivec_ivec_get(cinfo().pair_times, key)[0], 1);
  // MG_PROGRAM has no caller, so it is paired with itself, and the record exists although the
  // routine has not returned.
  const std::int32_t root[2] = {1, 1};
  EXPECT_TRUE(dict_ivec_ivec_haskey(cinfo().pair_times, root));
}

TEST_F(CallStack, RoutinesAboveTheLevelAreSkippedByTheCallerSearch) {
  init_with({"--trace=2"});
  ::testing::internal::CaptureStdout();
  callinfo_push(kProgram);
  callinfo_push(kDeep, 3);  // above the level: neither registered nor traced
  callinfo_push(kLeaf, 2);
  callinfo_pop(kLeaf, 2);
  callinfo_pop(kDeep, 3);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, ::testing::Not(HasSubstr("DEEP3")));
  // LEAF is still at depth 3 with nine marks, because the untraced DEEP3 takes up a stack entry.
  EXPECT_THAT(out, HasSubstr(" 3 >>>>>>>>>LEAF\n"));
  EXPECT_FALSE(dict_str_int_haskey(cinfo().routine_id_dict, str("DEEP3")));
  const std::int32_t leaf = dict_str_int_get(cinfo().routine_id_dict, str("LEAF"));
  const std::int32_t key[2] = {leaf, 1};  // caller is MG_PROGRAM, past DEEP3
  EXPECT_TRUE(dict_ivec_ivec_haskey(cinfo().pair_times, key));
}

TEST_F(CallStack, BeyondTheTraceDepthNothingIsPrintedButTimesAreKept) {
  // The second argument limits the trace to depth 1, so SUBA at depth 2 stays silent but is still
  // counted.
  init_with({"--trace=1"}, 1);
  ::testing::internal::CaptureStdout();
  callinfo_push(kProgram);
  callinfo_push(kSub);
  callinfo_pop(kSub);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " 1 >>>MG_PROGRAM\n");
  const std::int32_t key[2] = {2, 1};
  EXPECT_EQ(dict_ivec_ivec_get(cinfo().pair_times, key)[0], 1);
}

TEST_F(CallStack, ALaterTraceOptionOverridesAndAnEmptyLevelIsZero) {
  // The blank in " 2" is skipped, and the later option replaces level 3.
  init_with({"--trace=3", "--trace= 2"});
  EXPECT_EQ(cinfo().info_limit, 2);
  // An empty level still turns tracing on, but default-level calls lie above the limit of 0.
  init_with({"--trace="});
  EXPECT_TRUE(cinfo().trace);
  EXPECT_EQ(cinfo().info_limit, 0);
}

TEST_F(CallStack, PrintCallstackListsEntriesAndADifferentCaller) {
  callinfo_push(kProgram);
  callinfo_push(kSub);
  ::testing::internal::CaptureStdout();
  // OTHER differs from the top entry and gets a line of its own; SUBA equals it once trailing
  // blanks are ignored, so the second listing ends with the stack.
  print_callstack("OTHER   ");
  print_callstack("SUBA");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Each entry is its 32-character name; the channel drops a message's
  // trailing blanks.
  const std::string block = " CALLSTACK INFORMATION:\n  \n \tMG_PROGRAM\n \tSUBA\n";
  EXPECT_EQ(out, block + " \tOTHER\n" + block);
}

TEST_F(CallStack, TimeSummaryWritesTheProfileFile) {
  const std::filesystem::path dir = std::filesystem::path(HV_BINARY_DIR) / "test-callgraph";
  std::filesystem::create_directories(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  // The profile is written under a fixed name in the current directory, so the test moves to its
  // own folder and moves back afterwards.
  std::filesystem::current_path(dir);
  init_with({"--trace=1"});
  ::testing::internal::CaptureStdout();
  callinfo_push(kProgram);
  callinfo_push(kSub);
  callinfo_pop(kSub);
  // The second call adds to the same (SUBA, MG_PROGRAM) record, which is why the file later shows
  // one pair with calls=2.
  callinfo_push(kSub);
  callinfo_pop(kSub);
  print_time_summary();
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::filesystem::current_path(old);
  EXPECT_THAT(out, HasSubstr("         TIMING INFORMATION         "));
  EXPECT_THAT(out, HasSubstr("        SUBROUTINE NAME        | # of calls | Total Time | Self Time  |  Average   |   Max"));
  const std::vector<std::string> cg = testing_child::split_lines(testing_child::read_file((dir / "test.callgraph").string()));
  // Two heading lines, two lines for each of the two routines and four for the one pair;
  // MG_PROGRAM paired with itself is left out.
  ASSERT_EQ(cg.size(), 10u);
  EXPECT_EQ(cg[0], "events:Walltime");
  EXPECT_TRUE(cg[1].starts_with("summary:"));
  EXPECT_EQ(cg[2], "fn=(1) MG_PROGRAM");
  EXPECT_TRUE(cg[3].starts_with("1 "));
  EXPECT_EQ(cg[4], "fn=(2) SUBA");
  EXPECT_EQ(cg[6], "fn=(1)");
  EXPECT_EQ(cg[7], "cfn=(2)");
  EXPECT_EQ(cg[8], "calls=2 1");
  EXPECT_TRUE(cg[9].starts_with("1 "));
}

// Routines of equal total time come in the reverse of the ascending
// sort's order, ties included: the later-registered routine first.
TEST_F(CallStack, TimeSummaryListsEqualTotalsInReverseOrder) {
  const std::filesystem::path dir = std::filesystem::path(HV_BINARY_DIR) / "test-callgraph-ties";
  std::filesystem::create_directories(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  init_with({"--trace=1"});
  ::testing::internal::CaptureStdout();
  for (const char* name : {"RONE", "RTWO", "RTHREE", "RFOUR"}) {
    // The same pointer goes to push and pop, so the addresses match. Each routine runs on an empty
    // stack and is therefore its own caller, which gives the (id, id) keys used below.
    callinfo_push(name);
    callinfo_pop(name);
  }
  // Totals (ms) set by hand: 300 for RONE, RTWO and RFOUR, 500 for RTHREE.
  const std::int32_t totals[4] = {300, 300, 500, 300};
  for (std::int32_t id = 1; id <= 4; ++id) {
    const std::int32_t key[2] = {id, id};
    // Own times equal the totals and add up to 1400, so the smallest share is 300 / 1400, about
    // 0.21. That is above the 0.05 limit, and all four rows are printed.
    const std::int32_t rec[4] = {1, totals[id - 1], totals[id - 1], totals[id - 1]};
    dict_ivec_ivec_set(cinfo().pair_times, key, rec);
  }
  print_time_summary();
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::filesystem::current_path(old);
  std::vector<std::string> order;
  // Picks the table rows by a name starting with R followed by blanks and a bar, which trace lines
  // and the heading lack.
  const std::regex row(R"(^ *(R[A-Z]+) +\|.*)");
  for (const std::string& line : testing_child::split_lines(out)) {
    std::smatch m;
    if (std::regex_match(line, m, row)) order.push_back(m[1]);
  }
  // The ascending order is RONE, RTWO, RFOUR, RTHREE, and the table shows it backwards.
  EXPECT_THAT(order, ElementsAre("RTHREE", "RFOUR", "RTWO", "RONE")) << out;
}

// ---- paths that end the process ---------------------------------------------

TEST_F(CallStack, PopOfAnotherNameObjectEndsTheRunWithStatusOne) {
  callinfo_push(kProgram);
  // The string holds its own copy of the characters, so the text is equal but the address is not.
  const std::string same_text = "MG_PROGRAM";
  HV_EXPECT_EXIT_CAPTURED(callinfo_pop(same_text), 1, "mismatch");
  const std::string out = read_captured("mismatch").out;
  const std::string stars = std::string(60, '*');
  // The pushed name is printed from its 32-character slot, 10 letters and 22 blanks; the popped
  // name appears as it was passed.
  EXPECT_THAT(out, HasSubstr(" " + stars + "\n ERROR:Something went wrong with the callinfo counting:\n"
                             " Last Push From: MG_PROGRAM" + std::string(22, ' ') + "\n  Pop From : MG_PROGRAM\n"
                             " ABORT NOW\n " + stars + "\n"));
  EXPECT_THAT(out, HasSubstr(" CALLSTACK INFORMATION:\n"));
  EXPECT_THAT(out, HasSubstr("for help with this error."));
}

TEST_F(CallStack, PopOnAnEmptyStackIsAMismatch) {
  HV_EXPECT_EXIT_CAPTURED(callinfo_pop(kProgram), 1, "empty");
  EXPECT_THAT(read_captured("empty").out, HasSubstr("Pop From : MG_PROGRAM"));
}

TEST_F(CallStack, PushBeyondTheStackEndsTheRun) {
  auto fill = [] {
    // The loop runs 1001 times: the first 1000 pushes fill the stack and the last one ends the
    // run.
    for (int i = 0; i <= kCallStackSize; ++i) callinfo_push(kSub);
  };
  HV_EXPECT_EXIT_CAPTURED(fill(), 1, "full");
  EXPECT_THAT(read_captured("full").out, HasSubstr("call-name stack is full"));
}

TEST_F(CallStack, TraceWithoutEqualsSignIsAPlainStop) {
  // A bad option stops with status 4 and writes to the error stream, unlike the counting errors,
  // which give status 1 on standard output.
  HV_EXPECT_EXIT_CAPTURED(init_with({"--trace"}), 4, "noeq");
  EXPECT_THAT(read_captured("noeq").err, HasSubstr("STOP cmd has to be --trace=info_level\n"));
  HV_EXPECT_EXIT_CAPTURED(init_with({"--trace=ab"}), 4, "notint");
  EXPECT_THAT(read_captured("notint").err, HasSubstr("STOP cmd has to be --trace=info_level"));
}

}  // namespace
}  // namespace hv
