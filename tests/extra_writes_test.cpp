// Program-level tests of the extra WRITE and DISPLAY statements of a
// Command file: runs of trevo12 with its model files (written
// here, with every coefficient's values assigned), its input file and a
// Command file, checking the reports, the exit status and the files the
// statements write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "compare/harparse.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "fixture_model.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"
#include "trevo12_values_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// `run` fills this by position, so the order of the fields must stay as it is: status, output,
// folder.
struct WriteRun {
  int status = -1;
  std::string out;
  fs::path dir;
};

// A fresh model at each call, so a test may change its copy without touching the others. Extras
// are allowed and each coefficient is marked 'a', which gives the write statements values to
// write.
fixture::Model model() {
  fixture::Model m = fixture::trevo12();
  m.head.flags[fixture::ALLEXS] = true;
  for (fixture::Coefficient& c : m.coefficients) c.as = 'a';
  return m;
}

// The default model is built anew for each call that leaves it out and lives until that call has
// ended, so holding it by reference is enough.
WriteRun run(const std::string& name, const std::string& cmf, const fixture::Model& m = model()) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-extra-writes" / name;
  const fs::path temp = dir / "temp";
  auxtest::trevo12_folder(dir, m);
  // The extra statements come second, after the auxiliary-files line: the first one in `cmf` is
  // statement 2 in the reports.
  std::ofstream((dir / "run.cmf").string()) << "auxiliary files = trevo12 ;\n" << cmf
                                            << fixture::trevo12_file_statements();
  const auxtest::ProgramRun p = auxtest::run_in(dir, "./trevo12 -cmf run.cmf", temp);
  return WriteRun{p.status, p.out, dir};
}

// Each text of `present` in order in `out`.
void expect_in_order(const std::string& out, const std::vector<std::string>& present) {
  std::size_t from = 0;
  for (const std::string& line : present) {
    const std::size_t at = out.find(line, from);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    // The search goes on from the start of the text just found, not from its end. Two equal texts
    // in a row would therefore match the same place, so this does not count repeats.
    if (at != std::string::npos) from = at;
  }
}

// Counts as one statement: what follows it in a Command file starts at statement number 3.
const char kXout[] = "xfile (new) XOUT \"xout.har\" ;\n";

// The report of an error at character `at` of Command-file statement `n`,
// then the message `text` (printed with the output channel's blank).
std::string error_at(int n, int at, const std::string& text) {
  // For "xwrite NOSUCH to terminal ;" the name starts at character 8 of statement 2, hence
  // error_at(2, 8, ...). One blank is put before `text` here; a text that brings its own leading
  // blank is thus expected with two.
  return "%% Semantic error in Command file statement number " + std::to_string(n) + " near\n       character number " +
         std::to_string(at) + ".\n " + text + "\n";
}

TEST(ExtraWrites, OneFaultyStatementIsReportedAndTheRunStops) {
  struct Case {
    const char* name;
    std::string cmf;
    // The expected reports in the order they are printed; some statements give two.
    std::vector<std::string> present;
  };
  // The character numbers count from 1 at the "x" of the statement. In "repeated" the second "i"
  // is character 30, where the repeat is reported, while the wrong range is reported at 31, the
  // comma after it. "no subset" shows the same: the index is at 27 and the report at 28. In
  // "allsets twice" the file line is statement 2 and the first write 3, so the fault lies in 4, at
  // its closing semicolon, character 31.
  const Case cases[] = {
      {"unknown name", "xwrite NOSUCH to terminal ;\n", {error_at(2, 8, " Unknown coefficient.")}},
      // Without quantifiers the list is read as sets and elements first.
      {"inactive index",
       "xwrite IRIO4D(i, \"dom\", \"hou\", \"c1\") to terminal ;\n",
       {error_at(2, 15, "Unknown set name."), error_at(2, 15, " Index is not active (or unknown set mapping).")}},
      {"repeated",
       "xwrite (all,i,IND) IRIO4D(i, i, \"hou\", \"c1\") to terminal ;\n",
       {error_at(2, 30, " Repeated indices not allowed here."),
        error_at(2, 31, " Expected index \"i\" to range over (a subset of) \"SRC\".")}},
      {"offset",
       "xwrite (all,i,IND) IRIO4D(i+1, \"dom\", \"hou\", \"c1\") to terminal ;\n",
       {error_at(2, 28, " Index offsets not allowed in Write statement.")}},
      {"mapping",
       "xwrite (all,i,SRCIND) IRIO4D(SI2IND(i), \"dom\", \"hou\", \"c1\") to terminal ;\n",
       {error_at(2, 30, " Set Mappings not allowed in Write statement.")}},
      // The stored statement has a blank before each comma after the first.
      {"eight",
       "xwrite IRIO4D(\"i1\", \"dom\", \"hou\", \"c1\", \"a\", \"b\", \"c\", \"d\") to terminal ;\n",
       {error_at(2, 62, " Number of arguments must not exceed 7."),
        error_at(2, 66, " Expected 4 argument(s), but found 8.")}},
      {"unused index",
       "xwrite (all,i,IND)(all,j,COM) IRIO4D(i, \"dom\", \"hou\", \"c1\") to terminal ;\n",
       {error_at(2, 62, " ALL index 'j' expected in one argument.")}},
      {"no subset",
       "xwrite (all,i,COM) IRIO4D(i, \"dom\", \"hou\", \"c1\") to terminal ;\n",
       {error_at(2, 28, " Expected index \"i\" to range over (a subset of) \"IND\".")}},
      {"allsets twice",
       std::string(kXout) + "xwrite (allsets) to file XOUT ;\nxwrite (allsets) to file XOUT ;\n",
       {error_at(4, 31, " Cannot WRITE(ALLSETS) to this file since is\n   an earlier write to this same file."),
        error_at(4, 31, " Header 'xXaS' has already been used on the WRITE file with\n   logical name 'XOUT'.")}},
      {"after allsets",
       std::string(kXout) + "xwrite (allsets) to file XOUT ;\nxwrite FLOW to file XOUT header \"FL\" ;\n",
       {error_at(4, 38, " Cannot write again to this file since is an.\n   an earlier WRITE(ALLSETS) to this file.")}},
      {"model header",
       "xwrite FLOW to file OUTFILE header \"IR4D\" ;\n",
       {error_at(2, 43, " Header 'IR4D' has already been used on the WRITE file with\n   logical name 'OUTFILE'.")}},
      {"table terminal",
       "xwrite (table) FLOW to terminal ;\n",
       {error_at(2, 24, " Write(TABLE) to terminal is not allowed.")}},
      {"table rows",
       "xfile (new, text, row_order) T1 \"t1.txt\" ;\nxwrite (table) FLOW to file T1 ;\n",
       {error_at(3, 32, " Write(TABLE) only allowed to a NEW, TEXT file with SPREADSHEET or SSE order.")}},
      {"gams",
       "xfile (new, gams) G1 \"g1.gms\" ;\nxwrite (all,i,IND) IRIO4D(i, \"dom\", \"hou\", \"c1\") to file G1 ;\n",
       {error_at(3, 64, " No ALL quantifiers are allowed in WRITEs to a GAMS file.")}},
      {"layout",
       "xwrite (ShortSetElt) FLOW to terminal ;\n",
       {error_at(2, 39,
                 "\"ShortSetElt\", \"LongSetElt\" and \"NoFirstCol\" only allowed\n   if qualifier \"TABLE\" also "
                 "specified.")}},
      {"two lists",
       "xwrite (vodurar) (set) COM to terminal ;\n",
       {error_at(2, 18, " Looking for a quantifier or a coefficient name.")}},
      {"display to", "xdisplay FLOW to terminal ;\n", {error_at(2, 15, " Expected information or ';'.")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the name of the folder, so the names in the table must differ from
    // each other.
    const WriteRun r = run(c.name, c.cmf);
    EXPECT_EQ(r.status, 1) << r.out;
    expect_in_order(r.out, c.present);
    EXPECT_THAT(r.out, HasSubstr("E-Errors found in \"extra\" statements on Command file"));
  }
}

// The values of a header, with what went wrong in the read reported.
std::vector<float> values(const fs::path& file, const std::string& header, std::vector<std::int64_t>* dims = nullptr) {
  const trevo12test::HeaderRead h = trevo12test::read_header(file.string(), header);
  // The sizes are handed back only to a caller that asks for them.
  if (dims != nullptr) *dims = h.dims;
  return h.values;
}

TEST(ExtraWrites, WrittenTableMatchesTheModelsOwnWrite) {
  const WriteRun r = run("whole", std::string(kXout) + "xwrite IRIO4D to file XOUT header \"IR4D\" ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // Compares the model's own output with the extra write of the same coefficient and puts the
  // result in d.har. The path of the program is in quotes because it may hold blanks.
  const auxtest::ProgramRun v = auxtest::run_in(
      r.dir, "'" + (fs::path(HV_BINARY_DIR) / "Vendrix").string() + "' trevo12out.har xout.har d.har D", r.dir);
  ASSERT_EQ(v.status, 0) << v.out;
  const std::vector<float> d = values(r.dir / "d.har", "IR4D");
  // Two elements in each of four dimensions make 16 values. Checked first, so that a missing
  // header shows the transcript of the comparison.
  ASSERT_EQ(d.size(), 16u) << v.out;
  // Zero throughout and without a tolerance: the two writes must agree exactly.
  EXPECT_EQ(d, std::vector<float>(16, 0.0f));
}

TEST(ExtraWrites, QuantifiersAndElementsWriteTheSlice) {
  // Two arguments are quantified and two are fixed elements, so both kinds are tried in one write.
  const WriteRun r = run("slice", std::string(kXout) +
                                      "xwrite (all,i,IND)(all,c,COM) IRIO4D(i, \"imp\", \"hou\", c) to file XOUT "
                                      "header \"SLIC\" ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::int64_t> dims;
  const std::vector<float> slice = values(r.dir / "xout.har", "SLIC", &dims);
  const std::vector<float> full = values(r.dir / "trevo12out.har", "IR4D");
  // The loops below index into `full` up to position 11, so a short read has to stop the test
  // here.
  ASSERT_EQ(full.size(), 16u);
  // The slice is picked from the full array in the order the program should write it, "i" fastest
  // and then "c": positions 2, 3, 10 and 11. The last of them is 1 + 2 + 0 + 8.
  std::vector<float> want;
  // IRIO4D(IND, SRC, DST, COM), the first index fastest: SRC "imp" is 2,
  // DST "hou" is 1.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 2; ++i) want.push_back(full[static_cast<std::size_t>(i + 2 * 1 + 4 * 0 + 8 * c)]);
  // An element argument keeps its place as a dimension of size 1.
  EXPECT_EQ(dims, (std::vector<std::int64_t>{2, 1, 1, 2}));
  EXPECT_EQ(slice, want);
}

TEST(ExtraWrites, ElementsOfSetsKnownOnlyDuringTheRunBecomeOneElementSets) {
  // The same element is used in two writes on purpose: the first needs a new set for "dom_i1", the
  // second has to do with that one.
  const WriteRun ok = run("element sets", std::string(kXout) +
                                              "xwrite (all,j,COMDST) FLOW(\"dom_i1\", j) to file XOUT header \"F1\" ;\n"
                                              "xwrite (all,j,COMDST) FLOW(\"dom_i1\", j) to file XOUT header \"F2\" ;\n");
  EXPECT_EQ(ok.status, 0) << ok.out;
  std::vector<std::int64_t> dims;
  const std::vector<float> f1 = values(ok.dir / "xout.har", "F1", &dims);
  // The fixed element counts as a dimension of size 1, before the four elements of COMDST.
  EXPECT_EQ(dims, (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(values(ok.dir / "xout.har", "F2"), f1);
  // The set and its subset are replayed before the write; the second use
  // finds the set the first one made.
  expect_in_order(ok.out, {"Set 'S@dom_i1'", "'S@dom_i1' as a subset of 'SRCIND'", "Writing FLOW(\"dom_i1\",COMDST)"});
  // A second occurrence of either text would mean that the set or the subset had been made again
  // for the second write.
  for (const char* once : {"Set 'S@dom_i1'", "'S@dom_i1' as a subset"}) {
    const std::size_t first = ok.out.find(once);
    ASSERT_NE(first, std::string::npos) << ok.out;
    EXPECT_EQ(ok.out.find(once, first + 1), std::string::npos) << once;
  }

  // "zz" is not an element of SRCIND. The run stops with the subset message and not with a report
  // on the statement, so the element is tested when its one-element set is checked against SRCIND.
  const WriteRun bad = run("absent element", std::string(kXout) +
                                                 "xwrite (all,j,COMDST) FLOW(\"zz\", j) to file XOUT header \"F1\" ;\n");
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_THAT(bad.out, HasSubstr("Must stop because set 'S@zz' is not\n   a subset of the set 'SRCIND'."));
}

TEST(ExtraWrites, DisplayGoesToTheDisplayFile) {
  const WriteRun r = run("display", "xdisplay IRIO4D ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // Stays empty if the run leaves no display file, and the check below then fails. The file is
  // found by its ending, in either case, so the test does not depend on its name.
  std::string shown;
  for (const auto& f : fs::directory_iterator(r.dir))
    if (f.path().extension() == ".dis" || f.path().extension() == ".DIS") shown += testing_child::read_file(f.path().string());
  EXPECT_THAT(shown, HasSubstr("IRIO4D"));
}

TEST(ExtraWrites, EveryFormOfWriteRunsToItsFile) {
  // One run takes all the forms, so they also have to work side by side. The xset statement comes
  // before the write that uses S2, and each xfile before the writes to its file.
  const WriteRun r = run("forms", std::string(kXout) +
                                      "xset S2 (a1, a2) ;\n"
                                      "xwrite (set) S2 to file XOUT header \"SETS\" ;\n"
                                      "xwrite (by_elements) SI2SRC to file XOUT header \"MAPE\" ;\n"
                                      "xwrite FLOW to terminal ;\n"
                                      "xfile (new, text, sse) T1 \"t1.csv\" ;\n"
                                      "xwrite (table) FLOW to file T1 ;\n"
                                      "xfile (new, gams) G1 \"g1.gms\" ;\n"
                                      "xwrite FLOW to file G1 ;\n"
                                      "xfile (new) XALL \"xall.har\" ;\n"
                                      "xwrite (allsets) to file XALL ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* f : {"xout.har", "t1.csv", "g1.gms", "xall.har"}) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(fs::exists(r.dir / f));
    // Only that something was written; what each file holds is compared with the goldens further
    // down.
    EXPECT_GT(fs::file_size(r.dir / f), 0u);
  }
  EXPECT_THAT(testing_child::read_file((r.dir / "t1.csv").string()), HasSubstr("FLOW"));
}


// ---- the files of each form against their goldens -------------------------

bool updating_golden() {
  // Only the exact value "1" turns updating on. With the variable unset or set to anything else
  // the goldens are just read.
  const char* u = std::getenv("HV_UPDATE_GOLDEN");
  return u != nullptr && std::string(u) == "1";
}

// Every header of a Header Array file but the creation ones ("XX..." with
// the date) as our own reader of the record layouts sees it: name, type,
// long name and contents.
std::string listing(const fs::path& file) {
  const vxparse::File f = vxparse::ParseFile(file.string());
  // Returned as text and not raised as an error, so the reason appears in the comparison with the
  // golden.
  if (!f.ok) return "unreadable: " + f.error + "\n";
  std::ostringstream o;
  for (const vxparse::Header& h : f.headers) {
    // With a start of 0, rfind can match only at the beginning of the name: a prefix test.
    if (h.name.rfind("XX", 0) == 0) continue;
    o << "header \"" << h.name << "\" " << h.type << " " << h.storage << "\n  long name \"" << h.longName << "\"\n";
    for (const std::string& line : h.strings) o << "  \"" << line << "\"\n";
    for (const std::vector<std::int32_t>& row : h.ints) {
      o << " ";
      for (const std::int32_t v : row) o << " " << v;
      o << "\n";
    }
    // The sizes are listed only with real values; headers of strings or integers go without a
    // "dims" line.
    if (!h.values.empty()) {
      o << "  dims";
      for (const std::int64_t d : h.dims) o << " " << d;
      o << "\n ";
      // Printed with the stream's default of six significant digits, so the goldens hold the
      // values to that precision.
      for (const double v : h.values) o << " " << v;
      o << "\n";
    }
  }
  return o.str();
}

// A text file with the lines naming it and the date and program of its
// creation masked.
std::string masked(std::string text) {
  // The mark splits the text: what comes before it may be replaced below, while the mark itself
  // stays for the pattern at the end.
  const std::size_t created = text.find(" ! This file was created");
  // Here rfind looks backwards from the mark, so the opening lines are replaced only if the
  // display file's own heading stands before it. Other text files keep their opening lines.
  if (created != std::string::npos && text.rfind("(This Display file is", created) != std::string::npos)
    text.replace(0, created, "<the lines naming the file>\n\n");
  // "[^\n]*" cannot run past the end of a line, so just the date on one line and the program on
  // the next are masked.
  return std::regex_replace(text, std::regex("This file was created [^\n]* by the program\n !  [^\n]*"),
                            "This file was created <date> by the program\n !  <program>");
}

// The part of the transcript from the line `from` up to (not including)
// the line `to`.
std::string between(const std::string& out, const std::string& from, const std::string& to) {
  const std::size_t a = out.find(from);
  // Returned in place of the part, so the comparison with the golden shows which line was not
  // found.
  if (a == std::string::npos) return "missing: " + from;
  // The search starts after the whole of `from`, so a `to` that also occurs within it is not
  // taken. Without a `to` the part runs to the end of the transcript.
  const std::size_t b = out.find(to, a + from.size());
  return out.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// When updating, the golden is written first and then compared like any other, so a file that
// could not be written still fails.
void expect_golden(const std::string& actual, const std::string& name) {
  SCOPED_TRACE(name);
  const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "extra_writes" / name;
  if (updating_golden()) {
    fs::create_directories(golden.parent_path());
    // Binary, so that line ends are stored as they are. The temporary stream closes the file
    // before it is read back below.
    std::ofstream(golden, std::ios::binary) << actual;
  }
  // This leaves only the present function: the test goes on to its next golden, and one run
  // reports all that differ.
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(actual, testing_child::read_file(golden.string()));
}

TEST(ExtraWrites, EachFormWritesItsGoldenFile) {
  // A copy of its own, since the element headers are changed below; it is passed to `run` in place
  // of the default.
  fixture::Model m = model();
  // Two sets with element headers of their own: COM's takes the number
  // SRC would have had, so SRC moves on by the number of sets.
  m.sets[0].elhd = "0002";
  m.sets[4].elhd = "DSTS";
  // The terminal write has to come before the other writes of FLOW: its part of the transcript is
  // found by the first "Writing FLOW" line. The text file opened right after it marks where that
  // part ends, so these statements cannot be reordered freely.
  const WriteRun r = run("goldens",
                         "xset S2 (a1, a2) ;\n"
                         "xfile (new) XSET \"xset.har\" ;\n"
                         "xwrite (set) S2 to file XSET header \"SETS\" ;\n"
                         "xfile (new) XALL \"xall.har\" ;\n"
                         "xwrite (allsets) to file XALL ;\n"
                         "xfile (new) XMAP \"xmap.har\" ;\n"
                         "xwrite (by_elements) SI2SRC to file XMAP header \"MAPE\" ;\n"
                         "xwrite FLOW to terminal ;\n"
                         "xfile (new, text, sse) T1 \"t1.csv\" ;\n"
                         "xwrite (table) FLOW to file T1 ;\n"
                         "xfile (new, gams) G1 \"g1.gms\" ;\n"
                         "xwrite FLOW to file G1 ;\n"
                         "xdisplay IRIO4D ;\n",
                         m);
  // Has to stop the test: in an updating run, going on would store the output of a failed run as
  // goldens.
  ASSERT_EQ(r.status, 0) << r.out;
  expect_golden(listing(r.dir / "xset.har"), "set.txt");
  expect_golden(listing(r.dir / "xall.har"), "allsets.txt");
  expect_golden(listing(r.dir / "xmap.har"), "by_elements.txt");
  expect_golden(between(r.out, " Writing FLOW(SRCIND,COMDST)\n", " (Opened, for writing, text file"), "terminal.txt");
  // The text files carry the date and the program of their creation, which change from run to run
  // and so are masked before the comparison.
  expect_golden(masked(testing_child::read_file((r.dir / "t1.csv").string())), "table_sse.csv");
  expect_golden(masked(testing_child::read_file((r.dir / "g1.gms").string())), "gams.gms");
  expect_golden(masked(testing_child::read_file((r.dir / "run.dis").string())), "display.dis");
}

}  // namespace
}  // namespace hv
