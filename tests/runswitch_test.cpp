// Program-level tests of the run settings from the Command file: each case
// writes a Command file, runs the model program's set-up through the test
// driver (options, loading, `mgopcf`, `mgpop`, `mgcaa`, `mgsnz`) in a child,
// and checks the exit status, lines of the transcript and settings of the
// dump. The dump of a run without statements is compared whole with
// tests/golden/runswitch/defaults.txt (HV_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmf/cmf_test_support.h"
#include "cmf/lu_options.h"
#include "cmf/run_settings.h"
#include "core/testing_child.h"
#include "runswitch_driver.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using runswitch_driver::Job;
using testing_child::read_captured;
using testing_child::read_file;

// Rows of the tables fill this by position, so a new field belongs at the end and needs a default;
// one put in between would shift the values of every row.
struct Case {
  const char* name;
  std::vector<std::string> lines;  // the Command file
  // Exit status of the child: 0 after a full run, 1 for a refused statement or combination, 4 for
  // the unexpected caller word in row bad_caller.
  int status;
  std::vector<std::string> settings;  // "name=value" lines of the dump
  // Written as the program composes the message, without the blank the terminal puts before each
  // line; check adds it through on_terminal.
  std::vector<std::string> shown;     // texts the transcript holds
  // Searched for exactly as written, without on_terminal, so a short fragment is enough to rule a
  // message out.
  std::vector<std::string> not_shown = {};
  // Its words hold just the extra command-line words; run_case puts the program name in front and
  // the Command file option behind them.
  Job job = {};
  // Matters where the program derives another name from it, as "log file = yes ;" does: sim.cmf
  // leads to sim.log.
  std::string cmf = "";  // the Command file's name (default <name>.cmf)
};

// Empties the directory first, so that a log file or dump left by an earlier run cannot satisfy a
// check. Case names serve as directory names and must therefore be unique.
fs::path case_dir(const std::string& name) {
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-runswitch" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Result {
  fs::path dir;
  std::string out;
  std::string dump;
};

// Writes the Command file, runs the driver in a child and collects what it left behind. The status
// is checked here by the macro; the contents are left to check, so a caller needs both.
Result run_case(const Case& c) {
  Result r;
  r.dir = case_dir(c.name);
  const std::string cmf = c.cmf.empty() ? std::string(c.name) + ".cmf" : c.cmf;
  {
    // The block closes the stream so that the whole Command file is on disk before the child opens
    // it.
    std::ofstream out(r.dir / cmf, std::ios::binary);
    for (const std::string& l : c.lines) out << l << "\n";
  }
  Job job = c.job;
  // For row log_open the words become: trevo12 -log first.log -cmf log_open.cmf. The job is a
  // copy, so the table row keeps its own words.
  job.words.insert(job.words.begin(), "trevo12");
  job.words.push_back("-cmf");
  job.words.push_back(cmf);
  // Built from r.dir and opened by the child after it has changed directory, so HV_BINARY_DIR has
  // to be an absolute path.
  const std::string dump = (r.dir / "settings.dump").string();
  // The driver ends its process and leaves its global settings changed, hence the child. The
  // change of directory also stays there, and lets statements name files without a path.
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(r.dir);
        runswitch_driver::run(job, dump);
      },
      c.status, c.name);
  // The capture is looked up by the case name, the same key that was given to the macro above.
  r.out = read_captured(c.name).out;
  // A run that stops on an error never reaches the dump. An empty string stands for that, and
  // check relies on it.
  r.dump = fs::exists(dump) ? read_file(dump) : "";
  return r;
}

// A message as the terminal shows it: every line begins with a blank.
std::string on_terminal(const std::string& message) {
  // Puts a blank at the start and after each newline. "\n (Doing no writes.)" becomes a line with
  // one blank, then the text with two blanks in front; a message that ends in a newline gets a
  // final blank after it.
  std::string out;
  std::size_t b = 0;
  for (;;) {
    const std::size_t e = message.find('\n', b);
    out += " " + message.substr(b, e == std::string::npos ? std::string::npos : e - b);
    // The last piece has no newline of its own, so the loop ends here without adding one. An empty
    // message gives a single blank.
    if (e == std::string::npos) return out;
    out += "\n";
    b = e + 1;
  }
}

// All checks are of the non-fatal kind, so one run of a case reports every mismatch in it, each
// with the case name.
void check(const Case& c, const Result& r) {
  // The newlines on both sides force a match of the whole line: "stmnz=10" is not satisfied by
  // "stmnz=100", nor by a longer name that ends in stmnz. The newline put before the dump lets its
  // first line match too.
  for (const std::string& s : c.settings)
    EXPECT_NE(("\n" + r.dump).find("\n" + s + "\n"), std::string::npos) << c.name << ": " << s << "\n" << r.dump;
  for (const std::string& s : c.shown)
    EXPECT_NE(r.out.find(on_terminal(s)), std::string::npos) << c.name << ": " << s << "\n" << r.out;
  for (const std::string& s : c.not_shown) EXPECT_EQ(r.out.find(s), std::string::npos) << c.name << ": " << s;
  // The dump is written after the last option check, so its absence shows that the run stopped in
  // one of the steps before it and did not merely end with a bad status.
  if (c.status != 0) {
    EXPECT_TRUE(r.dump.empty()) << c.name;
  }
}

// Builds a job for a program that has equations, a simulation, updates and, if asked,
// complementarities. The other plan fields keep their defaults, and the statements of the row then
// take abilities away.
Job plan(bool eq, bool sim, bool ud, bool cp = false) {
  Job j;
  j.plan.pgdoeq = eq;
  j.plan.pgdsim = sim;
  j.plan.pgdoud = ud;
  j.plan.pgdocp = cp;
  return j;
}

// Takes the job by value and returns the changed copy, so that calls can be nested inside a table
// row.
Job autacc(Job j) {
  j.autacc = true;
  return j;
}

// Each statement of the reader, and its absence, in the reading order.
std::vector<Case> statement_cases() {
  // Otherwise a combination that automatic accuracy accepts, so the low-memory option is the one
  // reason left for row caa_lowmem to stop.
  Job lowmem = autacc(plan(true, true, true));
  lowmem.lowmem = true;
  // Displays and writes are given as counts here, while pgdods and pgdowr stay unset. Row
  // pop_counts expects both to come out true, and pop_nds expects "NDS" and "NWR" to turn them off
  // again.
  Job counts;
  counts.plan.numds = 3;
  counts.plan.numdso = 1;
  counts.plan.ndspg = 2;
  counts.plan.numtr = 1;
  // Asks for 3 servants against "servants = 1 ;" in the file, so the dumped number tells which of
  // the two was used.
  Job master_cmdline;
  master_cmdline.master_cmdline = true;
  master_cmdline.master_servants = 3;
  // With this caller word the statement for MMNZ2 is refused, and the echo names just two sizes:
  // "MMNZ=9, MMNZ1=9".
  Job wk;
  wk.snz_caller = "wk";
  // Not a caller word that mgopcf knows, so the run stops there with status 4.
  Job dx;
  dx.caller = "xx";
  // The name counts the share_memory statements: eleven "nz" and one "yes", thirteen lines with
  // the HolvardLU one. Both flags are expected on, so the statement in twelfth place has to be
  // found and has to win over those before it.
  std::vector<std::string> twelve;
  for (int i = 0; i < 11; ++i) twelve.push_back("share_memory nz ;");
  // The share_memory statements have an effect only with HolvardLU off; row share_hvlu shows them
  // leaving both flags false otherwise.
  twelve.insert(twelve.begin(), "HolvardLU = no ;");
  twelve.push_back("share_memory yes ;");
  // Columns are name, Command file lines, exit status, dumped settings, texts shown, texts not
  // shown, job. Rows run in this order, and run_rows uses bad_caller, cor_all, singular_hvlu and
  // pop_neq as borders between the tests, so a new row belongs inside the group that should run
  // it. Several rows put the statements in the opposite order to that in which they are read, to
  // prove that the reading order decides: nas_then_warn ends with tnas=F although "NAS = yes ;" is
  // the last line of its file.
  return {
      // ---- caller, simulation mode, CPU report ----
      {"bad_caller", {"NIR = yes ;"}, 4, {}, {"(E-Unexpected CALLER)"}, {}, dx},
      {"sim_no", {"simulation = no ;"}, 0, {"tnsm=T"}, {"\n (Not doing a simulation.)"}},
      {"sim_yes", {"simulation = yes ;"}, 0, {"tnsm=F"}, {" (Doing a simulation.)"}},
      {"sim_closure",
       {"simulation = analyse-closure ;"},
       0,
       {"solnisclosurepluszeros=T", "tnsm=F"},
       {" (Creating SLC and SL4 files for closure analysis.)"}},
      {"sim_policy",
       {"simulation = policy-closure-analyse ;"},
       0,
       {"analysepolclosure=T"},
       {" (Creating SLC and SL4 files for analysis of Policy closure.)"}},
      {"nir", {"NIR = yes ;"}, 0, {"itref=F"}, {"\n (Not doing iterative refinement of solutions.)"}},
      {"nir_no", {"NIR = no ;"}, 0, {"itref=T"}, {" (Doing iterative refinement of solutions.)"}},
      {"cpu_each",
       {"CPU = each-action ;"},
       0,
       {"rcpu=T", "rcpueachact=T"},
       {" [Reporting CPU times]\n [Reporting CPU times for each action]"}},
      {"cpu_no", {"CPU = no ;"}, 0, {"rcpu=F", "rcpueachact=F"}, {" [Not reporting CPU times]"}, {"[Reporting CPU"}},
      {"cpu_ye", {"CPU = ye ;"}, 0, {"rcpu=T", "rcpueachact=F"}, {" [Reporting CPU times]"}},
      {"nsc",
       {"NSC = no ;"},
       1,
       {},
       {" %% The statements \"NSC = yes|no ;\" and \"NSE = yes|no ;\"\n  are no longer available.",
        "(E-NSC/NSE statements no longer available)"}},
      {"nse", {"NSE = yes ;"}, 1, {}, {"(E-NSC/NSE statements no longer available)"}},
      // ---- yes/no switches ----
      {"eaa", {"EAA = no ;"}, 0, {"ceaa=\"n\""}, {" (Not echoing all activity.)"}},
      {"negations",
       {"NRP = yes ;", "NWE = yes ;", "IZ1 = yes ;"},
       0,
       {"rupiv=F", "wrnens=F", "kzc1=F"},
       {" (Not reusing pivots.)", " (Not warning how well equations are solved.)",
        " (Ignoring zero coefficients on step 1.)"}},
      {"kz2_dws",
       {"KZ2 = yes ;", "DWS = yes ;"},
       0,
       {"kzc2=T", "wtalls=T", "dsalls=T"},
       {" (Keeping zero coefficients on steps 2,3 etc.)", " (Doing displays and writes to terminal at all steps.)"}},
      {"twc", {"TWC = yes ;"}, 0, {"wtmo=\"col\""}, {" (Writes to the terminal will be in column order.)"}},
      {"twc_no", {"TWC = no ;"}, 0, {"wtmo=\"row\""}, {" (Writes to the terminal will be in row order.)"}},
      {"no_switches",
       {"NEQ = yes ;", "NDS = yes ;", "NWR = yes ;", "NUD = yes ;"},
       0,
       {"tneq=T", "tnds=T", "tnwr=T", "tnud=T"},
       {" (Doing no equations.)", " (Doing no displays.)", " (Doing no writes.)", " (Not doing the final updates.)"}},
      // "NAS" is read before "assertions", whose absence follows it.
      {"nas_then_warn",
       {"assertions = warn ;", "NAS = yes ;"},
       0,
       {"tnas=F", "doasch=\"w\""},
       {" (Doing no assertions.)", "(Will only warn about assertion failures.)"}},
      {"nas_only", {"NAS = yes ;"}, 0, {"tnas=T", "doasch=\"n\""}, {}},
      {"assertions_no",
       {"assertions = no ;"},
       0,
       {"tnas=T", "doasch=\"n\""},
       {"(Will ignore any assertion failures.)"}},
      {"assertions_yes",
       {"assertions = yes ;"},
       0,
       {"doasch=\"y\""},
       {"(Assertion failures will be treated as fatal.)"}},
      {"rqf", {"RQF = 4 ;"}, 0, {"reqf=4"}, {"\n (Requiring 4 figures accuracy.)"}},
      // ---- display layout ----
      {"display_edges",
       {"display width = 200 ;", "display length = 20 ;", "display decimals = 0 ;"},
       0,
       {"dsppw=200", "dsppl=20", "dspdec=0"},
       {" (Display file width set to 200.)", " (Display file length set to 20.)",
        " (0 figures after decimal place in display files.)"}},
      {"display_low", {"display width = 70 ;", "display decimals = 10 ;"}, 0, {"dsppw=70", "dspdec=10"}, {}},
      {"width_201", {"display width = 201 ;"}, 1, {}, {" %% Display width must be between 70 and 200."}},
      {"width_69", {"display width = 69 ;"}, 1, {}, {" %% Display width must be between 70 and 200."}},
      {"length_19", {"display length = 19 ;"}, 1, {}, {" %% Display length must be at least 20."}},
      {"decimals_11", {"display decimals = 11 ;"}, 1, {}, {" %% Display decimals must be between 0 and 10."}},
      {"display_flags",
       {"DPN = yes ;", "D1C = yes ;", "DOI = yes ;", "NEL = yes ;"},
       0,
       {"dspanp=F", "d1drow=F", "dspoim=T", "neltx=T"},
       {" (New page will be started on display file only when needed.)",
        " (Will display 1-dimensional arrays as columns.)",
        " (\"Identical\" row messages will be suppressed in displays.)",
        " (No element labels will be written on text files.)"}},
      // ---- Newton ----
      // "NWT" is read before the Newton reports, which may switch its report off.
      {"nwt_none",
       {"report newton errors = none ;", "NWT = yes ;"},
       0,
       {"nwtyes=T", "usenwt=T", "nwtask=T", "rnwterrinit=F", "rnwterrend=F", "rnwterrsubint=F", "rnwterrall=F"},
       {" (Using Newtons method.)", "(Do not report Newton errors)"}},
      {"newton_initial",
       {"report newton errors = initial ;"},
       0,
       {"rnwterrinit=T", "rnwterrend=F"},
       {"(Report Newton errors at the start)"}},
      {"newton_sub",
       {"report newton errors = subinterval ;"},
       0,
       {"rnwterrinit=T", "rnwterrsubint=T", "rnwterrend=T", "rnwterrall=F"},
       {"(Report Newton errors after each subinterval)"}},
      {"newton_min",
       {"report newton min_error = 0.5 ;"},
       0,
       {"nwtres=0.5", "rnwterrinit=T"},
       {"(Will only report equations where Newton residual exceeds 0.5000000"}},
      {"sui", {"SUI = yes ;"}, 0, {"suvfi=T"}, {" (Saving updated formula(initial) data.)"}},
      {"ssl_sup", {"SSL = all ;", "SUP = last ;"}, 0, {"tssl=\"a\"", "tsup=\"l\""}, {}},
      {"sh0x_levels",
       {"Statements to shock variable with none exogenous are ok = yes ;", "levels results = no ;"},
       0,
       {"sh0xok=T", "dolev=F"},
       {" (\"Shock <x> = select from ..\" ok even if <x> has none exogenous.)",
        " (Will not put levels results on Solution file.)"}},
      {"info_files",
       {"closure information file = <cmf>.cli ;", "SVI file = \"s v.svi\" ;", "condensation information file = c.cdi ;",
        "submatrix nonzeros information file = z.smz ;"},
       0,
       {"wrcli=T", "clifil=\"info_files.cli\"", "wrsvi=T", "svifil=\"s v.svi\"", "wrcdi=T", "cdifil=\"c.cdi\"",
        "wrsmz=T", "smzfil=\"z.smz\""},
       {}},
      // ---- check-on-read ----
      {"cor_all", {"check-on-read all = yes ;"}, 0, {"chstel=\"fffn\""}, {}},
      // "check-on-read exact" is taken before "all" looks for others.
      {"cor_all_exact", {"check-on-read all = warn ;", "check-on-read exact = yes ;"}, 0, {"chstel=\"wwwy\""}, {}},
      {"cor_all_sets",
       {"check-on-read all = yes ;", "check-on-read sets = no ;"},
       1,
       {},
       {" %% Since is a \"check-on-read all\" statement,\n  cannot have any \"check-on-read coeff|sets|elem\" ones.",
        "(E:Check-on-read problem)"}},
      {"cor_exact_warn",
       {"check-on-read exact = warn ;"},
       1,
       {},
       {" %% The statement \"check-on-read exact = warn ;\" is not allowed.",
        "(E-Unexpected check-on-read statement)"}},
      {"cor_each",
       {"check-on-read sets = yes ;", "check-on-read elements = warn ;", "check-on-read coefficients = yes ;"},
       0,
       {"chstel=\"fwfn\""},
       {}},
      {"duplicates",
       {"duplicate headers = ignore ;"},
       0,
       {"duplicate=\"i\""},
       {"(Duplicate headers on any file are not a fatal error.\n They will be ignored - not even a warning  will be "
        "issued.)"}},
      {"random_style",
       {"randomize = no ;", "set elements read style = flexible ;"},
       0,
       {"randst=F", "sertab=F"},
       {" (Not randomizing at the start.)", "(Will check set elements read using flexible style syntax.)"}},
      {"style_merqo", {"set elements read style = MERQO ;"}, 0, {"sertab=T"},
       {"(Will check set elements read using MERQO style syntax.)"}},
      // ---- complementarity ----
      // "do_approx_run" is read before "subtotals", whose absence follows it.
      {"cp_no_approx",
       {"complementarity do_approx_run = no ;"},
       0,
       {"cpalsc=F", "cpsubtotonapprox=F"},
       {" (Will not do approx run for complementarities.)"}},
      {"cp_subtot_acc",
       {"complementarity subtotals = ACCURATE ;"},
       0,
       {"cpsubtotonapprox=F"},
       {" (Subtotals will be calculated on accurate run.)"}},
      {"cp_subtot_ap",
       {"complementarity subtotals = approx ;", "complementarity do_approx_run = no ;"},
       0,
       {"cpsubtotonapprox=T"},
       {" (Subtotals will be calculated on approximate run.)"}},
      {"cp_subtot_bad",
       {"complementarity subtotals = both ;"},
       1,
       {},
       {" %% Invalid statement \"COMPLEMENTARITY SUBTOTALS = both\"\n   [Should be \"APPROXIMATE\" or \"ACCURATE\" "
        "after "
        "\"=\".]"}},
      {"cp_as_subtot",
       {"complementarity approx_as_subtot = yes ;"},
       0,
       {"cpapproxassubtotset=\"f\""},
       {" (Approximate solution will be first subtotal.)"}},
      {"cp_steps",
       {"complementarity steps_approx_run = 3 ;", "complementarity redo_step_min_fraction = 0.9 ;"},
       0,
       {"cpstar=3", "cpslmf=0.9"},
       {" (Approximate run will use 3 Euler steps.)", "(Complmentarities: redo_step_min_fraction set at 0.9000000"}},
      {"cp_steps_0",
       {"complementarity steps_approx_run = 0 ;"},
       1,
       {},
       {"(E-Must be at least 1 Euler step in approx run)"}},
      {"cp_fraction",
       {"complementarity redo_step_min_fraction = 0.95 ;"},
       1,
       {},
       {" %% redo_step_min_fraction value must be between zero and 0.9.", "(E-Unexpected redo_step_min_fraction)"}},
      {"cp_others",
       {"complementarity report_state_changes = no ;", "complementarity redo_steps = no ;",
        "complementarity state/bound_error = warn ;", "complementarity do_acc_run = no ;", "auto_shocks = no ;"},
       0,
       {"cprpsc=F", "cprsar=F", "cpsbef=F", "cpskac=T", "autshk=F"},
       {" (Will not do accurate run for complementarities.)", " (Will not apply any automatic shocks.)"}},
      // ---- initial values ----
      {"init_real",
       {"initialise coefficients = 1.5 ;"},
       0,
       {"incflg=T", "incfrl=1.5"},
       {" (Will initialise all coefficients to 1.5.)"}},
      {"init_no", {"initialize coefficients = NO ;"}, 0, {"incflg=F"}, {" (Will not initialise coefficients.)"}},
      {"init_abc",
       {"initialise coefficients = abc ;"},
       1,
       {},
       {" Problem interpreting \"INITIALISE COEFFICIENTS =\" statement\n  since \"abc\" does not represent a real "
        "number."}},
      {"init_both",
       {"initialise coefficients = yes ;", "initialize coefficients = yes ;"},
       1,
       {},
       {" \"INITIALISE COEFFICIENTS =\" and\n \"INITIALIZE COEFFICIENTS =\" cannot both occur."}},
      // ---- run modes, servants, output switches ----
      {"run_modes",
       {"arithmetic problems = warn ;", "vodurar = no ;", "WHS = no ;", "ESH = yes ;"},
       0,
       {"arithmeticproblemfatal=F", "novodurarprocessing=T", "writesparseha=F", "echosparseheaderreadswrites=T"},
       {" (Arithmetic problems will not be fatal.)", " (Will NOT do vodurar processing.)"}},
      {"servants_2",
       {"servants = 2 ;"},
       0,
       {"ismaster=T", "numberslaves=2", "maxnumberslaves=2"},
       {" (Will be a master program with 2 servants.)"}},
      {"servants_cmdline",
       {"servants = 1 ;"},
       0,
       {"ismaster=T", "numberslaves=3"},
       {"[Will be master with 3 servants (from command line)]"},
       {},
       master_cmdline},
      {"writehav",
       {"WriteHAV2 = ifneeded ;", "WriteHAV3 = never ;"},
       0,
       {"writehav2char=\"y\"", "writehav3char=\"n\""},
       {" (Will write version 2 header arrays only if needed.)", " (Will never write version 3 header arrays.)"}},
      {"homogeneity",
       {"homogeneity check = nominal ;", "homogeneity simulation = real ;"},
       0,
       {"homotypetocheck=\"n\"", "autohomosimtodo=\"r\""},
       {}},
      {"threads",
       {"threads = 4 ;"},
       0,
       {"numthreadsforfm=1", "numthreadsforsm=4", "numthreadsforud=4", "numthreadsforbs=1"},
       {}},
      {"threads_0",
       {"threads = 0 ;"},
       0,
       {"numthreadsforfm=1", "numthreadsforsm=0", "numthreadsforud=0", "numthreadsforbs=1"},
       {},
       {"threads must be"}},
      // ---- LU family ----
      {"singular_hvlu",
       {"structurally singular solve modified equations = yes ;"},
       0,
       {"stsgse=F", "usehvlu=T"},
       {" (Will solve modified equations if structurally singular.)",
        "%%W-solving modified equations not implemented for new LU algorithm.\n    The option will be ignored.",
        "(There was 1 input warning.)"}},
      {"hvlu_default",
       {"NIR = no ;"},
       0,
       {"usehvlu=T", "nzshm=F"},
       {"\n Using Holvard optimized version of LU decompositions\n"
        " With this option active several old options are obsolete.\n"
        " These options concern: Markowitz pivots, and those starting with pivots, SU24 and SU12.\n\n"
        " Search depth for LU is set to 256\n Column Filter threshold is set to 5.0000001E-02\n"
        " Pivot paramter for reuse is set to -1.000000\n\n"}},
      {"hvlu_params",
       {"HVLUSearchDepth = 100 ;", "HVLUEpsColFilter = 0.1 ;", "HVLUMaxColDense = 7 ;", "HVLUPivotReuseU = 0.25 ;"},
       0,
       {"lu_max_search=100", "lu_eps_col=0.1", "lu_max_col_dense=7", "lu_reuse_u=0.25"},
       {" Search depth for LU is set to 100\n"}},
      // The family in use decides which statements are read at all.
      {"hvlu_off_params",
       {"HVLUSearchDepth = 100 ;", "HolvardLU = no ;"},
       0,
       {"usehvlu=F", "lu_max_search=256"},
       {},
       {"Search depth"}},
      {"hvlu_optimize",
       {"HVLUOptimize = yes ;"},
       0,
       {"hvluoptimize=T"},
       {" (Performing no simulations but optimize the LU parameters.)"},
       {"Search depth"}},
      {"hvlu_optimize_no",
       {"HVLUOptimize = no ;"},
       0,
       {"hvluoptimize=F"},
       {" (Not performing no simulations but optimize the LU parameters.)", "Search depth for LU is set to 256"}},
      {"share_hvlu", {"share_memory yes ;"}, 0, {"csshm=F", "nzshm=F"}, {}, {"Sharing memory"}},
      {"share_yes",
       {"HolvardLU = no ;", "share_memory yes ;"},
       0,
       {"usehvlu=F", "csshm=T", "nzshm=T", "compresssu24a=\"yes\"", "increasemmnzratesu24=\"medium\""},
       {" (Using Pre Release 12 version (standard LU + reuse of pivots).)", " [Sharing memory.]",
        "(Will do compressions in SU24A since are sharing memory.)",
        "(Will increase MMNZ at a medium rate in SU24 since are sharing memory.)"},
       {"Search depth"}},
      {"share_no_coeff",
       {"HolvardLU = no ;", "share_memory = no_coeff ;", "share_memory yes ;"},
       0,
       {"csshm=F", "nzshm=T"},
       {" [Sharing memory, but coefficients do not.]"}},
      {"share_both",
       {"HolvardLU = no ;", "share_memory yes ;", "share_memory no ;"},
       1,
       {},
       {"%% Statements \"share_memory yes ;\" and \"share_memory no ;\" not both allowed.",
        "(E-Problem with share_memory statements)"}},
      {"share_twelve", twelve, 0, {"csshm=T", "nzshm=T"}, {" [Sharing memory.]"}},
      {"older_switches",
       {"HolvardLU = no ;", "M28 = yes ;", "Markowitz pivots in SU24 = yes ;", "su24 compress = few ;",
        "su24 increase_mmnz = slow ;", "LU decompose transpose = yes ;"},
       0,
       {"use48=F", "markowitzpivots=T", "compresssu24a=\"few\"", "increasemmnzratesu24=\"slow\"",
        "ludecomposetranspose=T"},
       {" (Using SU12 routines (rather than SU24).)", "(Will do only a FEW compressions in SU24A.)",
        "(Will increase MMNZ slowly in SU24.)", " (Will LU decompose transpose of LHS Matrix.)"}},
      {"pivots",
       {"pivots modify SU24 = above ;", "pivots keep adding SU24 = yes ;"},
       0,
       {"modifypivotinfocmffile=\"above\"", "keepaddingrupivcmffile=\"yes\""},
       {" (Will modify pivots for SU24\n   only if all new entries are above diagonal in permuted LHS.)",
        " (Will keep adding to pivot set for SU24.)"}},
      // ---- start sizes ----
      {"mmnz_su24",
       {"start with MMNZ = 500000 ;", "start with MMNZ1 = 200000 ;"},
       0,
       {"stmnz=500000", "stmnz1=500000", "stmnz2=500000"},
       {"\n (Starting with MMNZ=500000, MMNZ1=500000, MMNZ2=500000.)"}},
      {"mmnz_original",
       {"HolvardLU = no ;", "su24 use_original = yes ;", "start with MMNZ2 = 90000 ;", "start with MMNZ = 400000 ;"},
       0,
       {"stmnz=400000", "stmnz1=400000", "stmnz2=400000"},
       {"(Ignoring \"start with mmnz2\" statement since are using original SU24 routines.)",
        " (Starting with MMNZ=400000, MMNZ1=400000, MMNZ2=400000.)"}},
      {"mmnz1_only",
       {"start with MMNZ1 = 300 ;"},
       0,
       {"stmnz=300", "stmnz1=300", "stmnz2=-1"},
       {" (Starting with MMNZ=300, MMNZ1=300, MMNZ2=-1.)"}},
      {"mmnz2_original_only",
       {"HolvardLU = no ;", "su24 use_original = yes ;", "start with MMNZ2 = 7 ;"},
       0,
       {"stmnz=-1", "stmnz1=-1", "stmnz2=-1"},
       {" (Starting with MMNZ=-1, MMNZ1=-1, MMNZ2=-1.)"}},
      {"mmnz_su12",
       {"HolvardLU = no ;", "M28 = yes ;", "start with MMNZ = 100 ;", "start with MMNZ2 = 500 ;"},
       0,
       {"stmnz=100", "stmnz1=500", "stmnz2=500"},
       {" (Starting with MMNZ=100, MMNZ1=500, MMNZ2=500.)"}},
      {"mmnz_shared",
       {"HolvardLU = no ;", "share_memory yes ;", "start with MMNZ = 10 ;"},
       0,
       {"stmnz=10"},
       {" (Will start with MMNZ=10, MMNZ1=10, MMNZ2=10.)"}},
      {"mmnz3",
       {"start with mmnz3 = 5 ;"},
       1,
       {},
       {" Unexpected statement.", "(E-Unexpected \"start with\" statement)"}},
      {"mmnz_absent", {"NIR = no ;"}, 0, {"stmnz=-1", "stmnz1=-1", "stmnz2=-1"}, {}, {"MMNZ="}},
      // ---- what the run will do ----
      {"pop_neq",
       {"NEQ = yes ;"},
       0,
       {"pgdoeq=F", "pgdsim=F", "pgdoud=F", "doud=F", "svef=F", "echall=T"},
       {},
       {},
       plan(true, true, true)},
      {"pop_sim_no",
       {"simulation = no ;"},
       0,
       {"pgdsim=F", "doud=F", "svef=T", "echall=T"},
       {},
       {},
       plan(true, true, true)},
      {"pop_sim",
       {"NIR = no ;"},
       0,
       {"pgdsim=T", "pgdoud=T", "doud=T", "svef=F", "echall=F"},
       {},
       {},
       plan(true, true, true)},
      {"pop_sim_eaa", {"EAA = yes ;"}, 0, {"echall=T"}, {}, {}, plan(true, true, true)},
      {"pop_cp_nud",
       {"NUD = yes ;"},
       1,
       {},
       {" %% You must do final updates for models containing Complementarity statements.\n   [Remove \"nud = yes ;\"",
        "(E-Must do final updates when are complementarities)"},
       {},
       plan(true, true, true, true)},
      {"pop_cp_neq", {"NUD = yes ;", "NEQ = yes ;"}, 0, {"pgdsim=F"}, {}, {}, plan(true, true, true, true)},
      {"pop_counts", {"NIR = no ;"}, 0, {"ndspg=4", "pgdods=T", "nwrpg=0", "pgdowr=T"}, {}, {}, counts},
      {"pop_nds", {"NDS = yes ;", "NWR = yes ;"}, 0, {"ndspg=0", "pgdods=F", "pgdowr=F"}, {}, {}, counts},
      {"caa_ssl",
       {"SSL = all ;"},
       1,
       {},
       {" %% Automatic accuracy cannot be used when SUP or SSL are selected.", "(E-Aut acc and SUP,SSL incompatible)"},
       {},
       autacc(plan(true, true, true))},
      {"caa_ssl_none", {"SSL = none ;"}, 0, {"tssl=\"n\""}, {}, {}, autacc(plan(true, true, true))},
      {"caa_newton_first",
       {"NWT = yes ;", "NUD = yes ;"},
       1,
       {},
       {" %% Automatic accuracy cannot be used with Newton's method.", "(E-Aut acc and Newton incompatible)"},
       {},
       autacc(plan(true, true, true))},
      {"caa_nud", {"NUD = yes ;"}, 1, {}, {"(E-Aut acc and NUD incompatible)"}, {}, autacc(plan(true, true, true))},
      {"caa_lowmem",
       {"NIR = no ;"},
       1,
       {},
       {" %% Automatic accuracy cannot be used with \n low memory options LMC,ECS,SCS,UCS.",
        "(E-Aut acc and low memory options incompatible)"},
       {},
       lowmem},
      {"snz_wk_mmnz2",
       {"start with MMNZ2 = 5 ;", "start with MMNZ = 9 ;"},
       1,
       {},
       {" (Starting with MMNZ=9, MMNZ1=9.)", "(E-Unexpected \"start with\" statement)"},
       {},
       wk},
  };
}

// Runs the rows of the table from the row named `from` up to the row named
// `to` (to the end when empty); the groups run as tests of their own.
void run_rows(const std::string& from, const std::string& to) {
  // Built anew for each test, so no group depends on another having run.
  const std::vector<Case> cases = statement_cases();
  bool in = false;
  for (const Case& c : cases) {
    // The row named `from` belongs to the group. c.name is a character pointer, but comparing it
    // with a std::string compares the text.
    if (c.name == from) in = true;
    // The row named `to` is left out, as it opens the next group. An empty `to` equals no row
    // name, so the loop runs to the end of the table; so would a name that is not in the table,
    // which is why renaming a border row means changing the tests below.
    if (c.name == to) break;
    if (!in) continue;
    SCOPED_TRACE(c.name);
    // A failed row does not end the loop; the remaining rows still run.
    check(c, run_case(c));
  }
  // Without this a misspelt `from` would skip every row and the test would pass having checked
  // nothing. It also fails when `to` stands before `from`, since the loop then breaks first.
  EXPECT_TRUE(in) << "no row named " << from;
}

// Limits are tested on both sides: display widths 70 and 200 are taken while 69 and 201 stop the
// run, length 20 passes and 19 does not, and decimals pass at 0 and 10 but not at 11. The end name
// here is the start name of the next test, so together the four tests cover each row once.
TEST(RunSwitches, SimulationCpuSwitchesDisplayNewton) { run_rows("bad_caller", "cor_all"); }
// Includes rows where one statement reaches some settings and not others: "threads = 4 ;" gives 4
// for sm and ud but leaves fm and bs at 1, and check-on-read settings for coefficients, sets and
// elements fill one letter each of chstel, "fwfn" for yes, warn, yes.
TEST(RunSwitches, DataChecksComplementarityServantsOutput) { run_rows("cor_all", "singular_hvlu"); }
// The start sizes depend on the LU family. By default MMNZ=500000 with MMNZ1=200000 gives 500000
// for all three sizes; with "M28 = yes ;" MMNZ=100 and MMNZ2=500 give 100, 500, 500. With
// MMNZ1=300 alone the first two sizes become 300 and the third stays at -1, the value for a size
// that was not set.
TEST(RunSwitches, LuOptionsAndStartSizes) { run_rows("singular_hvlu", "pop_neq"); }
// These rows hand over a plan or job of their own. Pairs show which condition counts: "NUD = yes
// ;" stops a program with complementarities, yet passes once "NEQ = yes ;" has turned the
// simulation off. Row caa_newton_first breaks two rules at once and expects the Newton message,
// which fixes the order of those checks.
TEST(RunSwitches, WhatTheRunWillDo) { run_rows("pop_neq", ""); }

// A Command file without any of the statements: only the settings every
// run assigns change; nothing is echoed.
TEST(RunSwitches, DefaultsWhole) {
  // Needs some statement that none of the option readers acts on. The empty lists leave just the
  // exit status to run_case; the real comparisons follow below.
  const Case c{"defaults", {"identifier = none ;"}, 0, {}, {}};
  const Result r = run_case(c);
  check(c, r);
  const std::size_t from = r.out.find("(Finished reading the command file.)");
  const std::size_t to = r.out.find("Using Holvard optimized version");
  // Also catches a missing first text, because npos is not less than anything. If only the second
  // is missing, the comparison below runs to the end of the output and fails there.
  ASSERT_LT(from, to);
  // What remains is the end of the first line, a line with one blank and the two blanks before
  // "Using": a message that begins with a newline, as the terminal shows it. Any echo from an
  // option reader would land in this gap.
  EXPECT_EQ(r.out.substr(from, to - from), "(Finished reading the command file.)\n \n  ");
  // Taken from the source tree and not the build tree, so a rewritten file shows up as a change to
  // commit.
  const fs::path golden = fs::path(HV_SOURCE_DIR) / "tests" / "golden" / "runswitch" / "defaults.txt";
  // Just the value "1" rewrites the file; with any other value the comparison is made as usual.
  if (const char* u = std::getenv("HV_UPDATE_GOLDEN"); u != nullptr && std::string(u) == "1") {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << r.dump;
    // Nothing is compared after a rewrite, so the new file has to be read through before it is
    // kept.
    return;
  }
  // A missing file is a failure and is not created silently; it takes a run with the variable set.
  ASSERT_TRUE(fs::exists(golden));
  EXPECT_EQ(r.dump, read_file(golden.string()));
}

// ---- the log file ----------------------------------------------------------

TEST(RunSwitches, LogFileCarriesTheStartUpLines) {
  // One statement opens the log and another gives an echo after it, so the log can be tested for
  // lines from before and after it was opened.
  const Case c{"log_run1",
               {"log file = run1.log ;", "NIR = yes ;"},
               0,
               {"logmode=\"b\"", "logfil=\"run1.log\"", "tlogop=F"},
               {" (Writing output to log file, and also to the terminal.)"}};
  const Result r = run_case(c);
  check(c, r);
  // Fatal, because the checks below read the file.
  ASSERT_TRUE(fs::exists(r.dir / "run1.log"));
  const std::string log = read_file((r.dir / "run1.log").string());
  // A start-up line, printed before the Command file was read. It can be in run1.log only if the
  // text of the temporary log was taken over.
  EXPECT_NE(log.find("Operating System is"), std::string::npos) << log;
  EXPECT_NE(log.find(" (Not doing iterative refinement of solutions.)"), std::string::npos);
  // The head of the temporary log is carried over; no second head is written.
  const std::size_t head = log.find("This HOLVARD log file was created");
  // The position is used in the next search, so a missing head has to end the test here; npos + 1
  // would wrap to 0 and search from the start again.
  ASSERT_NE(head, std::string::npos);
  EXPECT_EQ(log.find("This HOLVARD log file was created", head + 1), std::string::npos);
  // This text must not turn up in the finished log file.
  EXPECT_EQ(log.find("$$$XYXYXY$$$"), std::string::npos);
  // rfind with position 0 gives 0 only when the name begins with "hvxx", so no such file may be
  // left in the run's directory.
  for (const auto& e : fs::directory_iterator(r.dir))
    EXPECT_NE(e.path().filename().string().rfind("hvxx", 0), 0u) << e.path();
}

// Without the temporary log the new log file gets its own head.
TEST(RunSwitches, NewLogFileHead) {
  Case c{"log_head", {"log file = head.log ;"}, 0, {"logmode=\"b\"", "tlogop=F"}, {}};
  // Set after the braces, since job is one of the last fields and the ones before it would have to
  // be spelled out.
  c.job.end_temp_log = true;
  const Result r = run_case(c);
  check(c, r);
  const std::vector<std::string> log = testing_child::split_lines(read_file((r.dir / "head.log").string()));
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "");
  // Just the beginning is compared, because the time of creation follows it and changes with each
  // run. The next check looks for the words after that time.
  EXPECT_EQ(log[1].rfind(" This HOLVARD log file was created at ", 0), 0u) << log[1];
  EXPECT_NE(log[1].find(" by the program"), std::string::npos) << log[1];
  // The driver's kProgNv with two blanks in front.
  EXPECT_EQ(log[2], "  TREVO12   generated 16-DEC-2026   a MERQO-generated model program");
  EXPECT_EQ(log[3], " which accesses some of the routines in the HOLVARD software release");
  // A prefix again, so that a new release number does not break the test.
  EXPECT_EQ(log[4].rfind("  <HOLVARD Release", 0), 0u) << log[4];
}

TEST(RunSwitches, LogFileYesAndNames) {
  struct LogCase {
    Case c;
    const char* file;  // the log file made, or nullptr
  };
  // Case counts for the Command file's name and not for the value: "yes" and "YES" both turn
  // sim.cmf into sim.log, while "yess" is taken as a file name. <cmf> stands for the name without
  // its ending, so "<cmf>-b.log" in base.cmf gives base-b.log. With sim.txt no log name can be
  // derived and the run stops.
  const std::vector<LogCase> cases = {
      {{"log_yes", {"log file = yes ;"}, 0, {"logfil=\"sim.log\""}, {}, {}, {}, "sim.cmf"}, "sim.log"},
      {{"log_YES", {"log file = YES ;"}, 0, {"logfil=\"sim.log\""}, {}, {}, {}, "sim.cmf"}, "sim.log"},
      {{"log_yes_txt",
        {"log file = yes ;"},
        1,
        {},
        {" %% \"log file = yes ;\" statement not allowed\n    because Command file name does not end with \".CMF\".",
         "(E-\"Log=yes\" problem)"},
        {},
        {},
        "sim.txt"},
       nullptr},
      {{"log_only_yes_txt",
        {"log only = yes ;"},
        1,
        {},
        {" %% \"log only = yes ;\" statement not allowed"},
        {},
        {},
        "sim.txt"},
       nullptr},
      {{"log_yess", {"log file = yess ;"}, 0, {"logfil=\"yess\""}, {}, {}, {}, "sim.cmf"}, "yess"},
      {{"log_only",
        {"log only = <cmf>-b.log ;"},
        0,
        {"logmode=\"l\"", "logfil=\"base-b.log\""},
        {},
        {},
        {},
        "base.cmf"},
       "base-b.log"},
      {{"log_no_folder", {"log file = nofolder/x.log ;"}, 1, {}, {"(E-Unable to open log file)"}}, nullptr},
      {{"log_both",
        {"log file = a.log ;", "log only = b.log ;"},
        1,
        {},
        {" \"LOG FILE =\" and \"LOG ONLY =\" cannot both occur."}},
       nullptr},
  };
  for (const LogCase& lc : cases) {
    SCOPED_TRACE(lc.c.name);
    const Result r = run_case(lc.c);
    check(lc.c, r);
    if (lc.file != nullptr) {
      EXPECT_TRUE(fs::exists(r.dir / lc.file)) << lc.file;
    } else {
      // In the two sim.txt rows this shows that the refused statement did not leave a log under
      // the derived name.
      EXPECT_FALSE(fs::exists(r.dir / "sim.log"));
    }
  }
}

TEST(RunSwitches, LogOnlyShowsNothingMoreOnTheTerminal) {
  // The notice that output goes to the log file alone must still reach the terminal; the echo of
  // the statement "NIR" must not.
  const Case c{"log_only_quiet",
               {"log only = quiet.log ;", "NIR = yes ;"},
               0,
               {},
               {" (Writing output to log file only.)"},
               {"Not doing iterative refinement"}};
  const Result r = run_case(c);
  check(c, r);
  // Finding the text here proves that it was written and merely kept from the terminal. Its
  // absence from the terminal alone would also fit a statement that was never read.
  EXPECT_NE(read_file((r.dir / "quiet.log").string()).find("Not doing iterative refinement"), std::string::npos);
}

TEST(RunSwitches, LogAlreadyOpenStops) {
  Case c{"log_open",
         {"log file = second.log ;"},
         1,
         {},
         {" %% LOG file command invalid since a log file is already open..", "(E-Log command invalid)"}};
  // The log is opened from the command line, before the Command file is read, so the statement
  // meets a log that is already open.
  c.job.words = {"-log", "first.log"};
  const Result r = run_case(c);
  check(c, r);
  // The refusal has to come before the second file is created.
  EXPECT_FALSE(fs::exists(r.dir / "second.log"));
}

TEST(RunSwitches, LogNamedLikeAnInputStops) {
  // The statement names the Command file itself, which is called log_input.cmf after the case.
  // Renaming the case means changing this text too, or the run would simply create a log.
  const std::vector<std::string> lines = {"log file = log_input.cmf ;", "! the Command file itself"};
  const Case c{"log_input", lines, 1, {}, {"(E-Output file would replace an input file)"}};
  const Result r = run_case(c);
  check(c, r);
  // The file must be unchanged to the byte, joined here just as run_case wrote it. An output file
  // opened before the check would have emptied it.
  EXPECT_EQ(read_file((r.dir / "log_input.cmf").string()), lines[0] + "\n" + lines[1] + "\n");
}

TEST(RunSwitches, ServantLogsToItsOwnFile) {
  // A servant overrides both statements: its log name comes from the job and not from "log only",
  // the mode is "b" instead of "l", and "servants = 2 ;" does not make it a master.
  Case c{"log_servant",
         {"log only = x.log ;", "servants = 2 ;"},
         0,
         {"logmode=\"b\"", "logfil=\"servant.log\"", "ismaster=F"},
         {}};
  c.job.isslave = true;
  c.job.slavelog = "servant.log";
  const Result r = run_case(c);
  check(c, r);
  EXPECT_TRUE(fs::exists(r.dir / "servant.log"));
  // Shows that the file named in the statement is not even created, which matters when master and
  // servants share one Command file.
  EXPECT_FALSE(fs::exists(r.dir / "x.log"));
}

// Without a Command file the start sizes are -1 and nothing is read.
TEST(RunSwitches, StartSizesWithoutCommandFile) {
  // Calls mgsnz directly in the test process, without a child, as no stop is expected. A statement
  // is stored on purpose, to show that it is ignored once the next call has switched the Command
  // file off.
  cmftest::store_lines({"start with MMNZ = 5 ;"});
  std::string errmes(70, ' ');
  hvscmf(false, errmes);
  // A value that is neither the expected -1 nor the 5 of the stored statement, so the check below
  // proves that mgsnz assigned it.
  run_settings().mgstmnz.stmnz = 3;
  const std::string out = cmftest::terminal_of([&] { mgsnz("mg", true, hvcm(), errmes); });
  EXPECT_EQ(run_settings().mgstmnz.stmnz, -1);
  EXPECT_EQ(run_settings().mgstmnz.stmnz1, -1);
  EXPECT_EQ(run_settings().mgstmnz.stmnz2, -1);
  // The line "Starting with MMNZ=" must not appear either, as there is no statement to echo.
  EXPECT_TRUE(out.empty()) << out;
  // The settings are global to this process, so they are put back for whatever test runs next.
  reset_run_settings();
}

}  // namespace
}  // namespace hv
