// The files of a whole run of the result-file reader and the end of that
// run: the companion SLC, UDC, AVC and CVL files with their headers, the
// XAC and Display files, the work files, what the end of the run keeps,
// deletes and reports, and every refusal as one Command-file edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cmf/coef_files.h"
#include "compare/harparse.h"
#include "resultfiles_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using resultfiles::drive;
using resultfiles::Outcome;
using resultfiles::RunSpec;
using testing_child::read_file;
using testing_child::split_lines;
using Names = std::vector<std::string>;

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}

std::string golden(const std::string& name) {
  return read_file(std::string(HV_SOURCE_DIR) + "/tests/golden/resultfiles/" + name);
}

// The header names of a Header Array file after its creation headers.
Names headers_after_creation(const fs::path& file) {
  const vxparse::File f = vxparse::ParseFile(file.string());
  EXPECT_TRUE(f.ok) << file << ": " << f.error;
  Names n = f.Names();
  const auto hs = std::find(n.begin(), n.end(), "XXHS");
  const auto td = std::find(n.begin(), n.end(), "XXTD");
  return Names(std::min(hs, td), n.end());
}

// A simulating run that writes every companion file: three calculations
// of 2, 4 and 6 steps over 2 subintervals, with displays.
RunSpec full_run(const std::string& name) {
  RunSpec r(name, {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;", "equations file = sim ;",
               "udc file = yes ;", "avc file = yes ;", "extrapolation accuracy file = yes ;"});
  r.s.report = true;
  r.m.args.pgdods = true;
  r.m.args.nsint = 2;
  return r;
}

TEST(ResultRun, SimulatingRunWritesCompanionFilesAndKeepsResults) {
  const Outcome r = drive(full_run("full"));
  const std::string dump = read_file((r.dir / "result-files.txt").string());
  // While the run went on: every file opened, the work files among them.
  EXPECT_NE(dump.find("doslc=T slcop=T delnewslc=F slcfil=sim.slc\n"
                      "wrudc=T udcfil=sim.udc wravc=T avcfil=sim.avc\n"
                      "wrcvl=F cvlfil=\n"
                      "slxop=T dspop=T kpdsp=T dspfil=sim.dis ldspf=7\n"
                      "rdtop=T assertfail=sim-assert-arith-fail.har\n"
                      "open swk=T pwk=T dwk=T iwk=T ewk=F e2k=F pns=F ens=F sbt=F css=F kpeqs=F\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("nsint=2"), std::string::npos) << dump;
  // At its end: results kept, work files gone.
  for (const char* kept : {"sim.eq4", "sim.sl4", "sim.slc", "sim.udc", "sim.avc", "sim.xac", "sim.dis"})
    EXPECT_TRUE(fs::exists(r.dir / kept)) << kept;
  for (const char* gone : {"sim.rdt", "sim-assert-arith-fail.har", "sim.swk", "sim.pwk", "sim.dwk", "sim.iwk"})
    EXPECT_FALSE(fs::exists(r.dir / gone)) << gone;
  EXPECT_NE(r.out.find("(Will produce UDC file.)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Extrapolation Accuracy file is"), std::string::npos) << r.out;
  // The driver does not know the current folder.
  EXPECT_NE(r.out.find(" (Inputs have been taken from the Command file \"sim.cmf\")"), std::string::npos) << r.out;

  // Each file holds its own headers in order.
  EXPECT_EQ(headers_after_creation(r.dir / "sim.sl4"),
            (Names{"XXHS", "XXTD", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN", "PGNM", "WDIR", "CMDL", "MQFL", "STFL",
                   "XXTT", "TSFN", "CMDF", "CMFN"}));
  EXPECT_EQ(headers_after_creation(r.dir / "sim.slc"), (Names{"XXHS", "XXTD", "XXWT", "XXNB", "XXTT", "TSFN", "CMFN"}));
  for (const char* f : {"sim.udc", "sim.avc"})
    EXPECT_EQ(headers_after_creation(r.dir / f), (Names{"XXTD", "XXWT", "XXNB", "XXTT", "TSFN", "CMFN"})) << f;
  const vxparse::File slc = vxparse::ParseFile((r.dir / "sim.slc").string());
  EXPECT_EQ(slc.Find("XXHS")->Lines().at(0), "This SLC file was created");

  // The XAC text header and the report file, against golden files.
  const Names xac = split_lines(read_file((r.dir / "sim.xac").string()));
  const auto end = std::find_if(xac.begin(), xac.end(), [](const std::string& l) { return l.rfind("!", 0) == 0; });
  std::string head;
  for (auto it = xac.begin(); it != end; ++it) head += *it + "\n";
  EXPECT_EQ(head, golden("xac_header.txt"));
  // The report file up to the status block of the run's end.
  std::string report = replace_all(read_file((r.dir / "report.txt").string()), r.dir.string(), "<DIR>");
  report.resize(std::min(report.size(), report.find("TotalElapsedSeconds")));
  EXPECT_EQ(report, golden("run_report.txt"));
}

TEST(ResultRun, WorkFilesKeptUnderDebugOption124) {
  RunSpec run = full_run("debug124");
  run.s.debug = {124};
  const Outcome r = drive(run);
  for (const char* kept : {"sim.swk", "sim.pwk", "sim.iwk"}) EXPECT_TRUE(fs::exists(r.dir / kept)) << kept;
  for (const char* gone : {"sim.rdt", "sim-assert-arith-fail.har", "sim.dwk"}) EXPECT_FALSE(fs::exists(r.dir / gone)) << gone;
}

TEST(ResultRun, ErrorEndDeletesIncompleteEquationsFile) {
  RunSpec run = full_run("error");
  run.end = setup_driver::RunEnd::error;
  run.status = 1;
  const Outcome r = drive(run);
  EXPECT_FALSE(fs::exists(r.dir / "sim.eq4"));
  EXPECT_NE(r.out.find(" (Incomplete new Equations file has been deleted.)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n \n Inputs have been taken from the Command file\n sim.cmf\n"), std::string::npos) << r.out;
}

TEST(ResultRun, RunWithoutSimulationWritesCvlFile) {
  RunSpec run("cvl", {"CVL file = yes ;"});
  run.m.args.pgdsim = false;
  run.m.args.pgdoeq = false;
  const Outcome r = drive(run);
  EXPECT_NE(r.out.find("(Will write CVL file)"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(r.dir / "sim.sl4"));
  EXPECT_EQ(headers_after_creation(r.dir / "sim.cvl"),
            (Names{"XXHS", "XXTD", "XXWT", "XXNB", "MQFL", "XXTT", "TSFN", "CMDF", "CMFN"}));
  const vxparse::File cvl = vxparse::ParseFile((r.dir / "sim.cvl").string());
  EXPECT_EQ(cvl.Find("CMDF")->Lines(), Names{"CVL file = yes ;"});
  const std::string dump = read_file((r.dir / "result-files.txt").string());
  // The RDT file takes the Command file's root, its failure file after it.
  EXPECT_NE(dump.find("rdtop=T assertfail=sim-assert-arith-fail.har\n"), std::string::npos) << dump;
}

// Edge cases of the companion and work files: one edit each, with what the
// dump of the settled files holds, what the terminal shows and which files
// are there after the end of the run.
TEST(ResultRun, EdgeCases) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    void (*edit)(RunSpec&);
    Names dump, out, present, absent;
  };
  const auto no_sim = [](RunSpec& r) {
    r.m.args.pgdsim = false;
    r.m.args.pgdoeq = false;
  };
  const std::vector<Case> cases = {
      // Three subintervals handed over by the main program.
      {"euler_no_extrap", {"method = euler ;", "steps = 4 ;"}, [](RunSpec& r) { r.m.args.nsint = 3; },
       {"nsint=1\n"}, {}, {}, {}},
      // Debug option 130 admits the path method.
      {"path_keeps_subintervals", {"method = path ;", "steps = 4 ;"},
       [](RunSpec& r) {
         r.m.args.nsint = 3;
         r.s.debug = {130};
       },
       {"nsint=3\n"}, {}, {}, {}},
      {"slc_no", {"steps = 2 ;", "slc file = no ;"}, nullptr,
       {"doslc=T slcop=T delnewslc=T slcfil=sim.slc\n"}, {"(Will not produce SLC file.)"}, {}, {"sim.slc"}},
      {"udc_on_command_line", {"steps = 2 ;", "udc file = no ;", "avc file = yes ;"},
       [](RunSpec& r) { r.m.args.cl.udcset = true; },
       {"wrudc=T udcfil=sim.udc wravc=T avcfil=sim.avc\n"}, {"[Will produce UDC file (command line).]"},
       {"sim.udc", "sim.avc"}, {}},
      {"cvl_in_simulation", {"steps = 2 ;", "CVL file = yes ;"}, nullptr, {"wrcvl=F"},
       {"Ignoring request to write CVL file since are doing simulation."}, {}, {"sim.cvl"}},
      {"cvl_four_letters", {"CVL file = yess ;"}, no_sim, {"wrcvl=T cvlfil=yess.cvl\n"}, {}, {"yess.cvl"}, {}},
      {"display_named", {"display file = out.txt ;"},
       [](RunSpec& r) {
         r.m.args.pgdsim = r.m.args.pgdoeq = false;
         r.m.args.pgdods = true;
       },
       {"dspop=T kpdsp=T dspfil=out.txt ldspf=7\n", "nioufl=1\n"}, {}, {"out.txt"}, {"sim.dis"}},
      {"subtotals_one_subinterval", {"method = euler ;", "steps = 2 ;"},
       [](RunSpec& r) { r.m.args.nsubto = 2; }, {"pns=F ens=T"}, {}, {}, {"sim.pn0", "sim.en0"}},
      {"sharing_not_relevant", {}, [](RunSpec& r) {
         r.m.args.pgdsim = r.m.args.pgdoeq = false;
         r.m.nzshm = true;
       },
       {"shared fga=F mv=F sol1=F mstsol=F sim=F\n"},
       {"[Memory sharing not relevant since not doing simulation or saving Equations file.]"}, {}, {}},
      {"sharing_work_files", {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;"},
       [](RunSpec& r) { r.m.nzshm = true; }, {"shared fga=T mv=T sol1=T mstsol=T sim=T\n"}, {}, {},
       {"sim.fak", "sim.mvk", "sim.s1k", "sim.msk", "sim.smk"}},
      {"dump_without_simulation", {}, [](RunSpec& r) {
         r.m.args.pgdsim = r.m.args.pgdoeq = false;
         r.s.debug = {248};
       },
       {"dumpcuv=T sim-DumpCUV.har\n"}, {}, {"sim-DumpCUV.har"}, {}},
      {"automatic_accuracy", {"automatic accuracy = yes ;"}, nullptr, {"doaal=T aalfil=sim.aal"}, {}, {"sim.aal"},
       {}},
      {"temporary_rdt", {}, [](RunSpec& r) {
         r.m.args.pgdsim = r.m.args.pgdoeq = false;
         r.cmf = "";
       },
       {"rdtop=T assertfail=hvxx1-assert-arith-fail.har\n"}, {}, {}, {"hvxx1.rdt"}},
  };
  for (const Case& c : cases) {
    RunSpec run(std::string("edge-") + c.name, c.lines);
    if (c.edit != nullptr) c.edit(run);
    const Outcome r = drive(run);
    const std::string dump = read_file((r.dir / "result-files.txt").string());
    for (const std::string& d : c.dump) EXPECT_NE(dump.find(d), std::string::npos) << c.name << ": " << d << "\n" << dump << r.out;
    for (const std::string& o : c.out) EXPECT_NE(r.out.find(o), std::string::npos) << c.name << ": " << o << "\n" << r.out;
    for (const std::string& f : c.present) EXPECT_TRUE(fs::exists(r.dir / f)) << c.name << ": " << f;
    for (const std::string& f : c.absent) EXPECT_FALSE(fs::exists(r.dir / f)) << c.name << ": " << f;
  }
}

TEST(ResultRun, ServantTakesTheFilesOfItsMaster) {
  RunSpec run("servant", {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;", "display file = d.dis ;"});
  resultfiles::servant_with_files(run, 2);
  run.m.args.pgdods = true;
  const Outcome r = drive(run);
  const std::string dump = read_file((r.dir / "result-files.txt").string());
  EXPECT_NE(dump.find("slnfil=srv.sl4"), std::string::npos) << dump << r.out;
  EXPECT_NE(dump.find("slcfil=srv.slc\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("dspop=F"), std::string::npos) << dump;
  EXPECT_NE(dump.find("assertfail=srv-assert-arith-fail-ms2.har\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("open swk=T pwk=T dwk=T iwk=T"), std::string::npos) << dump;
  EXPECT_FALSE(fs::exists(r.dir / "d.dis"));
}

TEST(ResultRun, XacTextHeaderEdges) {
  struct Case {
    bool extrap, partial;
    std::int32_t nmstsl;
    std::array<std::int32_t, 3> mstsl;
    Names records;
  };
  const Case cases[] = {
      {true, false, 2, {4, 8, 0}, {"", "  Results shown in the extrapolation part of this file are",
                                   "   4-step,  8-step  and extrapolated results."}},
      {true, false, 1, {6, 0, 0}, {"", "  Results shown in the extrapolation part of this file are",
                                   "   6-step  and extrapolated results."}},
      {true, false, 0, {0, 0, 0}, {"", "  Results shown in the extrapolation part of this file are", "   "}},
      {false, true, 1, {5, 0, 0}, {"", "  (Partial results from each of the 5 steps are shown here.)"}},
      {true, true, 1, {5, 0, 0}, {"", "  Results shown in the extrapolation part of this file are",
                                  "   5-step  and extrapolated results.", "",
                                  "  (Partial results from each step are also shown here.)"}},
  };
  for (const Case& c : cases) {
    std::string e(70, ' ');
    EXPECT_EQ(xac_text_header(c.extrap, c.partial, c.nmstsl, c.mstsl, e), c.records) << c.nmstsl;
  }
}

}  // namespace
}  // namespace hv
