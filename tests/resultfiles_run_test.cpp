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
