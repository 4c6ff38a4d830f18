// Program-level tests of the Command-file reader: a corpus of Command files
// made here is loaded, read and stored by the test driver (as the model
// program does) in a child each; its transcript, store dump and exit status
// are compared with the golden files under tests/cmf_golden. Setting
// HV_UPDATE_GOLDEN=1 writes the golden files afresh from the runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmf_driver.h"
#include "core/testing_child.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using testing_child::read_file;

struct Case {
  const char* name;
  std::string text;                 // the Command file's bytes
  std::vector<std::string> words;   // command-line words before the file name
  int status;
};

std::string lines(std::initializer_list<std::string> ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\n";
  return s;
}

fs::path corpus_dir(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-cmf" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The transcript up to the elapsed-time line, which changes from run to run.
std::string stable_transcript(const std::string& out) {
  const std::size_t at = out.find("Total elapsed time");
  if (at == std::string::npos) return out;
  return out.substr(0, out.rfind('\n', at) + 1);
}

struct Result {
  std::string transcript;
  std::string dump;
};

Result run_case(const Case& c, const std::string& file = "") {
  const fs::path dir = corpus_dir(c.name);
  const std::string cmf = file.empty() ? std::string(c.name) + ".cmf" : file;
  {
    std::ofstream out(dir / cmf, std::ios::binary);
    out << c.text;
  }
  std::vector<std::string> words = c.words;
  words.push_back(cmf);
  const std::string dump = (dir / "store.dump").string();
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(dir);
        cmf_driver::run(words, dump);
      },
      c.status, c.name);
  Result r;
  r.transcript = stable_transcript(read_captured(c.name).out);
  r.dump = fs::exists(dump) ? read_file(dump) : "(no dump)\n";
  return r;
}

bool updating_golden() {
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

void expect_golden(const Case& c, const Result& r) {
  const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "cmf_golden" / (std::string(c.name) + ".txt");
  const std::string actual = "status " + std::to_string(c.status) + "\n--- transcript\n" + r.transcript +
                             "--- dump\n" + r.dump;
  if (updating_golden()) {
    std::ofstream out(golden, std::ios::binary);
    out << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(actual, read_file(golden.string())) << c.name;
}

const std::string kLong79 =
    "This line of the description is rather long, so that the reader must break it into parts.";

std::vector<Case> corpus() {
  const std::string id500 = "identifier = " + std::string(500 - 15, 'x') + " ;";
  const std::string id501 = "identifier = " + std::string(501 - 15, 'x') + " ;";
  return {
      {"statements",
       lines({"! A Command file of the model trevo12", "disp wid=100;", "meth = euler", " ;",
              "NRP = y ; CPU=e;", "file BASEDATA = \"my data.har\" ;   ! a quoted word with blanks",
              "file \"OUT=1\" = \"a!!b.har\" ;", "file\tTAB\t=\ttab.har\t;", "model = ;", "xset REG = (a,b) ;",
              "xf LIST = new.har ;", "xfile OTHER = other.har ;", "xsubset SUB is subset of REG ;",
              "xset COM (c1-c3) ;", "xvodurar anything ;", "WriteHAV2 = i ;", "tear-case = 3 ;",
              "data job min memory = yes ;", "debug options = 5 12 5 ;", "   ", "! a comment line",
              "identifier = say !!hello ;"}),
       {},
       0},
      {"quote_comment", lines({"file X = \"a!b.har\" ;", "model = m ;"}), {}, 1},
      {"three_errors",
       lines({"pivot = 3 ;", "initiali coefficients = yes ;", "; method = euler ;", "model = m ;",
              "= m ;"}),
       {},
       1},
      {"method_path", lines({"method = path ;"}), {}, 1},
      {"method_path_deb130", lines({"method = path ;"}), {"-deb=130"}, 0},
      {"verbal",
       lines({"verbal description =", "First line of the description", kLong79,
              std::string(120, 'y') + " z", "end ;", "model = m ;"}),
       {},
       0},
      {"ctrlz_last", "model = m ;\x1a\n   \n", {}, 0},
      {"ctrlz_misplaced", "model = m ;\x1a\nversion = 1 ;\n", {}, 1},
      {"ctrlz_midline", "mod\x1a" "el = m ;\n", {}, 1},
      {"control_char", "model = m ;\x07\n", {}, 1},
      {"line500", lines({id500, id500 + "! and a comment"}), {}, 0},
      {"line501", lines({"model = m ;", id501}), {}, 1},
      {"empty", "", {}, 0},
      {"last_incomplete", lines({"model = m ;", "version ="}), {}, 1},
      {"two_debug", lines({"debug options = 7 ;", "debug options = 8 ;"}), {}, 1},
      {"params",
       lines({"file BASEDATA = <p1>.har ;   ! data of <p2>", "model = <p3>x ;", "version = <p10> ;",
              "identifier = <P1> and <p1> ;", "file X = <path>/<p1>.har ;"}),
       {"-p1=base", "-p2=census"},
       0},
      {"params_in_comments", lines({"model = m ; ! model <p1>"}), {"-p1=base"}, 0},
      {"newcmf", lines({"model = <p1> ; ! from <p1>", "", "version = 2 ;   "}), {"-p1=base", "-newcmf=new"}, 0},
      {"newcmf_noref", lines({"model = m ;"}), {"-newcmf=other.CMF"}, 0},
      {"newcmf_same", lines({"model = m ;"}), {"-newcmf=./newcmf_same"}, 1},
      {"param_loop", lines({"model = <p1> ;"}), {"-p1=<p2>", "-p2=<p1>"}, 1},
      {"param_long", lines({std::string(480, 'i').replace(0, 13, "identifier = ") + "<p1> ;"}),
       {"-p1=" + std::string(30, 'v')}, 1},
      // The long-line report shows the text before the comment, "!!" as one "!".
      {"line_long_bangs",
       lines({"identifier = " + std::string(480, 'x') + "!!" + std::string(20, 'y') + " ;   ! and a comment"}), {}, 1},
      {"param_long_bangs",
       lines({"identifier = " + std::string(460, 'x') + "!!" + std::string(20, 'y') + "<p1> ;"}),
       {"-p1=" + std::string(30, 'v')}, 1},
  };
}

Case corpus_case(const std::string& name) {
  for (const Case& c : corpus())
    if (name == c.name) return c;
  ADD_FAILURE() << "no corpus case " << name;
  return {};
}

// The file and, for a plain accepted file, its CR LF twin, which must give
// the same store.
void check_case(const std::string& name) {
  const Case c = corpus_case(name);
  const Result r = run_case(c);
  expect_golden(c, r);
  // (A second run would re-run the first in its child, golden file and all.)
  if (updating_golden() || c.status != 0 || c.text.empty() || !c.words.empty()) return;
  const std::string twin = name + "_crlf";
  Case crlf = c;
  crlf.name = twin.c_str();
  crlf.text.clear();
  for (const char ch : c.text) {
    if (ch == '\n') crlf.text += '\r';
    crlf.text += ch;
  }
  EXPECT_EQ(run_case(crlf, name + ".cmf").dump, r.dump) << "CR LF twin";
}

#define HV_CMF_CASE(n) \
  TEST(CmfCorpus, n) { check_case(#n); }
HV_CMF_CASE(statements)
HV_CMF_CASE(quote_comment)
HV_CMF_CASE(three_errors)
HV_CMF_CASE(method_path)
HV_CMF_CASE(method_path_deb130)
HV_CMF_CASE(verbal)
HV_CMF_CASE(ctrlz_last)
HV_CMF_CASE(ctrlz_misplaced)
HV_CMF_CASE(ctrlz_midline)
HV_CMF_CASE(control_char)
HV_CMF_CASE(line500)
HV_CMF_CASE(line501)
HV_CMF_CASE(empty)
HV_CMF_CASE(last_incomplete)
HV_CMF_CASE(two_debug)
HV_CMF_CASE(params)
HV_CMF_CASE(params_in_comments)
HV_CMF_CASE(newcmf)
HV_CMF_CASE(newcmf_noref)
HV_CMF_CASE(newcmf_same)
HV_CMF_CASE(param_loop)
HV_CMF_CASE(param_long)
HV_CMF_CASE(line_long_bangs)
HV_CMF_CASE(param_long_bangs)
#undef HV_CMF_CASE

// The new Command file holds the substituted lines without trailing
// blanks, an empty line as one blank.
TEST(CmfReader, NewCommandFileHoldsTheSubstitutedLines) {
  for (const Case& c : corpus()) {
    if (std::string(c.name) != "newcmf") continue;
    // A folder of its own: the corpus case may run at the same time.
    Case own = c;
    own.name = "newcmf_lines";
    run_case(own);
    EXPECT_EQ(read_file((fs::path(HV_BINARY_DIR) / "test-cmf" / "newcmf_lines" / "new.cmf").string()),
              "model = base ; ! from base\n \nversion = 2 ;\n");
  }
}

}  // namespace
}  // namespace hv
