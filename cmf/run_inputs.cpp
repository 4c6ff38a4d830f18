// The files a run reads, and the opening of an output after the check that
// it replaces none of them.
#include "cmf/run_inputs.h"

#include "cmf/hvreps.h"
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

std::vector<std::string> statement_words(const Hvcm& cm, std::int32_t k, std::string& errmes) {
  const std::string_view text = cm.text(k);
  std::vector<std::string> out;
  std::int32_t startp = 1;
  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnw3(text, startp, false, "", true, found, ts, te, errmes);
    if (!found) return out;
    out.emplace_back(text.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
    startp = te + 1;
  }
}

// The Auxiliary file fields hold the stem; the files read carry the suffix.
std::vector<std::string> auxiliary_file_names(std::string& errmes) {
  const Mgbas1& b = mgbas1();
  std::vector<std::string> names;
  if (tf_len_trim(b.axsfil) != 0) names.push_back(std::string(tf_trim(b.axsfil)) + hvsuf_text(b.isdorpax ? "dxs" : "axs", errmes));
  if (tf_len_trim(b.axtfil) != 0) names.push_back(std::string(tf_trim(b.axtfil)) + hvsuf_text(b.isdorpax ? "dxt" : "axt", errmes));
  return names;
}

std::vector<std::string> run_input_files(const LogicalFiles& fl) {
  note_run_inputs();
  std::vector<std::string> inputs;
  auto add = [&](std::string_view name) {
    if (tf_len_trim(name) != 0) inputs.emplace_back(tf_trim(name));
  };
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
    if (f.role == 'i' || (f.role == '?' && old_in_use(f.logical))) add(f.name);
  }
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    const auto r = LogicalFiles::at(i);
    if (fl.fltyp[r] != "old" || !fl.flsm[r]) continue;
    add(fl.flstat[r] == 'a' ? fl.flanam[r] : fl.afn(i, 1));
  }
  return inputs;
}

void note_run_inputs() {
  note_run_read(hvbas1().cmdfil);
  if (mslave().isslave) note_run_read(mslave().mastercmffile);
  char state = 'n';
  std::int32_t un = 0;
  std::string e(70, ' ');
  hvsti(state, un, e);
  fio::UnitInquiry ui;
  if (un != 0 && fio::inquire_unit(un, ui) == 0 && ui.opened) note_run_read(ui.name);
  for (const std::string& aux : auxiliary_file_names(e)) note_run_read(aux);
}

namespace {

// Is the name word `at` of `w` empty: quotes around nothing, or (where
// `missing_too`) no word at all. The statements' readers refuse a missing
// name themselves, but "file <logical> = ;" would name the file ";".
bool empty_name(const std::vector<std::string>& w, std::size_t at, bool missing_too) {
  if (at >= w.size()) return missing_too;
  const std::string_view t = tf_trim(w[at]);
  return t == "\"\"" || (missing_too && t == ";");
}

// Does statement `w` (its ";" off) name a file, and is that name empty.
bool names_empty_file(const std::vector<std::string>& w) {
  if (w.empty()) return false;
  const std::string w0 = lower_ascii(w[0]);
  const std::string w1 = w.size() > 1 ? lower_ascii(w[1]) : std::string();
  if (w0 == "file" && w.size() >= 3 && w[2] == "=") return empty_name(w, 3, true);
  if (w0 == "updated" && w1 == "file" && w.size() >= 4 && w[3] == "=") return empty_name(w, 4, false);
  if ((w0 == "display" && w1 == "file") || (w0 == "log" && (w1 == "file" || w1 == "only"))) {
    return w.size() >= 3 && w[2] == "=" && empty_name(w, 3, false);
  }
  if (w0 == "xfile") {
    // "xfile [(<qualifiers>)] <logical name> <name>"
    std::size_t k = 1;
    if (k < w.size() && w[k].starts_with("(")) {
      while (k < w.size() && !w[k].ends_with(")")) ++k;
      ++k;
    }
    return k < w.size() && empty_name(w, k + 1, false);
  }
  return false;
}

}  // namespace

void refuse_empty_file_names(const Hvcm& cm, std::string& errmes) {
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    std::vector<std::string> w = statement_words(cm, k, errmes);
    if (!w.empty() && w.back() == ";") w.pop_back();
    if (!names_empty_file(w)) continue;
    hv_to_out('t', 0, "\\\\n %% The file name is empty in the Command-file statement", "\\\\n   \"",
              std::string(tf_trim(cm.text(k))), "\"");
    tf_set_message(errmes, "E-Empty file name in Command file");
    error_stop("MGRCMF", errmes, user_err_id);
    return;
  }
}

void note_command_file_names(const Hvcm& cm, bool cmrtok, std::string_view cmroot, std::string& errmes) {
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
    if (tf_len_trim(name) != 0) note_named(std::string(tf_trim(name)) + std::string(suffix), role, logical);
  };
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    std::vector<std::string> w = statement_words(cm, k, errmes);
    if (!w.empty() && w.back() == ";") w.pop_back();
    if (w.size() < 3) continue;
    const std::string w0 = lower_ascii(w[0]);
    const std::string w1 = lower_ascii(w[1]);
    if (w0 == "file" && w.size() == 4 && w[2] == "=") {
      note(w[3], '?', {}, w[1]);
    } else if (w0 == "updated" && w1 == "file" && w.size() == 5 && w[3] == "=") {
      note(w[4], 'u', {}, w[2]);
    } else if (w0 == "display" && w1 == "file" && w.size() == 4 && w[2] == "=") {
      note(w[3], 'o');
    } else if (w0 == "auxiliary" && w1 == "files" && w.size() == 4 && w[2] == "=") {
      note(w[3], 'i', ".axs");
      note(w[3], 'i', ".axt");
    } else if (w0 == "use") {
      for (std::size_t n = 1; n + 1 < w.size() && n <= 3; ++n) {
        if (lower_ascii(w[n]) != "file") continue;
        note(w[n + 1], 'i');
        break;
      }
    } else if (w0 == "xfile") {
      // "xfile (<qualifiers>) <logical name> <name> ;"
      std::string all;
      for (const std::string& x : w) all += lower_ascii(x) + " ";
      const char role = all.find("new") != std::string::npos ? 'o' : all.find("old") != std::string::npos ? 'i' : '?';
      note(w.back(), role);
    }
  }
}

std::vector<std::string> command_file_log_names(const Hvcm& cm, bool cmrtok, std::string_view cmroot,
                                                std::string& errmes) {
  std::vector<std::string> logs;
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    std::vector<std::string> w = statement_words(cm, k, errmes);
    if (!w.empty() && w.back() == ";") w.pop_back();
    if (w.size() != 4 || w[2] != "=" || lower_ascii(w[0]) != "log") continue;
    const std::string w1 = lower_ascii(w[1]);
    if (w1 != "file" && w1 != "only") continue;
    if (!cmrtok && w[3].find('<') != std::string::npos) continue;
    std::string name = tf_fit(w[3], 512);
    hvreps("cmf", cmrtok, cmroot, name, errmes);
    hvomq(name, errmes);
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
  if (tf_trim(status) != "old") {
    output_refusal(name, {.kind = kind, .from_temporary_log = true, .stop_as = caller, .errmes = &errmes});
  }
  opflpn(unit, name, status, ftype, openok, errmes);
}

}  // namespace hv
