// Data files of a run: names, checks, creation and report lines of the
// original, new, updated and intermediate versions of every logical file.
#include "cmf/data_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "cmf/hvreps.h"
#include "cmf/lookup.h"
#include "cmf/run_inputs.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/header_transfer.h"
#include "har/text_banners.h"
#include "run/mgrjsl.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/filenames.h"
#include "sys/inquire.h"
#include "sys/log_file.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

// One record serves the whole process. It is built on the first call and handed out by reference,
// so a change made through one caller is seen by the next.
Mgrun1& mgrun1() {
  static Mgrun1 r;
  return r;
}

// The counter in this record numbers the report lines. report raises it before printing, and
// mgoadf prints it as a total without setting it back to zero first.
Niouf& niouf() {
  static Niouf n;
  return n;
}

namespace {

constexpr char kMgoadf[] = "MGOADF";

// The abort after error_stop is what makes [[noreturn]] true. Callers can therefore write no
// return after a failed check, and the code below it may take the check as passed. The class
// defaults to a user error; prog_err_id is passed for states that the user's input should not be
// able to cause.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls = user_err_id) {
  tf_set_message(errmes, text);
  error_stop(kMgoadf, errmes, cls);
  std::abort();  // error_stop returns only for answers in recovery mode
}

std::string trim(std::string_view s) { return std::string(tf_trim(s)); }

// The local state of one call.
struct Oadf {
  // The first members are references to mgoadf's arguments, so each step changes the file table,
  // the job and the run record in place. An Oadf must not outlive the call that built it.
  Oadf(LogicalFiles& f, Mgrun1& r, DataFileJob& j, Hvcm& c, std::string& e)
      : fl(f), run(r), job(j), cm(c), errmes(e) {}
  LogicalFiles& fl;
  Mgrun1& run;
  DataFileJob& job;
  Hvcm& cm;
  std::string& errmes;
  // Decides where names come from: statements on the Command file when true, questions at the
  // terminal when false. hvcmdf sets it before any step reads it.
  bool iscmdf = false;
  // Matters together with iscmdf: a clash of typed names can be answered again when this is true
  // and there is no Command file, and otherwise it stops the run.
  bool isrec = false;
  bool isrpt = false;
  std::int32_t rptun = 0;
  // Tells whether cmroot may be used in default names. It can become true only in a run with a
  // Command file, and then the first lcmroot characters of the 512 are the root.
  bool cmrtok = false;
  std::string cmroot = std::string(512, ' ');
  std::int32_t lcmroot = 0;
  std::array<std::string, 10> suffix;  // ".ud3" .. ".ud9" at 3..9
  // Names of the original files as the user gave them, indexed like the file table. They are kept
  // apart because afn(i, 1) may later name a converted copy. A blank entry means that no name is
  // held, and comparisons pass over it.
  std::vector<std::string> afnorig1;


  std::string lname(std::int32_t i) const { return trim(fl.fllnam[LogicalFiles::at(i)]); }

  // Edits the name in place. Each name taken from a Command file statement goes through here
  // before it is padded to its slot, so cmrtok and cmroot must be set before the first statement
  // is read.
  void cmf_replace(std::string& name) { hvreps("cmf", cmrtok, cmroot, name, errmes); }

  // An output must not be a file that the run reads; the outputs were
  // compared with each other when the run named them.
  void check_output(std::string_view out) {
    // An empty answer means the name may be used. Otherwise the answer is itself the error text
    // that ends the run.
    const std::string refusal = output_refusal(out, {.kind = OutputKind::planned, .from_temporary_log = true});
    if (!refusal.empty()) stop(errmes, refusal);
  }

  void report(std::string_view form, std::string_view dir, std::string_view name20, std::int32_t unit,
              const std::string* given) {
    // Callers must report a file before they close it, because without a given name the second
    // line is made from the unit. The heading has fixed columns: 14 for the number, 5 for the form
    // and 8 for the direction, so the logical name starts in column 28 of 45.
    if (!isrpt) return;
    ++niouf().nioufl;
    const std::string n = std::to_string(niouf().nioufl);
    std::string line = tf_fit("Lfile " + n + " =", 14) + tf_fit(form, 5) + tf_fit(dir, 8) + std::string(name20);
    line = tf_fit(line, 45);
    hv_to_out('f', rptun, line);
    if (given != nullptr) {
      hv_to_out('f', rptun, "File ", n, " = ", trim(*given));
    } else {
      hvfnrp("File " + n, unit, errmes);
    }
  }
};

// A name typed at the terminal that begins with a blank (an empty answer
// too) is refused, as the file openers refuse it.
bool typed_name_usable(std::string_view name) {
  // Answers are read into a buffer of 512 blanks, so an empty answer shows up as a leading blank
  // and needs no test of its own.
  if (!name.empty() && name[0] != ' ') return true;
  hv_to_out('t', 0, " Filenames should not begin with a blank character.");
  return false;
}

// The line is one blank and then dashes, len characters in all, to match a heading that also
// starts with a blank. A length of 45 gives 44 dashes; a length of 0 gives the blank alone, as the
// test keeps len - 1 from wrapping round.
void underline(std::size_t len) { hv_to_out('t', 0, " " + std::string(len > 0 ? len - 1 : 0, '-')); }

// Looks `word` up among the logical names; unknown names stop the run.
std::int32_t find_logical(Oadf& s, std::int32_t num, std::string_view word) {
  bool found = false;
  std::int32_t p = 0;
  // The search covers entries 1 to numfl and p comes back counted from 1, ready for afn and for
  // LogicalFiles::at. An unknown word ends the run here, so callers use the result without testing
  // it.
  gicfd(tf_trim(word), s.fl.numfl, s.fl.fllnam, 1, s.fl.numfl, found, p, s.errmes);
  if (!found) {
    cmsep(s.cm, "sm", num, s.cm.start(num), s.errmes);
    hv_to_out('t', 0, "\\\\n %% Unknown logical file name '", trim(word), "'.");
    stop(s.errmes, "E-Unknown logical file name");
  }
  return p;
}

std::string word_of(Oadf& s, std::int32_t num, std::int32_t skip) {
  std::string w(512, ' ');
  std::int32_t nextp = 0;
  // skip is the number of words to pass over. In "file data = x.har ;" a skip of 1 gives data and
  // 3 gives x.har; statements that begin with two keywords, such as "updated file", use 2 and 4.
  cmgnwc(s.cm, w, num, 1, nextp, skip, s.errmes);
  return w;
}

// ---- inputs of the run ---------------------------------------------------------

void collect_inputs(Oadf& s) {
  // This has to come after file_statements, so that names from the Command file are already in the
  // table, and before the first output name is checked. Names typed later are added one by one
  // with note_read.
  note_reads_anew(run_input_files(s.fl));
}

// ---- original and new files ------------------------------------------------------

void file_statements(Oadf& s) {
  for (;;) {
    std::int32_t num = 0;
    // Each round handles one statement, and a number of 0 means that none is left.
    cmgnck(s.cm, "file", num, s.errmes);
    if (num == 0) return;
    const std::int32_t p = find_logical(s, num, word_of(s, num, 1));
    // Slot 1 holding anything but blanks means an earlier statement named this file. The test
    // relies on mgoadf having filled every slot with blanks before the statements are read.
    if (tf_len_trim(s.fl.afn(p, 1)) != 0) {
      cmsep(s.cm, "sm", num, s.cm.start(num), s.errmes);
      hv_to_out('t', 0, "\\\\n %% Name of original version of file '", s.fl.fllnam[LogicalFiles::at(p)],
                "'\\\\n  has been specified twice on the Command file.");
      stop(s.errmes, "E-Original file name specified twice");
    }
    std::string name = word_of(s, num, 3);
    s.cmf_replace(name);
    s.fl.afn(p, 1) = tf_fit(name, 512);
    // A "wuv" file has no original to read, so the name is wiped again after the message. Left in
    // place, it would take part in the comparisons between original and new names.
    if (s.fl.fltyp[LogicalFiles::at(p)] == "wuv") {
      const std::string ln = s.lname(p);
      hv_to_out('t', 0, "\\\\n %% For information only. Logical file '", ln, "' is only to hold updated");
      hv_to_out('t', 0, " values.  Thus a statement of the form\\\\n  \"file ", ln,
                " = ... ;\"\\\\n is not needed in your Command file.");
      s.fl.afn(p, 1) = std::string(512, ' ');
    }
  }
}

// No file, folder, device or link has the name.
bool nothing_named(std::string_view name) {
  struct stat sb {};
  const std::string n(tf_trim(name));
  // lstat looks at a link itself, so a link to nothing still counts as something with that name.
  // An error other than ENOENT, such as a folder that may not be searched, also gives false; the
  // file is then not entered for removal after an error stop.
  return ::lstat(n.c_str(), &sb) != 0 && errno == ENOENT;
}

void close_reader(Oadf& s) {
  // lfnord is the logical number of the original now open on the read unit, and 0 means none.
  // Setting it to 0 makes a second call harmless, and the mark goes from 'r' to 'k'.
  if (s.run.lfnord > 0) {
    clseq(s.run.rdun, "keep", s.errmes);
    s.fl.afs(s.run.lfnord, 1) = 'k';
    s.run.lfnord = 0;
  }
}

void original_and_new(Oadf& s) {
  // Settles the name in slot 1 of each original and new file and opens it. Originals take turns on
  // the read unit. A new file is created, given its creation record and closed at once, before the
  // next file is looked at. A servant process with known names forms them and opens nothing.
  LogicalFiles& fl = s.fl;
  const bool servant = mslave().isslave;
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    const auto k = LogicalFiles::at(i);
    if (!fl.flsm[k]) continue;
    if (fl.fltyp[k] == "new" && (!s.job.pgdowr || servant)) continue;
    if (fl.fltyp[k] == "wuv") continue;
    const std::string status = fl.fltyp[k];
    bool knownm = s.iscmdf;
    // A name already held in flanam wins over one from a file statement, and it counts as known
    // even when the other names are typed at the terminal.
    if (fl.flstat[k] == 'a') {
      fl.afn(i, 1) = tf_fit(fl.flanam[k], 512);
      knownm = true;
    } else if (s.iscmdf && tf_len_trim(fl.afn(i, 1)) == 0) {
      const std::string ln = s.lname(i);
      hv_to_out('t', 0, "\\\\n %% No name has been given to data file with logical name '", ln, "'.");
      hv_to_out('t', 0, " (Put a statement of the form\\\\n  \"file ", ln,
                " = <file_name> ;\"\\\\n in your Command file.)");
      stop(s.errmes, "E-One data file not named");
    }
    const bool old = status == "old";
    std::int32_t unit = 0;
    if (old) {
      // All originals share one read unit, so the one before must be closed first. The last one
      // opened stays open until the loop has ended.
      if (s.run.lfnord != 0 && s.run.lfnord != i) close_reader(s);
      unit = s.run.rdun;
    } else if (status == "new") {
      unit = s.run.wrun;
    } else {
      stop(s.errmes, "E-Unexpected FLTYP", prog_err_id);
    }
    const std::size_t namelen = std::max<std::size_t>(1, tf_len_trim(fl.fllnam[k]));
    const char form = fl.flfm[k];
    // A positive flrls is turned into the record length for the open: 5 becomes 16 * 5 + 1 = 81.
    // After the open the entry takes acrecl instead, so the formula must be applied just once per
    // file.
    if (form == 't' && fl.flrls[k] > 0) fl.flrls[k] = 16 * fl.flrls[k] + 1;
    std::int32_t acrecl = 0;
    // A new file made where nothing had its name: an error stop before
    // the run has written it removes it again.
    bool fresh = false;

    // Name clashes between originals and new files are found before any
    // file is created.
    const auto clash_check = [&] {
      // Looking only at earlier files meets each pair once, when the later of the two is reached.
      // Two originals may share a file. Two new files may not, unless the name is a character
      // device, and an original and a new file may not either.
      for (std::int32_t j = 1; j < i; ++j) {
        const auto kj = LogicalFiles::at(j);
        if (tf_len_trim(fl.afn(j, 1)) == 0) continue;
        if (fl.fltyp[kj] == fl.fltyp[k]) {
          // Two new files on one file: the second would replace the first
          // (a device takes both).
          if (old || fl.fltyp[kj] != "new" || fio::path_kind(trim(fl.afn(i, 1))) == fio::PathKind::char_device) continue;
          const std::string refusal =
              output_refusal(fl.afn(i, 1), {.kind = OutputKind::none, .writes = {trim(fl.afn(j, 1))}});
          if (!refusal.empty()) stop(s.errmes, refusal);
          continue;
        }
        if (one_file(fl.afn(j, 1), fl.afn(i, 1))) {
          refuse_new_like_original(kMgoadf, s.lname(i), s.lname(j), s.errmes);
        }
      }
      if (!old) s.check_output(fl.afn(i, 1));
      // An input named like a file the run already writes (the log, the
      // options menu's files): that output would replace it.
      if (old) {
        const std::string refusal = input_refusal(fl.afn(i, 1));
        if (!refusal.empty()) stop(s.errmes, refusal);
      }
    };

    if (knownm) {
      hv_to_out('t', 0, "\\\\n (Data file with logical name '", s.lname(i), "')");
      mgcfn(fl, i, 1, s.errmes);
      // Taken after mgcfn has worked on the name and before a converted copy can replace it, so
      // updated names are later compared with the user's own file.
      if (old) s.afnorig1[k] = fl.afn(i, 1);
      if (servant) continue;
      clash_check();
      // This must be asked before the open: the open creates the file, and the name would then be
      // found taken.
      if (!old) fresh = nothing_named(fl.afn(i, 1));
      const WriteBeside beside;
      bool openok = false;
      if (form == 'h') {
        opflpn(unit, fl.afn(i, 1), status, "header", openok, s.errmes);
      } else if (form == 't' && fl.flrls[k] > 0) {
        std::string usnam(512, ' ');
        std::int32_t lusnam = 0;
        opsfl(unit, true, fl.afn(i, 1), status, "formatted", false, "", false, "", fl.flrls[k], acrecl, usnam,
              lusnam, true, openok, s.errmes);
      } else {
        opflpn(unit, fl.afn(i, 1), status, "formatted", openok, s.errmes);
      }
      if (!openok) stop(s.errmes, "E-File not opened");
    } else {
      const std::string head = std::string(old ? "\\\\n ORIGINAL DATA FILE WITH LOGICAL NAME '"
                                               : "\\\\n NEW DATA FILE WITH LOGICAL NAME '") +
                               s.lname(i) + "'";
      hv_to_out('t', 0, head);
      // 40 and 35 are the fixed characters of the two headings, with the leading blank and both
      // quotes. A logical name of 5 characters gives lines of 45 and 40.
      underline(namelen + (old ? 40 : 35));
      // Names typed at the terminal are checked once known, before a new
      // file is made: the file is asked for, then opened.
      const auto ask_line = [&](std::string& name) {
        name.assign(512, ' ');
        hvincs(name, s.errmes);
      };
      // Header files and text files with a record length need a real file, so an empty answer is
      // refused here. The branch for other text files takes an empty answer to mean the terminal.
      if (form == 'h' || (form == 't' && fl.flrls[k] > 0)) {
        for (;;) {
          hv_to_out('t', 0, "\\\\n Input the full name (INCLUDING suffix) of this file.");
          std::string name;
          ask_line(name);
          fl.afn(i, 1) = tf_fit(name, 512);
          if (!typed_name_usable(fl.afn(i, 1))) {
            fl.afn(i, 1) = std::string(512, ' ');
          } else {
            clash_check();
            if (!old) fresh = nothing_named(fl.afn(i, 1));
            const WriteBeside beside;
            bool openok = false;
            if (form == 'h') {
              opflpn(unit, fl.afn(i, 1), status, "header", openok, s.errmes);
            } else {
              std::string usnam(512, ' ');
              std::int32_t lusnam = 0;
              opsfl(unit, true, fl.afn(i, 1), status, "formatted", false, "", false, "", fl.flrls[k], acrecl,
                    usnam, lusnam, false, openok, s.errmes);
            }
            if (openok) break;
          }
          bool tryag = false;
          hvdfnm(tryag, s.errmes);
          if (!tryag) stop(s.errmes, "E-Unable to open original data file");
        }
      } else if (form == 'g' || form == 't') {
        bool terminal = false;
        for (;;) {
          hv_to_out('t', 0, " Please input the full name (including suffix) of this file, or");
          hv_to_out('t', 0, "  enter a carriage-return to make this the terminal.");
          std::string name;
          ask_line(name);
          // Leading blanks are cut here, unlike in the branch above, so a name typed after some
          // blanks is accepted and only a wholly blank answer chooses the terminal.
          fl.afn(i, 1) = tf_fit(tf_trim_left(name), 512);
          if (tf_len_trim(fl.afn(i, 1)) == 0) {
            terminal = true;
            break;
          }
          clash_check();
          if (!old) fresh = nothing_named(fl.afn(i, 1));
          const WriteBeside beside;
          bool openok = false;
          opflpn(unit, fl.afn(i, 1), status, "formatted", openok, s.errmes);
          if (openok) break;
          hv_to_out('t', 0, "\\\\n Unable to open this.");
          bool tryag = false;
          hvdfnm(tryag, s.errmes);
          if (!tryag) stop(s.errmes, "E-File not opened");
        }
        // The terminal is not a file to track: the slot stays blank, and the status mark, the
        // report line and the creation record are all passed over.
        if (terminal) continue;
      } else {
        continue;
      }
      // collect_inputs ran before this name was typed, so it is added now for the output checks
      // that follow.
      if (old) note_read(fl.afn(i, 1));
    }
    // A converted copy is read in place of the original.
    Hvcvnm& cv = open_state().hvcvnm;
    // From here on afn(i, 1) names the copy, which later readers of the table will open. The
    // report still shows the user's own name, because with a Command file it is taken from
    // afnorig1.
    if (cv.convch == 'y') {
      // The copy's name whole, however long the TEMP folder's name.
      fl.afn(i, 1) = tf_fit(cv.convnm, std::max<std::size_t>(512, tf_len_trim(cv.convnm)));
      fl.fltempcopy[k] = 'y';
      std::string d(6, ' ');
      std::int32_t u = s.run.rdun;
      hvuni2("nottempc", u, d, s.errmes);
    }
    // The mark follows the file: an original goes from 'r' to 'k' when close_reader closes it, and
    // a new file from 'w' to 'd' once its creation record is written and it is closed.
    fl.afs(i, 1) = old ? 'r' : 'w';
    if (form == 't' && fl.flrls[k] > 0) fl.flrls[k] = acrecl;
    if (s.isrpt) {
      // With a Command file each original passes through the branch for known names, which fills
      // this entry. A blank here is therefore a program error and not a mistake of the user.
      if (old && s.iscmdf && tf_len_trim(s.afnorig1[k]) == 0) stop(s.errmes, "E-AFNOrig1 is blank", prog_err_id);
      const std::string* given = old && s.iscmdf ? &s.afnorig1[k] : nullptr;
      s.report(form == 'h' ? "HA  " : "text", old ? "input  " : "output ", fl.fllnam[k], unit, given);
    }
    if (old) {
      s.run.lfnord = i;
    } else {
      // A banner heads a new GAMS file; then the creation record.
      if (form == 'g') txtbgf("top", unit, s.errmes);
      wrcref(unit, s.job.prognv, form == 'h' ? "header" : "print", s.errmes);
      if (form == 'h') {
        clnwhf(unit, "keep", s.errmes);
      } else {
        clseq(unit, "keep", s.errmes);
      }
      fl.afs(i, 1) = 'd';
      // Only a file that this run brought into being is entered. One that stood there before must
      // survive an error stop.
      if (fresh) add_made_file(fl.afn(i, 1));
    }
  }
  close_reader(s);
}

// ---- updated files ---------------------------------------------------------------

// Proves that `name` can be written, leaving a file that exists as it was:
// an existing file is opened for writing without being cut; a new one is
// created. The updated versions are written only at the end of the
// simulation, so a file that is already there (a result of an earlier run,
// perhaps) keeps its contents until then: a run that stops on the way
// loses nothing, where re-creating it here would empty it at once.
bool prove_writable(Oadf& s, std::int32_t unit, std::string_view name, std::string_view ftype, bool& existed,
                    bool beside = false) {
  fio::NameInquiry ni;
  // An inquiry that fails counts as no file, and the name is then opened as new. The answer also
  // goes back to the caller, which uses it when closing to choose between keeping and deleting the
  // file.
  existed = fio::inquire_name(tf_trim(name), ni) == 0 && ni.exists;
  // The updated version the user named is written beside its name.
  if (beside) write_beside(name);
  bool openok = false;
  if (existed) {
    std::int32_t acrec = 0;
    opseq(unit, name, "wro", eq_ic(ftype, "formatted") ? "formatted" : "unformatted", 0, acrec, openok, s.errmes);
  } else {
    opflpn(unit, name, "new", ftype, openok, s.errmes);
  }
  return openok;
}

void updated_files(Oadf& s) {
  LogicalFiles& fl = s.fl;
  DataFileJob& job = s.job;
  const bool servant = mslave().isslave;
  if (s.iscmdf) {
    for (;;) {
      std::int32_t num = 0;
      cmgnck(s.cm, "updated file", num, s.errmes);
      if (num == 0) break;
      const std::int32_t p = find_logical(s, num, word_of(s, num, 2));
      const auto k = LogicalFiles::at(p);
      if (fl.fltyp[k] == "new") {
        cmsep(s.cm, "sm", num, s.cm.start(num), s.errmes);
        hv_to_out('t', 0, "\\\\n %% Logical file '", s.lname(p),
                  "' is a NEW file so must not\\\\n  produce updated version of it.");
        stop(s.errmes, "E-Do not update NEW file");
      }
      if (tf_len_trim(fl.afn(p, 2)) != 0) {
        cmsep(s.cm, "sm", num, s.cm.start(num), s.errmes);
        hv_to_out('t', 0, "\\\\n %% Name of updated version of file '", fl.fllnam[k],
                  "'\\\\n  has been specified twice on the Command file.");
        stop(s.errmes, "E-Updated file name specified twice");
      }
      std::int32_t nextp = 0;
      // The 3 and 5 count words passed over, as in word_of. In "updated file data = x.upd ;" the
      // equals sign comes after three words and the semicolon after five, which leaves exactly one
      // word for the name.
      cmexwd(s.cm, "=", 1, nextp, 3, num, s.errmes);
      cmexwd(s.cm, ";", 1, nextp, 5, num, s.errmes);
      std::string name = word_of(s, num, 4);
      s.cmf_replace(name);
      fl.afn(p, 2) = tf_fit(name, 512);
      // Nothing would be written to this file, so the name is dropped after the message. It then
      // cannot clash with the updated name of another file.
      if (fl.fludst[k] != 'y' && fl.fltyp[k] != "wuv") {
        const std::string ln = s.lname(p);
        hv_to_out('t', 0, "\\\\n %% For information only. Nothing read from logical file '", ln, "' is\\\\n ");
        hv_to_out('t', 0, " updated so an updated version of this file will not be produced.");
        hv_to_out('t', 0, " [Thus a statement of the form\\\\n  \"updated file ", ln,
                  " = ... ;\"\\\\n is not needed in your Command file.]");
        fl.afn(p, 2) = std::string(512, ' ');
      }
    }
  }
  const std::int32_t term = fl.numfl + 1;
  // Up to two entries follow the logical files: terminal data, then formula data, which comes
  // last. With 3 logical files and both extras there are 5 entries, 4 for the terminal and 5 for
  // the formulas. With formula data alone there are 4, and entry 4 is the formulas. Both extras
  // carry i = 4.
  const std::int32_t entries = fl.numfl + (job.extuf ? 1 : 0) + (job.suvfi ? 1 : 0);
  for (std::int32_t e = 1; e <= entries; ++e) {
    const bool logical = e <= fl.numfl;
    const bool sui = !logical && job.suvfi && e == entries;
    const std::int32_t i = logical ? e : term;
    bool ha = false;
    if (logical) {
      const auto k = LogicalFiles::at(i);
      if (!fl.flsm[k] || !((fl.fltyp[k] == "old" && fl.fludst[k] == 'y') || fl.fltyp[k] == "wuv")) continue;
      ha = fl.flfm[k] == 'h';
      const std::string ln = s.lname(i);
      hv_to_out('t', 0, "\\\\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '", ln, "'");
      underline(std::max<std::size_t>(1, ln.size()) + 50);
      if (s.iscmdf && tf_len_trim(fl.afn(i, 2)) == 0) {
        hv_to_out('t', 0, "\\\\n %% No name has been given to updated data file with logical name '", ln, "'.");
        hv_to_out('t', 0, " (Put a statement of the form\\\\n  \"updated file ", ln,
                  " = <file_name> ;\"\\\\n in your Command file.)");
        stop(s.errmes, "E-One updated data file not named");
      }
    } else if (!sui) {
      // The bound is tested first because entry numfl + 1 may lie past the end of the table.
      const bool upd = term <= fl.mmnfl && fl.fludst[LogicalFiles::at(term)] == 'y';
      if (upd) hv_to_out('t', 0, "\\\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\\\n  READ INITIALLY FROM THE TERMINAL");
      if (s.iscmdf) {
        bool found = false;
        std::string cval(512, ' ');
        std::int32_t ival = 0;
        float rval = 0;
        // The statement and the need for it give four cases. With both, work goes on. A statement
        // with nothing to update is reported and dropped, a need without a statement stops the
        // run, and with neither the entry is passed over.
        cmpsc(s.cm, "updated terminal data =", "c", 5, found, cval, ival, rval, s.errmes);
        if (found) {
          s.cmf_replace(cval);
          fl.afn(term, 2) = tf_fit(cval, 512);
        }
        if (found && !upd) {
          hv_to_out('t', 0, "\\\\n %% For information only. Nothing read from the terminal is updated\\\\n  so an updated version of terminal data will not be produced.");
          hv_to_out('t', 0, " [Thus a statement of the form\\\\n  \"updated terminal data = <file_name> ;\"\\\\n is not needed in your Command file.]");
          fl.afn(term, 2) = std::string(512, ' ');
          continue;
        }
        if (!found && upd) {
          hv_to_out('t', 0, "\\\\n %% No name has been given to the file to hold updated versions of\\\\n   data read initially from the terminal..");
          hv_to_out('t', 0, " (Put a statement of the form\\\\n  \"updated terminal data = <file_name> ;\"\\\\n in your Command file.)");
          stop(s.errmes, "E-Updated terminal data file not named");
        }
        if (!found) continue;
      } else if (!upd) {
        continue;
      }
    } else {
      ha = true;
      hv_to_out('t', 0, "\\\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\\\n  SET INITIALLY VIA FORMULA(INITIAL)s");
      if (s.iscmdf) {
        bool found = false;
        std::string cval(512, ' ');
        std::int32_t ival = 0;
        float rval = 0;
        cmpsc(s.cm, "updated formula initial data =", "c", 6, found, cval, ival, rval, s.errmes);
        if (found) {
          s.cmf_replace(cval);
          job.suifil = tf_fit(cval, 512);
        } else if (job.vodurarpass1) {
          // A pass with vodurarpass1 set makes up a name instead of stopping. With the root run1
          // it is run1-suifil.ud0, and without a usable root it is HVXXX.ud0.
          job.suifil = tf_fit(s.cmrtok ? trim(s.cmroot.substr(0, std::max(1, s.lcmroot))) + "-suifil.ud0"
                                       : std::string("HVXXX.ud0"),
                              512);
        } else {
          hv_to_out('t', 0, "\\\\n %% No name has been given to the file to hold updated versions of\\\\n   data set initially via FORMULA(INITIAL)s..");
          hv_to_out('t', 0, " (Put a statement of the form\\\\n  \"updated formula initial data = <file_name> ;\"\\\\n in your Command file.)");
          stop(s.errmes, "E-Updated formula initial data file not named");
        }
      }
    }
    for (;;) {
      if (s.iscmdf && !sui) mgcfn(fl, i, 2, s.errmes);
      // A servant process leaves once the name is formed. It opens, compares and reports nothing
      // for updated files.
      if (servant) break;
      bool again = false;
      if (logical) {
        for (std::int32_t j = 1; j <= fl.numfl && !again; ++j) {
          // The comparison uses the names the user gave, since slot 1 may by now hold the name of
          // a converted copy.
          const std::string& orig = s.afnorig1[LogicalFiles::at(j)];
          if (tf_len_trim(orig) == 0 || tf_len_trim(fl.afn(i, 2)) == 0) continue;
          if (!one_file(orig, fl.afn(i, 2))) continue;
          if (s.isrec && !s.iscmdf) {
            report_update_like_original(trim(fl.afn(i, 2)), s.lname(i), s.lname(j));
            hv_to_out('t', 0, " Please enter your answer again.");
            again = true;
            continue;
          }
          refuse_update_like_original(kMgoadf, trim(fl.afn(i, 2)), s.lname(i), s.lname(j), s.errmes);
        }
      }
      if (again) continue;
      {
        // A reference, so a name typed below lands straight in the file table, or in the job for
        // formula data.
        std::string& name = sui ? job.suifil : fl.afn(i, 2);
        const std::string ftype = ha ? "header" : "formatted";
        bool openok = false;
        bool existed = false;
        if (s.iscmdf) {
          s.check_output(name);
          // A blank name is not tried. openok stays false, and the run stops just below.
          if (tf_len_trim(name) != 0) openok = prove_writable(s, s.run.wrun, name, ftype, existed, true);
        } else {
          // Typed at the terminal: a name that cannot be used or opened may
          // be replaced by another, as when any file is asked for.
          for (;;) {
            hv_to_out('t', 0, "\\\\n Input the full name (INCLUDING suffix) of this file.");
            name.assign(512, ' ');
            hvincs(name, s.errmes);
            if (typed_name_usable(name)) {
              s.check_output(name);
              openok = prove_writable(s, s.run.wrun, name, ftype, existed, true);
              if (openok) break;
            } else {
              name.assign(512, ' ');
            }
            bool tryag = false;
            hvdfnm(tryag, s.errmes);
            if (!tryag) break;
          }
        }
        if (!openok) stop(s.errmes, "E-Unable to open updated data file");
        if (s.isrpt && (!sui || job.suvfiaskedbyuser)) {
          s.report(ha ? "HA  " : "text", "updated", logical ? fl.fllnam[LogicalFiles::at(i)] : std::string(20, ' '),
                   s.run.wrun, nullptr);
        }
        // The extra files exist only while proved, and one that was there
        // before is kept as it was rather than deleted; the updated version
        // of a logical file is kept (a text one too, at once, rather than
        // left connected until the unit is next opened).
        clseq(s.run.wrun, !logical && !existed ? "delete" : "keep", s.errmes);
      }
      // Formula data keeps its name in the job and shares i with the terminal entry, so it leaves
      // before slot 2 of that entry is marked or compared.
      if (sui) break;
      fl.afs(i, 2) = 'n';
      {
        bool clash = false;
        std::int32_t jj = 0;
        // For the terminal entry i is numfl + 1, so it is compared with every logical file. It has
        // no logical name, which is why the message shows an empty one for it.
        for (std::int32_t j = 1; j < i && !clash; ++j) {
          if (tf_len_trim(fl.afn(j, 2)) == 0) continue;
          if (one_file(fl.afn(j, 2), fl.afn(i, 2))) {
            clash = true;
            jj = j;
          }
        }
        if (!clash) break;
        hv_to_out('t', 0, "\\\\n %% Names for updated data files must\\\\n  be different for different logical files.");
        hv_to_out('t', 0, " But you have used the same name '", trim(fl.afn(i, 2)), "'\\\\n  for logical files '",
                  s.lname(jj), "' and '", i <= fl.numfl ? s.lname(i) : std::string(), "'.");
        if (s.isrec && !s.iscmdf) {
          hv_to_out('t', 0, " Please enter your answer again.");
          continue;
        }
        hv_to_out('t', 0, " Please re-run the program and choose different names for one of these.");
        stop(s.errmes, "E-Update file name problem");
      }
    }
  }
}

// ---- intermediate files ------------------------------------------------------------

void intermediate_files(Oadf& s) {
  // Builds slots 3 to 9 of an entry from one stem and the suffixes .ud3 to .ud9, then proves that
  // each slot this run needs can be written. It runs after updated_files because the default stem
  // comes from the updated name.
  LogicalFiles& fl = s.fl;
  DataFileJob& job = s.job;
  // Matched by the call with true at the end. A return added between the two would skip the second
  // call.
  hvsefo(false, s.errmes);
  std::int32_t firsttx = 0;
  for (std::int32_t i = 1; i <= fl.numfl && firsttx == 0; ++i) {
    const auto k = LogicalFiles::at(i);
    if (fl.flsm[k] && fl.flfm[k] == 't' && (fl.fltyp[k] == "old" || fl.fltyp[k] == "wuv")) firsttx = i;
  }
  const bool oldtx = firsttx != 0;
  // The main loop gives only header files a set of their own. A text file that is read or updated
  // therefore calls for the one extra entry at numfl + 1, as do the job settings listed here.
  const bool extra =
      oldtx || (job.extif && (job.nmstsl > 1 || job.extuf || job.suvfi ||
                              (job.ucshm && tf_equal(job.method, "gragg")) || job.mstsl[0] > 1));
  const std::int32_t ex = fl.numfl + 1;
  if (extra) {
    tstlei(ex, fl.mmnfl, "E 1 430", s.errmes);
    if (s.errmes[0] == 'E') error_stop(kMgoadf, s.errmes, prog_err_id);
  }
  if (s.iscmdf) {
    for (;;) {
      std::int32_t num = 0;
      cmgnck(s.cm, "intermediate file", num, s.errmes);
      if (num == 0) break;
      const std::int32_t p = find_logical(s, num, word_of(s, num, 2));
      if (tf_len_trim(fl.afn(p, 3)) != 0) {
        cmsep(s.cm, "sm", num, s.cm.start(num), s.errmes);
        hv_to_out('t', 0, "\\\\n %% Name of intermediate version of file '", fl.fllnam[LogicalFiles::at(p)],
                  "'\\\\n  has been specified twice on the Command file.");
        stop(s.errmes, "E-Intermediate file name specified twice");
      }
      std::string name = word_of(s, num, 4);
      s.cmf_replace(name);
      fl.afn(p, 3) = tf_fit(name, 512);
    }
  }
  std::string extrastem;
  bool extrastemfound = false;
  if (s.iscmdf && extra) {
    std::string cval(512, ' ');
    std::int32_t ival = 0;
    float rval = 0;
    cmpsc(s.cm, "intermediate extra data =", "c", 5, extrastemfound, cval, ival, rval, s.errmes);
    if (extrastemfound) {
      s.cmf_replace(cval);
      extrastem = trim(cval);
    }
  }
  const bool onestep = job.nmstsl == 1 && job.mstsl[0] == 1;
  const std::int32_t last = extra ? ex : fl.numfl;
  for (std::int32_t i = 1; i <= last; ++i) {
    const bool isextra = i > fl.numfl;
    if (!isextra) {
      const auto k = LogicalFiles::at(i);
      if (!fl.flsm[k] || !(fl.fltyp[k] == "old" || fl.fltyp[k] == "wuv") || fl.flfm[k] != 'h') continue;
      if (onestep) continue;
      if (fl.fludst[k] != 'y' && fl.fltyp[k] != "wuv") {
        if (job.usoebc && (job.autacc || job.nsint > 1)) {
          hv_to_out('t', 0, "\\\\n %% Nothing on data file with logical name '", s.lname(i),
                    "' is updated.\\\\n Consequently, at present you cannot carry out this");
          hv_to_out('t', 0, "  simulation starting from existing Equations and BCV files.\\\\n Please re-run this starting from the original data\\\\n  files (rather than from the Equations/BCV files).");
          stop(s.errmes, "E-Must start from original data");
        }
        // Nothing on this file changes during the run, so slots 8 and 9 point at the original
        // itself. No stem is built and no file is tried, and slot 5 stays blank, which keeps the
        // entry out of the clash test.
        fl.afn(i, 8) = fl.afn(i, 1);
        fl.afn(i, 9) = fl.afn(i, 1);
        continue;
      }
    }
    // The default stem.
    std::string defstem;
    if (job.doud) {
      std::string base;
      if (!isextra) {
        base = trim(fl.afn(i, 2));
      } else if (job.extuf) {
        base = trim(fl.afn(ex, 2));
      } else if (!job.suvfi && oldtx) {
        base = trim(fl.afn(firsttx, 2));
      }
      // Cuts four characters, taken to be a dot and a three-letter suffix: result.upd gives
      // result. A name of four characters or fewer would leave nothing, so it gives no default.
      if (base.size() > 4) defstem = base.substr(0, base.size() - 4);
    }
    const std::string num = std::to_string(i);
    const std::string stmtstem = isextra ? std::string() : trim(fl.afn(i, 3));
    for (;;) {
      std::string stem;
      if (s.iscmdf) {
        if (!isextra && !stmtstem.empty()) {
          stem = trim(fl.afn(i, 3));
        } else if (isextra && extrastemfound) {
          stem = extrastem;
        } else if (!defstem.empty()) {
          stem = defstem;
        } else if (s.cmrtok) {
          // The entry number keeps the stems of different files apart: root run1 and entry 2 give
          // run1-HVXXX2.
          stem = trim(s.cmroot.substr(0, static_cast<std::size_t>(s.lcmroot))) + "-HVXXX" + num;
        } else if (isextra) {
          stem = "HVXXX";
        } else {
          if (num.size() > 4) stop(s.errmes, "E-LCHINT too large", prog_err_id);
          // Digits replace the end of the five characters, so entry 3 gives HVXX3 and entry 12
          // gives HVX12. Five digits would leave no letter, hence the stop just above.
          stem = std::string("HVXXX").substr(0, 5 - num.size()) + num;
        }
      } else {
        hv_to_out('t', 0, "\\\\n Name of file to use for intermediate updated versions");
        if (isextra) {
          hv_to_out('t', 0, "   of extra data. (No suffix is necessary.)");
        } else {
          hv_to_out('t', 0, "   of data file with logical name '", s.lname(i), "'.");
        }
        if (!defstem.empty()) {
          hv_to_out('t', 0, " Enter carriage-return to use the name:");
          hv_to_out('t', 0, "   '", defstem, "'");
        }
        std::string ans(512, ' ');
        hvincs(ans, s.errmes);
        stem = trim(tf_trim_left(ans));
        if (stem.empty()) stem = defstem.empty() ? " " : defstem;
        // 508 characters and a suffix of four, such as .ud3, just fill the 512 of a slot. A longer
        // stem would lose its suffix, and the seven names would become the same.
        if (stem.size() > 508) stem.resize(508);
      }
      if (stem.empty()) stem = " ";
      // All seven names are stored, also those of slots that this run leaves unused. The clash
      // test below depends on slot 5 being filled.
      for (std::int32_t k = 3; k <= 9; ++k) fl.afn(i, k) = tf_fit(stem + s.suffix[static_cast<std::size_t>(k)], 512);
      bool clash = false;
      std::int32_t jj = 0;
      for (std::int32_t j = 1; j < i && !clash; ++j) {
        if (tf_len_trim(fl.afn(j, 5)) == 0) continue;
        // Slot 5 stands for the whole set. The suffix for a given slot is the same for every file,
        // so two names in slot 5 agree when their stems do.
        if (same_file_name(fl.afn(j, 5), fl.afn(i, 5))) {
          clash = true;
          jj = j;
        }
      }
      if (clash) {
        hv_to_out('t', 0, "\\\\n %% Names excluding suffix for updated data files must\\\\n  be different for different logical files.");
        hv_to_out('t', 0, " But you have used the same name excluding suffix '", stem, "'\\\\n  for logical files '",
                  s.lname(jj), "' and '", isextra ? std::string() : s.lname(i), "'.");
        if (s.isrec && !s.iscmdf) {
          hv_to_out('t', 0, " Please enter your answer again.");
          continue;
        }
        hv_to_out('t', 0, " Please re-run the program and choose different names for one of these.");
        stop(s.errmes, "E-Intermediate file name problem");
      }
      // The slots this run uses.
      bool retry = false;
      for (std::int32_t k = 3; k <= 9 && !retry; ++k) {
        bool used = true;
        // Example for a logical file with ucshm and autacc off and nsint 1: nmstsl = 3 leaves
        // slots 5, 6 and 7 in use, nmstsl = 2 leaves 5 and 6, and nmstsl = 1 leaves none.
        if ((k == 3 || k == 4) && !job.ucshm) used = false;
        if ((k == 6 || k == 7) && job.nmstsl == 1) used = false;
        if (k == 7 && job.nmstsl == 2) used = false;
        if (!isextra && k == 5 && job.nmstsl == 1) used = false;
        if (!job.autacc) {
          // Without autacc, slot 8 needs nsint of at least 2 and slot 9 at least 3. The extra
          // entry in a pass with vodurarpass1 set needs one more slot: 8 stays in use whatever
          // nsint is, and 9 is dropped only when nsint is 1.
          if (!isextra || !job.vodurarpass1) {
            if (((k == 8 || k == 9) && job.nsint == 1) || (k == 9 && job.nsint == 2)) used = false;
          } else if (k == 9 && job.nsint == 1) {
            used = false;
          }
        }
        // A servant process touches just the slot of its own number, so 1 takes slot 5, 2 takes
        // slot 6 and 3 takes slot 7.
        if (mslave().isslave && k != mslave().thisslavekmstsl + 4) used = false;
        if (!used) continue;
        mgcfn(fl, i, k, s.errmes);
        s.check_output(fl.afn(i, k));
        bool existed = false;
        const bool openok = prove_writable(s, s.run.wrun, fl.afn(i, k), "unformatted", existed);
        if (!openok) {
          hv_to_out('t', 0, "\\\\n Unable to open one of the intermediate update files.");
          bool tryag = false;
          hvdfnm(tryag, s.errmes);
          if (!tryag) stop(s.errmes, "E-File not opened");
          retry = true;
          break;
        }
        if (mgdebg().on(174)) {
          if (isextra) {
            hv_to_out('t', 0, "Will be using extra temp update file\\\\n   ", trim(fl.afn(i, k)));
          } else {
            hv_to_out('t', 0, "Associated with logical file \"", s.lname(i), "\",  will be using temp update file\\\\n   ",
                      trim(fl.afn(i, k)));
          }
        }
        fl.afs(i, k) = 'w';
        // The trial leaves the folder as it was: a file made only for the test goes away, and one
        // that was already there stays.
        clseq(s.run.wrun, existed ? "keep" : "delete", s.errmes);
      }
      if (!retry) break;
    }
  }
  hvsefo(true, s.errmes);
}

}  // namespace

// Does not return. The caller's name is a parameter so that the error is shown under the routine
// that found the clash.
void refuse_new_like_original(std::string_view caller, std::string_view lnew, std::string_view lorig,
                              std::string& errmes) {
  hv_to_out('t', 0, "\\\\n %% The same name has been given for files with\\\\n  logical names '", std::string(lnew), "' and '",
            std::string(lorig), "'.");
  hv_to_out('t', 0, " You must change one of these since one is for\\\\n  an existing file and the other for a new file.");
  tf_set_message(errmes, "E-File name conflict");
  error_stop(caller, errmes, user_err_id);
  std::abort();  // error_stop returns only for answers in recovery mode
}

// Only prints, unlike the refuse form that calls it, so that a run with typed answers can show the
// message and carry on.
void report_update_like_original(std::string_view name, std::string_view lupd, std::string_view lorig) {
  hv_to_out('t', 0, "\\\\n %% Names for updated data files must\\\\n  not be the same as for any original data file.");
  hv_to_out('t', 0, " But you have used the same name \"", std::string(name), "\"\\\\n  for updated logical file \"",
            std::string(lupd), "\" as for\\\\n  original logical file \"", std::string(lorig), "\".");
}

void refuse_update_like_original(std::string_view caller, std::string_view name, std::string_view lupd,
                                 std::string_view lorig, std::string& errmes) {
  report_update_like_original(name, lupd, lorig);
  hv_to_out('t', 0, " Please re-run the program and choose a different \\\\n  name for the updated data file.");
  tf_set_message(errmes, "E-Update file name same as orig file name");
  error_stop(caller, errmes, user_err_id);
  std::abort();
}

void mgoadf(LogicalFiles& fl, Mgrun1& run, DataFileJob& job, Hvcm& cm, std::string& errmes) {
  CallName cn(kMgoadf);
  // The name-table routines of later passes close new Header Array files
  // through the data-file interface.
  if (!run_files_hooks().clnwhf) run_files_hooks().clnwhf = clnwhf;
  Oadf s{fl, run, job, cm, errmes};
  if (!job.anyinu) {
    job.suvfi = false;
    job.suvfiaskedbyuser = false;
  }
  hvcmdf(s.iscmdf, errmes);
  hvrec(s.isrec, errmes);
  {
    std::string d = "RDUN  ";
    // Two units serve all data files, one for reading and one for writing. That is why each step
    // must close its file before the next one is opened on the same unit.
    hvuni2("new", run.rdun, d, errmes);
    d = "WRUN  ";
    hvuni2("new", run.wrun, d, errmes);
  }
  std::int32_t len0 = -1;
  for (std::int32_t k = 3; k <= 9; ++k) {
    std::string suf(8, ' ');
    std::int32_t lsuf = 0;
    hvsuf("ud" + std::to_string(k), suf, lsuf, errmes);
    s.suffix[static_cast<std::size_t>(k)] = suf.substr(0, static_cast<std::size_t>(lsuf));
    // len0 starts at -1, so the first suffix sets the length and the other six must match it. All
    // names built from one stem then have the same length.
    if (len0 >= 0 && lsuf != len0) stop(errmes, "E-Suffix lengths not equal");
    len0 = lsuf;
  }
  if (s.iscmdf) {
    std::string cmfname = hvbas1().cmdfil;
    // A servant process takes the root from the master's Command file, so that names built from
    // the root agree in both. The call must come first, since the name is read from the shared
    // record straight after it.
    if (mslave().isslave) {
      mgrjsl_cmffile(errmes);
      cmfname = mslave().mastercmffile;
    }
    mgcmrt2(cmfname, s.cmrtok, s.cmroot, s.lcmroot, errmes);
  }
  run.lfnord = 0;
  run.lfnowr = 0;
  run.lffowr = ' ';
  if (job.extif) {
    tstlei(fl.numfl + 1, fl.mmnfl, "E 1 110", errmes);
    if (errmes[0] == 'E') error_stop(kMgoadf, errmes, prog_err_id);
  }
  for (std::int32_t i = 1; i <= fl.mmnfl; ++i) {
    // Blanks are the sign for "no name" in every later test, so all slots are cleared before any
    // statement is read. Names left from an earlier call would otherwise be reported as given
    // twice.
    for (std::int32_t k = 1; k <= kFileSlots; ++k) fl.afn(i, k).assign(512, ' ');
    fl.flntru[LogicalFiles::at(i)] = 0;
  }
  hvrpt(s.isrpt, s.rptun, errmes);
  // The max keeps a negative table size from turning into a huge count in the cast.
  s.afnorig1.assign(static_cast<std::size_t>(std::max(fl.mmnfl, 0)), std::string(512, ' '));

  if (fl.numfl != 0 || job.extif) {
    if (s.iscmdf) file_statements(s);
    collect_inputs(s);
    if (!job.usoebc) original_and_new(s);
    // pgdoud rules both steps. Updated names have to be settled first, because the intermediate
    // files take their default stem from them when doud is set.
    if (job.pgdoud) {
      if (job.doud) updated_files(s);
      if (job.pgdsim) intermediate_files(s);
    }
  }
  hvseci(false, errmes);
  if (s.isrpt) hv_to_out('f', s.rptun, "Number of IOU files = ", std::to_string(niouf().nioufl));
}

}  // namespace hv
