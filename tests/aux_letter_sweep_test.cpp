// Program-level sweep of the letters of the Auxiliary Table file: in
// trevo12's pair (and the headers its variant with sets of every source
// holds otherwise) the first
// character of an entry of a character header the header table lists is
// set to another letter: on the first entry of each header every other
// letter A-Z, a-z and a blank; on the other entries of a letters row the
// letters the row allows and a blank. A run ends with status 0, or 1
// naming the Table file; never an internal error (4) or a signal. The
// undamaged file is written once and each case changes its one byte; the
// runs go four at a time, each in a folder of its own holding the program
// and the undamaged model files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "auxfiles_support.h"
#include "fixture_model.h"
#include "model/aux_header_table.h"
#include "sys/creation.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

struct LetterCase {
  std::string header;
  std::size_t entry = 0;  // from 0
  char letter = ' ';
  std::size_t at = 0;     // the entry's first character in the written file
};

// A run under way in one of the worker folders.
struct Worker {
  fs::path dir;
  pid_t pid = -1;
  LetterCase c;
};

// Every character header of `hs` that has a row with a width, and is not
// among `done` as it stands there, with the letters it does not already
// start with.
std::vector<LetterCase> letter_cases(const std::vector<fixture::Header>& hs, const std::vector<fixture::Header>& done) {
  std::string letters = " ";
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  std::vector<LetterCase> out;
  for (const fixture::Header& h : hs) {
    const AuxHeaderRow* r = aux_header_row(h.name);
    if (!h.chars || r == nullptr || r->width < 1) continue;
    const bool same = std::any_of(done.begin(), done.end(), [&](const fixture::Header& d) {
      return d.name == h.name && d.chars && d.strings == h.strings;
    });
    if (same) continue;
    // Every other letter on the first entry; on the others of a letters
    // row, the letters the row allows and a blank: the ones that reach
    // past the letter check.
    std::string own = " ";
    for (const char c : r->values)
      if (c != '|') own += c;
    for (std::size_t k = 0; k < h.strings.size(); ++k) {
      if (k > 0 && r->kind != AuxHeaderKind::letters) break;
      const char now = h.strings[k].empty() ? ' ' : h.strings[k][0];
      for (const char c : k == 0 ? letters : own)
        if (c != now) out.push_back({h.name, k, c});
    }
  }
  return out;
}

class AuxLetterSweep : public auxtest::AuxFilesTest {
 protected:
  // A worker folder with the program, the model's Statement file and data
  // files and a Command file naming the pair.
  static void worker_folder(const fs::path& dir, const fixture::Model& m) {
    fs::remove_all(dir);
    fs::create_directories(dir / "temp");
    auxtest::place_program(fs::path(HV_BINARY_DIR) / "trevo12", dir / "trevo12");
    fixture::write_axs((dir / "trevo12.axs").string(), fixture::axs_records(m));
    fixture::write_data_files(dir.string(), m);
    std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << fixture::trevo12_file_statements();
  }

  // Starts the program in `w.dir` on the Table file written there, with
  // TEMP its own and one thread; spawned, not forked: the test process is
  // large.
  static pid_t start(const Worker& w) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, w.dir.c_str());
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::vector<std::string> env = {"TEMP=" + (w.dir / "temp").string(), "OMP_NUM_THREADS=1"};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v(*e);
      if (!v.starts_with("TEMP=") && !v.starts_with("OMP_NUM_THREADS=")) env.emplace_back(v);
    }
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string prog = "./trevo12", dash = "-cmf", cmf = "run.cmf";
    char* argv[] = {prog.data(), dash.data(), cmf.data(), nullptr};
    pid_t pid = -1;
    const std::string path = (w.dir / "trevo12").string();
    const int rc = ::posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
  }

  // Where each case's entry stands in the undamaged file `base`: the
  // file written once with the entry's first character changed, compared.
  static void find_places(std::vector<LetterCase>& cases, const std::vector<fixture::Header>& headers,
                          const std::string& base, const fs::path& scratch) {
    std::string header;
    std::size_t entry = 0, at = 0;
    for (LetterCase& c : cases) {
      if (c.header != header || c.entry != entry || at == 0) {
        header = c.header;
        entry = c.entry;
        std::vector<fixture::Header> hs = headers;
        std::string& v = fixture::find_header(hs, header)->strings.at(entry);
        if (v.empty()) v = " ";
        v[0] = v[0] == '\x01' ? '\x02' : '\x01';
        fs::remove(scratch);
        fixture::write_axt(scratch.string(), hs);
        const std::string changed = testing_child::read_file(scratch.string());
        ASSERT_EQ(changed.size(), base.size()) << header;
        at = 0;
        std::size_t differ = 0;
        for (std::size_t k = 0; k < base.size(); ++k) {
          if (changed[k] == base[k]) continue;
          at = k;
          ++differ;
        }
        ASSERT_EQ(differ, 1u) << header << " entry " << entry + 1;
      }
      c.at = at;
    }
  }

  // What the run left, checked; the folder emptied of what it made.
  static void finish(Worker& w, int status, const std::vector<fs::path>& keep) {
    const std::string out = testing_child::read_file((w.dir / "run.out").string());
    const std::string tail = out.substr(out.size() > 400 ? out.size() - 400 : 0);
    const std::string what = w.c.header + " entry " + std::to_string(w.c.entry + 1) + " '" + w.c.letter + "'";
    if (!WIFEXITED(status)) {
      ADD_FAILURE() << what << ": ended by signal " << WTERMSIG(status) << "\n" << tail;
    } else if (const int rc = WEXITSTATUS(status); rc != 0 && rc != 1) {
      ADD_FAILURE() << what << ": status " << rc << "\n" << tail;
    } else if (rc == 1 && out.find((w.dir / "trevo12.axt").string()) == std::string::npos) {
      ADD_FAILURE() << what << ": status 1 without the Table file named\n" << tail;
    } else if (out.find("Sanitizer") != std::string::npos) {
      ADD_FAILURE() << what << ": a sanitizer report\n" << tail;
    }
    for (const auto& e : fs::directory_iterator(w.dir))
      if (std::find(keep.begin(), keep.end(), e.path().filename()) == keep.end()) fs::remove_all(e.path());
    fs::create_directories(w.dir / "temp");
  }

  // The sweep of model `m`, less the headers that stand in `done` as they
  // stand in `m`'s Table file.
  void sweep(const char* name, const fixture::Model& m, const std::vector<fixture::Header>& done = {}) {
    constexpr std::size_t kWorkers = 4;
    std::string e(70, ' ');
    hvscmp(e);
    const std::vector<fixture::Header> headers = fixture::axt_headers(m);
    std::vector<Worker> workers(kWorkers);
    std::vector<fs::path> keep;
    for (std::size_t k = 0; k < kWorkers; ++k) {
      workers[k].dir = fs::path(HV_BINARY_DIR) / "test-aux-letters" / (std::string(name) + std::to_string(k));
      worker_folder(workers[k].dir, m);
    }
    for (const auto& f : fs::directory_iterator(workers[0].dir)) keep.push_back(f.path().filename());
    fs::remove(workers[0].dir / "base.axt");
    fixture::write_axt((workers[0].dir / "base.axt").string(), headers);
    const std::string base = testing_child::read_file((workers[0].dir / "base.axt").string());
    std::vector<LetterCase> cases = letter_cases(headers, done);
    find_places(cases, headers, base, workers[0].dir / "base.axt");
    fs::remove(workers[0].dir / "base.axt");
    std::size_t next = 0, busy = 0;
    while (next < cases.size() || busy > 0) {
      for (Worker& w : workers) {
        if (w.pid > 0 || next >= cases.size()) continue;
        w.c = cases[next++];
        std::string damaged = base;
        damaged[w.c.at] = w.c.letter;
        std::ofstream((w.dir / "trevo12.axt").string(), std::ios::binary) << damaged;
        w.pid = start(w);
        ASSERT_GT(w.pid, 0);
        ++busy;
      }
      int status = 0;
      const pid_t done = ::waitpid(-1, &status, 0);
      ASSERT_GT(done, 0);
      for (Worker& w : workers) {
        if (w.pid != done) continue;
        w.pid = -1;
        --busy;
        finish(w, status, keep);
      }
    }
  }
};

TEST_F(AuxLetterSweep, EveryOtherLetterStopsSoundlyOrRuns) {
  sweep("trevo12", fixture::trevo12());
  // The variant's own headers: its sets, subsets and files.
  sweep("sources", fixture::trevo12_with_set_sources(), fixture::axt_headers(fixture::trevo12()));
}

}  // namespace
}  // namespace hv
