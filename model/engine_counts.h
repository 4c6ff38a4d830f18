// Counts and switches of the interpreter's and the simulation engine's
// stores that the Auxiliary Statement head gives: the condensed and
// backsolved variables and the evaluation-store sizes (`dxinc1`), the
// entries of the index-name table (`dxinc5`) and the complementarities
// (`dxcomp`); and the engine's array stores with their size variables and
// in-use counts, which the allocators of model/engine_stores.h and
// model/engine_arrays.h obtain. Data only; one record per module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/engine_array.h"

namespace hv {

struct Dxinc1 {
  std::int32_t numcvc = 0, numbvc = 0;
  // Type letters of the condensed and backsolved variables, and the type
  // letters copied from the condensed variables in order.
  std::vector<char> cvctp, bvctp, cvcvpqtype;
  bool pgdsim = false;  // the program can simulate
  std::int32_t mxdxrs = 0, mxdxis = 0, mxdxlg = 0, mxdxop = 0, mxdxin = 0, mxdxrc = 0, mxdxic = 0, mxdxns = 0;
  // The element table in use: its last position taken.
  std::int32_t tpstel = 0;
  // The preliminary pass for sets and subsets: this is it, one is planned,
  // one has been done.
  bool prelim = false, dopre = false, didpre = false;
  // Settled at run time: set sizes, element positions, subset-map room,
  // coefficient sizes (the main program sets all four).
  bool runtsz = false, runtel = false, runtss = false, runtcs = false;
  // Unit of the Header Array file of strings typed at the terminal.
  std::int32_t rdtun = 0;

  // Argument-set lists of the backsolved and condensed variables (`allbvs`,
  // `allcvs`).
  std::int32_t dbvcsn = 0, dcvcsn = 0;
  bool bvs_held = false, cvs_held = false;
  std::vector<std::int32_t> bvcstn, cvcstn;
  // Tables of the backsolved variables (`allbvc`): `bvctp` above.
  std::int32_t mmnbvc = 0;
  bool bvc_held = false;
  std::vector<std::int32_t> bvcncp, bvcnin, sbcomp;
  std::vector<std::string> bvcnam;  // c15
  std::vector<char> vclvc1;
  std::vector<std::string> bvclvn;  // c12
  // Tables of the condensed variables (`allcvc`): `cvctp` and `cvcvpqtype`
  // above; `endcmp` holds each variable's count of endogenous components.
  std::int32_t mmncvc = 0;
  bool cvc_held = false;
  std::vector<std::int32_t> cvcncp, cvcnin, excmp, endcmp, shcomp, oncomp, colbfc;
  std::vector<std::string> cvcnam, ovname;  // c15
  std::vector<std::string> cvclvn;          // c12
  bool echo1 = false;  // the report switch: statements say what they do
  bool updmod = false; std::string actp = "  ";  // update mode; kind of the statement being carried out
};
Dxinc1& dxinc1();

struct Dxinc5 {
  std::int32_t numin = 0;  // entries of the index-name table
  std::int32_t mmnin = 0;
  bool in_held = false;
  std::vector<std::string> innam;  // c12 index names (`allin`)

  // Bounds set by the main program before the stores that use them.
  std::int32_t mmsbt = 0;   // number of subtotals
  std::int32_t dmstsl = 0;  // multi-step calculations that can be stored
  // Size variables.
  std::int32_t newterr_dim = 0, dkeep1 = 0, dscal = 0, dim1_mstsol = 0, dim1_lstsol = 0, dlevres = 0, dimmv = 0;
  std::int32_t dimdatnfga = 0, dvnfga = 0, mmlval = 0, dsimrw = 0, mmncol = 0, mmnrow = 0, mbncol = 0, mmlist = 0;
  std::int32_t mmshk = 0;
  // In-use counts, each written by the code that fills its store.
  std::int32_t tnummv = 0, tvnfga = 0, tdatnfga = 0, tlval = 0, tbcol = 0;
  std::int32_t tshock = 0, texlst = 0, tndlst = 0, tshlst = 0, tsubli = 0;
  std::int32_t nsubto = 0, nmstsl = 0;
  std::int32_t mstsl[3] = {0, 0, 0};

  EngineArray<float> newterr;
  // `all_sim1`, with ITREFACCWARNVALUES: the largest magnitude of each
  // endogenous component during the last refined solve.
  EngineArray<float> rhs, itrefy, itrefr, itrfar;
  std::vector<float> itrefaccwarnvalues;
  bool itrefaccwarnvalues_allocated = false;
  EngineArray<double> itrfdr;
  EngineArray<std::int32_t> iww, ikeep1;
  EngineArray<float> rscal, cscal;
  EngineArray<float> mstsol, lstsol, fulsol, cpmsol, levres;
  EngineArray<float> mvmaxp, mvmaxc, mvmeap, mvmeac;
  EngineArray<std::int32_t> mvsint;
  EngineArray<char> mvxtpc;
  EngineArray<char> datnfga{4};
  EngineArray<char> vnfga{6};
  EngineArray<float> prelev, pstlev, prelvi, pstlvi;
  EngineArray<float> simrw;
  // `allmnc`: one entry per column of the left-hand-side matrix.
  EngineArray<std::int32_t> colptr, lhsmap;
  EngineArray<float> xshock, xshoc2, xshoc3, cpfsol;
  EngineArray<char> env, shenv, bgset1, sbset1, cpxnap, cpshap;
  EngineArray<float> cumcol;
  EngineArray<float> endsol, pndsol;
  EngineArray<std::int32_t> exlst, endlst, shlst, sblist;
  EngineArray<float> shock;
};
Dxinc5& dxinc5();

struct Dxcomp {
  std::int32_t mmncp = 0;
  std::int32_t numcp = 0;
  // Per complementarity (`mgalcp`): 11 integers and 2 reals (column per
  // complementarity), a 63-character text and two tolerances.
  bool cp_held = false;
  std::vector<std::int32_t> cpint;
  std::vector<float> cpreal;
  std::vector<std::string> cpchar;
  std::vector<float> cpeactol, cpbactol;
};
Dxcomp& dxcomp();

// Test aid: every record as at the start of the process.
void reset_engine_counts();

}  // namespace hv
