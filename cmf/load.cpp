// Loading the Command file with its parameters put in.
#include "cmf/load.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "cmf/hvcm.h"
#include "cmf/hvisex.h"
#include "cmf/prototypes.h"
#include "cmf/run_inputs.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/mgbas1.h"
#include "model/small_stores.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/inquire.h"
#include "sys/log_file.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/run_files.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kMgrwcmf[] = "MGRWCMF";
constexpr int kMaxReplacements = 100;  // value insertions in one line

void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kMgrwcmf, errmes, cls);
}

std::int32_t comment_start(std::string_view text, std::int32_t n, std::string& errmes) {
  if (n <= static_cast<std::int32_t>(text.size())) {
    const std::int32_t plain = hvisex_plain_length(text.substr(0, static_cast<std::size_t>(std::max(0, n))));
    if (plain >= 0) return plain;
  }
  std::string copy = tf_fit(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(0, n)))),
                            static_cast<std::size_t>(std::max(0, n)));
  std::int32_t c = 0;
  hvisex(copy, c, errmes);
  return c;
}

// Shows the start of the line's text before its comment (where "!!" stands
// for one "!") that is too long.
void long_line_report(std::string_view text, std::int32_t n, std::string& errmes) {
  std::string copy(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(0, n)))));
  std::int32_t c = 0;
  hvisex(copy, c, errmes);
  const std::string_view before = std::string_view(copy).substr(0, static_cast<std::size_t>(std::min(c, mwidok)));
  hv_to_out('t', 0, "\\\\n %% This line of the new Command file is too long.\\\\n  At most ", str_from_int(mwidok),
            " characters are allowed in each line.\\\\n The line in question begins with:");
  hv_to_out('t', 0, "  ", std::string(tf_trim(before)));
  manreftt("hvd3.2.7", "[See Section 2.7 of HVD-3.]", errmes);
}

// One message; the note on comments ends it when every reference stood in
// comments.
void translation_report(std::string_view cmfname, bool outside_comments) {
  hv_to_out('t', 0, "\\\\n [Have translated parameters <px> occurring in the original Command file \\\\b\"",
            std::string(tf_trim(cmfname)), "\".]\\\\n",
            outside_comments ? "" : " [No such parameters were found in non-comment parts of the file.]");
}

// The name of the new Command file: the given name with ".cmf" added where
// it lacks it; empty when too long to take the suffix.
std::string new_file_name(std::string_view given) {
  const std::string_view g = tf_trim(given);
  const std::size_t m = g.size();
  if (m <= 1) return std::string(g.empty() ? std::string_view(" ") : g.substr(0, 1)) + ".cmf";
  if (m <= 3) return std::string(g) + ".cmf";
  if (eq_ic(g.substr(m - 4), ".cmf")) return std::string(g);
  if (m < 509) return std::string(g) + ".cmf";
  return {};
}

// The new Command file of "-newcmf=", written once the Command file's
// statements are stored and their files noted, so that it replaces none
// of them: its name and the lines to write.
struct NewCommandFile {
  bool pending = false;
  std::string name;
  std::vector<std::string> lines;
};

NewCommandFile& new_command_file() {
  static NewCommandFile record;
  return record;
}

// Stops the run when the new Command file `candidate` would replace a file
// the run reads (the Command file read, the Stored-input file, the
// program, a file the Command file names) or writes (the log, named on the
// command line or open); the line naming both comes first.
void refuse_new_command_file(const std::string& candidate, std::string& errmes) {
  std::string refusal = output_refusal(candidate, {.kind = OutputKind::early});
  if (refusal.empty() && log_file_state().pending) {
    refusal = output_refusal(candidate, {.kind = OutputKind::none, .writes = {std::string(tf_trim(hvbas1().logfil))}});
  }
  if (!refusal.empty()) stop(errmes, refusal, user_err_id);
}

// Before a new Command file is written, so that a refusal leaves no new
// file: an output the Command file names (Display, "xfile (new)", an
// updated file, the log) may not be a file the run reads, and a data file
// named like the Command file read is taken as an output (a Command file is
// no data input).
void refuse_named_outputs(const std::vector<std::string>& logs, std::string& errmes) {
  if (!new_command_file().pending) return;
  std::vector<std::string> command_files = {std::string(tf_trim(mgbas1().origcmfname)),
                                            std::string(tf_trim(hvbas1().cmdfil))};
  if (mslave().isslave) command_files.emplace_back(tf_trim(mslave().mastercmffile));
  std::string refusal;
  for (const NamedFile& f : named_files()) {
    if (f.role == 'o' || f.role == 'u') refusal = output_refusal(f.name, {.kind = OutputKind::inputs});
    if (f.role == '?') refusal = output_refusal(f.name, {.kind = OutputKind::none, .reads = command_files});
    if (!refusal.empty()) break;
  }
  for (std::size_t k = 0; refusal.empty() && k < logs.size(); ++k) {
    refusal = output_refusal(logs[k], {.kind = OutputKind::inputs});
  }
  if (!refusal.empty()) stop(errmes, refusal, user_err_id);
}

}  // namespace

void mgrwcmf(std::string_view thiscmfname, std::string& newcmfname, std::string& errmes) {
  CallName cn(kMgrwcmf);
  Mgbas1& b1 = mgbas1();
  Hvcm& cm = hvcm();
  tf_assign(newcmfname, "");
  b1.newcmffilewritten = false;
  const std::string oldname(tf_trim(thiscmfname));

  new_command_file() = NewCommandFile();

  // A new Command file may not replace the one being read, the Stored-input
  // file, the log, the program; the files the Command file names are
  // known once its statements are stored, when it is written.
  if (b1.newcmfsetcommandline) {
    const std::string candidate = new_file_name(b1.newcmfnamecommandline);
    if (!candidate.empty()) {
      forget_named_files();
      note_run_inputs();
      note_run_read(oldname);
      refuse_new_command_file(candidate, errmes);
    }
  }

  std::int32_t unit = 0;
  std::string desc = "CMFUN ";
  hvuni2("new", unit, desc, errmes);
  bool openok = false;
  open_input_lines(unit, thiscmfname, openok, errmes);
  if (!openok) {
    stop(errmes, "E-Could not open original Command file", user_err_id);
    return;
  }

  // Counting: every record, cut to the read width, kept one after another.
  std::string records;
  std::vector<std::size_t> record_end;
  {
    // Room for the whole file at once (records are never longer than it).
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(oldname), ec);
    if (!ec && size < (std::uintmax_t{1} << 32)) records.reserve(static_cast<std::size_t>(size));
  }
  std::string rec;
  for (;;) {
    const int ios = fio::read_record(unit, rec);
    if (ios < 0) break;
    if (ios == fio::ios_line_too_long) {
      stop_long_input_line(kMgrwcmf, "Command file", oldname, static_cast<std::int32_t>(record_end.size() + 1),
                           errmes);
    }
    if (ios > 0) {
      error_stop(kMgrwcmf, errmes, read_err_id, ios, unit);
      return;
    }
    records.append(rec, 0, std::min(rec.size(), static_cast<std::size_t>(rdwid)));
    record_end.push_back(records.size());
  }
  hvalcmfl(static_cast<std::int32_t>(record_end.size()), errmes);
  cm.numcmflines = 0;
  cm.cmflinebuf.reserve(cm.cmflinebuf.size() + records.size());

  bool found_ref = false, found_outside = false;
  std::int32_t lineno = 0;
  std::string line;
  for (std::size_t r = 0; r < record_end.size(); ++r) {
    const std::size_t from = r > 0 ? record_end[r - 1] : 0;
    const std::string_view record(records.data() + from, record_end[r] - from);
    ++lineno;
    if (record.find("<p") == std::string_view::npos) {
      // No parameter reference: the record is stored as it stands.
      const std::int32_t n = std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(record)));
      const std::int32_t c = record.empty() ? 0 : comment_start(record, n, errmes);
      if (c > mwidok) {
        long_line_report(record, n, errmes);
        stop(errmes, "E-Line too long", user_err_id);
        return;
      }
      cm.numcmflines += 1;
      if (cm.numcmflines > cm.dimcmflines) {
        stop(errmes, "E-DimCMFLines too small", prog_err_id);
        return;
      }
      cm.put_cmfline(cm.numcmflines, tf_trim(record));
      continue;
    }
    line.assign(record);
    std::int32_t n = std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(line)));
    std::int32_t c = line.empty() ? 0 : comment_start(line, n, errmes);
    if (c > mwidok) {
      long_line_report(line, n, errmes);
      stop(errmes, "E-Line too long", user_err_id);
      return;
    }
    // Parameter references: the search works on the record padded to 512.
    // (Kept unpadded: the blanks that pad a record to 512 hold no reference.)
    {
      int replacements = 0;
      for (;;) {
        const std::size_t at = line.find("<p");
        if (at == std::string::npos || at + 3 >= line.size()) break;
        const char d = line[at + 2];
        if (d < '0' || d > '9' || line[at + 3] != '>') break;
        found_ref = true;
        if (static_cast<std::int32_t>(at + 1) < c) found_outside = true;
        const std::size_t k = static_cast<std::size_t>(d - '0');
        const std::int32_t len = b1.lencmfparam[k];
        if (b1.cmfparamset[k] && len >= 1) {
          if (++replacements > kMaxReplacements) {
            hv_to_out('t', 0, " %% Command-line parameters refer to each other without end in line ",
                      str_from_int(lineno), ".");
            stop(errmes, "E-Parameter replacement does not end", user_err_id);
            return;
          }
          const std::size_t vlen = static_cast<std::size_t>(std::min(len, rdwid));
          const std::string_view param = b1.cmfparam[k];
          line.replace(at, 4, param.substr(0, std::min(vlen, param.size())));
          if (param.size() < vlen) line.insert(at + param.size(), vlen - param.size(), ' ');
          n += len - 4;
        } else {
          line.erase(at, 4);
          n -= 4;
        }
        if (line.size() > static_cast<std::size_t>(rdwid)) line.resize(static_cast<std::size_t>(rdwid));
        n = std::min(n, rdwid);
        c = comment_start(line, n, errmes);
      }
      if (c > mwidok) {
        long_line_report(line, n, errmes);
        hv_to_out('t', 0,
                  "\\\\n [This new Command file was produced by inserting command-line parameter values    into "
                  "the original Command file\\\\b \"",
                  oldname, "\".]");
        hv_to_out('t', 0,
                  " \\\\n It is your responsibilty to modify the original \\\\n  Command file so that this does "
                  "not happen.\\\\n Remember that each statement (ending with ",
                  "\";\"", ") can \\\\n  be split over several lines of the file.");
        manreftt("cmfparm", " ", errmes);
        stop(errmes, "E-New Line too long after command-line parameter substitution", user_err_id);
        return;
      }
      line.resize(std::min(line.size(), static_cast<std::size_t>(std::max(0, n))));
    }
    cm.numcmflines += 1;
    if (cm.numcmflines > cm.dimcmflines) {
      stop(errmes, "E-DimCMFLines too small", prog_err_id);
      return;
    }
    cm.put_cmfline(cm.numcmflines, tf_trim(line));
  }

  if (!b1.newcmfsetcommandline) {
    clseq(unit, "keep", errmes);
    b1.newcmffilewritten = false;
    if (found_ref) translation_report(oldname, found_outside);
    hvunit("end", unit, errmes);
    return;
  }

  const std::string newname = new_file_name(b1.newcmfnamecommandline);
  if (newname.empty()) {
    hv_to_out('t', 0, "\\\\n %% Command-line -newcmf=filename too long, cannot add ", "\".cmf\"",
              " file extension.");
    manreftt("newcmf", " ", errmes);
    stop(errmes, "E-newcmf=filename too long", user_err_id);
    return;
  }
  tf_assign(newcmfname, newname);
  // Written once the statements are stored (`write_new_command_file`).
  NewCommandFile& ncf = new_command_file();
  ncf.pending = true;
  ncf.name = newname;
  ncf.lines.reserve(static_cast<std::size_t>(cm.numcmflines));
  for (std::int32_t k = 1; k <= cm.numcmflines; ++k) ncf.lines.emplace_back(cm.cmfline(k));
  clseq(unit, "keep", errmes);
  if (found_ref) translation_report(oldname, found_outside);
  hv_to_out('t', 0, "New Command file (contains translated parameters passed in) is: \\\\b   ", newname);
  hv_to_out('t', 0, " [Will now proceed as if this were the original CMF file.]");
  if (!found_ref) {
    hv_to_out('t', 0, " %\\0INFORMATION. Did not find any parameters <px> in\\\\n  the original Command file \\\\b\"",
              oldname, "\".");
  }
  hvunit("end", unit, errmes);
}

void write_new_command_file(std::string& errmes) {
  CallName cn(kMgrwcmf);
  NewCommandFile& ncf = new_command_file();
  if (!ncf.pending) return;
  ncf.pending = false;
  refuse_new_command_file(ncf.name, errmes);
  std::int32_t nunit = 0;
  std::string ndesc = "NWCMF ";
  hvuni2("new", nunit, ndesc, errmes);
  bool openok = false;
  {
    const WriteBeside beside;
    opflpn(nunit, ncf.name, "new", "formatted", openok, errmes);
  }
  if (!openok) {
    stop(errmes, "E-Could not open new Command file", user_err_id);
    return;
  }
  note_run_write(ncf.name);
  for (const std::string& l : ncf.lines) {
    const int ios = fio::write_record(nunit, l.empty() ? std::string_view(" ") : std::string_view(l));
    if (ios != 0) {
      error_stop(kMgrwcmf, errmes, write_err_id, ios, nunit);
      return;
    }
  }
  clseq(nunit, "keep", errmes);
  hvunit("end", nunit, errmes);
  // The new Command file is read by its name from now on.
  if (!place_fresh_output(ncf.name)) {
    stop(errmes, "E-Output file not put in place", user_err_id);
    return;
  }
  ncf.lines = {};
  mgbas1().newcmffilewritten = true;
  hvbas1().cmdfil = tf_fit(ncf.name, 512);
  note_run_read(ncf.name);
}

void command_file_stored(std::string& errmes) {
  bool cmrtok = false;
  std::string cmroot(512, ' ');
  std::int32_t lcmroot = 0;
  mgcmrt(cmrtok, cmroot, lcmroot, errmes);
  refuse_empty_file_names(hvcm(), errmes);
  note_run_inputs();
  note_command_file_names(hvcm(), cmrtok, cmroot, errmes);
  const std::vector<std::string> logs = command_file_log_names(hvcm(), cmrtok, cmroot, errmes);
  // The user's names win over the temporary log's: it moves aside.
  for (const NamedFile& f : named_files()) {
    if (f.role != 'i') move_temporary_log_from(f.name);
  }
  refuse_named_outputs(logs, errmes);
  write_new_command_file(errmes);
  open_deferred_log(errmes);
}

void read_command_file(std::string_view cmffile, std::string& errmes) {
  reset_hvcm();
  Hvbas1Variables& bas = hvbas1();
  tf_assign(mgbas1().origcmfname, tf_trim(cmffile));
  std::string newname(512, ' ');
  bas.cmdfil = tf_fit(tf_trim(cmffile), 512);
  mgrwcmf(cmffile, newname, errmes);
  hvalcm("p", 1, 1, errmes);
  mgrcmf(true, errmes);
  Hvcm& cm = hvcm();
  hvalcm("d", cm.ncm, cm.cmst.empty() ? 0 : cm.st(1), errmes);
  mgrcmf(false, errmes);
}

}  // namespace hv
