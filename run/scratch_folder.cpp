// The minimum-memory scratch folder: made afresh, removed at the end.
#include "run/scratch_folder.h"

#include <filesystem>

#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/interruption.h"
#include "sys/platform.h"

namespace hv {

namespace {

// Names tried beside the folder's own.
constexpr int kScratchFolderNames = 99;

// The `i`-th numbered name: the trailing x's of the name give way to the
// number ("run-xxhvxx1", "run-xxhvx12").
std::string numbered(const std::string& base, int i) {
  const std::string num = std::to_string(i);
  std::size_t xs = 0;
  while (xs < base.size() && base[base.size() - 1 - xs] == 'x') ++xs;
  if (xs >= num.size()) return base.substr(0, base.size() - num.size()) + num;
  return base + "-" + num;
}

}  // namespace

ScratchFolderState& scratch_folder_state() {
  static ScratchFolderState st;
  return st;
}

void make_scratch_folder(std::string& dir, std::string& errmes) {
  const std::string base(tf_trim(dir));
  for (int i = 0; i <= kScratchFolderNames; ++i) {
    const std::string name = i == 0 ? base : numbered(base, i);
    // Made and recorded for an interruption with none between.
    const InterruptionHold hold;
    if (make_own_folder(name) == 0) {
      scratch_folder_state().made = name;
      stop_hooks().remove_own_folders = remove_scratch_folder;
      std::error_code ec;
      const std::filesystem::path full = std::filesystem::absolute(name, ec);
      if (!mgdebg().on(124)) interruption_own_folder(ec ? name : full.string());
      tf_assign(dir, name);
      return;
    }
  }
  hv_to_out('t', 0, "\\\\n %% The scratch folder '", base, "' and every numbered name beside it are taken.");
  tf_set_message(errmes, "E-Unable to make the scratch folder");
  error_stop("MGFindScrDir", errmes, user_err_id);
}

void remove_scratch_folder() {
  ScratchFolderState& st = scratch_folder_state();
  if (st.made.empty() || mgdebg().on(124)) return;
  std::error_code ec;
  interruption_own_folder({});
  std::filesystem::remove_all(st.made, ec);
  st.made.clear();
}

}  // namespace hv
