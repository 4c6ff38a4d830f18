// Program-level table of what trevo12 may do to the files of its folder.
// Each case runs the built program in a folder of its own, snapshots the
// folder before and after (type, inode, mode, bytes, link target of every
// name, sub-folders and the TEMP folder included) and allows no change but
// the case's outputs: a run ends with 0 and every output written whole, or
// with 1 and the file named in the stop line "E-..." or the lines just
// before it (on the terminal, or in the log when the stop comes after the
// log is open). An error stop leaves the earlier data outputs byte for byte
// as they were; only the temporary log of a stop may be left of the run's
// own files. Groups (gtest filter): Spellings (the forms of a file
// statement, all read by the one reader of the Command file), WritingOptions/
// <writer> (every kind of output named as an input, another output, links,
// an own name, a folder, a pipe), Singles (a device, a read-only or missing
// folder, an over-long name, a file-size limit, error stops).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "harparse.h"
#include "safety_support.h"

namespace hv::safety {
namespace {

namespace fs = std::filesystem;

constexpr char kDone[] = "(The program has completed without error.)";

enum class End { Ok, Refused };
// Data outputs survive an error stop as they were; the log, Display,
// report and stored-inputs files are kept at every end.
enum class Kind { Data, Kept };

struct Output {
  std::string name;
  Kind kind;
  std::string whole;  // "HAR:<header>" (or "HAR:" for any) or a text the finished file holds
};

struct Case {
  std::string name{};
  std::string cmf{};  // statements after the auxiliary and file statements
  std::string in = "trevo12in.har";
  std::string out = "trevo12out.har";  // empty: no OUTFILE statement
  std::vector<std::string> words{};      // command line after -cmf run.cmf or -sti run.sti
  std::string sti{};                     // non-empty: the options menu's answers of a Stored-input file
  std::function<bool(const fs::path&, std::string&)> setup{};  // false: the case is skipped, with a note
  std::vector<Output> outputs{};
  End end = End::Ok;
  std::vector<std::string> named{};    // shown with the stop (any one of them)
  std::vector<std::string> protect{};  // never changed, whatever the end
  std::optional<std::uint64_t> fsize{};
  bool device = false;  // the outputs are devices, written through
};

const std::regex kTempLog(R"(hvx[x0-9]{2}\.log)");

// The run's command line; its Command file or Stored-input file written.
std::vector<std::string> prepare_run(const Case& c, const fs::path& dir) {
  std::vector<std::string> args;
  if (!c.sti.empty()) {
    write_file(dir / "run.sti", c.sti + "\n" + c.in + "\n" + c.out + "\n");
    args = {"-sti", "run.sti"};
  } else {
    std::string text = "auxiliary files = trevo12 ;\n";
    if (!c.in.empty()) text += "file INFILE = " + c.in + " ;\n";
    if (!c.out.empty()) text += "file OUTFILE = " + c.out + " ;\n";
    write_file(dir / "run.cmf", text + c.cmf);
    args = {"-cmf", "run.cmf"};
  }
  args.insert(args.end(), c.words.begin(), c.words.end());
  return args;
}

bool written_whole(const fs::path& p, const Output& o, std::string& why) {
  struct stat sb {};
  if (::lstat(p.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) {
    why = o.name + " is not a regular file after the run";
    return false;
  }
  if (o.whole.rfind("HAR:", 0) == 0) {
    const vxparse::File f = vxparse::ParseFile(p.string());
    const std::string header = o.whole.substr(4);
    if (!f.ok || f.headers.empty() || (!header.empty() && f.Find(header) == nullptr)) {
      why = o.name + " is no whole Header Array file: " + f.error;
      return false;
    }
    return true;
  }
  if (read_file(p).find(o.whole) == std::string::npos) {
    why = o.name + " does not hold \"" + o.whole + "\"";
    return false;
  }
  return true;
}

// Runs the case and checks its end, its outputs and its folder. Each fault
// found is one failure; a case with faults also prints one line naming the
// case and its faults, so that a run of the table lists what fails.
void run_case(const std::string& group, const Case& c) {
  SCOPED_TRACE(group + "/" + c.name);
  const fs::path dir = run_folder(group, c.name);
  std::string note;
  if (c.setup && !c.setup(dir, note)) {
    std::cout << "[ SKIPPED  ] " << group << "/" << c.name << ": " << note << "\n";
    return;
  }
  const std::vector<std::string> args = prepare_run(c, dir);
  const Snapshot before = snapshot(dir);
  const Ended r = run_program(dir, args, c.fsize);
  const Snapshot after = snapshot(dir);
  const std::string shown = r.out.substr(0, 6000);
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) {
    faults.push_back(what);
    ADD_FAILURE() << what << "\n" << shown;
  };
  struct Report {
    std::string name;
    std::vector<std::string>& faults;
    ~Report() {
      if (faults.empty()) return;
      std::string line = "[ CASE     ] " + name + ":";
      for (const std::string& f : faults) line += " " + f + ";";
      std::cout << line << "\n";
    }
  } report{group + "/" + c.name, faults};

  if (r.status == -2) return fault("the run waited for ever");
  if (r.status != (c.end == End::Ok ? 0 : 1))
    fault("exit " + std::to_string(r.status) + " (expected " + (c.end == End::Ok ? "0" : "1") + ")");
  if (r.status != 0 && r.status != 1) return;

  std::vector<Output> outputs = c.outputs;
  if (!c.out.empty() && std::none_of(outputs.begin(), outputs.end(), [&](const Output& o) { return o.name == c.out; }))
    outputs.push_back({c.out, Kind::Data, "HAR:IR4D"});
  auto output = [&](const std::string& name) -> const Output* {
    for (const Output& o : outputs)
      if (o.name == name) return &o;
    return nullptr;
  };
  const bool stopped = r.status == 1;
  for (const auto& [name, what] : differences(before, after)) {
    const bool guarded = std::find(c.protect.begin(), c.protect.end(), name) != c.protect.end();
    const Output* o = output(name);
    bool allowed = !guarded && o != nullptr && (!stopped || o->kind == Kind::Kept);
    if (stopped && what == "made" && std::regex_match(name, kTempLog)) allowed = true;
    if (!allowed) fault(name.substr(0, 80) + " " + what + (guarded ? " (a file the run must leave)" : ""));
  }
  if (!stopped) {
    for (const Output& o : outputs) {
      std::string why;
      if (c.device) {
        struct stat sb {};
        if (::lstat((dir / o.name).c_str(), &sb) != 0 || !S_ISCHR(sb.st_mode)) fault(o.name + " is no device now");
      } else if (!written_whole(dir / o.name, o, why)) {
        fault(why);
      }
    }
    return;
  }
  // The stop names the file: on the terminal, or in a log the run wrote.
  auto names = [&](const std::string& text) {
    const std::string stop = stop_context(text);
    return std::any_of(c.named.begin(), c.named.end(),
                       [&](const std::string& n) { return stop.find(n) != std::string::npos; });
  };
  // The temporary log is no place for it: nothing names that file.
  bool named = names(r.out);
  for (const Output& o : outputs) {
    const auto a = after.find(o.name), b = before.find(o.name);
    if (named || o.kind != Kind::Kept || a == after.end() || a->second.type != 'f') continue;
    if (b == before.end() || !(b->second == a->second)) named = names(a->second.bytes);
  }
  if (!named) fault("no stop line naming " + (c.named.empty() ? std::string() : c.named[0].substr(0, 80)));
}

// ---- the forms of a file statement ------------------------------------------

struct Spelling {
  const char* name;
  std::function<std::string(const std::string& keyword, const std::string& file)> text;
  bool parameter = false;  // the name comes from -p1=
};

std::string upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

const std::vector<Spelling>& spellings() {
  static const std::vector<Spelling> all = {
      {"blanks", [](auto& k, auto& f) { return k + " = " + f + " ;"; }},
      {"no_blanks", [](auto& k, auto& f) { return k + "=" + f + ";"; }},
      {"blank_before", [](auto& k, auto& f) { return k + " =" + f + " ;"; }},
      {"blank_after", [](auto& k, auto& f) { return k + "= " + f + " ;"; }},
      {"tabs", [](auto& k, auto& f) { return k + "\t=\t" + f + "\t;"; }},
      {"tab_no_blank", [](auto& k, auto& f) { return k + "\t=" + f + ";"; }},
      {"upper_case", [](auto& k, auto& f) { return upper(k) + " = " + f + " ;"; }},
      {"quoted", [](auto& k, auto& f) { return k + " = \"" + f + "\" ;"; }},
      {"quoted_no_blanks", [](auto& k, auto& f) { return k + "=\"" + f + "\";"; }},
      {"two_lines", [](auto& k, auto& f) { return k + " =\n " + f + "\n ;"; }},
      {"parameter", [](auto& k, auto&) { return k + " = <p1> ;"; }, true},
      {"parameter_no_blanks", [](auto& k, auto&) { return k + "=<p1>;"; }, true},
  };
  return all;
}

// The statement in one of its forms: the file INFILE named like what -lon
// or -newcmf= writes, the file OUTFILE named like the -lon log, the log
// only named like the input; and each form taken as it should be when
// nothing clashes.
TEST(FileSafety, Spellings) {
  struct Use {
    const char* name;
    std::string keyword;
    std::string file;        // the name the statement gives
    std::string in, out;     // the other file statements ("" none)
    std::vector<std::string> words;
    End end;
    std::vector<Output> outputs;
  };
  const std::string input = "trevo12in.har", earlier = "prev.har", as_cmf = "trevo12in.cmf";
  const std::vector<Use> uses = {
      {"accepted", "file INFILE", input, "", "trevo12out.har", {}, End::Ok, {}},
      {"accepted_outfile", "file OUTFILE", "new.har", input, "", {}, End::Ok, {{"new.har", Kind::Data, "HAR:IR4D"}}},
      {"accepted_log_only", "log only", "x.log", input, "trevo12out.har", {}, End::Ok, {{"x.log", Kind::Kept, kDone}}},
      {"input_is_lon", "file INFILE", input, "", "trevo12out.har", {"-lon", input}, End::Refused,
       {{input, Kind::Kept, kDone}}},
      {"input_is_newcmf", "file INFILE", as_cmf, "", "trevo12out.har", {"-newcmf=" + as_cmf}, End::Refused,
       {{as_cmf, Kind::Data, "auxiliary files"}}},
      {"outfile_is_lon", "file OUTFILE", earlier, input, "", {"-lon", earlier}, End::Refused,
       {{earlier, Kind::Kept, kDone}}},
      {"log_only_is_input", "log only", input, input, "trevo12out.har", {}, End::Refused,
       {{input, Kind::Kept, kDone}}},
  };
  for (const Use& u : uses) {
    for (const Spelling& s : spellings()) {
      Case c;
      c.name = std::string(u.name) + "." + s.name;
      c.in = u.in;
      c.out = u.out;
      c.cmf = s.text(u.keyword, u.file) + "\n";
      c.words = u.words;
      if (s.parameter) c.words.push_back("-p1=" + u.file);
      c.outputs = u.outputs;
      c.end = u.end;
      c.named = {u.file};
      if (u.end == End::Refused) c.protect = {u.file};
      const std::string file = u.file;
      c.setup = [file, input, earlier](const fs::path& dir, std::string&) {
        if (file == earlier) write_file(dir / earlier, "an earlier output\n");
        if (file != input && file.ends_with(".cmf")) fs::copy_file(dir / input, dir / file);
        return true;
      };
      run_case("spellings", c);
    }
  }
  // The log named from the Command file's name (-log %cmf, -log #cmf.<suffix>)
  // is named like the input.
  for (const auto& [word, log] : std::vector<std::pair<std::string, std::string>>{{"%cmf", "run.log"},
                                                                                  {"#cmf.txt", "run.txt"}}) {
    Case c;
    c.name = "log_from_cmf_name_" + log;
    c.in = log;
    c.words = {"-log", word};
    c.end = End::Refused;
    c.named = {log};
    c.protect = {log};
    c.setup = [log = log](const fs::path& dir, std::string&) {
      fs::copy_file(dir / "trevo12in.har", dir / log);
      return true;
    };
    run_case("spellings", c);
  }
}

// ---- every writing option against every kind of name ---------------------------

struct Writer {
  const char* name;
  const char* suffix;  // of the name it is given
  Kind kind;
  std::string whole;
  std::function<void(Case&, const std::string&)> name_it;
  bool menu = false;  // named through the options menu of a Stored-input file
};

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"outfile", ".har", Kind::Data, "HAR:IR4D", [](Case& c, const std::string& t) { c.out = t; }},
      {"xfile", ".har", Kind::Data, "HAR:XXCP",
       [](Case& c, const std::string& t) {
         c.cmf += "xfile (new) XOUT \"" + t + "\" ;\nxtransfer unread from file INFILE to file XOUT ;\n";
       }},
      {"log_file", ".log", Kind::Kept, kDone, [](Case& c, const std::string& t) { c.cmf += "log file = " + t + " ;\n"; }},
      {"log_only", ".log", Kind::Kept, kDone, [](Case& c, const std::string& t) { c.cmf += "log only = " + t + " ;\n"; }},
      {"display", ".dis", Kind::Kept, "IRIO4D",
       [](Case& c, const std::string& t) { c.cmf += "xdisplay IRIO4D ;\ndisplay file = " + t + " ;\n"; }},
      {"cvl", ".cvl", Kind::Data, "HAR:",
       [](Case& c, const std::string& t) { c.cmf += "CVL file = " + t.substr(0, t.size() - 4) + " ;\n"; }},
      {"cmdline_log", ".log", Kind::Kept, kDone, [](Case& c, const std::string& t) { c.words = {"-log", t}; }},
      {"cmdline_lon", ".log", Kind::Kept, kDone, [](Case& c, const std::string& t) { c.words = {"-lon", t}; }},
      {"cmdline_los", ".log", Kind::Kept, kDone, [](Case& c, const std::string& t) { c.words = {"-los", t}; }},
      {"newcmf", ".cmf", Kind::Data, "auxiliary files",
       [](Case& c, const std::string& t) { c.words = {"-newcmf=" + t}; }},
      {"menu_log", ".log", Kind::Kept, kDone, [](Case& c, const std::string& t) { c.sti = "log\nb\n" + t + "\n"; },
       true},
      {"menu_sif", ".sif", Kind::Kept, "bat", [](Case& c, const std::string& t) { c.sti = "sif\n" + t + "\n"; }, true},
      {"menu_rpt", ".rpt", Kind::Kept, "[Result]", [](Case& c, const std::string& t) { c.sti = "rpt\n" + t + "\n"; },
       true},
  };
  return all;
}

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class WritingOptions : public ::testing::TestWithParam<Writer> {};

TEST_P(WritingOptions, EveryKindOfName) {
  const Writer& w = GetParam();
  const std::string other = "other.txt", mine = "a user's other file\n";
  struct Target {
    const char* kind;
    std::string name;  // empty: "t" with the writer's suffix
    End end;
    std::function<void(const fs::path&, const std::string&)> make;
    std::function<void(Case&, const std::string&)> also;  // a second use of the name
    std::vector<std::string> protect;
  };
  const std::vector<Target> targets = {
      {"input", "", End::Refused, [](const fs::path& d, const std::string& t) {
         if (t != "trevo12in.har") fs::copy_file(d / "trevo12in.har", d / t);
       }, [](Case& c, const std::string& t) { c.in = t; }, {}},
      {"another_output", "", End::Refused,
       [](const fs::path& d, const std::string& t) { write_file(d / t, "an earlier output\n"); },
       [&w](Case& c, const std::string& t) {
         if (std::string(w.name) == "outfile")
           c.cmf += "log file = " + t + " ;\n";
         else
           c.out = t;
       },
       {}},
      {"symbolic_link", "", End::Ok,
       [&](const fs::path& d, const std::string& t) {
         write_file(d / other, mine);
         fs::create_symlink(other, d / t);
       },
       {}, {other}},
      {"hard_link", "", End::Ok,
       [&](const fs::path& d, const std::string& t) {
         write_file(d / other, mine);
         fs::create_hard_link(d / other, d / t);
       },
       {}, {other}},
      {"dangling_link", "", End::Ok,
       [](const fs::path& d, const std::string& t) { fs::create_symlink("nowhere.txt", d / t); }, {}, {}},
      {"own_name", "hvxx1.log", End::Ok,
       [&](const fs::path& d, const std::string& t) { write_file(d / t, mine); }, {}, {}},
      // The name the temporary log takes when it is free: the output takes
      // the temporary log over.
      {"own_name_free", "hvxx1.log", End::Ok, [](const fs::path&, const std::string&) {}, {}, {}},
      // The Command file that was read, while -newcmf= writes a new one.
      {"command_file", "run.cmf", End::Refused, [](const fs::path&, const std::string&) {},
       [&w](Case& c, const std::string&) {
         if (std::string(w.name) != "newcmf") c.words.push_back("-newcmf=new.cmf");
       },
       {}},
      {"folder", "", End::Refused, [](const fs::path& d, const std::string& t) { fs::create_directory(d / t); },
       {}, {}},
      {"pipe", "", End::Refused,
       [](const fs::path& d, const std::string& t) { ::mkfifo((d / t).c_str(), 0644); }, {}, {}},
  };
  for (const Target& k : targets) {
    std::string t = k.name.empty() ? "t" + std::string(w.suffix) : k.name;
    // A name of the run's own does not end in the suffix this writer adds.
    if (std::string(k.kind).starts_with("own_name") && (std::string(w.name) == "cvl" || std::string(w.name) == "newcmf"))
      continue;
    if (std::string(k.kind) == "command_file" && (w.menu || std::string(w.name) == "cvl")) continue;
    if (std::string(k.kind) == "input" && std::string(w.name) == "outfile") t = "trevo12in.har";
    Case c;
    c.name = std::string(w.name) + "." + k.kind;
    w.name_it(c, t);
    if (k.also) k.also(c, t);
    c.outputs = {{t, w.kind, w.whole}};
    c.end = k.end;
    // Two data files of one name are refused by their logical names.
    c.named = {t};
    if (std::string(k.kind) == "input" && w.kind == Kind::Data && !w.menu) c.named.push_back("'INFILE'");
    if (std::string(k.kind) == "command_file") c.named.push_back("Command file");
    c.protect = k.protect;
    if (k.end == End::Refused) c.protect.push_back(t);
    const auto make = k.make;
    c.setup = [make, t](const fs::path& dir, std::string&) {
      make(dir, t);
      return true;
    };
    run_case("writing", c);
  }
}

INSTANTIATE_TEST_SUITE_P(FileSafety, WritingOptions, ::testing::ValuesIn(writers()),
                         [](const ::testing::TestParamInfo<Writer>& i) { return std::string(i.param.name); });

// ---- one case each ----------------------------------------------------------------

TEST(FileSafety, Singles) {
  // A path of more than 512 characters whose folders exist: legal for the
  // system, longer than a name the program keeps.
  std::string deep;
  for (int i = 0; i < 9; ++i) deep += std::string(60, static_cast<char>('a' + i)) + "/";
  const std::string long_name = deep + "out.har";
  // Four of those folders: a full path far longer than the Display heading's
  // line, in a statement that fits a Command-file line (500 characters).
  const std::string shallower = deep.substr(0, 4 * 61);
  const std::string seven = deep.substr(0, 7 * 61);
  const std::string earlier = "an earlier output\n";
  // Set-ups: the deep folders; the user's files of these names holding
  // `earlier`; the input that lacks the header the model reads.
  auto deep_folders = [deep](const fs::path& d, std::string&) { return fs::create_directories(d / deep); };
  auto earlier_files = [earlier](std::vector<std::string> names, bool bad_input) {
    const std::string bad = one_header_file("XXAB", "no data here");
    return [earlier, names, bad_input, bad](const fs::path& d, std::string&) {
      for (const std::string& n : names) write_file(d / n, earlier);
      if (bad_input) write_file(d / "bad.har", bad);
      return true;
    };
  };
  auto temp_log_names = [earlier](const fs::path& d, std::string&) {
    for (int i = 1; i <= 99; ++i) {
      const std::string n = std::to_string(i);
      write_file(d / (std::string("hvxxx").substr(0, 5 - n.size()) + n + ".log"), earlier);
    }
    write_file(d / "hvxxx.log", earlier);
    return true;
  };
  const std::string extra = "xfile (new) XOUT \"x.har\" ;\nxtransfer unread from file INFILE to file XOUT ;\n"
                            "CVL file = o ;\nxdisplay IRIO4D ;\ndisplay file = d.dis ;\nlog file = run.log ;\n";
  const std::vector<Case> cases = {
      {.name = "device_node",
       .out = "dev.har",
       .setup =
           [](const fs::path& d, std::string& note) {
             if (::mknod((d / "dev.har").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return true;
             note = "no device node can be made here (mknod needs CAP_MKNOD)";
             return false;
           },
       .device = true},
      {.name = "read_only_folder",
       .out = "ro/out.har",
       .setup =
           [](const fs::path& d, std::string& note) {
             if (::geteuid() == 0) {
               note = "a read-only folder does not hold back root";
               return false;
             }
             fs::create_directory(d / "ro");
             fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec);
             return true;
           },
       .end = End::Refused,
       .named = {"ro/out.har"}},
      {.name = "missing_folder", .out = "nodir/out.har", .end = End::Refused, .named = {"nodir/out.har"}},
      // In a Command file such a name is refused by the line's own limit
      // (500 characters) before any name is read: the stop is that line's.
      {.name = "over_long_name",
       .out = long_name,
       .setup = deep_folders,
       .end = End::Refused,
       .named = {"E-Line too long"}},
      {.name = "over_long_log_name",
       .words = {"-lon", long_name},
       .setup = deep_folders,
       .end = End::Refused,
       .named = {"512"}},
      // The CVL file is the largest output: it meets the limit, the log does not.
      {.name = "file_size_limit",
       .cmf = "CVL file = o ;\nlog file = run.log ;\n",
       .setup = earlier_files({"o.cvl", "trevo12out.har"}, false),
       .outputs = {{"o.cvl", Kind::Data, "HAR:"}, {"run.log", Kind::Kept, kDone}},
       .end = End::Refused,
       .named = {"o.cvl"},
       .protect = {"o.cvl", "trevo12out.har"},
       .fsize = 10000},
      // The input lacks the header the model reads: the run stops after its
      // outputs are named; the earlier data outputs survive it, the Display
      // file and the log are kept.
      {.name = "error_stop_with_earlier_outputs",
       .cmf = extra,
       .in = "bad.har",
       .setup = earlier_files({"trevo12out.har", "x.har", "o.cvl", "d.dis"}, true),
       .outputs = {{"x.har", Kind::Data, "HAR:"},
                   {"o.cvl", Kind::Data, "HAR:"},
                   {"d.dis", Kind::Kept, "IRIO4D"},
                   {"run.log", Kind::Kept, kDone}},
       .end = End::Refused,
       .named = {"bad.har"},
       .protect = {"trevo12out.har", "x.har", "o.cvl", "bad.har"}},
      // The same stop in a run through the options menu: the report and
      // stored-inputs files are kept, the data output survives.
      {.name = "error_stop_menu_files",
       .in = "bad.har",
       .sti = "sif\nrun.sif\nrpt\nrun.rpt\nlog\nb\nrun.log\n",
       .setup = earlier_files({"trevo12out.har"}, true),
       .outputs = {{"run.sif", Kind::Kept, "bat"}, {"run.rpt", Kind::Kept, "[Result]"}, {"run.log", Kind::Kept, kDone}},
       .end = End::Refused,
       .named = {"bad.har"},
       .protect = {"trevo12out.har", "bad.har"}},
      // The temporary log's first name is a dangling link: it is passed over,
      // nothing is made at the link's target.
      {.name = "temporary_log_name_is_dangling_link",
       .setup =
           [](const fs::path& d, std::string&) {
             fs::create_symlink("nowhere.txt", d / "hvxx1.log");
             return true;
           }},
      // Every numbered name of the temporary log and its last fallback are
      // the user's files: the run stops, none of them emptied or deleted.
      {.name = "temporary_log_names_all_taken", .setup = temp_log_names, .end = End::Refused, .named = {"temporary log"}},
      // A file name left empty, written so or by an unset parameter: the
      // statement is refused, no file ";" made.
      {.name = "empty_file_name", .cmf = "file OUTFILE = ;\n", .out = "", .end = End::Refused, .named = {"OUTFILE"}},
      {.name = "empty_by_parameter",
       .cmf = "file OUTFILE = <p1> ;\n",
       .out = "",
       .end = End::Refused,
       .named = {"OUTFILE"}},
      // A quoted log name of 255 characters, the system's limit: taken whole.
      {.name = "quoted_long_log_name",
       .cmf = "log file = \"" + std::string(251, 'g') + ".log\" ;\n",
       .outputs = {{std::string(251, 'g') + ".log", Kind::Kept, kDone}}},
      // The Display file in a folder whose path is long: its heading fits.
      {.name = "display_file_in_deep_folder",
       .cmf = "xdisplay IRIO4D ;\ndisplay file = " + shallower + "d.dis ;\n",
       .setup = deep_folders,
       .outputs = {{shallower + "d.dis", Kind::Kept, "IRIO4D"}}},
      // Names that fit their statements whose full paths pass the 512 of a
      // name's field: both outputs made whole under their own names.
      {.name = "full_paths_past_the_field",
       .cmf = "xdisplay IRIO4D ;\ndisplay file = " + seven + std::string(45, 'z') + ".dis ;\n",
       .out = seven + std::string(45, 'y') + ".har",
       .setup = deep_folders,
       .outputs = {{seven + std::string(45, 'z') + ".dis", Kind::Kept, "IRIO4D"}}},
      // The minimum-memory scratch folder's name is the user's folder, with
      // a file of the name the scratch file takes: both left, none left over.
      {.name = "memory_scratch_folder_taken",
       .words = {"-deb=236"},
       .setup =
           [earlier](const fs::path& d, std::string&) {
             fs::create_directory(d / "run-xxhvxxx");
             write_file(d / "run-xxhvxxx" / "IRIO4D.har", earlier);
             return true;
           },
       .protect = {"run-xxhvxxx", "run-xxhvxxx/IRIO4D.har"}},
      {.name = "memory_scratch_folder_removed", .words = {"-deb=236"}},
      // A CVL file named as a device that takes no data: the failed write
      // stops the run naming the file; the device stays.
      {.name = "full_device",
       .cmf = "CVL file = full ;\n",
       .setup =
           [](const fs::path& d, std::string& note) {
             if (::mknod((d / "full.cvl").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return true;
             note = "no device node can be made here (mknod needs CAP_MKNOD)";
             return false;
           },
       .end = End::Refused,
       .named = {"full.cvl"},
       .protect = {"full.cvl"}},
      // An input in the compact-marker framing is read through a converted
      // copy in the TEMP folder, which goes at every end.
      {.name = "converted_input",
       .in = "in.lah",
       .setup =
           [](const fs::path& d, std::string&) {
             write_file(d / "in.lah", compact_framing(read_file(d / "trevo12in.har")));
             return true;
           }},
      {.name = "converted_input_error_stop",
       .in = "bad.lah",
       .setup =
           [](const fs::path& d, std::string&) {
             write_file(d / "bad.lah", compact_framing(one_header_file("XXAB", "no data here")));
             return true;
           },
       .end = End::Refused,
       .named = {"bad.lah"}},
      // The element scratch file's first name is the user's file.
      {.name = "element_scratch_name_taken", .setup = earlier_files({"hvxx1.el2"}, false), .protect = {"hvxx1.el2"}},
  };
  for (const Case& c : cases) run_case("singles", c);
}

// ---- ".." after a linked folder ---------------------------------------------------

// With "sub" a link to other/deep, "sub/../<name>" is other/<name> for the
// system: every output so named is made there, and the run folder's file
// of that name (the input, the Command file, an Auxiliary file, a user's
// file) stays as it was; where other/<name> is the input, the output is
// refused.
TEST(FileSafety, ParentAfterLinkedFolder) {
  const auto linked = [](std::vector<std::string> user_files, std::vector<std::string> in_other) {
    return [user_files, in_other](const fs::path& d, std::string&) {
      fs::create_directories(d / "other" / "deep");
      fs::create_directory_symlink("other/deep", d / "sub");
      for (const std::string& f : user_files) write_file(d / f, "a user's file\n");
      for (const std::string& f : in_other) fs::copy_file(d / "trevo12in.har", d / "other" / f);
      return true;
    };
  };
  const std::string display = "xdisplay IRIO4D ;\ndisplay file = ";
  const std::vector<Case> cases = {
      {.name = "outfile_named_like_the_input",
       .out = "sub/../trevo12in.har",
       .setup = linked({}, {}),
       .outputs = {{"other/trevo12in.har", Kind::Data, "HAR:IR4D"}},
       .protect = {"trevo12in.har"}},
      {.name = "outfile_named_like_the_command_file",
       .out = "sub/../run.cmf",
       .setup = linked({}, {}),
       .outputs = {{"other/run.cmf", Kind::Data, "HAR:IR4D"}},
       .protect = {"run.cmf"}},
      {.name = "outfile_named_like_an_auxiliary_file",
       .out = "sub/../trevo12.axt",
       .setup = linked({}, {}),
       .outputs = {{"other/trevo12.axt", Kind::Data, "HAR:IR4D"}},
       .protect = {"trevo12.axt"}},
      {.name = "outfile_named_like_a_users_file",
       .out = "sub/../x.har",
       .setup = linked({"x.har"}, {}),
       .outputs = {{"other/x.har", Kind::Data, "HAR:IR4D"}},
       .protect = {"x.har"}},
      {.name = "outfile_is_the_input_there",
       .in = "other/in.har",
       .out = "sub/../in.har",
       .setup = linked({}, {"in.har"}),
       .end = End::Refused,
       .named = {"in.har", "'INFILE'"},
       .protect = {"other/in.har"}},
      {.name = "display_named_like_the_input",
       .cmf = display + "sub/../trevo12in.har ;\n",
       .setup = linked({}, {}),
       .outputs = {{"other/trevo12in.har", Kind::Kept, "IRIO4D"}},
       .protect = {"trevo12in.har"}},
      {.name = "display_is_the_input_there",
       .cmf = display + "sub/../in.har ;\n",
       .in = "other/in.har",
       .setup = linked({}, {"in.har"}),
       .end = End::Refused,
       .named = {"in.har"},
       .protect = {"other/in.har"}},
      {.name = "newcmf_named_like_the_command_file",
       .words = {"-newcmf=sub/../run.cmf"},
       .setup = linked({}, {}),
       .outputs = {{"other/run.cmf", Kind::Data, "auxiliary files"}},
       .protect = {"run.cmf"}},
      {.name = "newcmf_is_the_input_there",
       .in = "other/in.cmf",
       .words = {"-newcmf=sub/../in.cmf"},
       .setup = linked({}, {"in.cmf"}),
       .end = End::Refused,
       .named = {"in.cmf"},
       .protect = {"other/in.cmf"}},
  };
  for (const Case& c : cases) run_case("parent_after_link", c);
}

// ---- fresh names ---------------------------------------------------------------

// Two legal output names of 254 bytes that share their first 248: their
// fresh files, shortened alike to fit the system's 255 bytes whatever the
// length of the process number, are still two files, and each output is
// written whole under its own name.
TEST(FileSafety, FreshNamesOfLongOutputs) {
  const std::string a = std::string(248, 'p') + "aa.har", b = std::string(248, 'p') + "bb.dis";
  Case c;
  c.name = "two_outputs_sharing_248_bytes";
  c.out = a;
  c.cmf = "xdisplay IRIO4D ;\ndisplay file = " + b + " ;\n";
  c.outputs = {{b, Kind::Kept, "IRIO4D"}};
  run_case("fresh_names", c);
}

}  // namespace
}  // namespace hv::safety
