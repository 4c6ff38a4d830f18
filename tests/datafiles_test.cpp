// Program-level tests of the data files of a run: the set-up driver runs
// the naming of every logical file's data files in a folder of its own, on
// a model table built in code, with a Command file or with names typed
// through piped input, in normal and servant runs. The transcript, the name
// table, the files created (their creation records read back) and the
// report-file lines are compared with the golden files under
// tests/golden/datafiles (HV_UPDATE_GOLDEN=1 writes them afresh). Each
// refusal is one edit of the Command file; outputs named like inputs stop
// the run and leave every input as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/callstack.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/har_hooks.h"
#include "setup_driver.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using setup_driver::FileRow;
using setup_driver::RunSetup;
using testing_child::read_captured;
using testing_child::read_file;

// ---- fixtures -------------------------------------------------------------------

// A Header Array file of one character header, built byte by byte.
const std::string kInHar = filetest::char_header("ABCD", "base data");
const std::string kInHar2 = filetest::char_header("EFGH", "more data");
const std::string kInTxt = "1 real ;\n2.5\n";

fs::path case_dir(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-datafiles" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The inputs every case starts from.
std::map<std::string, std::string> input_files() {
  return {{"in.har", kInHar},       {"in2.har", kInHar2}, {"in.txt", kInTxt},
          {"model.axs", "axs\n"}, {"model.axt", "axt\n"}, {"base.ud5", "kept\n"}};
}

std::string lines(const std::vector<std::string>& ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\n";
  return s;
}

// The model of most cases: an updated original, a text original with a
// record length, a new Header Array and a new GAMS file, a file of updated
// values only, and an original named by the model itself.
std::vector<FileRow> model_rows() {
  return {{"OLD1", "old", 'h', 'y', 0, "", true},  {"OLD2", "old", 't', ' ', 10, "", true},
          {"NEW1", "new", 'h', ' ', 0, "", true},  {"NEW2", "new", 'g', ' ', 0, "", true},
          {"WUV1", "wuv", 'h', ' ', 0, "", true},  {"MODA", "old", 'h', ' ', 0, "in2.har", true},
          {"IDLE", "old", 'h', ' ', 0, "", false}};
}

DataFileJob sim_job() {
  DataFileJob j;
  j.pgdoud = j.doud = j.pgdowr = j.pgdsim = true;
  j.nmstsl = 2;
  j.mstsl = {2, 4, 0};
  j.prognv = tf_fit("TREVO12 Test version", 70);
  return j;
}

const std::vector<std::string> kBaseCmf = {
    "! data files of the test model",
    "file OLD1 = in.har ;",
    "file OLD2 = in.txt ;",
    "file NEW1 = <cmf>-out.har ;",
    "file NEW2 = out.gms ;",
    "updated file OLD1 = upd.har ;",
    "updated file WUV1 = wuv.har ;",
    "intermediate file OLD1 = mid ;",
    "intermediate extra data = xmid ;",
    "use bcv file base.ud5 ;",
};

RunSetup cmf_setup(const std::vector<std::string>& cmf = kBaseCmf) {
  RunSetup s;
  s.files = model_rows();
  s.cmf = "main.cmf";
  s.answers = "";
  s.axs = "model";
  s.axt = "model";
  s.job = sim_job();
  (void)cmf;
  return s;
}

struct CaseRun {
  std::string transcript, table, report;
  fs::path dir;
};

std::string stable(const std::string& out) {
  const std::size_t at = out.find("Total elapsed time");
  std::string t = at == std::string::npos ? out : out.substr(0, out.rfind('\n', at) + 1);
  return t;
}

CaseRun run_case(const std::string& tag, const RunSetup& s, const std::vector<std::string>& cmf, int status,
             const std::map<std::string, std::string>& extra_files = {},
             const std::function<void(const fs::path&)>& prepare = nullptr) {
  const fs::path dir = case_dir(tag);
  for (const auto& [n, b] : input_files()) filetest::put((dir / n).string(), b);
  for (const auto& [n, b] : extra_files) filetest::put((dir / n).string(), b);
  if (!s.cmf.empty()) filetest::put((dir / s.cmf).string(), lines(cmf));
  if (prepare) prepare(dir);
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(dir);
        setup_driver::run_mgoadf(s);
      },
      status, tag);
  CaseRun r;
  r.dir = dir;
  r.transcript = stable(read_captured(tag).out);
  r.table = fs::exists(dir / "name-table.txt") ? read_file((dir / "name-table.txt").string()) : "(none)\n";
  std::string rep = fs::exists(dir / "report.txt") ? read_file((dir / "report.txt").string()) : "";
  const std::size_t cut = rep.find("TotalElapsedSeconds");
  r.report = cut == std::string::npos ? rep : rep.substr(0, cut);
  // The folder of the case, wherever the build lies.
  for (std::string* t : {&r.report, &r.transcript}) {
    const std::string d = dir.string() + "/";
    for (std::size_t at = t->find(d); at != std::string::npos; at = t->find(d)) t->replace(at, d.size(), "<dir>/");
  }
  return r;
}

// The files of the folder that the run made, each with its creation
// record as our reader shows it (times and dates masked).
std::string created_files(const fs::path& dir) {
  static const std::vector<std::string> ours = {"name-table.txt", "report.txt", "answers.txt", "main.cmf",
                                                "job.ha", "servant-finished.ms0"};
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (input_files().count(n) != 0 || std::find(ours.begin(), ours.end(), n) != ours.end()) continue;
    if (e.is_symlink()) continue;
    names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  testing_child::start_run_state();
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  register_har_file_hooks();
  std::string out;
  for (const std::string& n : names) {
    const std::string p = (dir / n).string();
    out += n + " (" + std::to_string(fs::file_size(p)) + " bytes)\n";
    if (fs::file_size(p) == 0) continue;
    const bool ha = n.size() > 4 && n.substr(n.size() - 4) == ".har";
    std::string rec;
    if (ha) {
      // A Header Array file's creation record, as our reader shows it.
      const std::int32_t u = filetest::new_unit();
      std::string e(70, ' ');
      bool ok = false;
      opflpn(u, p, "old", "header", ok, e);
      if (!ok) continue;
      rec = filetest::terminal_of([&] { rcrepw(u, "header", true, 0, e); });
      clseq(u, "keep", e);
    } else {
      // A text file's creation record is its comment lines.
      rec = read_file(p);
    }
    rec = std::regex_replace(rec, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "hh:mm:ss");
    rec = std::regex_replace(rec, std::regex("[0-9]{1,2}-[A-Za-z]{3}-[0-9]{4}"), "dd-MMM-yyyy");
    out += rec;
  }
  return out;
}

bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

void expect_golden(const std::string& name, const std::string& actual) {
  const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "datafiles" / (name + ".txt");
  if (updating_golden()) {
    std::ofstream out(golden, std::ios::binary);
    out << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(actual, read_file(golden.string())) << name;
}

void expect_run_golden(const std::string& name, const CaseRun& r) {
  expect_golden(name, "--- transcript\n" + r.transcript + "--- name table\n" + r.table + "--- report\n" +
                          r.report + "--- created files\n" + created_files(r.dir));
}

// ---- whole runs --------------------------------------------------------------------

TEST(DataFiles, CommandFileRun) {
  const RunSetup s = cmf_setup();
  const CaseRun r = run_case("cmf_run", s, kBaseCmf, 0);
  expect_run_golden("cmf_run", r);
}

TEST(DataFiles, TypedNamesRun) {
  RunSetup s;
  s.files = {{"OLD1", "old", 'h', 'y', 0, "", true},
             {"OLD2", "old", 't', ' ', 10, "", true},
             {"NEW1", "new", 'h', ' ', 0, "", true},
             {"NEW2", "new", 'g', ' ', 0, "", true},
             {"TERM", "old", 't', ' ', 0, "", true}};
  s.answers = lines({"in.har", "in.txt", "out.har", "out.gms", "", "upd.har", "", "xmid"});
  s.job = sim_job();
  s.axs = "model";
  const CaseRun r = run_case("typed_run", s, {}, 0);
  expect_run_golden("typed_run", r);
}

TEST(DataFiles, ServantRun) {
  RunSetup s = cmf_setup();
  s.servant = true;
  s.kmstsl = 2;
  s.master_cmf = "master.cmf";
  s.debug = {174};
  const CaseRun r = run_case("servant_run", s, kBaseCmf, 0);
  expect_run_golden("servant_run", r);
}

TEST(DataFiles, NoFilesStillCountsAndTakesUnits) {
  RunSetup s;
  s.cmf = "main.cmf";
  s.job = sim_job();
  const CaseRun r = run_case("no_files", s, {"! nothing"}, 0);
  EXPECT_NE(r.report.find("Number of IOU files = 0"), std::string::npos) << r.report;
  EXPECT_NE(r.table.find("numfl=0 mmnfl=1"), std::string::npos);
}

// Without a Command-file root, an intermediate-file statement or a default
// stem, the stems are made of "HVXXX" and the row number.
TEST(DataFiles, StemsWithoutRootOrDefault) {
  RunSetup s;
  for (int i = 1; i <= 12; ++i) {
    const bool upd = i == 3 || i == 12;
    s.files.push_back({"F" + std::to_string(i), "old", 'h', upd ? 'y' : ' ', 0, "in.har", upd});
  }
  s.cmf = "run.txt";
  s.job = sim_job();
  s.job.doud = false;
  const CaseRun r = run_case("stems", s, {"! no statements"}, 0);
  EXPECT_NE(r.table.find("  5: HVXX3.ud5\n"), std::string::npos) << r.table;
  EXPECT_NE(r.table.find("  6: HVX12.ud6\n"), std::string::npos) << r.table;
  EXPECT_NE(r.table.find("3 F3 afs=k...ww..."), std::string::npos) << r.table;
  EXPECT_FALSE(fs::exists(r.dir / "HVXX3.ud5"));
}

// ---- refusals: one Command-file edit each -------------------------------------------

struct Edit {
  const char* tag;
  std::vector<std::string> remove;   // lines taken out
  std::vector<std::string> add;      // lines put at the end
  const char* text;                  // a line of the transcript
  const char* message;
  std::function<void(RunSetup&)> adjust = nullptr;
  int status = 1;
};

std::vector<std::string> edited(const Edit& e) {
  std::vector<std::string> out;
  for (const std::string& l : kBaseCmf)
    if (std::find(e.remove.begin(), e.remove.end(), l) == e.remove.end()) out.push_back(l);
  for (const std::string& l : e.add) out.push_back(l);
  return out;
}

TEST(DataFiles, RefusalsStopTheRun) {
  const std::vector<Edit> edits = {
      {"unknown", {}, {"file NOPE = x.har ;"}, " %% Unknown logical file name 'NOPE'.", "E-Unknown logical file name"},
      {"twice", {}, {"file old1 = other.har ;"}, "  has been specified twice on the Command file.",
       "E-Original file name specified twice"},
      {"not_named", {"file NEW1 = <cmf>-out.har ;"}, {}, " %% No name has been given to data file with logical name 'NEW1'.",
       "E-One data file not named"},
      {"conflict", {"file NEW1 = <cmf>-out.har ;"}, {"file NEW1 = in.har ;"}, "  logical names 'NEW1' and 'OLD1'.",
       "E-File name conflict"},
      {"missing", {"file OLD1 = in.har ;"}, {"file OLD1 = missing.har ;"}, "", "E-File not opened"},
      {"upd_new", {}, {"updated file NEW1 = u.har ;"}, " %% Logical file 'NEW1' is a NEW file so must not",
       "E-Do not update NEW file"},
      {"upd_twice", {}, {"updated file OLD1 = u2.har ;"}, "  has been specified twice on the Command file.",
       "E-Updated file name specified twice"},
      {"upd_not_named", {"updated file OLD1 = upd.har ;"}, {},
       " %% No name has been given to updated data file with logical name 'OLD1'.", "E-One updated data file not named"},
      {"upd_same_orig", {"updated file OLD1 = upd.har ;"}, {"updated file OLD1 = in.txt ;"},
       " %% Names for updated data files must", "E-Update file name same as orig file name"},
      {"upd_same", {"updated file WUV1 = wuv.har ;"}, {"updated file WUV1 = upd.har ;"},
       "  be different for different logical files.", "E-Update file name problem"},
      {"upd_unopenable", {"updated file OLD1 = upd.har ;"}, {"updated file OLD1 = nodir/u.har ;"}, "",
       "E-Unable to open updated data file"},
      {"mid_unknown", {}, {"intermediate file NOPE = x ;"}, " %% Unknown logical file name 'NOPE'.",
       "E-Unknown logical file name"},
      {"mid_twice", {}, {"intermediate file OLD1 = m2 ;"}, "  has been specified twice on the Command file.",
       "E-Intermediate file name specified twice"},
      {"mid_same", {}, {"intermediate file WUV1 = mid ;"}, " But you have used the same name excluding suffix 'mid'",
       "E-Intermediate file name problem"},
      {"terminal_not_named", {}, {}, "   data read initially from the terminal..",
       "E-Updated terminal data file not named", [](RunSetup& s) {
         s.job.extuf = true;
         s.terminal_data_updated = true;
       }},
      {"sui_not_named", {}, {}, "   data set initially via FORMULA(INITIAL)s..",
       "E-Updated formula initial data file not named", [](RunSetup& s) { s.job.anyinu = s.job.suvfi = true; }},
      {"wuv_named", {}, {"file WUV1 = w.har ;", "file NOPE = x ;"}, " values.  Thus a statement of the form",
       "E-Unknown logical file name"},
      {"terminal_unwanted", {}, {"updated terminal data = term.txt ;", "intermediate file NOPE = x ;"},
       " %% For information only. Nothing read from the terminal is updated", "E-Unknown logical file name",
       [](RunSetup& s) { s.job.extuf = true; }},
      {"start_from_original", {}, {}, "  simulation starting from existing Equations and BCV files.",
       "E-Must start from original data", [](RunSetup& s) {
         s.job.usoebc = true;
         s.job.nsint = 2;
       }},
      {"table_room", {}, {}, "  %% One integer with value 8  should not have been greater than 7.", "POSITION: 110",
       [](RunSetup& s) {
         s.job.extif = true;
         s.capacity = static_cast<std::int32_t>(s.files.size());
       },
       kExitInternalError},
  };
  for (const Edit& e : edits) {
    RunSetup s = cmf_setup();
    if (e.adjust) e.adjust(s);
    const CaseRun r = run_case(std::string("refuse_") + e.tag, s, edited(e), e.status);
    if (*e.text != '\0') {
      EXPECT_NE(r.transcript.find(std::string(e.text) + "\n"), std::string::npos) << e.tag << "\n" << r.transcript;
    }
    EXPECT_NE(r.transcript.find(e.message), std::string::npos) << e.tag << "\n" << r.transcript;
  }
}

// ---- names typed at the terminal ----------------------------------------------

// A typed name that begins with a blank is refused, and one that does not
// open may be replaced by another in recovery mode; answering no stops the
// run with the same words for a new file as for an original one.
TEST(DataFiles, TypedNamesRefusedOrNotOpenedAreAskedAgain) {
  struct Typed {
    const char* tag;
    bool updated;  // the name asked is that of an updated file
    bool recovery;
    std::vector<std::string> answers;
    int status;
    std::vector<std::string> lines;  // whole lines of the transcript, in order
    const char* made;                // a file the run leaves, or empty
  };
  const std::string refused = "  Filenames should not begin with a blank character.";
  const std::string again = "  Do you wish to enter a different file name?    [Y/n]";
  const Typed cases[] = {
      {"new_not_opened", false, true, {"nodir/out.har", "n"}, 1,
       {again, "   (Not attempting again to open the file.)", " (E-Unable to open original data file)"}, ""},
      {"new_blank_first", false, true, {" out.har", "y", "out.har"}, 0, {refused, again}, "out.har"},
      {"new_empty_answer", false, true, {"", "y", "out.har"}, 0, {refused, again}, "out.har"},
      {"new_blank_first_no_recovery", false, false, {" out.har"}, 1,
       {refused, " (E-Unexpected input in non-recovery mode)"}, ""},
      {"upd_not_opened", true, true, {"in.har", "nodir/upd.har", "y", "upd.har"}, 0, {again}, "upd.har"},
      {"upd_blank_first", true, true, {"in.har", " upd.har", "y", "upd.har"}, 0, {refused, again}, "upd.har"},
      {"upd_not_opened_no", true, true, {"in.har", "nodir/upd.har", "n"}, 1,
       {again, " (E-Unable to open updated data file)"}, ""},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.tag);
    RunSetup s;
    if (c.updated) {
      s.files = {{"OLD1", "old", 'h', 'y', 0, "", true}};
    } else {
      s.files = {{"NEW1", "new", 'h', ' ', 0, "", true}};
    }
    s.answers = lines(c.answers);
    s.recovery = c.recovery;
    s.job = sim_job();
    s.job.nmstsl = 1;
    s.job.mstsl = {1, 0, 0};
    s.job.doud = c.updated;
    s.axs = "model";
    const CaseRun r = run_case(std::string("typed_") + c.tag, s, {}, c.status);
    std::size_t at = 0;
    for (const std::string& l : c.lines) {
      const std::size_t p = r.transcript.find("\n" + l + "\n", at);
      ASSERT_NE(p, std::string::npos) << l << "\n" << r.transcript;
      at = p + 1;
    }
    // Nothing is made under a refused name, trimmed or not.
    EXPECT_FALSE(fs::exists(r.dir / " out.har"));
    EXPECT_FALSE(fs::exists(r.dir / " upd.har"));
    if (*c.made != '\0') {
      EXPECT_TRUE(fs::exists(r.dir / c.made));
      EXPECT_NE(r.table.find(std::string(": ") + c.made + "\n"), std::string::npos) << r.table;
    } else {
      EXPECT_FALSE(fs::exists(r.dir / "out.har"));
      EXPECT_FALSE(fs::exists(r.dir / "upd.har"));
    }
  }
}

// ---- outputs never replace inputs -----------------------------------------------

struct Clobber {
  const char* tag;
  std::vector<std::string> remove;
  std::vector<std::string> add;
  const char* message;
  std::function<void(RunSetup&)> adjust;
};

TEST(DataFiles, OutputsNeverReplaceInputs) {
  const std::vector<Clobber> cases = {
      {"new_same", {"file NEW1 = <cmf>-out.har ;"}, {"file NEW1 = in.har ;"}, "E-File name conflict", nullptr},
      {"new_dot", {"file NEW1 = <cmf>-out.har ;"}, {"file NEW1 = ./in.har ;"}, "E-File name conflict", nullptr},
      {"new_link", {"file NEW1 = <cmf>-out.har ;"}, {"file NEW1 = link.har ;"}, "E-File name conflict", nullptr},
      {"new_model_name", {"file NEW2 = out.gms ;"}, {"file NEW2 = in2.har ;"}, "E-Output file would replace an input file",
       nullptr},
      {"new_twice", {"file NEW2 = out.gms ;"}, {"file NEW2 = ./<cmf>-out.har ;"},
       "E-Output file would replace another output file", nullptr},
      {"new_cmf", {"file NEW1 = <cmf>-out.har ;"}, {"file NEW1 = main.cmf ;"},
       "E-Output file would replace an input file", nullptr},
      {"new_aux", {"file NEW2 = out.gms ;"}, {"file NEW2 = model.axt ;"}, "E-Output file would replace an input file",
       nullptr},
      {"upd_dot", {"updated file OLD1 = upd.har ;"}, {"updated file OLD1 = ./in.har ;"},
       "E-Update file name same as orig file name", nullptr},
      {"upd_link", {"updated file WUV1 = wuv.har ;"}, {"updated file WUV1 = link.har ;"},
       "E-Update file name same as orig file name", nullptr},
      {"upd_use", {"updated file WUV1 = wuv.har ;"}, {"updated file WUV1 = base.ud5 ;"},
       "E-Output file would replace an input file", nullptr},
      {"terminal_data",
       {},
       {"updated terminal data = in.txt ;"},
       "E-Output file would replace an input file",
       [](RunSetup& s) {
         s.terminal_data_updated = true;
         s.job.extuf = true;
       }},
      {"sui",
       {},
       {"updated formula initial data = ./model.axs ;"},
       "E-Output file would replace an input file",
       [](RunSetup& s) { s.job.anyinu = s.job.suvfi = true; }},
      {"intermediate", {"intermediate file OLD1 = mid ;"}, {"intermediate file OLD1 = base ;"},
       "E-Output file would replace an input file", nullptr},
      {"intermediate_quoted_use",
       {"intermediate file OLD1 = mid ;", "use bcv file base.ud5 ;"},
       {"intermediate file OLD1 = ./base ;", "use bcv file \"base.ud5\" ;"},
       "E-Output file would replace an input file",
       nullptr},
  };
  for (const Clobber& c : cases) {
    RunSetup s = cmf_setup();
    if (c.adjust) c.adjust(s);
    Edit e{c.tag, c.remove, c.add, "", c.message};
    const std::vector<std::string> cmf = edited(e);
    const CaseRun r = run_case(std::string("clobber_") + c.tag, s, cmf, 1, {},
                           [](const fs::path& dir) { fs::create_symlink("in.har", dir / "link.har"); });
    EXPECT_NE(r.transcript.find(c.message), std::string::npos) << c.tag << "\n" << r.transcript;
    if (std::string(c.message) == "E-Output file would replace an input file") {
      EXPECT_NE(r.transcript.find("', which this run reads."), std::string::npos) << c.tag;
    }
    for (const auto& [n, b] : input_files()) EXPECT_EQ(read_file((r.dir / n).string()), b) << c.tag << " " << n;
    EXPECT_EQ(read_file((r.dir / "main.cmf").string()), lines(cmf)) << c.tag;
    EXPECT_TRUE(fs::is_symlink(r.dir / "link.har")) << c.tag;
  }
}

}  // namespace
}  // namespace hv
