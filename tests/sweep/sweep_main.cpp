// The damage sweep of the auxiliary pair (see sweep_cases.h for the cases,
// sweep_run.h for how each runs):
//   hv_sweep --out DIR [--build DIR] [--examples DIR] [--models a,b,...]
//            [--sample N] [--seed S] [--cases FILE] [--jobs N]
//            [--timeout SECONDS] [--memory MIB] [--sanitize] [--keep]
//            [--keep-all] [--fail-on-findings] [--list]
// Without --sample or --cases every case of the models runs; --sample N
// runs N of them picked by the seed (the same N for the same seed and
// models), --cases the cases listed in FILE (lines as in rerun.txt); both
// together run both. --list writes every case of the models to
// DIR/cases.txt (lines as in rerun.txt) and runs none. --keep keeps the case folders of findings under
// DIR/work, --keep-all every one. Writes to DIR:
//   results.tsv   every run: its case, how it ended, time, memory, message
//   findings.tsv  the runs that crashed, ended other than with exit 0 or 1,
//                 hung, changed an input or drew a sanitizer report
//   rerun.txt     the cases that did not end with exit 0 or 1 (a case list)
//   summary.txt   the table printed at the end, by model, and the findings
//                 grouped by how they ended
// Exit status: 0, or 3 with --fail-on-findings when there is a finding;
// 2 for a usage error, 1 when the sweep itself cannot run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "sweep_cases.h"
#include "sweep_models.h"
#include "sweep_run.h"

namespace {

namespace fs = std::filesystem;
using namespace hv::sweep;

struct Options {
  std::string out, build = "build", examples = "examples", cases_file;
  std::vector<std::string> models;
  std::size_t sample = 0;
  std::uint64_t seed = 98;
  bool fail_on_findings = false;
  bool list = false;
  Settings settings;
};

int usage(const std::string& why) {
  std::fprintf(stderr,
               "hv_sweep: %s\nusage: hv_sweep --out DIR [--build DIR] [--examples DIR] [--models a,b,...] "
               "[--sample N] [--seed S] [--cases FILE] [--jobs N] [--timeout SECONDS] [--memory MIB] "
               "[--sanitize] [--keep] [--keep-all] [--fail-on-findings] [--list]\n",
               why.c_str());
  return 2;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> v;
  std::stringstream in(s);
  for (std::string x; std::getline(in, x, sep);) v.push_back(x);
  return v;
}

bool parse(int argc, char** argv, Options& o, std::string& why) {
  o.settings.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    const auto value = [&]() -> std::string {
      if (k + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++k];
    };
    try {
      if (a == "--out") o.out = value();
      else if (a == "--build") o.build = value();
      else if (a == "--examples") o.examples = value();
      else if (a == "--models") o.models = split(value(), ',');
      else if (a == "--sample") o.sample = std::stoul(value());
      else if (a == "--seed") o.seed = std::stoull(value());
      else if (a == "--cases") o.cases_file = value();
      else if (a == "--jobs") o.settings.jobs = std::stoi(value());
      else if (a == "--timeout") o.settings.timeout = std::stod(value());
      else if (a == "--memory") o.settings.memory_mib = std::stoll(value());
      else if (a == "--sanitize") o.settings.sanitize = true;
      else if (a == "--keep") o.settings.keep = true;
      else if (a == "--keep-all") o.settings.keep_all = true;
      else if (a == "--fail-on-findings") o.fail_on_findings = true;
      else if (a == "--list") o.list = true;
      else throw std::invalid_argument("unknown option " + a);
    } catch (const std::exception& e) {
      why = e.what();
      return false;
    }
  }
  if (o.out.empty()) {
    why = "--out is required";
    return false;
  }
  if (o.settings.jobs < 1 || o.settings.timeout <= 0 || o.settings.memory_mib < 64) {
    why = "--jobs, --timeout and --memory take positive values (memory at least 64 MiB)";
    return false;
  }
  return true;
}

Bytes slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("sweep: cannot read " + p.string());
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// N of the cases picked by the seed: a Fisher-Yates shuffle of our own, so
// the pick is the same with every standard library.
std::vector<std::size_t> pick(std::size_t total, std::size_t n, std::uint64_t seed) {
  std::vector<std::size_t> ix(total);
  for (std::size_t k = 0; k < total; ++k) ix[k] = k;
  std::mt19937_64 g(seed);
  for (std::size_t k = total; k > 1; --k) std::swap(ix[k - 1], ix[static_cast<std::size_t>(g() % k)]);
  ix.resize(std::min(n, total));
  std::sort(ix.begin(), ix.end());
  return ix;
}

struct Tally {
  std::size_t runs = 0, exit0 = 0, exit1 = 0, exit4 = 0, other = 0, signals = 0, sanitizer = 0, changed = 0,
              hangs = 0, no_eline = 0, unnamed = 0;
  double slowest = 0.0;
  std::string slowest_case;
  std::int64_t rss = 0;
  std::string rss_case;
  void add(const Case& c, const Outcome& o) {
    ++runs;
    if (o.hang) ++hangs;
    else if (o.signal != 0 || !o.caught.empty()) ++signals;
    else if (o.exit_code == 0) ++exit0;
    else if (o.exit_code == 1) ++exit1;
    else if (o.exit_code == 4) ++exit4;
    else ++other;
    if (o.sanitizer) ++sanitizer;
    if (o.inputs_changed) ++changed;
    if (!o.hang && o.signal == 0 && o.caught.empty() && o.exit_code == 1) {
      if (!o.e_line) ++no_eline;
      else if (!o.names_file) ++unnamed;
    }
    if (o.seconds >= slowest) {
      slowest = o.seconds;
      slowest_case = case_key(c);
    }
    if (o.max_rss_kib >= rss) {
      rss = o.max_rss_kib;
      rss_case = case_key(c);
    }
  }
};

std::string row(const std::string& name, const Tally& t) {
  char b[320];
  std::snprintf(b, sizeof b, "%-16s %6zu %6zu %6zu %6zu %6zu %6zu %6zu %6zu %6zu %6zu %6zu %9.2f %9.1f", name.c_str(),
                t.runs, t.exit0, t.exit1, t.exit4, t.other, t.signals, t.sanitizer, t.changed, t.hangs, t.no_eline,
                t.unnamed, t.slowest, static_cast<double>(t.rss) / 1024.0);
  return b;
}

std::string tsv_line(const Case& c, const Outcome& o) {
  std::string m = o.message;
  std::replace(m.begin(), m.end(), '\t', ' ');
  char b[64];
  std::snprintf(b, sizeof b, "%.3f\t%.1f", o.seconds, static_cast<double>(o.max_rss_kib) / 1024.0);
  return case_key(c) + "\t" + original_of(c) + "\t" + o.kind() + "\t" + (o.sanitizer ? "y" : "n") +
         "\t" + (o.inputs_changed ? "y" : "n") + "\t" + b + "\t" + m + "\n";
}

int sweep(const Options& opt) {
  const std::vector<SweepModel>& all = sweep_models();
  std::vector<std::size_t> chosen;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (opt.models.empty() || std::find(opt.models.begin(), opt.models.end(), all[k].name) != opt.models.end())
      chosen.push_back(k);
  for (const std::string& n : opt.models)
    if (std::none_of(all.begin(), all.end(), [&n](const SweepModel& m) { return m.name == n; }))
      throw std::runtime_error("sweep: no model " + n);
  const fs::path out = fs::absolute(opt.out);
  fs::create_directories(out);
  Settings s = opt.settings;
  s.build = fs::absolute(opt.build).string();
  s.work = (out / "work").string();
  fs::remove_all(s.work);
  fs::create_directories(s.work);

  // The undamaged files of each model, and every case.
  std::vector<ModelFiles> files(all.size());
  std::vector<Case> every;
  for (std::size_t k : chosen) {
    const fs::path base = out / "models" / all[k].name;
    fs::remove_all(base);
    write_model_folder(all[k], opt.examples, base.string());
    for (const auto& e : fs::directory_iterator(base))
      files[k].files.emplace_back(e.path().filename().string(), slurp(e.path()));
    const std::vector<Case> c = model_cases(k, slurp(base / all[k].axs), slurp(base / all[k].axt));
    every.insert(every.end(), c.begin(), c.end());
  }
  if (opt.list) {
    std::ofstream list(out / "cases.txt");
    for (const Case& c : every) list << case_key(c) << "\n";
    if (!list.flush()) throw std::runtime_error("sweep: cannot write " + (out / "cases.txt").string());
    std::fprintf(stderr, "hv_sweep: %zu cases listed\n", every.size());
    return 0;
  }
  std::vector<Case> cases;
  if (opt.sample == 0 && opt.cases_file.empty()) {
    cases = every;
  } else {
    std::set<std::size_t> take;
    if (opt.sample > 0)
      for (std::size_t k : pick(every.size(), opt.sample, opt.seed)) take.insert(k);
    if (!opt.cases_file.empty()) {
      std::ifstream in(opt.cases_file);
      if (!in) throw std::runtime_error("sweep: cannot read " + opt.cases_file);
      std::map<std::string, std::size_t> by_key;
      for (std::size_t k = 0; k < every.size(); ++k) by_key[case_key(every[k])] = k;
      for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto f = by_key.find(line);
        if (f == by_key.end()) throw std::runtime_error("sweep: no such case: " + line);
        take.insert(f->second);
      }
    }
    for (std::size_t k : take) cases.push_back(every[k]);
  }
  // Each model's undamaged run must end with exit 0, or no case of it
  // could tell anything.
  {
    std::vector<Case> clean;
    for (std::size_t k : chosen) {
      Case c;
      c.model = k;
      c.word.file = 'n';
      clean.push_back(c);
    }
    Settings u = s;
    u.folder_prefix = "undamaged-";
    const std::vector<Outcome> o = run_cases(clean, files, u, nullptr);
    for (std::size_t k = 0; k < clean.size(); ++k)
      if (o[k].kind() != "exit 0" || o[k].finding())
        throw std::runtime_error("sweep: model " + all[clean[k].model].name + " undamaged ends with " + o[k].kind() +
                                 ": " + o[k].message);
  }
  std::fprintf(stderr, "hv_sweep: %zu runs of %zu cases, %d side by side\n", cases.size(), every.size(), s.jobs);
  std::size_t step = std::max<std::size_t>(cases.size() / 20, 1);
  const std::vector<Outcome> outcomes = run_cases(cases, files, s, [&](std::size_t d) {
    if (d % step == 0 || d == cases.size()) std::fprintf(stderr, "hv_sweep: %zu/%zu\n", d, cases.size());
  });

  // The files and the summary.
  std::ofstream results(out / "results.tsv"), findings(out / "findings.tsv"), rerun(out / "rerun.txt");
  const std::string columns =
      "model\tfile\theader\tword\tvalue\toriginal\tend\tsanitizer\tinputs changed\tseconds\tMiB\tmessage\n";
  results << columns;
  findings << columns;
  std::map<std::string, Tally> by_model;
  Tally total;
  // Findings grouped by how they ended: count, headers, an example.
  struct Group {
    std::size_t n = 0;
    std::set<std::string> headers;
    std::string example;
  };
  std::map<std::string, Group> groups, unnamed;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const Outcome& o = outcomes[k];
    results << tsv_line(c, o);
    by_model[all[c.model].name].add(c, o);
    total.add(c, o);
    if (o.hang || o.signal != 0 || !o.caught.empty() || (o.exit_code != 0 && o.exit_code != 1)) rerun << case_key(c) << "\n";
    if (!o.finding() && o.exit_code == 1 && !o.names_file) {
      // The message with the case folder's name taken out, so that the
      // same refusal of different cases falls into one group.
      std::string m = o.message;
      const std::string folder = (fs::path(s.work) / "case-").string();
      for (std::size_t p = m.find(folder); p != std::string::npos; p = m.find(folder)) {
        std::size_t e = p + folder.size();
        while (e < m.size() && m[e] != '/') ++e;
        m.replace(p, e - p, "<case>");
      }
      // Numbers as "N", so that one refusal of different values is one group.
      m = std::regex_replace(m, std::regex("(^|[^A-Za-z0-9_])-?[0-9]+"), "$1N");
      Group& g = unnamed[m];
      ++g.n;
      g.headers.insert(std::string(c.word.file == 't' ? "axt " : "axs ") + c.word.header);
      if (g.example.empty()) g.example = case_key(c);
    }
    if (!o.finding()) continue;
    findings << tsv_line(c, o);
    std::string how = o.kind();
    if (o.sanitizer) how += ", sanitizer";
    if (o.inputs_changed) how += ", inputs changed";
    Group& g = groups[how + " | " + o.message];
    ++g.n;
    g.headers.insert(std::string(c.word.file == 't' ? "axt " : "axs ") + c.word.header);
    if (g.example.empty()) g.example = case_key(c);
  }
  std::ostringstream sum;
  sum << (s.sanitize ? "Sanitizer build" : "Release build") << ", " << cases.size() << " runs of " << every.size()
      << " cases\n";
  sum << "model              runs exit 0 exit 1 exit 4  other signal    san change   hang  no E- unnamd "
         "slowest s  most MiB\n";
  for (std::size_t k : chosen)
    if (by_model.count(all[k].name) != 0) sum << row(all[k].name, by_model[all[k].name]) << "\n";
  sum << row("all", total) << "\n";
  sum << "slowest run: " << total.slowest_case << "\nmost memory: " << total.rss_case << "\n";
  sum << "(signal: killed by one or caught by the program's handler; no E-: exit 1 without an \"E-\" line;\n"
         " unnamd: exit 1, the file not named by the \"E-\" line or the 15 lines before it)\n";
  std::size_t nfind = 0;
  for (const auto& [how, g] : groups) nfind += g.n;
  sum << "\nfindings: " << nfind << " runs in " << groups.size() << " ways\n";
  for (const auto& [how, g] : groups) {
    sum << g.n << "\t" << how << "\n\theaders:";
    for (const std::string& h : g.headers) sum << " " << h;
    sum << "\n\te.g. " << g.example << "\n";
  }
  std::size_t nunnamed = 0;
  for (const auto& [how, g] : unnamed) nunnamed += g.n;
  sum << "\nexit 1 without the file named near the stop: " << nunnamed << " runs in " << unnamed.size()
      << " ways\n";
  for (const auto& [how, g] : unnamed) {
    sum << g.n << "\t" << how << "\n\theaders:";
    for (const std::string& h : g.headers) sum << " " << h;
    sum << "\n\te.g. " << g.example << "\n";
  }
  std::ofstream(out / "summary.txt") << sum.str();
  std::cout << sum.str();
  return nfind > 0 && opt.fail_on_findings ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string why;
  if (!parse(argc, argv, opt, why)) return usage(why);
  try {
    return sweep(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
