// Opening sequential files: opseq, opsfpn, opflpn, opsfl, opfile, opflps,
// setishaifmaybe, hvaptf and opnofh.
#include "sys/open.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "har/hvflwt.h"
#include "har/hvishafile.h"
#include "sys/binconv.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/fresh_outputs.h"
#include "sys/inquire.h"
#include "sys/oscmd.h"
#include "sys/output_check.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kOpseq[] = "OPSEQ";
constexpr char kOpsfl[] = "OPSFL";
constexpr char kSetIsHa[] = "SetIsHAIfMaybe";
constexpr char kHvaptf[] = "HVAPTF";
// Tries opseq makes at one opening. It sleeps between tries and not after the last one, so a file
// that stays unavailable costs three waits.
constexpr int kOpenTries = 4;

// By convention the first letter of errmes gives its severity: 'E' is an outstanding error, while
// a blank field or a "W-" text is not. opsfpn relies on this when it overwrites an error with a
// warning.
bool pending(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// A refusal of the system that another try cannot cure: the tries stop.
bool lasting_refusal(int ios) {
  // opseq consults this list when end_on_lasting_refusal is set; without that flag even these
  // statuses use up the remaining tries. A status left off the list, such as ENOENT, is treated as
  // one that may pass.
  return ios == EACCES || ios == EPERM || ios == EROFS || ios == ENOTDIR || ios == ENAMETOOLONG || ios == ELOOP ||
         ios == EISDIR;
}

// An output may not be a folder, a pipe, a socket or a block device, nor
// replace the run's log or a file the run made and holds open (another
// file held on another unit is closed and replaced as before).
void refuse_output(std::string_view name, std::string_view why, std::string_view message) {
  hv_to_out('t', 0, " %% The output file '", std::string(name), "' ", std::string(why), ".");
  std::string errmes(70, ' ');
  tf_set_message(errmes, message);
  error_stop("OPSEQ", errmes, user_err_id);
}

// Runs in opseq for every status but old, before any opening, deletion or link removal, so that a
// refused name leaves the file as it was.
void check_output_target(std::int32_t unit, const std::string& name) {
  // A folder fails to open and is reported by the opening's callers as
  // before; a pipe, a socket or a block device would open.
  const std::string kind = fio::output_kind_refusal(name);
  if (!kind.empty() && kind != "folder") {
    refuse_output(name, "is a " + kind + ", not a file", "E-Output file is not a regular file");
    return;
  }
  // The unit that holds the file already, by identity (a look of its own:
  // the opening's inquiries stay as they were).
  const int u = fio::unit_holding(name, unit);
  // A negative unit means that no other unit of the run holds this file. Preconnected units are
  // let through as well, just below.
  if (u < 0) return;
  const fio::Connection& c = fio::state().units.at(u);
  if (c.preconnected) return;
  // The run's log, or a file the run made and is writing (its own
  // scratch files).
  char logch = 'n';
  // logch stays 'n' when there is no log to protect; logun counts only otherwise. The log is
  // matched by unit, the run's made files by device and inode, so a second path to the same made
  // file is still recognised.
  std::int32_t logun = 0;
  std::string own(70, ' ');
  hvlog(logch, logun, own);
  std::vector<std::string> held;
  if (logch != 'n' && u == logun) held.push_back(c.name);
  if (const made_file* m = find_made_file(c.dev, c.ino)) held.push_back(m->fname);
  output_refusal(name, {.kind = OutputKind::none, .writes = held, .stop_as = "OPSEQ"});
}

// How a file is opened: old is read-only and must exist; wro must exist too but is opened for
// reading and writing; fresh and nwk both create or replace, and share one path through opseq.
enum class SeqStatus { old, fresh, wro, nwk };
// stream and unformatted both map to the unformatted form in fio; they differ in access, stream
// being read by bytes and unformatted by sequential records.
enum class SeqForm { formatted, unformatted, stream };

// On an unknown word `out` is left untouched and false comes back. Both callers then stop with a
// program error, since the status comes from code and not from the user.
bool parse_status(std::string_view s, SeqStatus& out) {
  if (eq_ic(s, "old")) {
    out = SeqStatus::old;
  } else if (eq_ic(s, "new")) {
    out = SeqStatus::fresh;
  } else if (eq_ic(s, "wro")) {
    out = SeqStatus::wro;
  } else if (eq_ic(s, "nwk")) {
    out = SeqStatus::nwk;
  } else {
    return false;
  }
  return true;
}

// The default answer reader: one line from the terminal's input unit.
void default_hvincs(std::string& chstr, std::string& errmes) {
  // Any nonzero status, the end of the input included, is a program error here: a question that
  // gets no answer cannot be asked again usefully.
  std::string line;
  if (fio::read_record(5, line) != 0) {
    tf_set_message(errmes, "E-DONEOK problem");
    error_stop("HVINCS", errmes, prog_err_id);
    return;
  }
  tf_assign(chstr, line);
}

void read_answer(std::string& chstr, std::string& errmes) {
  // An installed hook replaces the terminal for each question asked in this file, the file names
  // of opsfl as well as the yes or no of default_hvdfnm.
  auto& h = open_state().hooks;
  if (h.hvincs) {
    h.hvincs(chstr, errmes);
  } else {
    default_hvincs(chstr, errmes);
  }
}

// The default of the question after a failed opening.
void default_hvdfnm(bool& tryag, std::string& errmes) {
  // Asking again makes sense only when input errors are recoverable; otherwise the run is stopped
  // and tryag is false in case control comes back.
  bool isrec = false;
  hvrec(isrec, errmes);
  if (!isrec) {
    error_stop("HVDFNM", errmes, inp_non_recov_err_id);
    tryag = false;
    return;
  }
  hv_to_out('t', 0, "\\\\n Do you wish to enter a different file name?    [Y/n]");
  std::string answer(1, ' ');
  read_answer(answer, errmes);
  // The answer field holds one character and starts blank, so a bare carriage return means yes, as
  // the capital Y in the prompt promises.
  if (answer[0] == 'y' || answer[0] == 'Y' || answer[0] == ' ') {
    tryag = true;
  } else {
    hv_to_out('t', 0, "  (Not attempting again to open the file.)");
    tryag = false;
  }
}

// One try of opseq: the failing statement's kind and status, if any.
enum class Fail { none, phase, io, inquiry };
// What one try reports to the loop in opseq. With io and inquiry, ios holds the failing status.
// With phase, a check after the call failed without a status, ios is 0 and the reason, if any, is
// in oseq.omess.
struct TryOutcome {
  Fail fail = Fail::none;
  int ios = 0;
};

// The fixed facts of one opseq call, shared by its tries. `oseq` refers to the global record in
// open_state, so an omess set in a phase survives the call and selects the explanation opsfpn
// prints.
struct OpenSeq {
  std::int32_t unit;
  std::string name;  // trimmed
  SeqStatus status;
  SeqForm form;
  std::int32_t recl;  // acrecl
  Oseq& oseq;
  std::string shown_as;  // the output's name when `name` is its fresh file

  // A record length of 0 stands for none given. Callers ask for it with formatted files whose recl
  // is positive, and not when a file is opened as old.
  fio::OpenSpec spec_for(fio::Status st, bool read_only, bool with_recl) const {
    fio::OpenSpec spec;
    spec.unit = unit;
    spec.name = name;
    spec.status = st;
    spec.access = access();
    spec.form = fio_form();
    spec.recl = with_recl ? recl : 0;
    spec.action = read_only ? fio::Action::read : fio::Action::readwrite;
    spec.shown_as = shown_as;
    return spec;
  }

  fio::Access access() const { return form == SeqForm::stream ? fio::Access::stream : fio::Access::sequential; }
  fio::Form fio_form() const { return form == SeqForm::formatted ? fio::Form::formatted : fio::Form::unformatted; }

  int open_unit(fio::Status st, bool read_only, bool with_recl) {
    std::string msg;
    const int ios = fio::open(spec_for(st, read_only, with_recl), &msg);
    // The status alone goes back to the caller, so the system's text is saved here for a later
    // report; a success leaves the earlier text in place.
    if (ios != 0) tf_assign(hvbas1().iomsgstring, msg);
    return ios;
  }

  // A file of the run's own: made exclusively at once.
  TryOutcome phase_own() {
    // A name already taken gives EEXIST, on which opseq gives up at once, so the caller can choose
    // another name.
    const int ios = open_unit(fio::Status::fresh, false, form == SeqForm::formatted && recl > 0);
    return ios == 0 ? TryOutcome{} : TryOutcome{Fail::io, ios};
  }

  // A log: written in place under the lock, so that a run never empties or
  // deletes the log another run holds. A link at the name is replaced; a
  // free name is made exclusively, and when another run made it meanwhile
  // the lock decides.
  TryOutcome phase_log() {
    if (fio::is_link(name) || fio::shares_file(name)) fio::remove_name(name);
    const bool with_recl = form == SeqForm::formatted && recl > 0;
    // Opens with the lock requested as part of the opening itself, so a held log is reported as a
    // failed opening instead of being found out after the file was changed.
    const auto opened = [&](fio::Status st) {
      fio::OpenSpec spec = spec_for(st, false, with_recl);
      spec.lock = true;
      std::string msg;
      const int ios = fio::open(spec, &msg);
      if (ios != 0) tf_assign(hvbas1().iomsgstring, msg);
      return ios;
    };
    // EEXIST is also used as a starting value to reach the second opening. Missing name: fresh is
    // tried, and replace follows only if another run created it in between. Existing name: fresh
    // is skipped and replace is tried directly. A lock held elsewhere ends as EWOULDBLOCK, which
    // opseq does not retry.
    int ios = fio::path_kind(name) == fio::PathKind::missing ? opened(fio::Status::fresh) : EEXIST;
    if (ios == EEXIST) ios = opened(fio::Status::replace);
    return ios == 0 ? TryOutcome{} : TryOutcome{Fail::io, ios};
  }

  // An output written beside: its fresh file is made (or emptied) at once,
  // with no trial record.
  TryOutcome phase_beside(const FreshOutput& fo) {
    std::string msg;
    const int ios = open_fresh_output(spec_for(fio::Status::fresh, false, form == SeqForm::formatted && recl > 0),
                                      fo, &msg);
    if (ios != 0) {
      tf_assign(hvbas1().iomsgstring, msg);
      return {Fail::io, ios};
    }
    return {};
  }

  // Works in two phases for an ordinary file. Phase 1 is a trial: create, write a short record,
  // delete again, which proves the place can be written. Phase 2 creates the file that stays open.
  // A character device starts at phase 2, so nothing is written to it or deleted as a test.
  TryOutcome phase_new(int phase) {
    fio::NameInquiry ni;
    int ios = fio::inquire_name(name, ni);
    if (ios != 0) return {Fail::inquiry, ios};
    if (ni.opened) {
      // The run itself may still hold the name on some unit; that unit is closed and its file
      // deleted first. A failed close is noted as omess 3 and does not end the phase here: the
      // trial below takes it into account.
      if (fio::close(ni.unit, fio::Disposal::remove) != 0) oseq.omess = 3;
      hv_to_out('t', 0, "\\\\n  (Existing file \\\\b'", name, "'\\\\b has been deleted.)");
    }
    // A file the user could not write, or another run's log, stays as it
    // is, under each of its names: asked before a link is taken away.
    std::string msg;
    if ((fio::path_kind(name) != fio::PathKind::missing || fio::is_link(name)) &&
        (ios = target_refusal(name, &msg)) != 0) {
      tf_assign(hvbas1().iomsgstring, msg);
      return {Fail::io, ios};
    }
    // A link (symbolic or hard) is replaced by the output: nothing is
    // written into the file it shares; a name left free is made
    // exclusively, so that no link put there meanwhile is followed.
    if (fio::shares_file(name)) fio::remove_name(name);
    // Taken after the link removal, since the answer decides how to open. A shared name just
    // removed is now free and is created exclusively; an ordinary existing file is still there and
    // is replaced.
    const bool there = fio::path_kind(name) != fio::PathKind::missing || fio::is_link(name);
    ios = open_unit(there ? fio::Status::replace : fio::Status::fresh, false, form == SeqForm::formatted && recl > 0);
    if (ios != 0) return {Fail::io, ios};
    ios = fio::inquire_name(name, ni);
    if (ios != 0) return {Fail::inquiry, ios};
    // The opening reported success but the inquiry disagrees. omess stays as it was, normally 0,
    // so the user gets the general explanation and no IOSTAT line.
    if (!ni.exists || !ni.opened) return {Fail::phase, 0};
    if (phase == 1) {
      int wios = form == SeqForm::stream ? fio::write_bytes(unit, "OPSEQ ") : fio::write_record(unit, "OPSEQ ");
      if (wios != 0) {
        // An omess of 3, from this write or from the earlier close, skips the deletion. The file
        // then still exists, the check below fails the phase, and the next try finds the unit open
        // and removes it at the top.
        oseq.omess = 3;
      } else if (oseq.omess == 0) {
        if (fio::close(unit, fio::Disposal::remove) != 0) oseq.omess = 3;
      }
      ios = fio::inquire_name(name, ni);
      if (ios != 0) return {Fail::inquiry, ios};
      if (ni.exists && oseq.omess != 0) return {Fail::phase, 0};
    }
    return {};
  }

  TryOutcome phase_old(int phase, std::string& errmes) {
    // old needs one phase: open and rewind. wro takes two: phase 1 opens the file for writing and
    // closes it with its contents kept, as a test, and phase 2 opens it again and rewinds.
    const int last_phase = status == SeqStatus::old ? 1 : 2;
    fio::NameInquiry ni;
    int ios = fio::inquire_name(name, ni);
    if (ios != 0) return {Fail::inquiry, ios};
    if (!ni.exists) {
      oseq.omess = 4;
      return {Fail::phase, 0};
    }
    if (status == SeqStatus::old && form != SeqForm::formatted) {
      auto& h = open_state().hooks;
      // The hook looks at a binary file before it is connected to the unit. Any nonzero omess it
      // leaves fails the try; opsfpn has a text for 22 among others and treats a value it does not
      // know as a program error.
      if (h.hvlahtbf) h.hvlahtbf(name, oseq.omess, errmes);
      if (oseq.omess != 0) return {Fail::phase, 0};
    }
    // Reading without asking for write access lets a file the user may not write still be opened
    // as old.
    const bool read_only = status == SeqStatus::old;
    const bool with_recl = status == SeqStatus::wro && form == SeqForm::formatted && recl > 0;
    ios = open_unit(fio::Status::old, read_only, with_recl);
    if (ios != 0) return {Fail::io, ios};
    ios = fio::inquire_name(name, ni);
    if (ios != 0) return {Fail::inquiry, ios};
    if (!ni.opened) {
      oseq.omess = 1;
      return {Fail::phase, 0};
    }
    if (phase == last_phase) {
      ios = fio::rewind(unit);
      if (ios != 0) {
        oseq.omess = 1;
        return {Fail::io, ios};
      }
    }
    if (status == SeqStatus::wro && phase == 1) {
      ios = fio::close(unit, fio::Disposal::keep);
      if (ios != 0) {
        oseq.omess = 1;
        return {Fail::io, ios};
      }
    }
    return {};
  }
};

// Words for the messages of opsfpn, which has already checked the type; what falls through to the
// last line is therefore print.
const char* kind_word(std::string_view type) {
  if (eq_ic(type, "header")) return "header";
  if (eq_ic(type, "unformatted")) return "binary";
  if (eq_ic(type, "formatted")) return "text";
  return "print";
}

// The opening of an input read through its converted copy names the user's
// file, the copy after it, so that a later stop's lines show both.
void report_converted_opening(std::string_view mes, std::string_view user, std::string_view copy) {
  hv_to_out('t', 0, "(", mes);
  hv_to_out('t', 0, "  '", user, "' (read as its converted copy '", copy, "').)");
}

}  // namespace

// Both names start as blank fields of 512 characters. opsfpn enlarges them for a longer name and
// does not shrink them again.
Hvcvnm::Hvcvnm() : convnm(512, ' '), convor(512, ' ') {}

// One state shared by all openings, built at first use with three default hooks. The others are
// tested before each call. Its switches (line_limit, own_file, log_file, beside_scope) apply to
// whatever opseq opens while they are set, so whoever sets one has to reset it.
OpenState& open_state() {
  static OpenState st = [] {
    OpenState s;
    s.hooks.hvcvbf = hvcvbf;
    s.hooks.hvlahtbf = hvlahtbf;
    s.hooks.rcrepw = rcrepw;
    return s;
  }();
  return st;
}

// Does nothing. opseq calls it once after its last try when that ended in an io or inquiry
// failure, with the trimmed name, its length and the caller's status word.
void opnofh(std::string_view /*fname*/, std::int32_t /*lfname*/, std::string_view /*status*/) {}

// The lowest of the opening routines: it prints no explanation of a failure but leaves it in
// open_state().oseq, where opsfpn reads it. A failure to open returns with openok false; only a
// wrong status or form is stopped here.
void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, std::string& errmes) {
  CallName cn(kOpseq);
  Oseq& oseq = open_state().oseq;
  // Clears the last opening's result, so that an old omess or IOSTAT is not reported for this one.
  oseq = Oseq{};
  openok = false;
  SeqStatus st{};
  SeqForm fo{};
  const bool form_ok = eq_ic(form, "formatted") || eq_ic(form, "unformatted") || eq_ic(form, "stream");
  if (!parse_status(status, st) || !form_ok) {
    tf_set_message(errmes, "E-Unexpected STATUS or FORM");
    error_stop("OPSEQ", "E-Unexpected STATUS or FORM", prog_err_id);
    return;
  }
  fo = eq_ic(form, "formatted") ? SeqForm::formatted : eq_ic(form, "stream") ? SeqForm::stream : SeqForm::unformatted;
  const std::string name(tf_trim(fname));
  // A blank name is not an error here: openok stays false, acrecl is not set and omess is 0, which
  // opsfpn explains with its general text.
  if (name.empty()) return;

  acrecl = 0;
  if (fo == SeqForm::formatted && dsrecl > 0) {
    std::int32_t mxrecl = 32000;
    std::string own(70, ' ');
    hvbnf1("mxrecl", mxrecl, own);
    // The length asked for is held between 80 and mxrecl. With mxrecl at 32000, a dsrecl of 50
    // gives 80, 200 stays 200 and 40000 gives 32000. The caller gets the result back in acrecl.
    acrecl = std::max(std::min(dsrecl, mxrecl), 80);
    // The width is attached to the unit as a short word: 132 becomes "w132", while 1000 and above
    // all become "w999". The real length is still in acrecl.
    const std::string w = acrecl > 999 ? std::string("w999") : "w" + std::to_string(acrecl);
    std::int32_t u = unit;
    std::string desc(6, ' ');
    hvuni2(w, u, desc, errmes);
  }
  if (st == SeqStatus::old || st == SeqStatus::wro) ic_filename(name);

  if (st != SeqStatus::old) check_output_target(unit, name);

  // An output written beside its name: a writing makes or empties its
  // fresh file, a reading or rewriting opens that file when there is one.
  const bool writing = st == SeqStatus::fresh || st == SeqStatus::nwk;
  const fio::PathKind kind = fio::path_kind(name);
  const bool device = kind == fio::PathKind::char_device;
  // A folder is refused by the opening as before.
  const bool plain = !device && kind != fio::PathKind::folder;
  // The name must be registered before the search on the next line, or a first writing would not
  // find its own entry and would go straight to the named file. Folders and devices stay out of
  // this scheme.
  if (writing && plain && open_state().beside_scope != 0) write_beside(name, open_state().beside_scope == 2);
  const FreshOutput* beside = plain ? find_fresh_output(name) : nullptr;
  if (beside != nullptr && !writing && beside->fresh.empty()) beside = nullptr;

  // A reading or rewriting opens the fresh file but shows the user's name. A writing keeps the
  // user's name here, because phase_beside receives the entry itself.
  OpenSeq op{unit, beside != nullptr && !writing ? beside->fresh : name, st, fo, acrecl, oseq,
             beside != nullptr ? beside->name : std::string()};
  const int phases = st == SeqStatus::old ? 1 : 2;
  // A device is written through: no trial record, nothing deleted.
  const int first_phase = st != SeqStatus::old && device ? 2 : 1;
  TryOutcome out;
  for (int t = 1; t <= kOpenTries; ++t) {
    // Reset for each try, so that the reason reported is that of the last one and a cured problem
    // leaves no trace.
    oseq.omess = 0;
    out = {};
    // The order is a precedence: an output written beside its name goes first, then a file of the
    // run's own, then a log, then the phases. The own and log switches have no effect on reading,
    // rewriting or devices.
    if (beside != nullptr && writing) {
      out = op.phase_beside(*beside);
    } else if (writing && !device && open_state().own_file) {
      out = op.phase_own();
    } else if (writing && !device && open_state().log_file) {
      out = op.phase_log();
    } else {
      // The second phase runs only when the first one succeeded, and each new try starts again
      // from the first phase.
      for (int ph = first_phase; ph <= phases && out.fail == Fail::none; ++ph) {
        out = (st == SeqStatus::old || st == SeqStatus::wro) ? op.phase_old(ph, errmes) : op.phase_new(ph);
      }
    }
    if (out.fail == Fail::none) {
      openok = true;
      if (fo == SeqForm::formatted && open_state().line_limit > 0) fio::set_line_limit(unit, open_state().line_limit);
      // Recorded under the name the caller gave, even when the unit is connected to its fresh
      // file.
      add_file_handle(unit, "created", "keep", name);
      return;
    }
    // A failing inquiry is not retried, unlike a failed opening or a failed check.
    if (out.fail == Fail::inquiry) break;
    // A name of the run's own that is taken is the caller's to change.
    if (out.fail == Fail::io && open_state().own_file && writing && out.ios == EEXIST) break;
    // A log another run holds stays held.
    if (out.fail == Fail::io && open_state().log_file && writing && out.ios == EWOULDBLOCK) break;
    if (out.fail == Fail::io && open_state().end_on_lasting_refusal && lasting_refusal(out.ios)) break;
    if (t < kOpenTries) hvsleep(20);
  }
  // A phase failure has no system status, so openiostatset stays false and opsfpn prints no IOSTAT
  // line for it.
  if (out.fail == Fail::io || out.fail == Fail::inquiry) {
    oseq.openiostatset = true;
    oseq.openiostat = out.ios;
    oseq.inqerr = out.fail == Fail::inquiry;
    opnofh(name, static_cast<std::int32_t>(name.size()), status);
  }
  openok = false;
}

void open_input_lines(std::int32_t unit, std::string_view fname, bool& openok, std::string& errmes) {
  // The limit is passed through the shared state because opflpn has no parameter for it; opseq
  // applies it once the file is open. It is set back to 0 whether or not the opening worked, or
  // later text files would be limited too.
  open_state().line_limit = kInputLineLimit;
  opflpn(unit, fname, "old", "formatted", openok, errmes);
  open_state().line_limit = 0;
}

void stop_long_input_line(std::string_view caller, std::string_view what, std::string_view name,
                          std::int32_t lineno, std::string& errmes) {
  hv_to_out('t', 0, "\\\\n %% Line ", std::to_string(lineno), " of the ", std::string(what), " '",
            std::string(tf_trim(name)), "' is longer than ", std::to_string(kInputLineLimit), " characters.");
  // The limit is fixed text here but taken from kInputLineLimit in the line above, so a change of
  // the constant has to reach both. The abort below makes sure control does not return to a caller
  // that counts on the stop.
  tf_set_message(errmes, "E-Input line longer than 1 MiB");
  error_stop(caller, errmes, user_err_id);
  std::abort();
}

void opsfpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, std::string& errmes) {
  // Wraps opseq with the conversion of old binary files, the detection of Header Array files and
  // the messages to the user. A file that cannot be opened is explained and returns with openok
  // false; the caller decides whether that is fatal.
  OpenState& os = open_state();
  os.oseq.omess = 0;
  openok = false;
  SeqStatus st{};
  const bool type_ok =
      eq_ic(ftype, "header") || eq_ic(ftype, "unformatted") || eq_ic(ftype, "formatted") || eq_ic(ftype, "print");
  if (!parse_status(status, st) || !type_ok) {
    const std::string msg =
        "E-UNEXPECTED STATUS: " + std::string(status) + " OR TYPE: " + std::string(ftype);
    tf_set_message(errmes, msg);
    error_stop("OPSFPN", msg, prog_err_id);
    return;
  }
  // Not const: an old file asked for as unformatted becomes header below when its contents show a
  // Header Array file, which also changes the messages and the final rewind.
  bool header = eq_ic(ftype, "header");
  const bool unformatted = eq_ic(ftype, "unformatted");
  const bool print = eq_ic(ftype, "print");
  const bool old = st == SeqStatus::old;
  const bool is_new = st == SeqStatus::fresh || st == SeqStatus::nwk;
  if (print && (old || st == SeqStatus::wro)) {
    tf_set_message(errmes, "E-PRINT FILES CANNOT BE OLD FILES");
    error_stop("OPSFPN", "E-PRINT FILES CANNOT BE OLD FILES", prog_err_id);
    return;
  }
  // The names a user gives are held to 512 characters where they are read;
  // a name the run forms from a long run or TEMP folder is taken whole, up
  // to what the system can open.
  if (fname.size() >= system_path_limit()) {
    tf_set_message(errmes, "E-CONVNM not long enough");
    error_stop("OPSFPN", "E-CONVNM not long enough", prog_err_id);
    return;
  }
  // Conversion of a binary file of another compiler.
  Hvcvnm& cv = os.hvcvnm;
  // Reset at each call, since the record is shared and would otherwise still describe the previous
  // file. Both names then hold the user's name unless the hook puts the converted copy's name in
  // convnm.
  cv.convch = 'n';
  const std::size_t field = std::max<std::size_t>(512, fname.size());
  if (cv.convnm.size() < field) cv.convnm.assign(field, ' ');
  if (cv.convor.size() < field) cv.convor.assign(field, ' ');
  tf_assign(cv.convnm, fname);
  tf_assign(cv.convor, fname);
  if ((header || unformatted) && old && os.hooks.hvcvbf) {
    bool isconv = false;
    os.hooks.hvcvbf(fname, isconv, cv.convnm, errmes);
    cv.convch = isconv ? 'y' : 'n';
  }
  const std::string opened_name(tf_trim(cv.convnm));
  // The user's file behind a converted copy, for the opening's line.
  std::string original;
  // Each conversion is remembered as a pair of full names, copy and user's file. If the copy is
  // later opened by its own name, the search below still finds the user's file; with several
  // entries for one copy the latest wins.
  if (cv.convch == 'y') {
    original = fio::full_name(tf_trim(fname));
    os.converted_copies.emplace_back(fio::full_name(opened_name), original);
  } else {
    const std::string full = fio::full_name(opened_name);
    for (const auto& [copy, user] : os.converted_copies) {
      if (copy == full) original = user;
    }
  }
  // An old unformatted file is first opened as a stream, because its kind is not known until its
  // contents are looked at. A new one, or one opened for rewriting, is unformatted at once.
  const char* form_word = header ? "stream" : unformatted ? (old ? "stream" : "unformatted") : "formatted";
  opseq(unit, opened_name, status, form_word, dsrecl, acrecl, openok, errmes);

  std::string type_word(tf_trim(ftype));
  if (openok) {
    // Sets the unit's flag for this file before the look at its contents: setishaifmaybe can raise
    // the flag but does not clear it, so a value left from an earlier file on the unit would
    // mislead the test.
    sethvishafile(unit, header, errmes);
    if (unformatted && old) {
      setishaifmaybe(unit, opened_name, errmes);
      bool isha = false;
      gethvishafile(unit, isha, errmes);
      if (!isha) {
        // Not a Header Array file: the stream is closed with the file kept, and the name is opened
        // again with record access. This second opening can fail, which is why openok is tested
        // again below.
        clseq(unit, "keep", errmes);
        opseq(unit, opened_name, status, "unformatted", dsrecl, acrecl, openok, errmes);
      } else {
        header = true;
        type_word = "header";
        if (os.hooks.create_har_file_index) os.hooks.create_har_file_index(unit);
      }
    } else if (header) {
      if (os.hooks.create_har_file_index) os.hooks.create_har_file_index(unit);
    }
    // Marks the unit as holding a converted copy, then reads the mark back; a mark that did not
    // take stops the run.
    if (openok && cv.convch == 'y') {
      std::int32_t u = unit;
      std::string desc(6, ' ');
      hvuni2("tempcopy", u, desc, errmes);
      std::string answer(1, ' ');
      hvuni2("tempc?", u, answer, errmes);
      if (answer != "y") {
        const std::string msg = "E-Expect UNDESC=y but found UNDESC=" + answer;
        tf_set_message(errmes, msg);
        error_stop("OPSFPN", msg, prog_err_id);
        return;
      }
    }
  }

  if (openok) {
    bool efo = false;
    hvefo(efo, errmes);
    const std::string kind = kind_word(type_word);
    // A new file has no Creation Information to read, so it leaves here, as does one opened for
    // rewriting a few lines below.
    if (is_new) {
      if (efo) hviefn(0, unit, "Opened new " + kind + " file", errmes);
      return;
    }
    if (st == SeqStatus::wro) {
      if (efo) hviefn(0, unit, "Opened, for writing, " + kind + " file", errmes);
      if (header) hvrew(unit, errmes);
      return;
    }
    if (efo && !original.empty()) {
      report_converted_opening("Opened, as " + kind + ", existing file", original, opened_name);
    } else if (efo) {
      hviefn(0, unit, "Opened, as " + kind + ", existing file", errmes);
    }
    bool eci = false;
    hveci(eci, errmes);
    // The hook runs whether or not anything is to be shown; the third argument is true only when
    // both the file-opening and the Creation Information echoes are on.
    if (os.hooks.rcrepw) os.hooks.rcrepw(unit, type_word, efo && eci, 0, errmes);
    if (pending(errmes)) {
      tf_set_message(errmes, "W-Problem reading Creation Information");
      hvwrn("in", 1);
      openok = false;
      hv_to_out('t', 0, "\\\\n  %% WARNING. Problem in reading the Creation Information from this file..");
      if (header) hv_to_out('t', 0, "    (Is this file really a Header Array file?)");
      hv_to_out('t', 0, " Despite that, continue executing the program.");
    }
    // Puts a header file back at its beginning after the reading above, so the caller starts with
    // the first header.
    if (header) hvrew(unit, errmes);
    return;
  }

  // Not opened: tell the user why.
  const std::string shown(tf_trim(fname));
  // The reason was left by the last opseq call. The messages name the file as the user gave it,
  // not its converted copy.
  const Oseq& oseq = os.oseq;
  auto general = [] {
    hv_to_out('t', 0,
              " This may be because this file does not exist, or\\\\n  because this is not a legal file name,"
              "\\\\n  or an existing version of this file may be in use\\\\n  in another application. "
              "[If so, you will need to");
    hv_to_out('t', 0, "  close the file in that application before\\\\n  proceeding here.]");
    hv_to_out('t', 0, " Alternatively, perhaps the file is owned by another \\\\n  user, or is read only.");
  };
  if (is_new) {
    hv_to_out('t', 0, "\\\\n %% UNABLE TO CREATE NEW FILE \\\\b'", shown, "'.");
    if (oseq.omess == 3) {
      hv_to_out('t', 0, " Unable to write to new file \\\\n", shown);
      hv_to_out('t', 0, " Is this file open in another application or\\\\n is writing not permitted in this directory?");
    } else if (oseq.omess == 0) {
      general();
    } else {
      tf_set_message(errmes, "E-Expect OMESS=0. new/nwk cases");
      error_stop("OPSFPN", "E-Expect OMESS=0. new/nwk cases", prog_err_id);
      return;
    }
  } else {
    hv_to_out('t', 0, "\\\\n %% UNABLE TO OPEN FILE \\\\b'", shown, "'.");
    // phase_old sets 1 when the file cannot be held open, rewound or closed, and 4 when it does
    // not exist. With 0 the system's status is all that is known, hence the general text.
    switch (oseq.omess) {
      case 1:
        hv_to_out('t', 0, " It seems that the file may be in use in another application.");
        hv_to_out('t', 0, " [If so, you will need to close the file in \\\\n  that application before proceeding here.]");
        hv_to_out('t', 0, " Alternatively, perhaps the file is owned by another \\\\n  user, or is read only.");
        break;
      case 4:
        hv_to_out('t', 0, "  It seems that the file does not exist.");
        break;
      case 22:
        hv_to_out('t', 0, " This binary file was written with the compact record markers of another compiler.");
        hv_to_out('t', 0, " Convert it to the four-byte record markers before this program can read it.");
        break;
      case 0:
        general();
        break;
      default:
        hv_to_out('t', 0, " [OMESS=", std::to_string(oseq.omess), "]");
        tf_set_message(errmes, "E-Expect OMESS=0. old/wro cases");
        error_stop("OPSFPN", "E-Expect OMESS=0. old/wro cases", prog_err_id);
        return;
    }
  }
  if (oseq.openiostatset) {
    hvtios(oseq.openiostat);
    if (oseq.inqerr) {
      hv_to_out('t', 0, "     [IOSTAT value is ", std::to_string(oseq.openiostat), ", an Inquire error.]");
    } else {
      hv_to_out('t', 0, "     [IOSTAT value is ", std::to_string(oseq.openiostat), ".]");
    }
  }
}

void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            bool& openok, std::string& errmes) {
  // A dsrecl of 0 means no record length: opseq sets acrecl to 0 and attaches no width to the
  // unit, so the value can be dropped here.
  std::int32_t acrecl = 0;
  opsfpn(unit, fname, status, ftype, 0, acrecl, openok, errmes);
}

void opsfl(std::int32_t unit, bool knownm, std::string_view name, std::string_view status, std::string_view ftype,
           bool appsuf, std::string_view suffix, bool offdef, std::string_view defnm, std::int32_t dsrecl,
           std::int32_t& acrecl, std::string& usnam, std::int32_t& lusnam, bool ftfail, bool& openok,
           std::string& errmes) {
  CallName cn(kOpsfl);
  // usnam is a field of fixed size supplied by the caller; its size on entry limits the name with
  // its suffix. lusnam returns the length used.
  const std::size_t LU = usnam.size();
  std::string own(70, ' ');
  tf_assign(usnam, "");
  lusnam = 1;
  openok = false;
  const std::size_t lsuf = appsuf ? static_cast<std::size_t>(nlfnam(suffix, 0, own)) : 0;
  const std::string suf = appsuf ? tf_fit(suffix, lsuf) : std::string();
  // A copy, because the default is withdrawn once it has been tried and failed.
  bool offer_default = offdef;

  for (;;) {
    // 2. The name, given or asked for.
    std::string line;
    bool used_default = false;
    bool usable = true;
    if (knownm) {
      // A caller whose field holds more takes a longer name (one the run
      // formed from a long folder); names users give are held to 512.
      if (tf_len_trim(name) > std::max<std::size_t>(512, LU)) {
        tf_set_message(errmes, "E-NAMEXS too short");
        error_stop("OPSFL", "E-NAMEXS too short", prog_err_id);
        return;
      }
      line = std::string(tf_trim(name));
    } else {
      if (!appsuf) {
        hv_to_out('t', 0, "\\\\n Input the full name (INCLUDING suffix) of this file.");
      } else {
        hv_to_out('t', 0, "\\\\n Input the full name (excluding suffix) of this file.");
        hv_to_out('t', 0, "  (The suffix '", suf, "' will be appended automatically to your input.)");
      }
      std::string answer(512, ' ');
      if (offer_default) {
        const std::string def(tf_fit(defnm, static_cast<std::size_t>(nlfnam(defnm, 0, own))));
        // Checked before the default is offered, so that a carriage return cannot pick a name that
        // would not fit once the suffix is added.
        if (appsuf && LU < lsuf + def.size()) {
          tf_set_message(errmes, "DEFNM plus SUFFIX too long");
          error_stop("OPSFL", "DEFNM plus SUFFIX too long", prog_err_id);
          return;
        }
        hv_to_out('t', 0, "   Enter a CARRIAGE-RETURN to use the name \\\\b'", def, "'.");
        read_answer(answer, errmes);
        if (tf_len_trim(answer) == 0) {
          line = def;
          used_default = true;
        } else {
          line = std::string(tf_trim(answer));
        }
      } else {
        read_answer(answer, errmes);
        if (answer[0] == ' ') {
          hv_to_out('t', 0, " Filenames should not begin with a blank character.");
          // Skips the opening and goes to step 5, so this counts as a failed attempt: with ftfail
          // it stops the run, else the user may be asked again.
          usable = false;
        } else {
          line = std::string(tf_trim(answer));
        }
      }
    }

    if (usable) {
      // 3. Form the name.
      const std::size_t L = tf_len_trim(line);
      std::string formed;
      if (!appsuf) {
        std::size_t n = L;
        // A name from the program that does not fit is an error, whereas a name typed by the user
        // is cut to the field.
        if (knownm && L > LU) {
          tf_set_message(errmes, "E-NAME too long");
          error_stop("OPSFL", "E-NAME too long", prog_err_id);
          return;
        }
        n = std::min(n, LU);
        formed = line.substr(0, n);
        lusnam = static_cast<std::int32_t>(n);
      } else if (L >= lsuf && eq_ic(std::string_view(line).substr(L - lsuf, lsuf), suf)) {
        // The suffix is not added twice. With suffix ".har", "abc.har" has L = 7 and lsuf = 4, its
        // last four characters match and it stays as it is; "abc" goes on to a branch below and
        // becomes "abc.har" with lusnam 7.
        formed = line;
        lusnam = static_cast<std::int32_t>(L);
      } else if (knownm) {
        if (L + lsuf > LU) {
          tf_set_message(errmes, "E-NAME plus SUFFIX too long");
          error_stop("OPSFL", "E-NAME plus SUFFIX too long", prog_err_id);
          return;
        }
        formed = line.substr(0, L) + suf;
        lusnam = static_cast<std::int32_t>(L + lsuf);
      } else if (LU > lsuf) {
        // The typed part is cut, not the suffix: with LU = 12 and a suffix of 4, at most 8
        // characters of the answer are kept.
        const std::size_t n = std::min(L, LU - lsuf);
        formed = line.substr(0, n) + suf;
        lusnam = static_cast<std::int32_t>(n + lsuf);
      } else {
        formed = suf;
        lusnam = static_cast<std::int32_t>(lsuf);
      }
      tf_assign(usnam, formed);
      // The recorded length must agree with what the field really holds; a name cut by the
      // assignment is stopped here, before a different file could be opened.
      if (nlfnam(usnam, 0, own) != lusnam) {
        tf_set_message(errmes, "E-Unexpected NLFNAM value");
        error_stop("OPSFL", "E-Unexpected NLFNAM value", prog_err_id);
        return;
      }
      // 4. Open it.
      if (open_state().check_name) open_state().check_name(std::string_view(usnam).substr(0, static_cast<std::size_t>(lusnam)));
      // Gets the formed name without the padding of the field, the same text that the check_name
      // hook has just seen.
      opsfpn(unit, std::string_view(usnam).substr(0, static_cast<std::size_t>(lusnam)), status, ftype, dsrecl,
             acrecl, openok, errmes);
      if (openok) return;
    }

    // 5. Not opened.
    if (ftfail) {
      tf_set_message(errmes, "E-Unable to open an essential file");
      error_stop("OPSFL", "E-Unable to open an essential file", user_err_id);
      return;
    }
    bool isrec = false;
    hvrec(isrec, errmes);
    if (!isrec) {
      error_stop("OPSFL", errmes, inp_non_recov_err_id);
      return;
    }
    // A name given by the program would fail the same way again, so the caller gets openok false
    // instead of a question.
    if (knownm) return;
    bool tryag = false;
    auto& h = open_state().hooks;
    if (h.hvdfnm) {
      h.hvdfnm(tryag, errmes);
    } else {
      default_hvdfnm(tryag, errmes);
    }
    if (!tryag) return;
    // Without this a carriage return at the next prompt would pick the same failing default. If
    // the user had typed another name, the default is offered again.
    if (used_default) offer_default = false;
  }
}

void opfile(std::int32_t unit, std::string_view status, std::string_view ftype, std::string& fname, bool& openok,
            std::string& errmes) {
  // Asks for the full name, with no suffix and no default, until a file opens or the user
  // declines; then openok is false. The length of the name is not passed on.
  std::int32_t acrecl = 0;
  std::int32_t lusnam = 0;
  opsfl(unit, false, "", status, ftype, false, "", false, "", 0, acrecl, fname, lusnam, false, openok, errmes);
}

void opflps(std::int32_t unit, std::string_view status, std::string_view ftype, std::string_view namexs,
            std::string_view suffix, std::string& fname, bool& openok, std::string& errmes) {
  // Makes one attempt with a given name, the suffix added when it is not there yet, and asks
  // nothing. A failure is explained on the terminal and returned as openok false.
  std::int32_t acrecl = 0;
  std::int32_t lusnam = 0;
  opsfl(unit, true, namexs, status, ftype, true, suffix, false, "", 0, acrecl, fname, lusnam, false, openok, errmes);
}

void setishaifmaybe(std::int32_t thisunit, std::string_view /*thisfilename*/, std::string& errmes) {
  CallName cn(kSetIsHa);
  std::string wt(2, ' ');
  hvflwt("rd", thisunit, wt, errmes);
  // Needs the unit already open. Any word other than "ha" leaves the flag as it was, so opsfpn
  // sets it to false beforehand.
  if (wt == "ha") sethvishafile(thisunit, true, errmes);
}

void hvaptf(std::int32_t appendtounit, std::string_view appendfilename, std::string& errmes) {
  CallName cn(kHvaptf);
  std::int32_t u = 0;
  std::string desc = "TXTFIL";
  // The file is read on a unit obtained for this copy and handed back at the end with "end", after
  // the close. appendtounit must already be open for writing, and it stays open.
  hvuni2("new", u, desc, errmes);
  bool ok = false;
  opflpn(u, appendfilename, "old", "formatted", ok, errmes);
  if (!ok) {
    tf_set_message(errmes, "E-Unable to open old text file");
    error_stop("HVAPTF", "E-Unable to open old text file", user_err_id);
    return;
  }
  hvrew(u, errmes);
  std::string line;
  for (;;) {
    int ios = fio::read_record(u, line);
    // A negative status is the end of the file and the normal way out; a positive one is a read
    // error.
    if (ios < 0) break;
    if (ios > 0) {
      error_stop("HVAPTF", errmes, read_err_id, ios, u);
      return;
    }
    if (line.size() > 256) line.resize(256);
    // Lines are cut to 256 characters and lose their trailing blanks, but at least one character
    // is written: a line of 300 comes out with at most 256, and an empty line as a record of
    // length one.
    const std::size_t n = std::max<std::size_t>(1, tf_len_trim(line));
    ios = fio::write_record(appendtounit, tf_fit(line, n));
    if (ios != 0) {
      error_stop("HVAPTF", errmes, write_err_id, ios, appendtounit);
      return;
    }
  }
  clseq(u, "keep", errmes);
  hvuni2("end", u, desc, errmes);
}

}  // namespace hv
