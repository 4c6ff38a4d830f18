// Temporary file names: the numbered series in the current folder and the
// random names in the TEMP folder.
#include "sys/tempnames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/callstack.h"
#include "core/output.h"
#include "core/random.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/oscmd.h"

namespace hv {

namespace {

int system_create_exclusive(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// The first random name in the folder that can be created exclusively.
bool random_name_in(const std::string& folder, std::string_view suffix, std::string& path) {
  const TempNameState& st = tempname_state();
  for (std::int32_t attempt = 1; attempt <= kMaxRandomNames; ++attempt) {
    const std::string digits = st.random_digits ? st.random_digits() : random_str_ch19();
    // Formed whole, however long the folder's name (a 512-character field
    // would cut it and name another file).
    path = std::string(tf_trim(folder + "/hv" + digits + std::string(suffix)));
    const int err = st.create_exclusive ? st.create_exclusive(path) : system_create_exclusive(path);
    if (err == 0) return true;
    // A name already taken is tried again under another; any other failure
    // means the folder cannot be used, and no other name would help.
    if (err != EEXIST) break;
  }
  return false;
}

}  // namespace

bool take_temp_name_in(std::string_view folder, std::string_view suffix, std::string& path) {
  return random_name_in(folder.empty() ? std::string(".") : std::string(folder), suffix, path);
}

TempNameState& tempname_state() {
  static TempNameState st;
  return st;
}

void reset_tempname_state() { tempname_state() = TempNameState{}; }

void hvtmn2(std::string_view suffix, std::string_view nothis, std::string& fname, std::string& errmes) {
  static constexpr char kName[] = "HVTMN2";
  CallName cn(kName);
  (void)errmes;
  const std::string stem(kTempStem);
  if (fname.empty()) fname.assign(stem.size() + suffix.size(), ' ');
  for (std::int32_t i = 1; i <= kMaxNumberedNames; ++i) {
    std::string num = std::to_string(i);
    std::string name = stem.substr(0, stem.size() - num.size()) + num + std::string(suffix);
    tf_assign(fname, name);
    if (eq_ic(fname, nothis)) continue;
    fio::NameInquiry q;
    if (fio::inquire_name(tf_trim(fname), q) != fio::ios_ok) break;
    // A link, even one pointing nowhere, takes its name.
    if (!q.exists && !fio::is_link(tf_trim(fname))) return;
  }
  tf_assign(fname, stem + std::string(suffix));
}

void hvtmpn(std::string_view suffix, std::string& fname, std::string& errmes) {
  static constexpr char kName[] = "HVTMPN";
  CallName cn(kName);
  hvtmn2(suffix, " ", fname, errmes);
}

std::string free_numbered_name(std::string_view suffix, const std::function<bool(const std::string&)>& usable) {
  const std::string stem(kTempStem);
  for (std::int32_t i = 1; i <= kMaxNumberedNames; ++i) {
    const std::string num = std::to_string(i);
    const std::string name = stem.substr(0, stem.size() - num.size()) + num + std::string(suffix);
    struct stat sb {};
    if (::lstat(name.c_str(), &sb) == 0 || errno != ENOENT) continue;
    if (!usable || usable(name)) return name;
  }
  return {};
}

void hvlahtmn(std::string_view suffix, std::string& tmpnam, std::string& errmes) {
  static constexpr char kName[] = "HVLAHTMN";
  CallName cn(kName);
  Hvbas1Variables& v = hvbas1();
  if (!v.envvaluetempknown) {
    // The saved value holds 512 characters, or the whole of a longer TEMP
    // (read into the environment's own buffer), so that a long folder is
    // the folder the system means.
    std::string env(kEnvValueBuffer, ' ');
    std::int32_t lenv = 0;
    hvgetenv("TEMP", env, lenv, errmes);
    v.envvaluetempasstring = tf_fit(env, std::max<std::size_t>(512, tf_len_trim(env)));
    v.envvaluetempknown = true;
  }
  std::string folder(tf_trim(v.envvaluetempasstring));
  if (folder.empty()) folder = ".";
  if (tmpnam.empty()) tmpnam.assign(512, ' ');

  std::string path;
  if (random_name_in(folder, suffix, path)) {
    if (path.size() > tmpnam.size()) tmpnam.assign(path.size(), ' ');
    tf_assign(tmpnam, path);
    return;
  }
  hv_to_out('t', 0,
            " \\\\n %% Unable to find a suitable name to use when\\\\n    converting binary file - see section 15.2.1 "
            "of HVD-4.");
  hv_to_out('t', 0,
            " Please set Environment variable TEMP to point to a\\\\n   simple place such as /tmp and try again.");
  if (tf_len_trim(v.envvaluetempasstring) != 0) {
    hv_to_out('t', 0, " [At present, it seems that TEMP points to\\\\n   " + std::string(tf_trim(v.envvaluetempasstring)) +
                          "]\\\\n");
  } else {
    hv_to_out('t', 0, " [At present, it seems that TEMP is not set.]\\\\n");
  }
  tf_set_message(errmes, "E-Cannot find new temporary file name");
  error_stop(kName, errmes, user_err_id);
}

}  // namespace hv
