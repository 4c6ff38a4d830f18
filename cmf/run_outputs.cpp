// The files a run will write, and the check that none replaces a file the
// run reads or another of them, made before the first one is created.
#include "cmf/run_outputs.h"

#include <algorithm>
#include <cstdint>

#include "cmf/data_files.h"
#include "cmf/file_statements.h"
#include "cmf/hvreps.h"
#include "cmf/lookup.h"
#include "cmf/result_units.h"
#include "cmf/run_inputs.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "run/mslave.h"
#include "sys/fileio.h"
#include "sys/output_check.h"
#include "sys/platform_params.h"
#include "sys/switches.h"

namespace hv {

namespace {

constexpr char kMgondf[] = "MGONDF";

// The statements of the Command file that name the files, read once.
struct Named {
  struct Value {
    bool given = false;
    std::string text;
  };
  Value equations, solution, cvl, display, slc, udc, avc;
  bool use_equations = false;
};

Named read_statements(Hvcm& cm, std::string& errmes) {
  Named n;
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    const std::vector<std::string> words = statement_words(cm, k, errmes);
    if (uses_equations_file(words)) n.use_equations = true;
    const std::optional<FileStatement> f = file_statement(words);
    if (!f) continue;
    const std::string& w0 = f->keyword;
    Named::Value* v = f->kind == FileStatementKind::display ? &n.display
                      : f->kind != FileStatementKind::result ? nullptr
                      : w0 == "equations"                    ? &n.equations
                      : w0 == "solution"                     ? &n.solution
                      : w0 == "cvl"                          ? &n.cvl
                      : w0 == "slc"                          ? &n.slc
                      : w0 == "udc"                          ? &n.udc
                                                             : &n.avc;
    if (v != nullptr && !v->given) *v = {true, f->name};
  }
  return n;
}

// A name as its reader takes it: quotes off, "<cmf>" replaced, the suffix
// of its kind put on. A "<cmf>" without a root is left to the reader, which
// reports it (empty here).
std::string resolve(const MgondfState& st, std::string name, std::string_view suffix, std::string& errmes) {
  if (!st.cmrtok && name.find('<') != std::string::npos) return std::string();
  name = tf_fit(name, 512);
  hvreps("cmf", st.cmrtok, st.cmroot, name, errmes);
  if (suffix.empty()) {
    hvomq(name, errmes);
    return std::string(tf_trim(name));
  }
  hvomsf(name, suffix, errmes);
  const std::string stem(tf_trim(name));
  return stem.empty() ? stem : stem + std::string(suffix);
}

// The files the Command file names for the logical file `lname` in the
// record of the run's files: its data files ('?') or updated files ('u').
std::vector<std::string> named_for(std::string_view lname, char role) {
  std::vector<std::string> names;
  for (const NamedFile& f : named_files()) {
    if (f.role == role && eq_ic(f.logical, tf_trim(lname))) names.push_back(f.name);
  }
  return names;
}

// The original data files: named by the model or by "file <logical> =".
std::vector<RunOutput> original_data_files(const MgondfState& st, const LogicalFiles& fl) {
  std::vector<RunOutput> names;
  if (!st.iscmdf) return names;
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    const auto k = LogicalFiles::at(i);
    if (!fl.flsm[k] || tf_trim(fl.fltyp[k]) != "old") continue;
    const std::string lname(tf_trim(fl.fllnam[k]));
    if (fl.flstat[k] == 'a') names.push_back({std::string(tf_trim(fl.flanam[k])), true, lname, i});
    for (const std::string& name : named_for(lname, '?')) names.push_back({name, true, lname, i});
  }
  return names;
}

bool yes(const Named::Value& v, bool otherwise) {
  if (!v.given) return otherwise;
  const std::string t = lower_ascii(v.text);
  return t == "yes" || t == "y";
}

}  // namespace

std::vector<RunOutput> run_output_files(const MgondfArgs& a, const MgondfState& st, Hvcm& cm,
                                        const LogicalFiles& fl, std::string& errmes) {
  std::vector<RunOutput> out;
  if (!st.iscmdf) return out;
  const Named n = read_statements(cm, errmes);
  const auto resolve = [&](const std::string& name, std::string_view suffix) {
    return hv::resolve(st, name, suffix, errmes);
  };
  const auto add = [&](const std::string& name, std::int32_t file = 0, bool updated = false) {
    if (name.empty()) return;
    RunOutput o{name, file != 0, std::string(), file, updated};
    if (file != 0) o.lname = tf_trim(fl.fllnam[LogicalFiles::at(file)]);
    out.push_back(std::move(o));
  };

  if (mslave().isslave) return out;
  const bool usoebc = a.usoebc || (a.pgdoeq && n.use_equations);
  if (a.pgdoeq && !usoebc && n.equations.given) add(resolve(n.equations.text, ".eq4"));
  if (a.pgdsim) {
    std::string sl4;
    if (n.solution.given) {
      sl4 = resolve(n.solution.text, ".sl4");
    } else if (st.cmrtok) {
      sl4 = std::string(tf_trim(st.cmroot)) + ".sl4";
    }
    add(sl4);
    if (sl4.size() > 4) {
      const std::string stem = sl4.substr(0, sl4.size() - 4);
      if (yes(n.slc, !mgslc1().delnewslc)) add(stem + ".slc");
      const bool udc = a.cl.udcset || yes(n.udc, false);
      if (udc) add(stem + ".udc");
      if (udc && yes(n.avc, false)) add(stem + ".avc");
    }
  } else if (n.cvl.given) {
    add(resolve(yes(n.cvl, false) ? std::string("<cmf>") : n.cvl.text, ".cvl"));
  }
  if (a.pgdods && !usoebc) {
    if (n.display.given) {
      add(resolve(n.display.text, ""));
    } else if (st.cmrtok) {
      add(std::string(tf_trim(st.cmroot)) + ".dis");
    }
  }
  if (usoebc) return out;
  // New data files and extra FILE outputs, then the updated versions.
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    const auto k = LogicalFiles::at(i);
    if (!fl.flsm[k] || tf_trim(fl.fltyp[k]) != "new" || !a.pgdowr) continue;
    if (fl.flstat[k] == 'a') {
      add(std::string(tf_trim(fl.flanam[k])), i);
      continue;
    }
    const std::vector<std::string> named = named_for(fl.fllnam[k], '?');
    if (!named.empty()) add(named.front(), i);
  }
  if (a.pgdoud && a.doud) {
    for (const NamedFile& f : named_files()) {
      if (f.role != 'u') continue;
      for (std::int32_t i = 1; i <= fl.numfl; ++i) {
        const auto k = LogicalFiles::at(i);
        if (!fl.flsm[k] || !eq_ic(f.logical, tf_trim(fl.fllnam[k]))) continue;
        const bool updated = (tf_trim(fl.fltyp[k]) == "old" && fl.fludst[k] == 'y') || tf_trim(fl.fltyp[k]) == "wuv";
        if (updated) add(f.name, i, true);
        break;
      }
    }
  }
  return out;
}

void refuse_output_clashes(const MgondfArgs& a, const MgondfState& st, Hvcm& cm, const LogicalFiles& fl,
                           std::string& errmes) {
  const std::vector<RunOutput> outputs = run_output_files(a, st, cm, fl, errmes);
  const std::vector<RunOutput> originals = original_data_files(st, fl);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunOutput& o = outputs[i];
    const std::string& to = o.name;
    // A data file named like an original data file: the data files' own
    // refusal, with the names of both logical files (the later one in the
    // table of logical files first).
    if (o.data) {
      for (const RunOutput& orig : originals) {
        if (!one_file(orig.name, to)) continue;
        if (o.updated) refuse_update_like_original(kMgondf, to, o.lname, orig.lname, errmes);
        if (o.file > orig.file) refuse_new_like_original(kMgondf, o.lname, orig.lname, errmes);
        refuse_new_like_original(kMgondf, orig.lname, o.lname, errmes);
      }
    }
    output_refusal(to, {.from_temporary_log = true, .stop_as = kMgondf, .errmes = &errmes});
    note_write(to);
  }
}

}  // namespace hv
