// The name table of a run's data files: checks, channel moves, pass-end and
// end-of-run handling, the Display-file check, the Command-file root, the
// scratch folder, the program file and the names a Command file gives.
#include "sys/run_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/fresh_outputs.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/platform_params.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {
// These names go to CallName and to the error stops. mgcmrt and mgcmrt2 share one, so a stop in
// either reports the same name.
constexpr char kMgcmrt[] = "MGCMRT";
constexpr char kMgcfn[] = "MGCFN";
constexpr char kMgcofl[] = "MGCOFL";
constexpr char kMgcdf[] = "MGCDF";
constexpr char kMgcdfe[] = "MGCDFE";
constexpr char kMgntds[] = "MGNTDS";
constexpr char kMgfindscrdir[] = "MGFindScrDir";
constexpr char kRetained[] = "%%Information. Retained (possibly incomplete) file";

// Puts the text into errmes before stopping, so message and stop agree. Callers return right after
// it, so that no later step works on the state that was just refused.
void stop(const char* who, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(who, errmes, cls);
}

// A message is fatal by its first character alone; an empty or blank-padded one is not, which is
// why clearing errmes resets this test.
bool fatal(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// Type "wuv" counts as updated whatever fludst says. The row number is 1-based and goes through
// LogicalFiles::at, as for the other columns.
bool updated(LogicalFiles& fl, std::int32_t i) {
  return fl.fludst[LogicalFiles::at(i)] == 'y' || fl.fltyp[LogicalFiles::at(i)] == "wuv";
}

// Closes a file written as a new Header Array file, or any other file.
void close_written(std::int32_t unit, char form, std::string_view status, std::string& errmes) {
  // The hook is optional. If it is not set, a Header Array file is closed like any other, so clseq
  // must be able to serve both forms.
  auto& h = run_files_hooks();
  if (form == 'h' && h.clnwhf) {
    h.clnwhf(unit, status, errmes);
  } else {
    clseq(unit, status, errmes);
  }
}
}  // namespace

// Resizing discards the whole table: each column is refilled and numfl returns to 0. Most columns
// have one entry per row, while file names and their states have kFileSlots per row. A capacity of
// zero or less gives empty columns. A blank name means that the slot has no file, which the checks
// in mgcfn and mgntds rely on.
void LogicalFiles::size_to(std::int32_t capacity) {
  const auto n = static_cast<std::size_t>(std::max(capacity, 0));
  mmnfl = capacity;
  numfl = 0;
  fllnam.assign(n, std::string(20, ' '));
  fltyp.assign(n, std::string(3, ' '));
  flstat.assign(n, ' ');
  flanam.assign(n, std::string(40, ' '));
  flfm.assign(n, ' ');
  flrls.assign(n, 0);
  flsm.assign(n, false);
  fludst.assign(n, ' ');
  afn_.assign(n * kFileSlots, std::string(512, ' '));
  afs_.assign(n * kFileSlots, ' ');
  flntru.assign(n, 0);
  fltempcopy.assign(n, 'n');
}

RunFilesHooks& run_files_hooks() {
  // Created at the first call and shared from then on, so a hook set through this reference is
  // seen by close_written.
  static RunFilesHooks h;
  return h;
}

// ---- mgcfn -----------------------------------------------------------------

void mgcfn(LogicalFiles& fl, std::int32_t arg1, std::int32_t arg2, std::string& errmes) {
  CallName cn(kMgcfn);
  const auto show = [&] {
    hv_to_out('t', 0, "MGFCN. ARG1=", std::to_string(arg1), ", ARG2=", std::to_string(arg2));
  };
  // Rows are checked against the capacity, not against numfl, because names may also stand in the
  // extra rows after the last logical file.
  if (arg1 < 1 || arg1 > fl.mmnfl) {
    show();
    stop(kMgcfn, errmes, "E-ARG1 problem", prog_err_id);
    return;
  }
  if (arg2 < 1 || arg2 > kFileSlots) {
    show();
    stop(kMgcfn, errmes, "E-ARG2 problem", prog_err_id);
    return;
  }
  if (tf_len_trim(fl.afn(arg1, arg2)) == 0) {
    hv_to_out('t', 0, "\\\\n [AFN(", std::to_string(arg1), ",", std::to_string(arg2), ") is blank.]");
    stop(kMgcfn, errmes, "E-AFN problem", prog_err_id);
  }
}

// ---- mgcofl ----------------------------------------------------------------

void mgcofl(std::string_view newfil, std::int32_t unit, std::int32_t& lfnop, char lffop, char type, char newfm,
            std::int32_t newfno, std::int32_t fsno, LogicalFiles& fl, std::int32_t recl, std::string& errmes) {
  CallName cn(kMgcofl);
  // Type and form are checked before the channel is touched, so a wrong call leaves the old file
  // open and the table unchanged.
  if (type != 'r' && type != 'w') {
    stop(kMgcofl, errmes, std::string("E-Unexpected type: ") + type, prog_err_id);
    return;
  }
  if (newfm != 'h' && newfm != 't') {
    stop(kMgcofl, errmes, std::string("E-Unexpected form: ") + newfm, prog_err_id);
    return;
  }
  // Zero means that the channel is free. Otherwise the old file must be closed first, since the
  // new one is opened on the same unit; its state becomes 'k' in the same slot number that the new
  // file will use.
  if (lfnop != 0) {
    if (type == 'w') {
      close_written(unit, lffop, "keep", errmes);
    } else {
      clseq(unit, "keep", errmes);
    }
    fl.afs(lfnop, fsno) = 'k';
    lfnop = 0;
  }
  const std::string_view status = type == 'r' ? "old" : "wro";
  bool openok = false;
  if (newfm == 'h') {
    opflpn(unit, newfil, status, "header", openok, errmes);
  } else {
    // Text files must come with a record length of 0, and the length found on opening must agree
    // with it; a difference stops the run.
    if (recl != 0) {
      stop(kMgcofl, errmes, "E-Expect RECL=0", prog_err_id);
      return;
    }
    std::int32_t acrec = 0;
    opsfpn(unit, newfil, status, "formatted", recl, acrec, openok, errmes);
    if (openok && acrec != recl) {
      stop(kMgcofl, errmes, "E-ACREC differs from RECL", prog_err_id);
      return;
    }
  }
  if (!openok) tf_set_message(errmes, "E-New file not opened");
  // This is reached after a failed opening too, with lfnop and the state already naming the new
  // file. The E message in errmes is what tells the caller, who must look at it before using the
  // channel.
  lfnop = newfno;
  fl.afs(newfno, fsno) = type;
  // Writing goes on behind what the file already holds, so the position is moved to its end first.
  // A read channel stays where the opening left it.
  if (type == 'w' && openok) {
    bool endok = false;
    endseq(unit, newfm == 'h' ? "header" : "formatted", endok, errmes);
    if (!endok) tf_set_message(errmes, "E-Could not go to end of file");
  }
}

// ---- mgcdf -----------------------------------------------------------------

namespace {

// Deletes slot `s` of row `i` through the write unit.
void delete_slot(LogicalFiles& fl, std::int32_t i, std::int32_t s, std::int32_t wrun, std::string& errmes) {
  bool openok = false;
  // Deleting means opening the file and closing it with "delete", so wrun must be free at this
  // point. If the opening fails, the slot keeps its state and the caller goes on with the next
  // row.
  opflpn(wrun, fl.afn(i, s), "wro", "unformatted", openok, errmes);
  if (!openok) {
    hv_to_out('t', 0, " [\"Unable to open\" message above comes from MGCDF.]");
    return;
  }
  clseq(wrun, "delete", errmes);
  fl.afs(i, s) = 'n';
  bool efo = false;
  hvefo(efo, errmes);
  if (efo) hv_to_out('t', 0, "      ... and has now been deleted.");
}

// Cuts the Header Array file on `un` just before its first "XXCR" record.
void cut_before_creation(std::int32_t un, std::string& errmes) {
  std::string rec;
  fio::rewind(un);
  // This first read is a trial for an empty file. Returning here leaves the unit open, which is
  // why the caller asks whether it still has to close it.
  if (fio::read_record(un, rec) != 0) return;  // empty or unreadable: left as it is
  fio::rewind(un);
  for (;;) {
    const int ios = fio::read_record(un, rec);
    if (ios == fio::ios_eof) {
      tf_set_message(errmes, "E-End of file before XXCR");
      error_stop(kMgcdf, errmes, end_in_read_err_id, std::nullopt, un);
      return;
    }
    if (ios != 0) {
      tf_set_message(errmes, "E-Error reading file before XXCR");
      error_stop(kMgcdf, errmes, read_err_id, ios, un);
      return;
    }
    const std::string four = tf_fit(rec, 4);
    if (tf_len_trim(four) == 0) continue;
    if (eq_ic(four, "XXCR")) break;
  }
  // The XXCR record has just been read, so one step back puts the position before it and the end
  // mark drops it with all that follows. Records A, B, XXCR, C become A, B.
  fio::backspace(un);
  fio::endfile(un);
  clseq(un, "keep", errmes);
}

}  // namespace

void mgcdf(char phase, LogicalFiles& fl, FileChannels& ch, bool extif, bool ucshm, bool autacc, bool accok,
           const RunFileFacts& facts, std::string& errmes) {
  CallName cn(kMgcdf);
  // Both channels are closed before any phase is looked at, because the steps below open files on
  // wrun. rdfsno keeps its value after the closing, since it decides later which slot is deleted.
  if (ch.lfnord != 0) {
    clseq(ch.rdun, "keep", errmes);
    if (facts.vodurarpass1) {
      if (ch.rdfsno != 3) {
        stop(kMgcdf, errmes, "E-Expect RDFSNO=3 during VodurarPass1", prog_err_id);
        return;
      }
      char& st = fl.afs(ch.lfnord, 3);
      // In this pass slot 3 may be read again, so it is marked 'k' instead of 'd'. A slot already
      // at 'k' is accepted, which lets the same file be closed more than once.
      if (st == 'r') {
        st = 'k';
      } else if (st != 'k') {
        stop(kMgcdf, errmes, "E-Unexpected AFS(,3) value", prog_err_id);
        return;
      }
    } else {
      // Slots 3 to 7 become 'd', the others 'k'. mgcdfe looks for 'd' when a run fails, so this
      // mark decides which closed files it opens again to keep or delete.
      fl.afs(ch.lfnord, ch.rdfsno) = (ch.rdfsno >= 3 && ch.rdfsno <= 7) ? 'd' : 'k';
    }
    ch.lfnord = 0;
  }
  if (ch.lfnowr != 0) {
    close_written(ch.wrun, ch.lffowr, "keep", errmes);
    // The same rule as for reading, except that a slave run leaves slots 3 to 7 at 'k' and so
    // outside the clean-up of 'd' files in mgcdfe.
    fl.afs(ch.lfnowr, ch.wrfsno) = (ch.wrfsno >= 3 && ch.wrfsno <= 7 && !facts.isslave) ? 'd' : 'k';
    ch.lfnowr = 0;
    ch.lffowr = ' ';
  }
  // A new file written and closed in this pass holds what the run wrote to
  // it: an error stop from now on leaves it.
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    if (fl.fltyp[LogicalFiles::at(i)] == "new" && fl.afs(i, 1) == 'k') forget_made_file(fl.afn(i, 1));
  }
  // An unknown phase is refused after the channels are closed, so even this stop leaves no channel
  // entry behind.
  if (phase != 'u' && phase != 'c' && phase != 'e') {
    stop(kMgcdf, errmes, "E-Unexpected PHASE", prog_err_id);
    return;
  }
  if (phase == 'e' && !autacc) return;

  // True if extif is set or some row marked in flsm is an old or "wuv" text file. Such files share
  // one extra row after the last logical file.
  bool textsm = extif;
  for (std::int32_t i = 1; i <= fl.numfl && !textsm; ++i) {
    const auto k = LogicalFiles::at(i);
    textsm = fl.flsm[k] && fl.flfm[k] == 't' && (fl.fltyp[k] == "old" || fl.fltyp[k] == "wuv");
  }
  const bool asks = (phase == 'u' && (ch.rdfsno == 3 || ch.rdfsno == 4) && ucshm) ||
                    (phase == 'c' && (ch.rdfsno == 8 || ch.rdfsno == 9)) || phase == 'e';
  std::int32_t rows = fl.numfl;
  // The extra row needs room in the table. With numfl equal to mmnfl it would lie past the end of
  // the columns, so the run stops; with 3 files and room for 4, rows becomes 4.
  if (textsm && asks) {
    if (fl.numfl >= fl.mmnfl) {
      stop(kMgcdf, errmes, "MMNFL < NUMFL+1", user_err_id);
      return;
    }
    rows = fl.numfl + 1;
  }
  // Phase 'c' ends here: apart from closing the channels, it just makes sure that the extra row
  // fits.
  if (phase == 'c') return;
  if (phase == 'u' && !(ucshm && (ch.rdfsno == 3 || ch.rdfsno == 4))) return;
  // The updated files are left as they are if any of these holds: debug switch 6, cpdoap, an
  // accepted accuracy flag, or ksint not yet equal to nsint.
  if (phase == 'e' && (mgdebg().on(6) || facts.cpdoap || accok || ch.ksint != ch.nsint)) return;

  for (std::int32_t i = 1; i <= rows; ++i) {
    const bool extra = i > fl.numfl;
    if (!extra) {
      const auto k = LogicalFiles::at(i);
      // Of the logical files, just the old or "wuv" Header Array files marked in flsm go on. Text
      // files are dealt with through the extra row.
      if (!fl.flsm[k] || !(fl.fltyp[k] == "old" || fl.fltyp[k] == "wuv") || fl.flfm[k] != 'h') continue;
      if (!updated(fl, i)) continue;
    }
    if (phase == 'u') {
      delete_slot(fl, i, ch.rdfsno, ch.wrun, errmes);
      continue;
    }
    // Phase "e": the updated version goes back to what the run wrote first.
    if (extra && tf_len_trim(fl.afn(i, 2)) == 0) continue;
    // A logical file loses what lies from its XXCR record on and keeps the rest. The extra row
    // goes to the other branch, where its slot 2 is deleted whole.
    if (!extra && fl.flfm[LogicalFiles::at(i)] == 'h') {
      bool openok = false;
      opflpn(ch.wrun, fl.afn(i, 2), "wro", "unformatted", openok, errmes);
      if (!openok) {
        hv_to_out('t', 0, " [\"Unable to open\" message above comes from MGCDF.]");
        continue;
      }
      cut_before_creation(ch.wrun, errmes);
      // The cut closes the unit itself when it succeeds, but not for an empty file; closing
      // without this test would close a unit twice.
      if (fio::is_open(ch.wrun)) clseq(ch.wrun, "keep", errmes);
    } else {
      delete_slot(fl, i, 2, ch.wrun, errmes);
    }
  }
}

// ---- mgcdfe ----------------------------------------------------------------

namespace {

// Opens slot `s` of row `i` on `un` and keeps it (with the Retained report)
// or deletes it.
void keep_or_delete(LogicalFiles& fl, std::int32_t i, std::int32_t s, std::int32_t un, bool formatted, bool keep,
                    std::string& errmes) {
  std::int32_t acrec = 0;
  bool openok = false;
  // A file that cannot be opened is passed over without a message from here, so that one missing
  // file does not hold up the clean-up of the others.
  opseq(un, fl.afn(i, s), "wro", formatted ? "formatted" : "unformatted", 0, acrec, openok, errmes);
  if (!openok) return;
  if (keep) {
    // An output written beside its name goes at the stop: nothing is retained.
    if (!removed_by_error_stop(fl.afn(i, s))) hviefn(0, un, kRetained, errmes);
    clseq(un, "keep", errmes);
  } else {
    clseq(un, "delete", errmes);
  }
}

}  // namespace

void mgcdfe(LogicalFiles& fl, FileChannels& ch, bool extif, const RunFileFacts& facts, std::string& errmes) {
  CallName cn(kMgcdfe);
  // The message at entry says whether the run failed. It is kept because the clean-up calls below
  // write into errmes, and it is put back before returning.
  const std::string entry = tf_fit(errmes, 70);
  const bool fatal_treatment = fatal(entry);
  tf_set_message(errmes, "");

  // Temporary copies of original files.
  {
    std::int32_t un = 0;
    std::string desc = "TEMPCP";
    hvuni2("new", un, desc, errmes);
    // Without a free unit the temporary copies stay where they are, but the rest of the clean-up
    // still runs.
    if (un != 0) {
      // The whole capacity is searched, not just the first numfl rows; the mark in fltempcopy
      // alone decides.
      for (std::int32_t i = 1; i <= fl.mmnfl; ++i) {
        const auto k = LogicalFiles::at(i);
        if (fl.fltempcopy[k] != 'y') continue;
        // The copy may still be open as the file being read. It is closed first and the channel
        // cleared, so that the code below does not close it again.
        if (ch.rdfsno == 1 && ch.lfnord == i) {
          clseq(ch.rdun, "keep", errmes);
          ch.lfnord = 0;
        }
        std::int32_t acrec = 0;
        bool openok = false;
        opsfpn(un, fl.afn(i, 1), "old", "unformatted", 0, acrec, openok, errmes);
        if (openok) {
          clseq(un, "delete", errmes);
          // Cleared once the copy is deleted, so a second call does not look for it again.
          fl.fltempcopy[k] = 'n';
          if (mgdebg().on(201)) {
            hv_to_out('t', 0, "Deleted following file - it is a temporary copy of an original file:");
            hv_to_out('t', 0, " ", std::string(tf_trim(fl.afn(i, 1))));
          }
        }
        // errmes was emptied above, so an E here comes from the clean-up. After a good run it is
        // passed on to the caller; after a failed run it is dropped, so that the first error stays
        // the reported one.
        if (fatal(errmes)) {
          if (!fatal_treatment) {
            peret(kMgcdfe);
            return;
          }
          tf_set_message(errmes, "");
        }
      }
      std::string e(70, ' ');
      hvunit("end", un, e);
    }
  }
  tf_assign(errmes, entry);
  // A run without a fatal error ends here: for it, removing temporary copies is all there is to
  // do.
  if (!fatal_treatment) return;

  if (!fatal(errmes)) {
    stop(kMgcdfe, errmes, "E-Expect fatal error", prog_err_id);
    return;
  }
  {
    std::string e(70, ' ');
    hvsefo(false, e);
  }
  // One row past numfl is included for the extra files, but not past the capacity: with 4 files
  // and room for 4, rows stays 4.
  const std::int32_t rows = std::min(fl.mmnfl, fl.numfl + 1);
  // A logical file is text unless its form is 'h'. The extra row has no form of its own, so the
  // slot decides: with extp false, slot 3 is opened as formatted and the others as unformatted.
  const auto formatted_of = [&](std::int32_t i, std::int32_t s, bool extp) {
    if (i <= fl.numfl) return fl.flfm[LogicalFiles::at(i)] != 'h';
    if (extp) return s == 2;
    if (!extif) hv_to_out('t', 0, "[EXTIF problem]");
    return s == 3;  // without EXTIF the files are opened as with it
  };

  if (!facts.isextp) {
    if (ch.lfnord > 0) {
      // The table must agree that the file is being read. If it does not, a note is printed and
      // the file is neither kept nor deleted here.
      if (fl.afs(ch.lfnord, ch.rdfsno) != 'r') {
        hv_to_out('t', 0, "[Inconsistent LFNORD]");
      } else {
        bool keep = true;
        // Slots 1 and 3 are kept, slots 8 and 9 are kept unless the row counts as updated, and the
        // rest are deleted. Reading slot 4 thus deletes it, and slot 8 of a "wuv" row goes too.
        switch (ch.rdfsno) {
          case 1:
            break;
          case 3:
            if (!facts.vodurarpass1) hv_to_out('t', 0, " ?? [Expected VodurarPass1 true when RDFSNO=3]");
            break;
          case 8:
          case 9:
            keep = !updated(fl, ch.lfnord);
            break;
          default:
            keep = false;
        }
        clseq(ch.rdun, keep ? "keep" : "delete", errmes);
      }
    }
    if (ch.lfnowr > 0) {
      if (fl.afs(ch.lfnowr, ch.wrfsno) != 'w') {
        hv_to_out('t', 0, "[Inconsistent LFNOWR]");
      } else if (ch.wrfsno == 1 || ch.wrfsno == 2) {
        // The report is given while the unit is still open, since hviefn is handed the unit and
        // not a name.
        if (!removed_by_error_stop(fl.afn(ch.lfnowr, ch.wrfsno))) hviefn(0, ch.wrun, kRetained, errmes);
        clseq(ch.wrun, "keep", errmes);
      } else {
        clseq(ch.wrun, "delete", errmes);
      }
    }
    for (std::int32_t i = 1; i <= rows; ++i) {
      // The loop starts at slot 2, so an original or new file in slot 1 is not touched. Of the
      // closed slots marked 'd', 2 and 3 are kept with a report and the others deleted.
      for (std::int32_t s = 2; s <= kFileSlots; ++s) {
        if (fl.afs(i, s) != 'd') continue;
        const bool formatted = formatted_of(i, s, false);
        keep_or_delete(fl, i, s, ch.rdun, formatted, s == 2 || s == 3, errmes);
      }
    }
  } else {
    for (std::int32_t i = 1; i <= rows; ++i) {
      for (std::int32_t s : {2, 5, 6, 7, 8, 9}) {
        const char st = fl.afs(i, s);
        if (st == 'r' || st == 'w') {
          // Slots 5, 6 and 7 have units uxun[0], uxun[1] and uxun[2]; slots 2, 8 and 9 share
          // uxun[3]. A file still open is deleted, while a closed slot 2 is kept by the branch
          // below.
          const std::int32_t un = s >= 5 && s <= 7 ? facts.uxun[s - 5] : facts.uxun[3];
          clseq(un, "delete", errmes);
        } else if (st == 'd') {
          const bool formatted = i <= fl.numfl ? (s == 2 && fl.flfm[LogicalFiles::at(i)] != 'h') : s == 2;
          keep_or_delete(fl, i, s, ch.rdun, formatted, s == 2, errmes);
        }
      }
    }
  }
  // The opening and closing calls above may have changed errmes, so the error that brought the run
  // here is put back for the caller.
  tf_assign(errmes, entry);
}

// ---- mgntds ----------------------------------------------------------------

void mgntds(LogicalFiles& fl, bool dspop, std::string_view dspfil, std::int32_t ldspf, std::string& errmes) {
  CallName cn(kMgntds);
  if (!dspop) return;
  for (std::int32_t i = 1; i <= fl.mmnfl; ++i) {
    for (std::int32_t s = 1; s <= kFileSlots; ++s) {
      const std::string& name = fl.afn(i, s);
      // Blank slots hold no file. The length of the Display name is checked after this, so an
      // empty table passes whatever ldspf is.
      if (tf_len_trim(name) == 0) continue;
      if (ldspf < 1) {
        stop(kMgntds, errmes, "E-FLEN/LDSPF problem", prog_err_id);
        return;
      }
      const std::string_view nm = tf_trim(name);
      // Only the first ldspf characters belong to the name. The smaller of both lengths keeps the
      // cut inside dspfil.
      const std::string_view dsp = dspfil.substr(0, std::min<std::size_t>(dspfil.size(), ldspf));
      if (!one_file(nm, dsp)) continue;
      if (i <= fl.numfl) {
        const auto k = LogicalFiles::at(i);
        const char* kind = s == 1 ? (fl.fltyp[k] == "new" ? "output" : "original") : s == 2 ? "updated"
                                                                                           : "intermediate";
        hv_to_out('t', 0, "\\\\n %% The name of the ", kind, " file with logical name '",
                  std::string(tf_trim(fl.fllnam[k])), "'");
      } else if (i <= fl.numfl + 2) {
        // The two rows after the logical files have no original file, so a match in slot 1 there
        // is a program error and not a wrong choice of names by the user.
        if (s == 1) {
          stop(kMgntds, errmes, "E-Unexpected FSNO file", prog_err_id);
          return;
        }
        hv_to_out('t', 0, "\\\\n %% The name of the ",
                  s == 2 ? "updated terminal or formula initial" : "intermediate extra", " file");
      } else {
        stop(kMgntds, errmes, "E-Unexpected LFNO", prog_err_id);
        return;
      }
      hv_to_out('t', 0, "  must be different from the name \\\\b'", std::string(dsp), "'\\\\b of the Display file.");
      hv_to_out('t', 0, " You must change one of these names and rerun this.");
      stop(kMgntds, errmes, "E-Display file is same as for another file", user_err_id);
      return;
    }
  }
}

// ---- Command-file root and scratch folder ------------------------------------

void mgcmrt2(std::string_view cmffilenametouse, bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot,
             std::string& errmes) {
  CallName cn(kMgcmrt);
  const std::string_view name = tf_trim(cmffilenametouse);
  // The results are set to "no root" before the first check, so that each early return leaves them
  // consistent.
  cmrtok = false;
  tf_assign(cmroot, "");
  lcmroot = 0;
  // At least one character must stand before the suffix, and its case does not matter: "run.CMF"
  // gives root "run" and length 3, while ".cmf" alone gives none.
  if (name.size() <= 4 || !eq_ic(name.substr(name.size() - 4), ".cmf")) return;
  const std::string_view root = name.substr(0, name.size() - 4);
  // A cut root would name other files, so a root longer than the caller's field stops the run
  // instead.
  if (root.size() > cmroot.size()) {
    tf_set_message(errmes, "E-CMROOT not long enough");
    error_stop(kMgcmrt, errmes, prog_err_id);
    return;
  }
  cmrtok = true;
  tf_assign(cmroot, root);
  lcmroot = static_cast<std::int32_t>(root.size());
}

void mgcmrt(bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot, std::string& errmes) {
  CallName cn(kMgcmrt);
  mgcmrt2(hvbas1().cmdfil, cmrtok, cmroot, lcmroot, errmes);
}

void mgfindscrdir(std::string& progscratchdir, std::string& errmes) {
  CallName cn(kMgfindscrdir);
  bool iscmf = false;
  hvcmdf(iscmf, errmes);
  // If the run has no Command file, progscratchdir keeps what the caller put there.
  if (!iscmf) return;
  std::string name(tf_trim(hvbas1().cmdfil));
  // Only a dot of the file's own name starts a suffix: "dir.old/run" keeps
  // its folder, so that the scratch folder lies beside the run's files.
  const std::size_t sep = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) name.resize(dot);
  name = std::string(tf_trim(name));
  // The name may be empty by now, as for ".cmf"; a single blank then stands in for it. For
  // "runs/a.cmf" the result is "runs/a-xxhvxxx", padded to 512.
  if (name.size() < 2) name = name.empty() ? std::string(" ") : name.substr(0, 1);
  progscratchdir = tf_fit(name + "-xxhvxxx", 512);
}

// ---- the program file ---------------------------------------------------------

std::string program_file() {
  // With an error code the call does not throw when the link cannot be read; the empty result
  // tells callers that the path is unknown.
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

void note_program_files() {
  const std::string program = program_file();
  if (program.empty()) return;
  note_run_read(program);
  // The Auxiliary files beside the program, which a model program whose
  // path is known reads.
  std::string stem = program;
  // The suffix is dropped so that the names are built on the bare stem: "bin/model.exe" and
  // "bin/model" both lead to "bin/model.axs" and "bin/model.axt". Neither is tested for existence
  // here.
  if (stem.size() > 4 && eq_ic(std::string_view(stem).substr(stem.size() - 4), ".exe")) stem.resize(stem.size() - 4);
  note_run_read(stem + ".axs");
  note_run_read(stem + ".axt");
}

}  // namespace hv
