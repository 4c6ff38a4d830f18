// Opening a model's auxiliary files and reading the Statement head: the
// test driver copied with trevo12's pair into a folder of its own (named by
// its own path, or by the Command file's "auxiliary files =" statement);
// the names taken from the program's path; the stops for a wrong version, a
// missing marker, a short head record and missing files; the head figures;
// and the loop splitter on synthetic Statement files (no loop, two in
// sequence, one nested), its bad records, and the deletion of its files at
// the end of a run, normal or stopped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/cmf_test_support.h"
#include "cmf/data_files.h"
#include "cmf/hvcm.h"
#include "core/lists.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "model/aux_files.h"
#include "model/axs_head.h"
#include "run/mslave.h"
#include "sys/fileio.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using filetest::le32;

// Checks how a run finds, opens and splits its Statement and Table files, from a whole program
// down to single calls. The driver tests run a built program in a folder of their own and read its
// printed output, while the others call mgoaxf, mgraxs and the splitter in this process. A call
// that is expected to stop the run goes into a child process, whose exit status and captured text
// are then checked. The calls share global state (the model tables, the splitter's unit list, the
// run's path and Command file name), so the fixtures and the table-driven loops reset it before
// use. In the split tests split_axs_loops has to come first, since assign_loop_axs_files and
// close_axs_split_files work on the files it leaves.
constexpr char kCreatedLine[] = "Auxiliary Table File was created by MERQO at 12:13:51 on 28-SEP-2018";

// ---- the driver, a program of its own ----------------------------------------

class AuxDriver : public auxtest::AuxFilesTest {
 protected:
  // The driver placed in the folder under the name `as`.
  void copy_driver(const std::string& as) {
    // The name matters more than the content: the program sees `as` as the path it runs from, and
    // with its path known it takes the pair's name from there.
    auxtest::place_program(fs::path(HV_BINARY_DIR) / "hv_auxfiles_driver", dir_ / as);
  }
};

TEST_F(AuxDriver, CopiedWithTheBuiltPairItOpensThemAndReadsTheHead) {
  copy_driver("trevo12");
  fs::copy_file(fs::path(HV_BINARY_DIR) / "trevo12.axs", dir_ / "trevo12.axs");
  fs::copy_file(fs::path(HV_BINARY_DIR) / "trevo12.axt", dir_ / "trevo12.axt");
  const auxtest::ProgramRun r = auxtest::run_in(dir_, "./trevo12", temp_);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr(" Auxiliary Statement File\n  ---------------------\n"));
  EXPECT_THAT(r.out, HasSubstr(kCreatedLine));
  EXPECT_THAT(r.out, HasSubstr("[NUMST=7 NUMSS=2 NUMCS=6 NUMIG=21 TCSRIG=13 NUMFM=2 NUMIN=6]"));
  EXPECT_THAT(r.out, HasSubstr("[NUMFL=2 NUMRD=1 NUMWR=1 NUMDS=0 NUMTR=0 NUMCP=0 NCSSTN=10]"));
  EXPECT_THAT(r.out, HasSubstr("[PGDOWR=T PGDOEQ=F NWRPG=1 DATEXS=at 12:13:51 on 28-SEP-2018]"));
  // The driver has ended by now, so a split file still in its TEMP folder would show that the end
  // of the run did not delete it.
  EXPECT_EQ(temp_files(), 0u);
}

TEST_F(AuxDriver, WithItsPathKnownTheCommandFileIsNotConsulted) {
  copy_driver("trevo12");
  fixture::write_model(dir_.string(), fixture::trevo12());
  // No pair called "elsewhere" is written, so a run that followed this statement could not open
  // its files; status 0 shows that the program's own path won.
  filetest::put(path("sim.cmf"), "auxiliary files = elsewhere ;\n");
  const auxtest::ProgramRun r = auxtest::run_in(dir_, "./trevo12 sim.cmf", temp_);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr(kCreatedLine));
}

TEST_F(AuxDriver, WithoutItsPathTheCommandFileNamesThePair) {
  copy_driver("prog");
  fixture::Model m = fixture::trevo12();
  // The name has to match what the statement below expands to: "<cmf>" becomes the Command file's
  // name without its suffix, so "sim.cmf" turns "<cmf>-run" into "sim-run". No pair is written
  // under the program's own name, "prog".
  m.name = "sim-run";
  fixture::write_model(dir_.string(), m);
  filetest::put(path("sim.cmf"), "auxiliary files = <cmf>-run ;\n");
  const auxtest::ProgramRun r = auxtest::run_in(dir_, "./prog -nopath sim.cmf", temp_);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr(kCreatedLine));
  EXPECT_THAT(r.out, HasSubstr("NUMIG=21"));
}

// ---- opening, in this process or in a child ------------------------------------

class AuxOpen : public auxtest::AuxFilesTest {
 protected:
  // The base set-up comes first because it makes the folder and resets the run state. The path is
  // then marked unknown, so a test that wants names from the program's path must set both the path
  // and its flag. The Command file name is there for the stop messages to quote.
  void SetUp() override {
    AuxFilesTest::SetUp();
    reset_hvcm();
    hvbas1().programfullpathnameknown = false;
    hvbas1().cmdfil = tf_fit("sim.cmf", 512);
  }
  std::string e_ = std::string(70, ' ');
  // What one mgoaxf call hands back. The names are blank-filled to 512 characters because they go
  // in and come out through the same fixed-width fields; compare them only after tf_trim.
  struct Opened {
    std::string axsfil = std::string(512, ' ');
    std::string axtfil = std::string(512, ' ');
    std::int32_t axsun = 0, axtun = 0;
    bool axsop = false, axtop = false;
  };
  // Puts `preset` in both names before the call, so a test can tell a name that was replaced from
  // one that was kept. The units stay open afterwards.
  Opened open(const std::string& preset, bool iscmdf = false) {
    Opened o;
    tf_assign(o.axsfil, preset);
    tf_assign(o.axtfil, preset);
    std::string e(70, ' ');
    mgoaxf("mg", o.axsfil, o.axtfil, o.axsun, o.axtun, o.axsop, o.axtop, iscmdf, hvcm(), e);
    return o;
  }
  // The Statement file opened as the model program reads it after the split.
  std::int32_t open_axs(const std::string& name) {
    // The unit is returned open and the caller has to close it. A failed open is only recorded as
    // a test failure, so the unit number comes back in that case too.
    const std::int32_t u = filetest::new_unit("AXSUN ");
    fio::OpenSpec s;
    s.unit = u;
    s.name = path(name);
    s.access = fio::Access::sequential;
    s.form = fio::Form::unformatted;
    EXPECT_EQ(fio::open(s), 0);
    return u;
  }
  void write_axs(const std::string& name, const std::vector<std::string>& payloads) {
    fixture::write_axs(path(name), payloads);
  }
};

TEST_F(AuxOpen, ProgramPathWithoutItsExeSuffixNamesThePair) {
  fixture::Model m = fixture::trevo12();
  m.name = "mymodel";
  fixture::write_model(dir_.string(), m);
  // The suffix is given in capitals and must still be dropped: ".../mymodel.EXE" has to lead to
  // ".../mymodel", the name the pair was written under.
  hvbas1().programfullpathname = tf_fit(path("mymodel.EXE"), 512);
  hvbas1().programfullpathnameknown = true;
  std::string out = filetest::terminal_of([&] {
    const Opened o = open("preset");
    EXPECT_EQ(std::string(tf_trim(o.axsfil)), path("mymodel"));
    EXPECT_EQ(std::string(tf_trim(o.axtfil)), path("mymodel"));
    EXPECT_TRUE(o.axsop);
    EXPECT_TRUE(o.axtop);
    EXPECT_TRUE(fio::is_open(o.axsun));
    // Entry 1 of the unit list, which counts from 1, is the Statement file's own unit, even for a
    // model without loops.
    EXPECT_EQ(list_int_get(axs_splitting().unit_list, 1), o.axsun);
  });
  EXPECT_THAT(out, HasSubstr(kCreatedLine));
}

TEST_F(AuxOpen, ServantTakesThePairItsMasterGave) {
  fixture::Model m = fixture::trevo12();
  m.name = "given";
  fixture::write_model(dir_.string(), m);
  // The program's path is known here too but leads to "mymodel", for which no pair exists. The
  // test therefore passes only if the names given to the servant take precedence over the path.
  hvbas1().programfullpathname = tf_fit(path("mymodel"), 512);
  hvbas1().programfullpathnameknown = true;
  MslaveState& sl = mslave();
  sl.isslave = true;
  tf_assign(sl.thisslavexsfile, path("given"));
  tf_assign(sl.thisslavextfile, path("given"));
  std::string out = filetest::terminal_of([&] {
    const Opened o = open("preset");
    EXPECT_EQ(std::string(tf_trim(o.axsfil)), path("given"));
    EXPECT_EQ(std::string(tf_trim(o.axtfil)), path("given"));
    EXPECT_TRUE(o.axsop);
    EXPECT_TRUE(o.axtop);
  });
  // The servant state is global, so it is put back to its defaults before the test ends; a later
  // test in the same process would otherwise still run as a servant.
  sl = MslaveState{};
  EXPECT_THAT(out, HasSubstr(kCreatedLine));
}

// One stop to provoke: `want` is the closing "E-" message, and `lines` are other texts that must
// appear in the same output.
struct StopCase {
  const char* name;
  const char* missing;  // file removed after writing the pair, or ""
  const char* want;
  std::vector<const char*> lines;
};

TEST_F(AuxOpen, MissingFilesStopWithTheNameTriedAndTheCommandFile) {
  const std::vector<StopCase> cases = {
      {"statement", "m.axs", "E-Unable to open Auxiliary Statement file",
       {"%% Unable to open Auxiliary Statement file: ", "Inputs have been taken from the Command file: sim.cmf"}},
      {"table", "m.axt", "E-Unable to open Auxiliary Table file",
       {"%% Unable to open Auxiliary Table file: ", "Inputs have been taken from the Command file: sim.cmf"}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::Model m = fixture::trevo12();
    m.name = "m";
    fixture::write_model(dir_.string(), m);
    // Both files are written and one is then taken away, so each case stops for one known file
    // while its partner is there to be opened.
    fs::remove(path(c.missing));
    // The call runs in a child that must exit with status 1. The case name also labels the
    // captured output, so it has to be the same in read_captured and differ between cases.
    HV_EXPECT_EXIT_CAPTURED(open(path("m")), 1, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    for (const char* l : c.lines) EXPECT_THAT(out, HasSubstr(l));
    // The slash and suffix show that the message gives the full name tried: the preset ".../m"
    // must be reported as ".../m.axs" or ".../m.axt".
    EXPECT_THAT(out, HasSubstr(std::string("/") + c.missing));
    EXPECT_THAT(out, HasSubstr(c.want));
  }
}

TEST_F(AuxOpen, CommandFileWithoutTheStatement) {
  fixture::Model m = fixture::trevo12();
  m.name = "preset";
  fixture::write_model(dir_.string(), m);
  // The stored Command file has a statement, but not the one naming the auxiliary files, so mgoaxf
  // finds nothing there to replace the names with.
  cmftest::store_lines({"log file = no ;"});
  hvseha("off", e_);
  // The model program keeps its preset names.
  filetest::terminal_of([&] {
    const Opened o = open(path("preset"), true);
    EXPECT_EQ(std::string(tf_trim(o.axsfil)), path("preset"));
    EXPECT_TRUE(o.axtop);
  });
  // The interpreter cannot do without them.
  auto dx = [this] {
    // Unlike the "mg" call above, this one starts from blank names, so nothing is left to fall
    // back on and the run must stop.
    std::string axsfil(512, ' '), axtfil(512, ' ');
    std::int32_t su = 0, tu = 0;
    bool so = false, to = false;
    mgoaxf("dx", axsfil, axtfil, su, tu, so, to, true, hvcm(), e_);
  };
  HV_EXPECT_EXIT_CAPTURED(dx(), 1, "dx");
  const std::string out = testing_child::read_captured("dx").out;
  EXPECT_THAT(out, HasSubstr("%% Auxiliary file names not specified"));
  EXPECT_THAT(out, HasSubstr("E-Auxiliary file names not specified"));
}

// ---- the Statement head --------------------------------------------------------

TEST_F(AuxOpen, HeadStopsForWrongVersionMissingMarkerAndShortRecord) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> alter;
    std::vector<const char*> lines;
  };
  // Gives the index of the marker's record, with its data in the records that follow. For a marker
  // that is not there it gives r.size(), which the callers would use unchecked, so ask only for
  // markers the fixture writes.
  auto at = [](std::vector<std::string>& r, const char* marker) {
    return static_cast<std::size_t>(std::find(r.begin(), r.end(), std::string(marker)) - r.begin());
  };
  // Each case damages a good set of records in one place. Record 0 is the marker "XSVN" and record
  // 1 its version, so "version61" rewrites record 1, while "noxsvn" drops both and the version is
  // reported as 0. The two short cases keep the marker but cut a data record, which must give a
  // read error and not a header error.
  const std::vector<Case> cases = {
      {"version61", [](std::vector<std::string>& r) { r[1] = "    " + le32(61); },
       {" [RQVNO=62 but version number on AXS/DXS file is 61.]",
        "%% This AXS/DXS file must have been written by a different version of MERQO.",
        "It is not compatible with the program you are running.",
        "You need to rerun the current version of MERQO first.", "E-Incompatible Auxiliary files"}},
      {"noxsvn", [](std::vector<std::string>& r) { r.erase(r.begin(), r.begin() + 2); },
       {" [RQVNO=62 but version number on AXS/DXS file is 0.]", "E-Incompatible Auxiliary files"}},
      {"nodxen",
       [&](std::vector<std::string>& r) {
         const std::size_t k = at(r, "DXEN");
         // The end of the range is exclusive, so k to k + 2 removes the marker and the one data
         // record after it. With the marker alone gone, its data would be left behind as a stray
         // record.
         r.erase(r.begin() + static_cast<std::ptrdiff_t>(k), r.begin() + static_cast<std::ptrdiff_t>(k + 2));
       },
       {"unable to find header 'DXEN'.", "E-Header \"DXEN\" not found"}},
      {"shortbenf", [&](std::vector<std::string>& r) { r[at(r, "BENF") + 1] = "    " + le32(3); },
       {"**STOP since error during read from unit number", "E-Read error"}},
      {"shortbpnf", [&](std::vector<std::string>& r) { r[at(r, "BPNF") + 4] = "    short"; },
       {"**STOP since error during read from unit number", "E-Read error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> r = fixture::axs_records(fixture::trevo12());
    c.alter(r);
    write_axs("h.axs", r);
    // The file is opened inside the child as well, so the parent is left with no open unit on
    // "h.axs" when the next case rewrites it.
    HV_EXPECT_EXIT_CAPTURED(
        {
          const std::int32_t u = open_axs("h.axs");
          AxsHead head;
          std::string e(70, ' ');
          mgraxs(u, kAxsVersion, head, e);
        },
        1, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    for (const char* l : c.lines) EXPECT_THAT(out, HasSubstr(l));
  }
}

TEST_F(AuxOpen, HeadFillsTheRecordsAndTheFirstReadCopies) {
  struct Case {
    const char* name;
    std::int32_t numcp;
    bool extra_records;  // records between the groups, "XSVN" moved to the end
  };
  for (const Case& c : {Case{"plain", 0, false}, Case{"complementarities", 3, true}}) {
    SCOPED_TRACE(c.name);
    // Both cases fill the same global tables. Without these resets a figure left by the first case
    // could satisfy a check in the second.
    reset_mqmgcom1();
    reset_engine_counts();
    fixture::Model m = fixture::trevo12();
    m.complementarities.resize(static_cast<std::size_t>(c.numcp));
    m.head.flags[fixture::PGDODS] = true;
    m.head.numas = 4;
    // Nine different values, so that a mix-up shows: the first must arrive in mxdxrs, the eighth
    // in mxdxns and the ninth in mxdxstr.
    m.head.dx = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::string> r = fixture::axs_records(m);
    if (c.extra_records) {
      // The version marker and its record are lifted off the front and put back at the very end,
      // with an unknown record added in between. The same figures must still come out, so the
      // reader may not depend on the order of the groups or on their being adjacent.
      const std::vector<std::string> version(r.begin(), r.begin() + 2);
      r.erase(r.begin(), r.begin() + 2);
      r.insert(r.begin() + 6, "    extra record between the groups");
      r.insert(r.end(), version.begin(), version.end());
    }
    write_axs("h.axs", r);
    const std::int32_t u = open_axs("h.axs");
    AxsHead head;
    std::string e(70, ' ');
    mgraxs(u, kAxsVersion, head, e);
    const Mqmgcom1& t = mqmgcom1();
    EXPECT_EQ(t.numst, 7);
    EXPECT_EQ(t.numss, 2);
    EXPECT_EQ(t.numcs, 6);
    EXPECT_EQ(t.numig, 21);
    EXPECT_EQ(t.tcsrig, 13);
    EXPECT_EQ(t.numfm, 2);
    EXPECT_EQ(t.numfl, 2);
    EXPECT_EQ(t.ncsstn, 10);
    EXPECT_EQ(t.mxdxstr, 9);
    EXPECT_EQ(dxinc1().mxdxrs, 1);
    EXPECT_EQ(dxinc1().mxdxns, 8);
    EXPECT_EQ(dxinc5().numin, 6);
    EXPECT_EQ(dxcomp().numcp, c.numcp);
    // The flag follows from the count: 0 complementarities must give false and 3 must give true.
    EXPECT_EQ(head.pgdocp, c.numcp != 0);
    EXPECT_TRUE(head.pgdowr);
    EXPECT_TRUE(mgrun1().pgdowr);
    EXPECT_EQ(head.nwrpg, 1);
    EXPECT_EQ(std::string(tf_trim(head.datexs)), "at 12:13:51 on 28-SEP-2018");
    EXPECT_EQ(std::string(tf_trim(head.inffil)), "trevo12.inf");
    EXPECT_EQ(head.numigo, 21);
    EXPECT_EQ(head.numwro, 1);
    EXPECT_EQ(head.numflo, 2);
    EXPECT_EQ(head.naspg, 4);
    EXPECT_TRUE(head.dodso);
    EXPECT_TRUE(head.dowro);
    // The next case writes "h.axs" again, so the unit is closed here, keeping the file.
    fio::close(u, fio::Disposal::keep);
  }
}

// ---- the loop splitter -----------------------------------------------------------

// A short name for each record: a marker, a group's kind and number, a loop
// mark "b<g>"/"e<g>", or "head".
std::string record_name(const std::string& p) {
  if (p.size() == 4) return p;
  // A loop mark is 11 bytes long: 4 leading bytes, "lp", a 4-byte group number with its low byte
  // first, then 'b' or 'e'. The bytes "    lp", le32(4), "e" thus become "e4". Only the low byte
  // of the number is read, so the names are right for groups up to 255.
  if (p.size() == 11 && p.compare(4, 2, "lp") == 0) {
    const auto g = static_cast<std::uint32_t>(static_cast<unsigned char>(p[6]));
    return std::string(1, p[10]) + std::to_string(g);
  }
  // Any other group record has the same layout without the closing letter, 10 bytes in all, so
  // group 3 of kind "fm" becomes "fm3".
  if (p.size() == 10) return p.substr(4, 2) + std::to_string(static_cast<unsigned char>(p[6]));
  return "head";
}

// Reads from wherever the unit stands and does not rewind. The splitter must therefore leave its
// files placed at their first record, and a second call on the same unit would return nothing.
std::vector<std::string> records_on(std::int32_t unit) {
  std::vector<std::string> out;
  std::string data;
  while (fio::read_record(unit, data) == 0) out.push_back(record_name(data));
  return out;
}

fixture::Group g(const char* kind) { return fixture::Group{kind, 1, 1, 1, {}, 'n'}; }

// Loops and files go in the same order, so files[k] belongs to loops[k]. The numbers in switch_to
// are places in the unit list counted from 1: 1 is the Statement file itself and k + 2 is the file
// of loops[k].
struct SplitCase {
  const char* name;
  std::vector<fixture::Group> groups;
  std::vector<fixture::Loop> loops;
  std::vector<std::vector<std::string>> files;  // records of each loop's file
  std::vector<int> switch_to;                   // per loop record: unit_list entry
};

class AxsSplit : public auxtest::AuxFilesTest {};

TEST_F(AxsSplit, EachLoopGetsAFileAndEachLoopRecordItsSource) {
  // In the nested case the inner loop's begin mark "b3" stands in both files, but its end "e5"
  // only in its own, so the outer file goes from "b3" straight to "ds6". The four loop records
  // then switch to entries 2, 3, 2, 1: into OUTER, into INNER, back to OUTER at INNER's end, and
  // back to the Statement file at OUTER's end.
  const std::vector<SplitCase> cases = {
      {"no loop", {g("st"), g("fm"), g("wr")}, {}, {}, {}},
      {"two in sequence",
       {g("st"), g("lp"), g("fm"), g("lp"), g("lp"), g("wr"), g("lp")},
       {{"L1", 2, 4, 1, 1, 1}, {"L2", 5, 7, 2, 1, 1}},
       {{"b2", "fm3", "e4"}, {"b5", "wr6", "e7"}},
       {2, 1, 3, 1}},
      {"one nested",
       {g("lp"), g("fm"), g("lp"), g("wr"), g("lp"), g("ds"), g("lp")},
       {{"OUTER", 1, 7, 1, 1, 1}, {"INNER", 3, 5, 2, 1, 2}},
       {{"b1", "fm2", "b3", "ds6", "e7"}, {"b3", "wr4", "e5"}},
       {2, 3, 2, 1}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_mqmgcom1();
    fixture::Model m;
    m.groups = c.groups;
    m.loops = c.loops;
    fixture::write_axs(path("s.axs"), fixture::axs_records(m));
    const std::int32_t axsun = filetest::new_unit("AXSUN ");
    split_axs_loops(axsun, path("s.axs"));
    const list_int& ul = axs_splitting().unit_list;
    // One entry for the Statement file plus one for each loop. This is an ASSERT because the
    // entries are fetched by position below.
    ASSERT_EQ(list_int_size(ul), static_cast<std::int32_t>(c.files.size() + 1));
    EXPECT_EQ(list_int_get(ul, 1), axsun);
    EXPECT_FALSE(fio::is_open(axsun));
    EXPECT_EQ(temp_files(), c.files.size());  // the copy of the outer records is gone
    for (std::size_t k = 0; k < c.files.size(); ++k) {
      // k counts from 0 and the list from 1 with the Statement unit first, hence k + 2: the first
      // loop's file is entry 2.
      const std::int32_t u = list_int_get(ul, static_cast<std::int32_t>(k + 2));
      EXPECT_EQ(records_on(u), c.files[k]) << "loop " << k + 1;
      // Each split file must also be registered with the action "delete"; the record found here is
      // what marks it for removal at the end of a run.
      const file_termination* node = find_file_handle(u);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(std::string(tf_trim(node->file_description)), "AXS split");
      EXPECT_EQ(std::string(tf_trim(node->faction)), "delete");
    }
    // The loop records as the Table file gives them.
    Mqmgcom1& t = mqmgcom1();
    // The marks come in the order of the loop records. Only their begin or end type is filled in,
    // which is enough for assign_loop_axs_files to pair them.
    const std::vector<fixture::LoopMark> marks = fixture::loop_marks(m);
    t.numloopig = static_cast<std::int32_t>(marks.size());
    for (std::size_t k = 0; k < marks.size(); ++k) t.loopigarray[k].beginendtype = marks[k].be;
    assign_loop_axs_files(t.numloopig);
    for (std::size_t k = 0; k < c.switch_to.size(); ++k) {
      EXPECT_EQ(t.loopigarray[k].switch_axsun, list_int_get(ul, c.switch_to[k])) << "record " << k + 1;
    }
    // Closing also deletes the files, so their records have to be read before this call.
    close_axs_split_files();
    EXPECT_EQ(temp_files(), 0u);
    std::string e(70, ' ');
    std::int32_t u = axsun;
    hvunit("end", u, e);
  }
}

TEST_F(AxsSplit, LongRecordsAreCopiedWhole) {
  fixture::Model m;
  m.groups = {g("lp"), g("fm"), g("lp")};
  m.loops = {{"L", 1, 3, 1, 1, 1}};
  std::vector<std::string> r = fixture::axs_records(m);
  const std::string big = "    " + std::string(50000, 'x');
  // The last record is the loop's end mark. Inserting just before it keeps the long record inside
  // the loop, so it must land in the loop's file.
  r.insert(r.end() - 1, big);
  fixture::write_axs(path("s.axs"), r);
  split_axs_loops(filetest::new_unit("AXSUN "), path("s.axs"));
  const std::int32_t u = list_int_get(axs_splitting().unit_list, 2);
  std::string data;
  // The first two reads pass over the begin mark and the "fm" record; the third must bring back
  // all 50004 bytes, the 4 leading ones included.
  ASSERT_EQ(fio::read_record(u, data), 0);
  ASSERT_EQ(fio::read_record(u, data), 0);
  ASSERT_EQ(fio::read_record(u, data), 0);
  EXPECT_EQ(data, big);
  close_axs_split_files();
}

TEST_F(AxsSplit, BadRecordsStopWithTheReadError) {
  fixture::Model m;
  m.groups = {g("st"), g("lp"), g("fm"), g("lp")};
  m.loops = {{"L", 2, 4, 1, 1, 1}};
  // The damage is appended to a complete file with one loop, so the splitter has already met that
  // loop when it reaches the bad record. That gives the check on the TEMP folder below something
  // to catch.
  const std::string good = fixture::frame_records(fixture::axs_records(m));
  struct Case {
    const char* name;
    std::string bytes;
  };
  // A valid version group followed by the end mark of group 4, with no begin mark before it. The
  // framing is correct, so only the pairing of loop marks can refuse it.
  const std::string endfirst = fixture::frame_records({"XSVN", "    " + le32(62), "    lp" + le32(4) + "e"});
  // The first three cases break the length fields round a record: 0xfffffff0 is -16 as a signed
  // length; a length of 20 is followed by only 4 bytes; and a record opened with length 4 is
  // closed with length 5.
  const std::vector<Case> cases = {
      {"negative", good + le32(0xfffffff0u)},
      {"past the end", good + le32(20) + "abcd"},
      {"trailing length", good + le32(4) + "abcd" + le32(5)},
      {"end before begin", endfirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filetest::put(path("bad.axs"), c.bytes);
    HV_EXPECT_EXIT_CAPTURED(split_axs_loops(filetest::new_unit("AXSUN "), path("bad.axs")), 1, c.name);
    const std::string out = testing_child::read_captured(c.name).out;
    EXPECT_THAT(out, HasSubstr("Bad Read in axs file"));
    EXPECT_THAT(out, HasSubstr("/bad.axs"));
    EXPECT_THAT(out, HasSubstr("split_axs_loops"));
    EXPECT_EQ(temp_files(), 0u) << out;
  }
}

TEST_F(AxsSplit, SplitFilesGoWhenTheRunStops) {
  fixture::Model m;
  m.groups = {g("lp"), g("fm"), g("lp"), g("lp"), g("lp")};
  // Two loops, so two files must exist in the child before it stops; otherwise it aborts, which
  // does not match the expected status 1. The second loop has nothing between its marks and still
  // gets a file.
  m.loops = {{"L1", 1, 3, 1, 1, 1}, {"L2", 4, 5, 1, 1, 1}};
  fixture::write_axs(path("s.axs"), fixture::axs_records(m));
  HV_EXPECT_EXIT_CAPTURED(
      {
        split_axs_loops(filetest::new_unit("AXSUN "), path("s.axs"));
        if (temp_files() != 2) std::abort();
        error_stop("TEST", "E-Stopped on purpose", user_err_id);
      },
      1, "stopped");
  // The child uses the same TEMP folder, as it is named after the test, so the parent can see that
  // the stop removed both files.
  EXPECT_EQ(temp_files(), 0u);
}

TEST_F(AxsSplit, UnpairedLoopTableStops) {
  fixture::Model m;
  m.groups = {g("lp"), g("fm"), g("lp")};
  m.loops = {{"L", 1, 3, 1, 1, 1}};
  fixture::write_axs(path("s.axs"), fixture::axs_records(m));
  split_axs_loops(filetest::new_unit("AXSUN "), path("s.axs"));
  Mqmgcom1& t = mqmgcom1();
  // A single begin mark with a count of 1 leaves a loop open when the records run out. The
  // expected exit status is 4, not the 1 of the other stops here.
  t.loopigarray[0].beginendtype = 'b';
  HV_EXPECT_EXIT_CAPTURED(assign_loop_axs_files(1), 4, "stack");
  EXPECT_THAT(testing_child::read_captured("stack").out, HasSubstr("Stack not done"));
  // The split was made in the parent before the child was started, so the parent closes its own
  // files here.
  close_axs_split_files();
}

}  // namespace
}  // namespace hv
