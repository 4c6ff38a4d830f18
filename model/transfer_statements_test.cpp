// TRANSFER statements on Header Array files written by our own writer: a
// named header, the unread and the unwritten headers, to a new file and to
// the updated version of the input, read back; which passes transfer at
// all; a missing header; and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/run_settings.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/har_test_support.h"
#include "har/header_lists.h"
#include "model/engine_counts.h"
#include "model/io_tables.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/transfer_statements.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv {
namespace {

using Names = std::vector<std::string>;

// Table numbers count from 1, vector positions from 0: file 3 is entry 2. The argument must be at
// least 1, since 0 would wrap to the largest size_t.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The input file's headers, in this order.
const Names kInput = {"AAAA", "XXAB", "RD01", "ELTS", "SUBE", "WRIT", "NAME", "ZZZZ"};

// Three values that differ for each header position, so reading a header back shows which one was
// copied. Position 0 gives 1, 1.5, 1.25 and position 6 ("NAME") gives 7, 7.5, 7.25. All are exact
// in a float, which is why they can be compared for equality.
std::vector<float> values_of(std::size_t k) {
  const float v = static_cast<float>(k + 1);
  return {v, v + 0.5f, v + 0.25f};
}

// Files: 1 INFILE (old; its updated version in_upd.har), 2 OUTFILE (new),
// 3 OTHER (old). Statements that cover headers: a READ of "rd01" from file
// 1 and of "AAAA" from file 3, the elements of set 1 ("ELTS") and of
// subset 1 ("SUBE") from file 1, a WRITE of "WRIT" to file 2. Statement
// group g is TRANSFER g.
class Transfers : public filetest::FileTest {
 protected:
  // Rebuilds the whole run state: resets first, then the table allocations, then the entries,
  // because the entries are assigned into tables that the allocations size. Tests with several
  // cases call it again by hand, so it must not rely on anything an earlier case left behind.
  void SetUp() override {
    FileTest::SetUp();
    model_state::start_switched_run(e_);
    reset_mqmgcom1();
    reset_engine_counts();
    reset_run_settings();
    mgrun1() = Mgrun1();
    psimmod1() = Psimmod1();
    mgrun1().fstpas = false;
    allfl(3, e_);
    allig(6, e_);
    alltr(6, e_);
    mgalrd(2, e_);
    mgalwr(1, e_);
    allst("p", 2, e_);
    allss("p", 2, e_);
    Mqmgcom1& m = mqmgcom1();
    m.numfl = 3;
    const char* names[] = {"INFILE", "OUTFILE", "OTHER"};
    const char* types[] = {"old", "new", "old"};
    for (std::int32_t f = 1; f <= 3; ++f) {
      m.fllnam[at(f)] = tf_fit(names[f - 1], 20);
      m.fltyp[at(f)] = types[f - 1];
      m.flfm[at(f)] = 'h';
    }
    // The second index picks the version: 1 is the file itself, 2 its updated version. Only file 1
    // has a second name here, and a transfer with output number -1 goes there.
    m.afn(1, 1) = tf_fit(path("in.har"), 512);
    m.afn(1, 2) = tf_fit(path("in_upd.har"), 512);
    m.afn(2, 1) = tf_fit(path("out.har"), 512);
    m.afn(3, 1) = tf_fit(path("other.har"), 512);
    m.numrd = 2;
    m.rdfln[0] = 1;
    // Lower case on purpose or not, this has to match "RD01" in the file: the expected lists leave
    // RD01 out of an unread transfer. "sube" below works the same way.
    m.rdhd[0] = "rd01";
    // This READ takes "AAAA" from file 3, so "AAAA" on file 1 still counts as unread and is
    // expected in the transfers.
    m.rdfln[1] = 3;
    m.rdhd[1] = "AAAA";
    m.numst = 2;
    m.stelfn[0] = 1;
    m.stelhd[0] = "ELTS";
    m.stelfn[1] = 1;
    // A set read from file 1 with a blank header name, which covers none of the input's headers.
    m.stelhd[1] = "    ";
    m.numss = 1;
    m.ssenfn[0] = 1;
    m.ssenhd[0] = "sube";
    m.numwr = 1;
    m.wrfln[0] = 2;
    m.wrhd[0] = "WRIT";
    Mgrun1& run = mgrun1();
    // Separate units for the read and the write channel. A transfer can leave both open, and
    // headers_of closes them before it looks at a file.
    run.rdun = filetest::new_unit();
    run.wrun = filetest::new_unit();
    run.rdfsno = run.wrfsno = 1;
    run.dowr = true;
    mgrun1().fstpas = true;
    write_file("in.har", kInput);
    // Both outputs already hold headers before the transfer starts. Transferred headers are
    // expected after these, and a header already present, such as RD01 in in_upd.har, must not
    // appear twice.
    write_file("out.har", {"WRIT"});
    write_file("in_upd.har", {"UPD1", "RD01"});
  }

  void write_file(const std::string& name, const Names& headers) {
    const std::int32_t u = open_header_file(name, "new");
    for (const std::string& h : headers) {
      std::size_t k = 0;
      while (k < kInput.size() && kInput[k] != h) ++k;
      // A name outside kInput, such as "UPD1", ends the search at k = 8 and gets the values 9,
      // 9.5, 9.25.
      const std::vector<float> v = values_of(k);
      putrv(u, h, v, 3, 1, 3, 1, "Values of " + h, e_);
    }
    close_keep(u);
  }
  // Statement group g: TRANSFER g of `head` from file 1 to `fln2`.
  void transfer(std::int32_t g, const std::string& head, std::int32_t fln2, char ifexists = 'n') {
    Mqmgcom1& m = mqmgcom1();
    // The counts only grow, so groups can be filled in any order and filling one twice does not
    // count it twice.
    m.numig = std::max(m.numig, g);
    m.numtr = std::max(m.numtr, g);
    m.igtp[at(g)] = "tr";
    m.igtbn[at(g)] = g;
    m.trhd[at(g)] = tf_fit(head, 4);
    m.trfln1[at(g)] = 1;
    m.trfln2[at(g)] = fln2;
    m.trifheaderexists[at(g)] = ifexists;
  }
  // Closes the channels and lists the headers of a file in file order.
  Names headers_of(const std::string& name) {
    const Mgrun1& run = mgrun1();
    // The transfer may still hold the file open at its end, so both channels are closed before the
    // file is opened again for reading.
    fio::close(run.rdun, fio::Disposal::keep);
    fio::close(run.wrun, fio::Disposal::keep);
    const std::int32_t u = open_header_file(name, "old");
    std::int32_t n = 0;
    // The first call only counts the headers; the second fills a list of that size. The list has
    // at least one entry, so it is never empty even when the count is 0.
    lsthd2(u, true, true, 0, "MMHEAD", {}, n, e_);
    std::vector<std::string> got(static_cast<std::size_t>(std::max(n, 1)), std::string(40, ' '));
    lsthd2(u, false, true, static_cast<std::int32_t>(got.size()), "MMHEAD", got, n, e_);
    Names out;
    for (std::int32_t k = 1; k <= n; ++k) out.emplace_back(tf_trim(got[at(k)]));
    std::vector<float> v(3);
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    for (const std::string& h : out) {
      std::size_t k = 0;
      while (k < kInput.size() && kInput[k] != h) ++k;
      // Headers that did not come from kInput have no expected values here; they are listed but
      // not compared.
      if (k == kInput.size()) continue;
      getrvn(u, h, v, 3, 1, nr, nc, lname, e_);
      EXPECT_EQ(v, values_of(k)) << name << " " << h;
    }
    close_keep(u);
    return out;
  }
  // Runs groups 1 to last in order within one capture and returns what they print to the terminal.
  // The order matters where a later group must skip what an earlier one has transferred.
  std::string run_groups(std::int32_t last, bool doud = true) {
    return filetest::terminal_of([&] {
      for (std::int32_t g = 1; g <= last; ++g) mgtrhd("dx", g, doud, e_);
    });
  }
  std::string e_ = std::string(70, ' ');
};

// NAME goes first by name, then a bulk transfer follows. The expected lists hold the old headers,
// then NAME once, then the rest in input order. For unread to OUTFILE, the reads remove RD01, ELTS
// and SUBE, WRIT is covered by the WRITE, and AAAA and ZZZZ remain. XXAB is in the input but in no
// expected list, so bulk transfers have to leave it out.
TEST_F(Transfers, NamedThenUnreadOrUnwrittenToNewAndUpdatedFiles) {
  struct Case {
    const char* what;
    const char* mode;
    std::int32_t fln2;
    const char* file;
    Names want;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"unread to a new file", " % r", 2, "out.har", {"WRIT", "NAME", "AAAA", "ZZZZ"},
       {" Transferring \"NAME\" from file 'INFILE' to file 'OUTFILE'\n",
        " Transferring unread from file 'INFILE' to file 'OUTFILE'\n"}},
      {"unwritten to a new file", " % w", 2, "out.har", {"WRIT", "NAME", "AAAA", "RD01", "ELTS", "SUBE", "ZZZZ"},
       {" Transferring unwritten from file 'INFILE' to file 'OUTFILE'\n"}},
      {"unread to the updated file", " % r", -1, "in_upd.har", {"UPD1", "RD01", "NAME", "AAAA", "WRIT", "ZZZZ"},
       {" Transferring \"NAME\" from file 'INFILE' to updated file\n",
        " Transferring unread from file 'INFILE' to updated file\n"}},
      // To the updated file "unwritten" leaves out what is read, as "unread".
      {"unwritten to the updated file", " % w", -1, "in_upd.har", {"UPD1", "RD01", "NAME", "AAAA", "WRIT", "ZZZZ"},
       {" Transferring unwritten from file 'INFILE' to updated file\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so each case first tears that state down and
    // builds a fresh one. Without this, headers copied by one case would still be in the files of
    // the next.
    TearDown();
    SetUp();
    // The report lines are printed only with this switch on. It is set after SetUp, which rebuilds
    // the run state.
    dxinc1().echo1 = true;
    transfer(1, "NAME", c.fln2);
    transfer(2, c.mode, c.fln2);
    const std::string out = run_groups(2);
    for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << out;
    // Only additions to the updated version are counted: NAME, AAAA, WRIT and ZZZZ make 4, while
    // RD01 was there before. Transfers to a new file leave the count at 0.
    EXPECT_EQ(mqmgcom1().flntru[0], c.fln2 < 1 ? 4 : 0);
    if (c.fln2 > 0) {
      // The output stays the current write file, open at its end.
      EXPECT_EQ(mgrun1().lfnowr, 2);
      EXPECT_EQ(mgrun1().lffowr, 'h');
    }
    EXPECT_EQ(headers_of(c.file), c.want);
  }
}

// A transfer needs the first pass, and in an approximate run it also needs the accurate run to be
// skipped. Beyond that, a new file depends on dowr and an updated file on doud, and neither switch
// affects the other kind of output.
TEST_F(Transfers, OnlyTheFirstPassOfTheFinalRunTransfers) {
  struct Case {
    const char* what;
    bool fstpas, cpdoap, cpskac, doud, dowr;
    std::int32_t fln2;
    bool copies;
  };
  const std::vector<Case> cases = {
      {"first pass", true, false, false, true, true, 2, true},
      {"later pass", false, false, false, true, true, 2, false},
      {"later pass, updated file", false, false, false, true, true, -1, false},
      {"no writes", true, false, false, true, false, 2, false},
      {"writes do not matter to the updated file", true, false, false, true, false, -1, true},
      {"no updated files", true, false, false, false, true, -1, false},
      {"approximate run", true, true, false, true, true, 2, false},
      {"approximate run with the accurate run skipped", true, true, true, true, true, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    mgrun1().fstpas = c.fstpas;
    // These settings must follow SetUp, which resets the run settings and turns fstpas on.
    run_settings().cpdoap = c.cpdoap;
    run_settings().cpskac = c.cpskac;
    mgrun1().dowr = c.dowr;
    transfer(1, "NAME", c.fln2);
    run_groups(1, c.doud);
    // NAME is in neither output at the start, so finding it there proves that the transfer copied
    // it.
    const Names got = headers_of(c.fln2 > 0 ? "out.har" : "in_upd.har");
    EXPECT_EQ(std::find(got.begin(), got.end(), "NAME") != got.end(), c.copies);
  }
}

// With the exists flag 'y' a missing header is no error: nothing is copied, and a line is printed
// only if echo1 is on. With the default 'n' the same request ends the run with code 1.
TEST_F(Transfers, MissingHeaderIsReportedOnlyWhenAskedFor) {
  transfer(1, "MISS", 2, 'y');
  EXPECT_EQ(run_groups(1), "");
  dxinc1().echo1 = true;
  const std::string out = run_groups(1);
  EXPECT_NE(out.find(" [Header \"MISS\" does not exist. Nothing to transfer.]\n"), std::string::npos) << out;
  EXPECT_EQ(headers_of("out.har"), Names{"WRIT"});
  // Without the exists flag the copy itself stops.
  TearDown();
  SetUp();
  transfer(1, "MISS", 2);
  HAR_EXPECT_STOP(mgtrhd("dx", 1, true, e_), 1, "Header Not on Infile upon transfer");
}

// A blank header name to the updated file is not refused: the report line
// is printed and the request goes on, to the missing-header line with the
// exists flag and to the copy routine without it.
TEST_F(Transfers, BlankHeaderToTheUpdatedFileGoesOn) {
  dxinc1().echo1 = true;
  transfer(1, "    ", -1, 'y');
  const std::string out = run_groups(1);
  EXPECT_NE(out.find(" Transferring \"\" from file 'INFILE' to updated file\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" [Header \"\" does not exist. Nothing to transfer.]\n"), std::string::npos) << out;
  // Nothing was added to the updated file, so its count of transferred headers stays at 0 and the
  // file keeps its two original headers.
  EXPECT_EQ(mqmgcom1().flntru[0], 0);
  EXPECT_EQ(headers_of("in_upd.har"), (Names{"UPD1", "RD01"}));
  TearDown();
  SetUp();
  dxinc1().echo1 = true;
  transfer(1, "    ", -1);
  // The output printed before the exit is kept under this tag and read back, because both the
  // report line and the stop message have to be found in it.
  HV_EXPECT_EXIT_CAPTURED(mgtrhd("dx", 1, true, e_), 1, "blank-copy");
  const std::string stopped = testing_child::read_captured("blank-copy").out;
  EXPECT_NE(stopped.find(" Transferring \"\" from file 'INFILE' to updated file\n"), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("Header Not on Infile upon transfer"), std::string::npos) << stopped;
}

// Each case starts from a valid transfer of NAME from file 1 to file 2 and breaks one condition,
// so the expected message can be tied to that change. With three files, 4 is out of range; -3 is
// refused because an updated version must belong to the input file, here -1.
TEST_F(Transfers, Stops) {
  struct Case {
    const char* what;
    std::function<void(Mqmgcom1&)> spoil;
    const char* text;
    // Refused table entries end with code 4; the two cases where a file cannot be opened override
    // it with 1.
    int code = 4;
  };
  const std::vector<Case> cases = {
      {"not a transfer", [](Mqmgcom1& m) { m.igtp[0] = "rd"; }, "E-Expect transfer here"},
      {"no input file", [](Mqmgcom1& m) { m.trfln1[0] = 0; }, "E-FLN1 problem"},
      {"input beyond the files", [](Mqmgcom1& m) { m.trfln1[0] = 4; }, "E-FLN1 problem"},
      {"updated version of another file", [](Mqmgcom1& m) { m.trfln2[0] = -3; }, "E-FLN2 problem"},
      {"output beyond the files", [](Mqmgcom1& m) { m.trfln2[0] = 4; }, "E-FLN2 problem"},
      {"input not Header Array", [](Mqmgcom1& m) { m.flfm[0] = 't'; }, "E-FLFM(FLN1) problem"},
      {"output not Header Array", [](Mqmgcom1& m) { m.flfm[1] = 't'; }, "E-FLFM(FLN2) problem"},
      {"output not new", [](Mqmgcom1& m) { m.fltyp[1] = "old"; }, "E-FLTYP(FLN2) problem"},
      {"input not old", [](Mqmgcom1& m) { m.fltyp[0] = "new"; }, "E-FLTYP(FLN1) problem"},
      {"blank header, report off", [](Mqmgcom1& m) { m.trhd[0] = "    "; }, "E-TRHEAD is blank"},
      {"input file missing", [](Mqmgcom1& m) { m.afn(1, 1) = tf_fit("/nodir/in.har", 512); },
       "E-New file not opened", 1},
      {"updated file missing", [](Mqmgcom1& m) { m.afn(1, 2) = tf_fit("/nodir/u.har", 512); m.trfln2[0] = -1; },
       "E-Updated file not opened", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    transfer(1, "NAME", 2);
    // Spoiling comes after transfer(), which would otherwise overwrite the changed trhd, trfln1 or
    // trfln2.
    c.spoil(mqmgcom1());
    HAR_EXPECT_STOP(mgtrhd("dx", 1, true, e_), c.code, c.text);
  }
}

}  // namespace
}  // namespace hv
