// A master's stop test and its wait for its servants.
#include "run/servant_watch.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "run/mgaslf.h"
#include "run/mslave.h"
#include "run/servant_stop.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/units.h"

namespace hv {

namespace {

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

void stop(std::string_view caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, cls);
}

// The first line of a master stop file, cut or padded to 70 characters.
std::string read_stop_line(std::string_view filename, std::string& errmes) {
  std::int32_t un = 0;
  std::string desc = "MSTOP ";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, tf_trim(filename), "old", "formatted", openok, errmes);
  if (!openok) stop("MGMSSE", errmes, "E-Unable to open Master Stop file", prog_err_id);
  std::string line;
  std::string iomsg;
  const int ios = fio::read_record(un, line, &iomsg);
  // A negative status is the end of the file and carries no system error to report; a positive one
  // is a read error and is passed on.
  if (ios < 0) {
    tf_set_message(errmes, "E-End of file reading Master Stop file");
    error_stop("MGMSSE", errmes, end_in_read_err_id, std::nullopt, un);
  } else if (ios > 0) {
    tf_set_message(errmes, "E-Error reading Master Stop file");
    error_stop("MGMSSE", errmes, read_err_id, ios, un);
  }
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);
  // The padding also guarantees that `line[0]` exists in `mgmsse` when the line is empty.
  return tf_fit(line, 70);
}

void time_line(std::string_view head, std::string& errmes) {
  std::string when(40, ' ');
  hvtdc(when, errmes);
  hv_to_out('t', 0, head, std::string(tf_trim(when)), " ]");
}

constexpr char kRuntimeNote[] = "   [A run-time error in the program may be the cause.]";

}  // namespace

// Tells only that the Running file exists, that is, that the servant got as far as
// `servant_start`. It does not tell whether the servant is still alive.
void isslavejobrunning(std::int32_t k, bool& running, std::string& errmes) {
  hvflexst(mslave().slaverunningfile[at(k)], running, errmes);
}

// Normally the Finished file decides. With debug switch 143 on, the job service is asked instead,
// and only an answer of 1 counts as finished.
void hvisslavejobfinished(std::int32_t k, bool& finished, std::string& errmes) {
  const MslaveState& sl = mslave();
  if (!mgdebg().on(143)) {
    hvflexst(sl.slavefinishedfile[at(k)], finished, errmes);
    return;
  }
  std::int32_t done = 0;
  hvisjobdone(sl.slavethreadhandle[at(k)], sl.slaveprocesshandle[at(k)], 300, done, errmes);
  finished = done == 1;
}

namespace {

// A servant writes its stop file as its stop begins, and its last lines to
// its log after that; its log is whole once its Finished file is there.
// Waited for up to ten polls of the master's second before the log is
// appended.
void wait_until_finished(std::int32_t k, std::string& errmes) {
  // After the tenth poll it returns without an error, and the caller appends the log as far as it
  // has got.
  for (int poll = 0; poll < 10; ++poll) {
    bool finished = false;
    hvisslavejobfinished(k, finished, errmes);
    if (finished) return;
    hvsleep(100);
  }
}

}  // namespace

// Looks once at each servant still marked as working and does not wait for those without a stop
// file. A fatal error ends the master here; "outrange" is handed back through `out`, whose
// `contsi`, `rtsiok` and `masterjumpsto` are set in that case only.
void mgmsse(std::int32_t nmstsl, bool autac0, MasterStopOutputs& out, std::string& errmes) {
  (void)nmstsl;
  CallName cn("MGMSSE");
  MslaveState& sl = mslave();
  if (!sl.ismaster) stop("MGMSSE", errmes, "E-Non-master should not call this routine", prog_err_id);
  out.mastermuststop = false;
  out.stopreason = std::string(70, ' ');
  bool fatal = false;
  for (std::int32_t k = 1; k <= 3; ++k) {
    // The mark is cleared once a stop has been dealt with, so a stop file that stays in the folder
    // is not handled again at the next call.
    if (!sl.doingkmstslbyslave[at(k)]) continue;
    bool exists = false;
    hvflexst(sl.masterstopfile[at(k)], exists, errmes);
    if (!exists) continue;
    out.mastermuststop = true;
    const std::string line = read_stop_line(sl.masterstopfile[at(k)], errmes);
    if (tf_trim(line) == "outrange") {
      hv_to_out('t', 0, "\\\\n %% Servant running KMSTSL=", std::to_string(k),
                " has encountered \\\\n     Coefficient out of range, so must stop.");
      // A fatal error outranks "outrange" in either order: if servant 1 failed and servant 2 is
      // out of range, the reason stays "fatal"; the other way round, the fatal branch overwrites
      // it.
      if (!fatal) out.stopreason = tf_fit("outrange", 70);
    } else if (line[0] == 'E') {
      hv_to_out('t', 0, "\\\\n %% Servant running KMSTSL=", std::to_string(k),
                " has had fatal error\\\\n    so must stop.\\\\n");
      out.stopreason = tf_fit("fatal", 70);
      fatal = true;
    } else {
      stop("MGMSSE", errmes, "E-Unexpected word in stop file: " + line, prog_err_id);
    }
    // The wait comes before the log is appended because the servant's last lines follow its stop
    // file.
    wait_until_finished(k, errmes);
    mgaslf(k, errmes);
    sl.doingkmstslbyslave[at(k)] = false;
    // The mark of `k` is already cleared, so only servants still at work are told. One told twice
    // just has its stop file replaced.
    for (std::int32_t j = 1; j <= 3; ++j) {
      if (!sl.doingkmstslbyslave[at(j)]) continue;
      hv_to_out('t', 0, "Master telling servant ", std::to_string(j), " to stop ASAP");
      mgcssf(j, errmes);
    }
  }
  // Held back until the loop is done, so that every servant with a stop file has its log appended
  // and the rest have been told to stop.
  if (fatal) stop("MGMSSE", errmes, "E-Stopping because a servant has stopped with fatal error", user_err_id);
  if (!out.mastermuststop) return;
  if (tf_trim(out.stopreason) != "outrange") {
    stop("MGMSSE", errmes, "E-Unexpected StopReason:" + std::string(tf_trim(out.stopreason)), prog_err_id);
  }
  if (!autac0) stop("MGMSSE", errmes, "E-Expect AUTAC0 true here", prog_err_id);
  out.contsi = false;
  out.rtsiok = false;
  out.masterjumpsto = tf_fit("8260", 10);
}

// Waits for the servants in order of calculation, but each poll calls `mgmsse`, which looks at all
// of them; a stop by servant 3 is therefore noticed while servant 1 is still awaited.
void mgmwsf(std::int32_t nmstsl, bool autac0, bool repmastservelapsed, MasterStopOutputs& out,
            std::string& errmes) {
  CallName cn("MGMWSF");
  MslaveState& sl = mslave();
  for (std::int32_t d = 1; d <= nmstsl && d <= 3; ++d) {
    if (!sl.doingkmstslbyslave[at(d)]) continue;
    std::int32_t notrunning = 0;
    bool first = true;
    bool seen_ended = false;
    std::int32_t y = 0, day = 0, sec = 0;
    for (;;) {
      // Whether it has finished is asked before its stop file is looked
      // at: a servant writes its master stop file before its Finished file,
      // so a finish seen here never hides a stop.
      bool finished = false;
      hvisslavejobfinished(d, finished, errmes);
      // `mgmsse` clears its outputs at each call and reports a stop once. Given `out` directly, a
      // stop found at one poll would be wiped by the next, so results are copied over only when
      // there is a stop.
      MasterStopOutputs fresh;
      mgmsse(nmstsl, autac0, fresh, errmes);
      if (fresh.mastermuststop) {
        out.mastermuststop = true;
        out.stopreason = fresh.stopreason;
        out.masterjumpsto = fresh.masterjumpsto;
        out.contsi = fresh.contsi;
        out.rtsiok = fresh.rtsiok;
      }
      // Comes after the look for stop files, so a servant that finished because of an error has
      // been dealt with first.
      if (finished) break;
      if (first) {
        hv_to_out('t', 0, " [Waiting for multi-step calculation ", std::to_string(d), " to finish.]");
        time_line(" [Started waiting ", errmes);
        // The start time is taken only if the elapsed time is wanted; the report after the loop
        // depends on the same flag.
        if (repmastservelapsed) hvielaps(y, day, sec, errmes);
      }
      // With this off, only the count of polls without a Running file can end the wait for a
      // servant that failed silently.
      if (sl.masteruseshvisjobdone) {
        std::int32_t done = 0;
        hvisjobdone(sl.slavethreadhandle[at(d)], sl.slaveprocesshandle[at(d)], 300, done, errmes);
        // A servant writes its Finished file just before it ends: one that
        // has ended without it is looked at once more before it counts as
        // ended abnormally.
        if (done == 1 && seen_ended) {
          // Takes two polls in a row: if the job has ended at poll 5, `seen_ended` is set; poll 6
          // asks again for the finish at its top, and only if that is still missing does the
          // master stop here.
          hv_to_out('t', 0, "\\\\n %% Sorry, it seems that the servant running multi-step calculation ",
                    std::to_string(d), "\\\\n   has terminated abnormally.");
          hv_to_out('t', 0, kRuntimeNote);
          stop("MGMWSF", errmes, "E-Servant job has terminated abnormally", prog_err_id);
        }
        seen_ended = done == 1;
      }
      bool running = false;
      isslavejobrunning(d, running, errmes);
      // Counts polls without the Running file, ten of which are allowed while the servant starts
      // up; the eleventh stops the master.
      if (!running && ++notrunning > 10) {
        hv_to_out('t', 0, "\\\\n %% Sorry, it seems that the servant to run KMSTSL=", std::to_string(d),
                  " did not\\\\n    actually run.");
        hv_to_out('t', 0, kRuntimeNote);
        stop("MGMWSF", errmes, "E-Servant job did not actually run", prog_err_id);
      }
      hvsleep(100);
      first = false;
    }
    // `mgmsse` may have handled this servant during the wait, appending its log and clearing its
    // mark. Going on would append the log a second time.
    if (!sl.doingkmstslbyslave[at(d)]) continue;
    sl.doingkmstslbyslave[at(d)] = false;
    // `first` is still true only if the finish was seen at the first poll; no waiting message was
    // printed then and no start time taken.
    if (first) {
      hv_to_out('t', 0, " [Servant doing multi-step calculation ", std::to_string(d), " has already finished.]");
    } else {
      time_line(" [Waiting finished ", errmes);
      if (repmastservelapsed) hvrelaps(" Elapsed time for this wait is:", "", "", "", y, day, sec, errmes);
    }
    mgaslf(d, errmes);
  }
}

}  // namespace hv
