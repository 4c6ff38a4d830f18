// Names of a servant's work folder and exchange files, on both sides.
#include "run/servant_names.h"

#include <sys/stat.h>

#include <algorithm>

#include <string>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "core/words.h"
#include "run/mslave.h"
#include "run/servant_stop.h"
#include "sys/clock.h"
#include "sys/filenames.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"

namespace hv {

namespace {

// The master joins these names to each calculation's folder and a servant joins them to the folder
// it was given, so both sides reach the same file without passing names to each other. `kOutput`
// is also the stem of the work file names, and `kCmf` that of the UCX names.
constexpr char kSet[] = "servant-set.ms0";
constexpr char kSlc[] = "servant-slc.ms0";
constexpr char kTopsol[] = "servant-topsol.ms0";
constexpr char kOutput[] = "servant-output";
constexpr char kJob[] = "servant-job.ms0";
constexpr char kLog[] = "servant-log.ms0";
constexpr char kCmf[] = "servant-cmf.cmf";
constexpr char kXs[] = "servant-xs";
constexpr char kXt[] = "servant-xt";
constexpr char kSlaveStop[] = "servant-stop";
constexpr char kMasterStop[] = "master-stop";
constexpr char kFinished[] = "servant-finished.ms0";
constexpr char kRunning[] = "servant-running.ms0";
constexpr char kStderr[] = "servant-stderror.ms0";

// Calculations count from 1 and array slots from 0. The cast is unsigned, so a `k` of 0 would
// become a huge index; callers pass 1 to 3.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// `full` (512 characters) becomes the folder joined with the short name.
void join(std::string_view dir, std::string_view shortname, std::string& full, std::string& errmes) {
  // The names are kept in blank-padded fields, so both parts are trimmed first; otherwise the
  // padding of a 512-character folder field would go in with the folder's name.
  full = blank512();
  hvflfn(tf_trim(dir), tf_trim(shortname), full, errmes);
}

}  // namespace

// Has to run before any join that uses a work file's short name. `masterslavefilenames` and
// `servant_start` both call it themselves, so master and servant get the same names.
void slaveshortnames(std::string& errmes) {
  CallName cn("SLAVESHORTNAMES");
  MslaveState& sl = mslave();
  const auto with_suffix = [&](const char* code, std::string& field) {
    // The suffix comes from the lookup for the type code, whereas the two names set after these
    // calls carry a fixed suffix.
    field = tf_fit(std::string(kOutput) + hvsuf_text(code, errmes), 512);
  };
  with_suffix("swk", sl.slaveswkshortname);
  with_suffix("pwk", sl.slavepwkshortname);
  with_suffix("sbt", sl.slavesbtshortname);
  with_suffix("bcv", sl.slavebcvshortname);
  with_suffix("iwk", sl.slaveiwkshortname);
  sl.slaveensshortname = tf_fit(std::string(kOutput) + ".en0", 512);
  sl.slavepnsshortname = tf_fit(std::string(kOutput) + ".pn0", 512);
}

void masterslavefilenames(std::string_view caller, std::string_view slnfile, std::string& errmes) {
  (void)caller;
  CallName cn("MASTERSLAVEFILENAMES");
  MslaveState& sl = mslave();
  // 1. The job service knows the servants it started, on every system,
  // unless debug switch 204 says not to ask it.
  if (mgdebg().on(204)) sl.masteruseshvisjobdone = false;

  // 2, 3. Short names; the Solution file's stem less its standard suffix.
  slaveshortnames(errmes);
  std::string shortsln = blank512();
  hvshfn(slnfile, shortsln, errmes);
  std::string suf(4, ' ');
  std::int32_t lsuf = 0;
  hvsuf("sln", suf, lsuf, errmes);
  // The stem is what remains of the short name once the suffix length is taken off. With a suffix
  // length of 4, "my run.sl4" has 10 characters in use, 6 are kept, and the stem is "my run".
  const std::size_t used = std::max<std::size_t>(1, tf_len_trim(shortsln));
  // The subtraction is unsigned and would wrap for a name no longer than the suffix; such a name
  // gives an empty stem, and the folder for calculation 1 is then "-ms1".
  const std::size_t keep = used > static_cast<std::size_t>(lsuf) ? used - static_cast<std::size_t>(lsuf) : 0;
  const std::string stem = shortsln.substr(0, keep);

  // 4. Folder and names per calculation.
  for (std::int32_t k = 1; k <= 3; ++k) {
    const std::size_t i = at(k);
    std::string dir = stem + "-ms" + std::to_string(k);
    // Done before the folder is stored and joined, so the stored folder and every path built from
    // it agree: "my run-ms2" becomes "my@run-ms2" in all of them.
    hvrcst(dir, " ", "@", errmes);
    sl.slaveworkdir[i] = tf_fit(dir, 512);
    join(dir, kSet, sl.slavesetinfofile[i], errmes);
    join(dir, kSlc, sl.slaveslcinfofile[i], errmes);
    join(dir, kTopsol, sl.slavetopsolfile[i], errmes);
    join(dir, kOutput, sl.slaveoutputfile[i], errmes);
    join(dir, kJob, sl.slavejobinfofile[i], errmes);
    join(dir, kLog, sl.slavelogfile[i], errmes);
    join(dir, kCmf, sl.slavecmffile[i], errmes);
    join(dir, kXs, sl.slavexsfile[i], errmes);
    join(dir, kXt, sl.slavextfile[i], errmes);
    join(dir, sl.slaveswkshortname, sl.slaveswkfile[i], errmes);
    join(dir, sl.slavepwkshortname, sl.slavepwkfile[i], errmes);
    join(dir, sl.slavesbtshortname, sl.slavesbtfile[i], errmes);
    join(dir, sl.slavebcvshortname, sl.slavebcvfile[i], errmes);
    join(dir, sl.slaveiwkshortname, sl.slaveiwkfile[i], errmes);
    join(dir, sl.slavepnsshortname, sl.slavepnsfile[i], errmes);
    join(dir, sl.slaveensshortname, sl.slaveensfile[i], errmes);
    join(dir, kSlaveStop, sl.slavestopfile[i], errmes);
    join(dir, kMasterStop, sl.masterstopfile[i], errmes);
    join(dir, kFinished, sl.slavefinishedfile[i], errmes);
    join(dir, kRunning, sl.slaverunningfile[i], errmes);
    join(dir, kStderr, sl.slavestandarderrorfile[i], errmes);
  }
}

// Copies from the arrays that `masterslavefilenames` fills, so that must have run first, and `k`
// must be 1 to 3. The this-servant names of the Command, xs, xt, Running and Finished files are
// not touched here; `servant_start` sets those.
void slavefilenames(std::int32_t k) {
  MslaveState& sl = mslave();
  const std::size_t i = at(k);
  sl.thisslaveworkdir = sl.slaveworkdir[i];
  sl.thisslavelogfile = sl.slavelogfile[i];
  sl.thisslavesetinfofile = sl.slavesetinfofile[i];
  sl.thisslaveslcinfofile = sl.slaveslcinfofile[i];
  sl.thisslavetopsolfile = sl.slavetopsolfile[i];
  sl.thisslavejobinfofile = sl.slavejobinfofile[i];
  sl.thisslaveoutputfile = sl.slaveoutputfile[i];
  sl.thisslaveswkfile = sl.slaveswkfile[i];
  sl.thisslavepwkfile = sl.slavepwkfile[i];
  sl.thisslavesbtfile = sl.slavesbtfile[i];
  sl.thisslavebcvfile = sl.slavebcvfile[i];
  sl.thisslaveiwkfile = sl.slaveiwkfile[i];
  sl.thisslaveensfile = sl.slaveensfile[i];
  sl.thisslavepnsfile = sl.slavepnsfile[i];
  sl.thisslave_masterstopfile = sl.masterstopfile[i];
  sl.thisslave_slavestopfile = sl.slavestopfile[i];
}

// The name is built from the stem of the servant's Command file. For subinterval 3, calculation 2
// gives "servant-cmf-3-2.uc6" in folder 2, and calculation 4 gives "servant-cmf-3.uc8" in folder
// 3. Any other `k` is a program error.
void getservantucxfilename(std::int32_t k, std::int32_t ksint, std::string& name, std::string& errmes) {
  CallName cn("GETSERVANTUCXFILENAME");
  const std::string cmf = kCmf;
  const std::string stem = cmf.substr(0, cmf.find('.'));
  std::string shortname;
  if (k >= 1 && k <= 3) {
    // Adding 4 maps calculations 1, 2 and 3 to the endings uc5, uc6 and uc7, which leaves uc8 for
    // calculation 4.
    shortname = stem + "-" + std::to_string(ksint) + "-" + std::to_string(k) + ".uc" + std::to_string(k + 4);
  } else if (k == 4) {
    shortname = stem + "-" + std::to_string(ksint) + ".uc8";
  } else {
    tf_set_message(errmes, "E-Unexpected KMSTSL");
    error_stop("GETSERVANTUCXFILENAME", errmes, prog_err_id);
    return;
  }
  // The folder of calculation 4 is that of the last servant's calculation.
  const std::size_t i = at(k == 4 ? 3 : k);
  // Only an empty string is replaced by a full blank field; a caller's own field keeps its length.
  if (name.empty()) name = blank512();
  hvflpn(tf_trim(mslave().slaveworkdir[i]), shortname, name, errmes);
}

void check_servant_folder(std::string_view folder, std::string& errmes) {
  const std::string dir(tf_trim(folder));
  struct stat st {};
  // `lstat` reports on a link itself, not on what it points to, so a link to a folder fails the
  // `S_ISDIR` test. With `stat` it would pass. A blank folder name is refused before the system is
  // asked.
  if (dir.empty() || lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    tf_set_message(errmes, "E-Servant work folder cannot be used");
    error_stop("CHECK_SERVANT_FOLDER", errmes, user_err_id);
  }
}

// The order of steps matters: first the servant's identity and its way of reporting errors, then
// the folder check, then the Running file, then the remaining names, and last the switch to its
// own Command file.
void servant_start(std::int32_t n, std::string_view folder, std::string& errmes) {
  CallName cn("SERVANT_START");
  MslaveState& sl = mslave();
  // 1. Every later fatal error writes the master stop file.
  sl.thisslavekmstsl = n;
  // The Finished hook tests this flag, so from here on the end of the run also tries to write the
  // Finished file.
  sl.isslave = true;
  activate_error_handling("IsSlave");
  // 2, 3.
  sl.thisslaveworkdir = tf_fit(tf_trim(folder), 512);
  const std::string dir(tf_trim(sl.thisslaveworkdir));
  // Joined ahead of everything else because `mgcmsf` writes nothing while this name is blank, and
  // an error in the steps below would then not reach the master.
  join(dir, kMasterStop, sl.thisslave_masterstopfile, errmes);
  check_servant_folder(dir, errmes);
  slaveshortnames(errmes);
  join(dir, kRunning, sl.thisslaverunningfile, errmes);
  // Written as early as possible: `mgmwsf` counts the polls at which this file is absent and stops
  // the master at the eleventh.
  writeslaverunningfile(errmes);
  std::string when(40, ' ');
  hvtdc(when, errmes);
  hv_to_out('t', 0, " [Servant Running file created ", std::string(tf_trim(when)), ".]");
  // 4.
  join(dir, kSet, sl.thisslavesetinfofile, errmes);
  join(dir, kSlc, sl.thisslaveslcinfofile, errmes);
  join(dir, kTopsol, sl.thisslavetopsolfile, errmes);
  join(dir, kOutput, sl.thisslaveoutputfile, errmes);
  join(dir, kJob, sl.thisslavejobinfofile, errmes);
  join(dir, kLog, sl.thisslavelogfile, errmes);
  join(dir, kCmf, sl.thisslavecmffile, errmes);
  join(dir, kXs, sl.thisslavexsfile, errmes);
  join(dir, kXt, sl.thisslavextfile, errmes);
  join(dir, sl.slaveswkshortname, sl.thisslaveswkfile, errmes);
  join(dir, sl.slavepwkshortname, sl.thisslavepwkfile, errmes);
  join(dir, sl.slavesbtshortname, sl.thisslavesbtfile, errmes);
  join(dir, sl.slavebcvshortname, sl.thisslavebcvfile, errmes);
  join(dir, sl.slaveiwkshortname, sl.thisslaveiwkfile, errmes);
  join(dir, sl.slavepnsshortname, sl.thisslavepnsfile, errmes);
  join(dir, sl.slaveensshortname, sl.thisslaveensfile, errmes);
  join(dir, kSlaveStop, sl.thisslave_slavestopfile, errmes);
  join(dir, kFinished, sl.thisslavefinishedfile, errmes);
  Hvbas1Variables& b = hvbas1();
  // `slaveshortnames` does not set this short name; it is taken as it stands in the shared state,
  // and the joined path goes to the base variables and not to the servant state.
  join(dir, sl.slavemgmnzworkshortname, b.mgmnzworkfile, errmes);
  join(dir, kRunning, sl.thisslaverunningfile, errmes);
  // 5. The servant's Command file is the one in its folder.
  b.cmfcml = true;
  // Uses the path joined above, so this step cannot move ahead of those joins.
  b.cmdfil = sl.thisslavecmffile;
  hvsrec(false, errmes);
}

}  // namespace hv
