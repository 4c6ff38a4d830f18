// The files a run reads, and the opening of an output after the check that
// it replaces none of them.
#include "cmf/run_inputs.h"

#include "cmf/file_statements.h"
#include "cmf/hvreps.h"
#include "cmf/lookup.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/state.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"

namespace hv {

// The Auxiliary file fields hold the stem; the files read carry the suffix.
std::vector<std::string> auxiliary_file_names(std::string& errmes) {
  // Each file has its own stem, so either may be missing: the list can hold none, one or both, the
  // axsfil name first. The flag isdorpax picks dxs and dxt as the suffix keys in place of axs and
  // axt.
  const Mgbas1& b = mgbas1();
  std::vector<std::string> names;
  if (tf_len_trim(b.axsfil) != 0) names.push_back(std::string(tf_trim(b.axsfil)) + hvsuf_text(b.isdorpax ? "dxs" : "axs", errmes));
  if (tf_len_trim(b.axtfil) != 0) names.push_back(std::string(tf_trim(b.axtfil)) + hvsuf_text(b.isdorpax ? "dxt" : "axt", errmes));
  return names;
}

std::vector<std::string> run_input_files(const LogicalFiles& fl) {
  // The Command file, Stored-input file and Auxiliary files go into the record here, not into the
  // returned list, so a caller that needs them must consult the record too.
  note_run_inputs();
  std::vector<std::string> inputs;
  auto add = [&](std::string_view name) {
    if (tf_len_trim(name) != 0) inputs.emplace_back(tf_trim(name));
  };
  // A '?' name comes from a "file <logical> =" statement, which doesn't say whether the file is
  // read or written; only the type in the table of logical files settles it.
  const auto old_in_use = [&](std::string_view logical) {
    for (std::int32_t i = 1; i <= fl.numfl; ++i) {
      const auto r = LogicalFiles::at(i);
      if (fl.fltyp[r] == "old" && fl.flsm[r] && eq_ic(tf_trim(fl.fllnam[r]), logical)) return true;
    }
    return false;
  };
  // The inputs the Command file names, and its data files that the model
  // reads.
  for (const NamedFile& f : named_files()) {
    // Roles 'o' and 'u' are outputs and are left out. A '?' name whose logical file is "new" in
    // the table is left out as well.
    if (f.role == 'i' || (f.role == '?' && old_in_use(f.logical))) add(f.name);
  }
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    const auto r = LogicalFiles::at(i);
    if (fl.fltyp[r] != "old" || !fl.flsm[r]) continue;
    // With status 'a' the name is taken from flanam, otherwise from the entry's afn. A file also
    // named by a statement can then appear twice.
    add(fl.flstat[r] == 'a' ? fl.flanam[r] : fl.afn(i, 1));
  }
  return inputs;
}

void note_run_inputs() {
  note_run_read(hvbas1().cmdfil);
  if (mslave().isslave) note_run_read(mslave().mastercmffile);
  char state = 'n';
  std::int32_t un = 0;
  // The message field is local, so text the calls below put in it doesn't reach the caller.
  std::string e(70, ' ');
  hvsti(state, un, e);
  fio::UnitInquiry ui;
  // The name is taken from the open unit itself, so a Stored-input file is noted only while it is
  // connected; unit 0 means none.
  if (un != 0 && fio::inquire_unit(un, ui) == 0 && ui.opened) note_run_read(ui.name);
  for (const std::string& aux : auxiliary_file_names(e)) note_run_read(aux);
}

void refuse_empty_file_names(const Hvcm& cm, std::string& errmes) {
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    if (!names_empty_file(statement_words(cm, k, errmes))) continue;
    hv_to_out('t', 0, "\\\\n %% The file name is empty in the Command-file statement", "\\\\n   \"",
              std::string(tf_trim(cm.text(k))), "\"");
    tf_set_message(errmes, "E-Empty file name in Command file");
    error_stop("MGRCMF", errmes, user_err_id);
    return;
  }
}

void note_command_file_names(const Hvcm& cm, bool cmrtok, std::string_view cmroot, std::string& errmes) {
  // Clearing first keeps names from an earlier Command file out of the record when this runs
  // again.
  forget_named_files();
  // A name as its reader takes it: "<cmf>" replaced, quotes off.
  const auto note = [&](const std::string& word, char role, std::string_view suffix = {},
                        std::string_view logical = {}) {
    // A "<cmf>" without a root is left to the statement's reader, which
    // reports it.
    if (!cmrtok && word.find('<') != std::string::npos) return;
    std::string name = tf_fit(word, 512);
    hvreps("cmf", cmrtok, cmroot, name, errmes);
    hvomq(name, errmes);
    // The suffix goes on after trimming and after the quotes are off, so "model" with ".axs" gives
    // model.axs rather than a suffix behind the field's padding.
    if (tf_len_trim(name) != 0) note_named(std::string(tf_trim(name)) + std::string(suffix), role, logical);
  };
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    const std::optional<FileStatement> f = file_statement(statement_words(cm, k, errmes));
    if (!f || f->name.empty()) continue;
    const bool whole = f->whole;
    switch (f->kind) {
      case FileStatementKind::data:
      case FileStatementKind::updated:
        // The logical name is kept with the file so that a '?' name can later be matched to its
        // entry in the table of logical files.
        if (whole) note(f->name, f->role, {}, f->logical);
        break;
      case FileStatementKind::display:
        if (whole) note(f->name, f->role);
        break;
      case FileStatementKind::auxiliary:
        if (whole) {
          note(f->name, f->role, ".axs");
          note(f->name, f->role, ".axt");
        }
        break;
      case FileStatementKind::use:
      case FileStatementKind::xfile:
        note(f->name, f->role);
        break;
      // Log names are gathered by command_file_log_names, and result names are resolved when the
      // run's outputs are listed, so neither enters the record here.
      case FileStatementKind::log:
      case FileStatementKind::result:
        break;
    }
  }
}

std::vector<std::string> command_file_log_names(const Hvcm& cm, bool cmrtok, std::string_view cmroot,
                                                std::string& errmes) {
  std::vector<std::string> logs;
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    const std::optional<FileStatement> f = file_statement(statement_words(cm, k, errmes));
    if (!f || f->kind != FileStatementKind::log || f->name.empty()) continue;
    if (!f->whole) continue;
    if (!cmrtok && f->name.find('<') != std::string::npos) continue;
    std::string name = tf_fit(f->name, 512);
    hvreps("cmf", cmrtok, cmroot, name, errmes);
    hvomq(name, errmes);
    // The test comes after the quotes are removed, so a quoted "yes" counts too. With root "run"
    // the log is run.log; without a root there is nothing to build the name from and the statement
    // is skipped.
    if (tf_equal_ic(tf_trim(name), "yes")) {
      if (!cmrtok) continue;
      name = std::string(tf_trim(cmroot)) + ".log";
    }
    if (tf_len_trim(name) != 0) logs.emplace_back(tf_trim(name));
  }
  return logs;
}

void open_output(std::string_view caller, std::int32_t unit, std::string_view name, std::string_view status,
                 std::string_view ftype, bool& openok, std::string& errmes, OutputKind kind) {
  // The check must precede opflpn, because opening an output may already destroy the contents of a
  // file the run reads.
  if (tf_trim(status) != "old") {
    output_refusal(name, {.kind = kind, .from_temporary_log = true, .stop_as = caller, .errmes = &errmes});
  }
  opflpn(unit, name, status, ftype, openok, errmes);
}

}  // namespace hv
