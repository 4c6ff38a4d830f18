// Every refusal of the result-file reader, each one edit of a simulating
// run's Command file (or of the program's flags), with its text and exit
// status: 1 for a user error, 4 for an internal one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resultfiles_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using resultfiles::drive;
using resultfiles::RunSpec;

struct Case {
  const char* name;
  std::vector<std::string> lines;  // added to the base Command file
  const char* text;
  int status = 1;
  void (*edit)(RunSpec&) = nullptr;
};

// Extrapolation from three Gragg calculations over two subintervals.
const std::vector<std::string> kBase = {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;"};

void no_simulation(RunSpec& r) {
  r.m.args.pgdsim = false;
  r.m.args.pgdoeq = false;
}
void earlier_files(RunSpec& r) {
  r.files = {{"base.eq4", resultfiles::earlier_equations_file()}, {"base.slc", resultfiles::earlier_equations_file()}};
}
void input_data_file(RunSpec& r) {
  setup_driver::FileRow row;
  row.name = "input";
  row.type = "old";
  r.s.files = {row};
  r.files = {{"in.har", "data"}, {"in.sl4", "data"}};
}

// `name` and every numbered temporary name with `suffix` (hvxx1 to hvx99).
std::vector<std::string> taken_names(const std::string& name, const std::string& suffix) {
  std::vector<std::string> names{name};
  for (int i = 1; i <= 99; ++i) {
    const std::string num = std::to_string(i);
    names.push_back(std::string("hvxxx").substr(0, 5 - num.size()) + num + suffix);
  }
  return names;
}

const std::vector<Case> kCases = {
    // Equations and Solution files.
    // The grammar lets the updated-values words through.
    {"range_value", {"range test initial values = both ;"}, "E-Unexpected range test initial values"},
    {"bcv_file", {"BCV file = x ;"}, "E-BCV files no longer produced"},
    {"no_sim_eq", {"use equations file a ;"}, "E-Cannot do sim so cannot use Eq file", 1,
     [](RunSpec& r) { r.m.args.pgdms = false; }},
    // The opener itself stops on a missing old file outside recovery.
    {"eq_missing", {"use equations file nothere ;"}, "%% UNABLE TO OPEN FILE 'nothere.eq4'."},
    {"eq_missing_rec", {"use equations file nothere ;"}, "E-Could not open Equations file", 1,
     [](RunSpec& r) { r.m.recovery = true; }},
    {"bcv_use", {"use equations file base ;", "use bcv file x ;"}, "E-Use BCV file no longer supported", 1,
     earlier_files},
    {"slc_missing", {"use equations file base ;", "use slc file none ;"}, "%% UNABLE TO OPEN FILE 'none.slc'.", 1,
     earlier_files},
    {"slc_missing_rec", {"use equations file base ;", "use slc file none ;"}, "E-Could not open existing SLC file", 1,
     [](RunSpec& r) {
       earlier_files(r);
       r.m.recovery = true;
     }},
    {"sln_unnamed", {}, "E-Solution file name not specified", 1, [](RunSpec& r) { r.cmf = "sim.txt"; }},
    // Outside recovery the opener stops first.
    {"sln_unopened", {}, "E-Unable to open Solution file", 1,
     [](RunSpec& r) {
       r.folders = {"sim.sl4"};
       r.m.recovery = true;
     }},
    {"axt_stamp", {}, "E-Time/date stamp not found on AXT/DXT file", 4, [](RunSpec& r) { r.m.axt_stamp = false; }},
    // Coefficient, XAC and Display files.
    {"avc_without_udc", {"udc file = no ;", "avc file = yes ;"}, "E-AVC/SLC/UDC problem"},
    {"cvl_unopened", {"CVL file = out ;"}, "E-Unable to open CVL file", 1,
     [](RunSpec& r) {
       no_simulation(r);
       r.folders = {"out.cvl"};
     }},
    {"slc_clash", {"use equations file base ;", "solution file = base ;"}, "E-Old/new SLC name clash", 1,
     earlier_files},
    {"slc_unopened", {}, "E-Unable to open new SLC file", 1, [](RunSpec& r) { r.folders = {"sim.slc"}; }},
    {"udc_unopened", {"udc file = yes ;"}, "E-Unable to open UDC file", 1, [](RunSpec& r) { r.folders = {"sim.udc"}; }},
    {"avc_unopened", {"udc file = yes ;", "avc file = yes ;"}, "E-Unable to open AVC file", 1,
     [](RunSpec& r) { r.folders = {"sim.avc"}; }},
    {"xac_unopened", {"extrapolation accuracy file = yes ;"}, "E-Could not open XAC file", 1,
     [](RunSpec& r) { r.folders = {"sim.xac"}; }},
    {"dsp_unnamed", {}, "E-Display file name not specified", 1,
     [](RunSpec& r) {
       no_simulation(r);
       r.m.args.pgdods = true;
       r.cmf = "sim.txt";
     }},
    {"dsp_unopened", {}, "E-Display file not opened", 1,
     [](RunSpec& r) {
       r.m.args.pgdods = true;
       r.folders = {"sim.dis"};
     }},
    {"servant_slc", {}, "E-Could not open existing SlaveSLCFile", 4,
     [](RunSpec& r) {
       r.s.servant = true;
       r.s.kmstsl = 2;
       r.s.master_cmf = "master.cmf";
       r.m.servant_stem = "srv";
       r.m.recovery = true;
     }},
    {"servant_calc1", {}, "E-Unexpected ThisSlaveKMSTSL value", 4,
     [](RunSpec& r) { resultfiles::servant_with_files(r, 1); }},
    {"servant_sbt", {}, "E-Unable to open SBT file", 1,
     [](RunSpec& r) {
       resultfiles::servant_with_files(r, 2);
       r.m.args.nsubto = 1;
       r.files.emplace_back("srv.pn0", "x");
       r.files.emplace_back("srv.en0", "x");
       r.m.recovery = true;
     }},
    // Outputs that would replace inputs: nothing is written over them.
    {"dsp_replaces_input", {"file input = in.har ;", "display file = in.har ;"},
     "%% The output file 'in.har' is the same file as 'in.har', which this run reads.", 1,
     [](RunSpec& r) {
       input_data_file(r);
       r.m.args.pgdods = true;
     }},
    {"sln_replaces_input", {"file input = in.sl4 ;", "solution file = in ;"},
     "E-Output file would replace an input file", 1, input_data_file},
    // Two outputs on one file: refused before the first of them is made.
    {"dsp_is_solution", {"display file = sim.sl4 ;"},
     "%% The output file 'sim.sl4' is the same file as 'sim.sl4', which this run writes.", 1,
     [](RunSpec& r) { r.m.args.pgdods = true; }},
    {"dsp_is_equations", {"equations file = eq ;", "display file = eq.eq4 ;"},
     "E-Output file would replace another output file", 1, [](RunSpec& r) { r.m.args.pgdods = true; }},
    {"dsp_is_udc", {"udc file = yes ;", "display file = sim.udc ;"},
     "E-Output file would replace another output file", 1, [](RunSpec& r) { r.m.args.pgdods = true; }},
    // Work files.
    // The step work files, the RDT and the failure files take a free
    // temporary name in place of one that is taken: they stop only when
    // every such name is taken too.
    {"swk_unopened", {}, "E-Unable to open SWK file", 1,
     [](RunSpec& r) { r.folders = taken_names("sim.swk", ".swk"); }},
    {"pwk_unopened", {}, "E-Unable to open PWK file", 1,
     [](RunSpec& r) { r.folders = taken_names("sim.pwk", ".pwk"); }},
    {"rdt_unopened", {}, "E-Unable to open RDT file", 1,
     [](RunSpec& r) { r.folders = taken_names("sim.rdt", ".rdt"); }},
    {"assert_unopened", {}, "E-Unable to open Assert Fail file", 1,
     [](RunSpec& r) { r.folders = taken_names("sim-assert-arith-fail.har", "-assert-arith-fail.har"); }},
    {"dwk_unopened", {}, "E-Unable to open DWK file", 1, [](RunSpec& r) { r.folders = {"sim.dwk"}; }},
    {"iwk_unopened", {}, "E-Unable to open IWK file", 1, [](RunSpec& r) { r.folders = {"sim.iwk"}; }},
    {"ewk_unopened", {"equations file = sim ;"}, "E-EWK file not opened", 4,
     [](RunSpec& r) {
       r.m.args.ndewk = true;
       r.folders = {"sim.ewk"};
     }},
    {"e2k_unopened", {}, "E-E2K file not opened", 4,
     [](RunSpec& r) {
       r.m.use2un = true;
       r.folders = {"sim.e2k"};
     }},
    {"svi_old_equations", {"use equations file base ;"}, "E-WRSVI,USOEBC incompatible", 1,
     [](RunSpec& r) {
       earlier_files(r);
       r.m.args.wrsvi = true;
     }},
    {"pns_unopened", {}, "E-Unable to open PNS work file", 1,
     [](RunSpec& r) {
       r.m.args.nsubto = 1;
       r.folders = {"sim.pn0"};
     }},
    {"ens_unopened", {}, "E-Unable to open ENS work file", 1,
     [](RunSpec& r) {
       r.m.args.nsubto = 1;
       r.folders = {"sim.en0"};
     }},
    {"aal_unopened", {"automatic accuracy = yes ;"}, "E-Could not open AAL file", 1,
     [](RunSpec& r) { r.folders = {"sim.aal"}; }},
    {"cp_shortcut", {}, "E-Problem setting up not to do accurate run", 1, [](RunSpec& r) { r.m.cpskac = true; }},
    {"share_sim_and_eq", {"equations file = sim ;"}, "E-Sharing memory. Do sim or save Eq file (not both)", 1,
     [](RunSpec& r) { r.m.nzshm = true; }},
    {"share_old_eq", {"use equations file base ;"}, "E-Sharing memory not compatible with old EQ,BCV files.", 1,
     [](RunSpec& r) {
       earlier_files(r);
       r.m.csshm = true;
     }},
    {"fga_unopened", {}, "E-Unable to open FGA work file", 1,
     [](RunSpec& r) {
       r.m.nzshm = true;
       r.folders = {"sim.fak"};
     }},
    {"mv_unopened", {}, "E-Unable to open MV work file", 1,
     [](RunSpec& r) {
       r.m.nzshm = true;
       r.folders = {"sim.mvk"};
     }},
    {"sol1_unopened", {}, "E-Unable to open SOL1 work file", 1,
     [](RunSpec& r) {
       r.m.nzshm = true;
       r.folders = {"sim.s1k"};
     }},
    {"mstsol_unopened", {}, "E-Unable to open MSTSOL work file", 1,
     [](RunSpec& r) {
       r.m.nzshm = true;
       r.folders = {"sim.msk"};
     }},
    {"sim_unopened", {}, "E-Unable to open Simulation work file", 1,
     [](RunSpec& r) {
       r.m.nzshm = true;
       r.folders = {"sim.smk"};
     }},
    {"css_unopened", {}, "E-Unable to open Current Step Subtotals work file", 1,
     [](RunSpec& r) {
       r.m.args.pgdocp = true;
       r.folders = {"sim.css"};
     }},
    {"dumpcuv_unopened", {}, "E-Unable to open DumpCUVAllSteps file", 1,
     [](RunSpec& r) {
       r.s.debug = {248};
       r.folders = {"sim-DumpCUV.har"};
     }},
};

TEST(ResultRefusals, EachEditStopsWithItsText) {
  for (const Case& c : kCases) {
    std::vector<std::string> lines = kBase;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    RunSpec r(std::string("refuse-") + c.name, lines, c.status);
    if (c.edit != nullptr) c.edit(r);
    const resultfiles::Outcome o = drive(r);
    EXPECT_NE(o.out.find(c.text), std::string::npos) << c.name << "\n" << o.out;
  }
  // An input named as an output is left as it was; outputs named alike are
  // never made.
  EXPECT_EQ(testing_child::read_file((resultfiles::run_folder("refuse-dsp_replaces_input") / "in.har").string()),
            "data");
  EXPECT_FALSE(fs::exists(resultfiles::run_folder("refuse-dsp_is_solution") / "sim.sl4"));
  EXPECT_FALSE(fs::exists(resultfiles::run_folder("refuse-dsp_is_equations") / "eq.eq4"));
}

}  // namespace
}  // namespace hv
