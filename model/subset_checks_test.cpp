// The complement-set check's name on the call-name stack.
#include "model/subset_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/callstack.h"
#include "core/dict_str_int.h"
#include "model/map_checks.h"

namespace hv {
namespace {

// A statement whose complement map was built earlier in the run returns at
// once, but still enters and leaves its routine's name, as the trace shows.
TEST(SubsetChecks, ComplementCheckDoneBeforeIsTracedAsACall) {
  const std::int32_t igno = 7;
  dict_str_int_set(map_checks(), map_check_key_statement(igno), 1);
  const bool was_created = cinfo().created;
  if (was_created) destroy_callinfo();
  init_callinfo(0.05f, false, kCallStackSize, std::vector<std::string>{"--trace=1"});
  std::string e(70, ' ');
  testing::internal::CaptureStdout();
  mgssc(igno, e);
  const std::string traced = testing::internal::GetCapturedStdout();
  destroy_callinfo();
  if (was_created) init_callinfo(0.05f, false, kCallStackSize);
  reset_map_checks();
  EXPECT_NE(traced.find(">MGSSC"), std::string::npos) << traced;
}

}  // namespace
}  // namespace hv
