// A test program that plays the generated program of the fixture model
// with a known answer (tests/fixture_sim_model.h): the start-up and set-up
// on the Command file "sim.cmf" (method, steps, subintervals, scaling, the
// transpose, automatic accuracy with its settings, the LU settings,
// iterative refinement ("NIR") and residual warnings ("NWE"), the debug
// options, and the LU files named by "use LU file" and "save LU file"), the
// closure and shocks on the shock work file "sim.swk", then the
// subinterval, calculation and pass loops of a run that is not a servant,
// one pass of the one-simulation driver after another. What a generated
// program does itself is done here: the system at the current levels (the
// Equations file "sim.ha" for the first pass, written at the start levels
// unless it is there already, then in memory), the levels after each pass
// (Euler, or Gragg's leapfrog and end step), and the extrapolation over
// the multi-step calculations.
//
// Automatic accuracy follows the program's own rule (sim_accuracy.h): each
// subinterval is solved by its three calculations and extrapolated; each
// value's accurate figures are estimated from the agreement of the
// extrapolation with that over the two longer calculations, and fill the
// histograms of the accuracy faces. A subinterval whose figures meet the
// accuracy settings is kept (its faces printed); otherwise it is done again
// from its start with half the length, reusing the first step's
// decomposition from the PWK file "sim.pwk" and its first matrix from the
// Equations file (first subinterval) or the Equations work file "sim.ewk";
// half a length below the minimum subinterval length stops the run, or
// keeps the subinterval when the Command file says "continue". A kept
// subinterval is followed by one of the same length (cut to what is left).
// The faces of the whole run (the figures of all kept subintervals
// together) and the summary of residual warnings end the run. The data
// are the levels of X1 and X2, coefficients 1 and 2: their pre-simulation values go to the SLC
// file "sim.slc" and are read back at the start of each calculation of the
// first subinterval; later subintervals start from the Interval Work file
// "sim.iwk", written when a subinterval is kept; between passes they go
// through the Update Work file "sim.uwk"; each calculation's updated values
// go to its UC5/6/7 file ("sim-<subinterval>-<calculation>.uc5" ...). The
// end solution of each subinterval (per cent or change from the run's
// start) goes to "sim.en0" and, when kept, to the previous end-solution
// file "sim.pn0", copied after each subinterval begun n to "sim.pn0.<n>".
// Without automatic accuracy no coefficient or work file is kept.
//
// Arguments: the shocks in per cent to s("food") and s("manu") and the
// change shock to d("mine"); then words: "lhrhdn" hands the left-hand side
// over ready, "redo" does the first subinterval twice (the second time
// reusing its first pass's decomposition) and "redo=<k>" subinterval k,
// "oldpwk" makes that reuse read the PWK file "sim.pwk" left by an earlier
// run (none is written), "closure=<name>" picks one of the closures of
// sim_program.cpp, and "solution=<name>" writes the Solution file <name>
// (suffix included) at the end of the run (sim_solution.h). The values of
// every calculation, of the extrapolation and of the end of each
// subinterval go to "levels.txt", one line each: a label, a colon and the
// 12 values, 17 digits.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sim_program.h"

int main(int argc, char** argv) {
  hv::simprog::Options o;
  std::vector<std::string> words(argv + 1, argv + argc);
  std::size_t k = 0;
  for (; k < words.size() && k < 3; ++k) {
    char* end = nullptr;
    const double v = std::strtod(words[k].c_str(), &end);
    if (end == words[k].c_str() || *end != '\0') break;
    o.shocks[k] = v;
  }
  for (; k < words.size(); ++k) {
    const std::string& w = words[k];
    if (w == "lhrhdn")
      o.lhrhdn = true;
    else if (w == "redo")
      o.redo = 1;
    else if (w.rfind("redo=", 0) == 0)
      o.redo = std::atoi(w.c_str() + 5);
    else if (w == "oldpwk")
      o.oldpwk = true;
    else if (w.rfind("closure=", 0) == 0)
      o.closure = w.substr(8);
    else if (w.rfind("solution=", 0) == 0)
      o.solution = w.substr(9);
    else {
      std::fprintf(stderr, "unknown word %s\n", w.c_str());
      return 2;
    }
  }
  hv::simprog::run(o);
}
