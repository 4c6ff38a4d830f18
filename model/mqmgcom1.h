// The model description tables (`mqmgcom1`): one process-wide record. Of
// its families this holds the logical files with their name table (the
// columns of `LogicalFiles`, sys/run_files.h), the counts that the
// Auxiliary Statement head gives, the statement groups with their
// coefficient lists, the loop records of the statement groups, and the
// families the Auxiliary Table file fills: sets and subsets, set mappings
// with their values list, coefficients, formulas, READ, WRITE, DISPLAY and
// TRANSFER statements, the further file columns, variables, updates and
// equations with their occurrence lists.
//
// Two-dimensional fields (7 per object) are column-major with the object
// number first: entry (n, k) is element (n - 1) + (k - 1) * capacity.
//
// Per-object arrays are 1-based by object number: entry n is element n - 1
// of its vector; each family's arrays all have its capacity (`mm...`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/run_files.h"

namespace hv {

// One loop mark of the statement groups (`tploopig`).
struct Tploopig {
  std::int32_t igno = 0;
  char beginendtype = '\0';  // 'b' begin, 'e' end
  std::int32_t indexnumber = 0;
  std::int32_t setnumber = 0;
  std::int32_t matchingigno = 0;
  std::int32_t loopvalue = 0;
  std::string loopname = std::string(32, ' ');
  std::int32_t looplevel = 0;
  std::int32_t switch_axsun = 0;  // unit of the statements after the mark
  bool echostatus = false;
};

inline constexpr std::size_t kLoopIgArray = 600;
inline constexpr std::size_t kLoopIgStack = 500;

struct Mqmgcom1 : LogicalFiles {
  // ---- counts of model objects (Auxiliary Statement head) ----
  std::int32_t numds = 0, numwr = 0, numtr = 0;
  std::int32_t numst = 0, numss = 0, numcs = 0, numvc = 0, numeq = 0;
  std::int32_t numrd = 0, numfm = 0;
  std::int32_t nvcstn = 0, neqstn = 0, ncsstn = 0;
  std::int32_t tcsmvc = 0;
  std::int32_t topeqoccinfo = 0, topvcoccinfo = 0;
  std::int32_t mxdxstr = 0;

  // ---- statement groups ----
  std::int32_t numig = 0;  // groups in use
  std::int32_t mmnig = 0;  // capacity of every per-group array
  bool ig_held = false;    // the program-side group arrays are held
  std::vector<std::string> igtp;    // c2 kind
  std::vector<std::int32_t> igtbn;  // number within the table of its kind
  std::vector<std::int32_t> iglno, igcno;
  std::vector<std::int32_t> ncsrig;
  std::vector<char> igvodurar;      // 'y' / 'n'
  std::vector<char> doig;           // to-do flag of the current pass
  std::vector<bool> igdone;
  // compiler-side group arrays
  bool igc_held = false;
  std::vector<std::int32_t> igsc, igec, igendlno, igendcno, igslineqn, igelineqn;
  std::vector<char> igsyer, igsmer, igiskw;

  // ---- coefficient lists of the groups ----
  std::int32_t tcsrig = 0;  // entries in use
  std::int32_t dcsrig = 0;  // capacity
  bool csrig_held = false;
  std::vector<std::int32_t> csrig;

  // ---- loop records ----
  std::int32_t numloopig = 0;
  std::int32_t toploopigstack = 0;
  std::array<Tploopig, kLoopIgArray> loopigarray{};
  std::array<Tploopig, kLoopIgStack> loopigstack{};

  // ---- sets (compiler side `mqalst`, program side `allst`) ----
  std::int32_t mmnst = 0;
  bool st_held = false, stp_held = false;
  std::vector<std::string> stnam;   // c12
  std::vector<std::string> stlb;    // c80
  std::vector<std::string> stelhd;  // c4
  std::vector<std::string> stistm;  // c6
  std::vector<char> sttp, stszst, stelst, stvodurar, stnamedby;
  std::vector<std::int32_t> stszub, stszcn, stadd, stelfn, stiscn, stiecn, stisin, stiein;
  std::vector<std::int32_t> ssz, stist;  // program side
  std::vector<char> stelstorig;

  // ---- subsets (`mqalss`, `allss`) ----
  std::int32_t mmnss = 0;
  bool ss_held = false, ssp_held = false;
  std::vector<std::int32_t> ssltsn, ssbgsn, ssenfn;
  std::vector<std::string> ssenhd;  // c4
  std::vector<char> sstp, ssvodurar;
  std::vector<std::int64_t> ssios;   // MMNSS entries
  std::vector<std::int64_t> ssmpst;  // MMNSS + 1 entries
  // 4-byte copies of the two above while a file of 4-byte values is written
  // (`setupssi4`, model/subset_map_store.h).
  bool ssiosi4_held = false, ssmpsti4_held = false;
  std::vector<std::int32_t> ssiosi4, ssmpsti4;

  // ---- set mappings (`mqalmf`, `mgallmf`) and their values list ----
  std::int32_t nummf = 0, mmnmf = 0;
  bool mf_held = false, mfp_held = false;
  std::vector<std::int32_t> mfdomain, mfcodomain;
  std::vector<char> mfneededformgordx, mfneededhere, mfvodurar, mfvalueschecked;
  std::vector<std::int32_t> mfskippos;
  std::int32_t dimmfvaluesarray = 0, topmfvaluesarray = 0;
  bool mfval_held = false;
  std::vector<std::int32_t> mfvaluesarray;
  bool mfalldonefstpas = false;  // every mapping's values are done in the first pass

  // ---- coefficients (`mqmgalcs`, `mqalcs`, `allcs`) ----
  std::int32_t mmncs = 0;
  bool cs_held = false, csc_held = false, csp_held = false;
  std::vector<std::string> csnam;  // c12
  std::vector<std::string> cslb;   // c80
  std::vector<std::string> csmptp; // c2
  std::vector<char> cstp, csiufm, csvodurar, csas, csvpqtype;
  std::vector<std::int32_t> csnind, csstnp, cschlen, csmpdm, csmpcd, csvrp, csdif;
  std::vector<bool> csow;
  std::vector<std::int32_t> cslsbn, cslmdn;  // compiler only
  std::vector<bool> cssm;
  // program side
  std::vector<bool> csisallocated, csucisallocated;
  std::vector<std::int64_t> cssize, dwkpos;
  std::vector<std::int32_t> csdim;   // MMNCS by 7
  std::vector<std::int64_t> csmult;  // MMNCS by 7
  std::vector<std::int32_t> cschwkst;
  std::vector<std::int32_t> ucwkst;  // MMNCS + 1
  std::vector<char> cssmch, cscalc, csnud, csrangecheckedthisstep;
  std::vector<std::vector<float>> dxsinglevectargetarr, dxucsinglevectargetarr;
  std::vector<std::vector<double>> dxdoublevectargetarr, dxucdoublevectargetarr;
  std::vector<std::vector<std::int32_t>> dxintvectargetarr;
  std::vector<std::vector<char>> dxcharvectargetarr;
  std::vector<bool> dxvec_held;  // a value vector of the coefficient is held
  // argument sets of the coefficients (obtained by `allin`/`allcss`)
  std::int32_t dcsstn = 0;
  bool csstn_held = false;
  std::vector<std::int32_t> csstn;
  // range-check letters
  std::int32_t tpcsvr = 0, dcsvrst = 0;
  bool csvrst_held = false;
  std::vector<char> csvrst;

  // ---- formulas (`allfm`, `mqalfm`) ----
  std::int32_t mmnfm = 0;
  bool fm_held = false, fmc_held = false;
  std::vector<char> fmhasras, fminit, fmtp, fmhasrandom, fmloopcontrolchecktype;
  std::vector<std::int32_t> fmsizelhsmapinfo, fmlscn, fmloopcontrolloopindex;
  std::vector<std::string> fmlscs, fminitwrudvlongname, fmlb, fminitwrudvheader;
  std::vector<std::int32_t> fmncsi, fmcsip, fminitwrudvfileno, fmloopcontrolloopigno;
  std::vector<bool> fmsm;
  std::vector<char> fminitwrudv, fmastp;
  std::int32_t topfmlhsmapinfo = 0, dimfmlhsmapinfo = 0;
  bool fmlhs_held = false;
  std::vector<std::int32_t> fmlhsmapinfo;

  // ---- READ statements (`mqmgalrd`, `mgalrd`) ----
  std::int32_t mmnrd = 0;
  bool rd_held = false, rdp_held = false;
  bool rdc_held = false;  // the compiler's own arrays (`mqalrd`)
  std::vector<std::int32_t> rdcsn, rdfln;
  std::vector<char> rdinit, rdud, rdtp, rdifheaderexists;
  std::vector<std::string> rdhd;   // c4
  std::vector<std::int32_t> rdarg, rdseteltisin;  // MMNRD by 7
  std::vector<std::string> rdlnm;  // c70
  std::vector<std::int32_t> rddrls;
  std::vector<char> rdtxor;

  // ---- WRITE statements (`mqmgalwr`, `mgalwr`) ----
  std::int32_t mmnwr = 0;
  bool wr_held = false;
  bool wrc_held = false;  // the compiler's own arrays (`mqalwr`)
  std::vector<std::string> wrlb, wrhd, wrln;  // c80, c4, c70
  std::vector<std::int32_t> wrcsn, wrfln, numcvwritetable;
  std::vector<char> wrvltp, wrtp, wrmaptp, wrtabletype;
  std::vector<std::int32_t> wrarg, wrseteltisin;  // MMNWR by 7
  std::vector<bool> wrvar;
  std::vector<char> wrastp;  // compiler only
  std::vector<bool> wrsm;
  std::int32_t totcvwritetable = 0;
  std::array<std::int32_t, 10000> cvwritetable{};

  // ---- DISPLAY statements (`mgalds`, `mqalds`) ----
  std::int32_t mmnds = 0;
  bool ds_held = false;
  std::vector<std::string> dslb;  // c80
  std::vector<std::int32_t> dscsn;
  std::vector<std::int32_t> dsarg, dsseteltisin;  // MMNDS by 7
  std::vector<char> dsastp;  // compiler only
  std::vector<bool> dssm;

  // ---- TRANSFER statements (`mqaltr`, `alltr`) ----
  std::int32_t mmntr = 0;
  bool tr_held = false;
  std::vector<std::string> trhd;  // c4
  std::vector<std::int32_t> trfln1, trfln2;
  std::vector<char> trifheaderexists;

  // ---- file columns beside the run's name table (`mqalfl`, `allfl`) ----
  bool fl_held = false;   // the shared columns (`mqalfl`)
  bool flp_held = false;  // the program's own (`allfl`)
  std::vector<std::string> fltoo;   // c3
  std::vector<char> flspsp;
  std::vector<std::string> fllb;    // c80
  std::vector<std::string> fludh1;  // c4

  // ---- variables (`mqmgalvc`, `allvc`) ----
  std::int32_t mmnvc = 0;
  bool vc_held = false, vcp_held = false;
  bool vcc_held = false;  // the compiler's own arrays (`mqalvc`)
  std::vector<std::string> vcnam;   // c15
  std::vector<std::string> vclb;    // c80
  std::vector<std::string> vclevc;  // c16
  std::vector<char> vcstat, vctp, vcvpqtype, vchasios, vcpgch, smnd;
  std::vector<std::int32_t> vcnind;  // MMNVC + 1
  std::vector<std::int32_t> vcstnp, ncsmvc, vclev, vcbseq, ncp, colbf;
  std::vector<std::int32_t> vcwkst;  // MMNVC + 1
  std::vector<std::int32_t> vcdim;   // MMNVC by 7
  std::vector<std::int64_t> vcmult;  // MMNVC by 7
  std::int32_t dvcstn = 0;
  bool vcstn_held = false;
  std::vector<std::int32_t> vcstn;
  std::int32_t dcsmvc = 0;
  bool csmvc_held = false;
  std::vector<std::int32_t> csmvc;

  // ---- updates (`allud`, `alludcvi`; the compiler's `mqalud`, `mqacvu`) ----
  std::int32_t numud = 0, mmnud = 0, dimudcvi = 0;
  std::int32_t mmncvu = 0;  // capacity of `udcvi` on the compiler side
  bool ud_held = false, udcvi_held = false;
  std::vector<char> udtp;
  std::vector<std::int32_t> udlscn, udncvi, udcvip;
  std::vector<std::int32_t> udcvi;

  // ---- equations (`alleq`, `alleqs`; the compiler's `mqaleq`, `mqaest`) ----
  std::int32_t mmneq = 0;
  bool eq_held = false;
  std::vector<std::string> eqnam;  // c20
  std::vector<std::string> eqlb;   // c80
  std::vector<char> eqstat, eqpgch;
  std::vector<std::int32_t> eqnind, eqstnp, eqnsubmat, neq, rowbf;
  std::int32_t deqstn = 0;
  std::int32_t mmestn = 0;  // capacity of `eqstn` on the compiler side
  bool eqstn_held = false;
  std::vector<std::int32_t> eqstn;

  // ---- occurrence lists (`alloccinfo`) ----
  std::int32_t dimvcoccinfo = 0, dimeqoccinfo = 0;
  bool vcocc_held = false;  // `vcoccinfo` and `vcoccsinfo`
  bool eqocc_held = false;  // `eqoccinfo`
  std::vector<std::int32_t> vcoccinfo, vcoccsinfo, eqoccinfo;

  // ---- condensed equations (read with the equations) ----
  std::int32_t numceq = 0;
  bool ceq_held = false;
  std::vector<std::string> ceqnam;  // c20
  std::vector<float> ceqrinfo;      // NUMCEQ by NUMCVC

  // ---- run flags read from the Table file ----
  bool haveconvertediinstosums = false;
  std::int32_t maxdimptrmgprog = 0;

  // ---- compiler-side fields of the families above ----
  // (obtained by the compiler's allocators `mqalud`, `mqalvc`, `mqaleq`,
  // `mqalrd`; sized to the family's capacity by the entry maker when no
  // allocator holds them)
  std::vector<char> udastp;
  std::vector<std::string> udlscs;  // c12
  std::vector<std::int32_t> vclsbn, vcbsor;
  std::vector<bool> vcsm;
  std::vector<std::int32_t> eqign, eqhomotopycsno;
  std::vector<bool> eqsm;
  std::vector<std::string> eqorig;  // c6
  std::vector<std::int32_t> eqendename_lno, eqendename_cno, eqendformula_lno, eqendformula_cno;
  std::vector<char> rdastp;
  std::vector<bool> rdsm;

  // ---- coefficient lists of the formulas (`mqacsf`) ----
  std::int32_t mmncsf = 0;
  bool fmcsi_held = false;
  std::vector<std::int32_t> fmcsi;

  // ---- submatrices: variable and equation of each ----
  struct Tpsubmatinfo {
    std::int32_t vcno = 0;
    std::int32_t eqno = 0;
  };
  std::int32_t numsm = 0;
  std::vector<Tpsubmatinfo> sminfo;

  // ---- 8-byte element starts, between `setupeladi8` and `dealleladi8` ----
  bool eladi8_held = false;
  std::vector<std::int64_t> eladi8;

  // ---- string work arrays of string-valued formulas ----
  std::int32_t dimdxchconst = 0, dimlendxchconst = 0, mmdxstr = 0;
  bool dxchconst_held = false, lendxchconst_held = false, dxstr_held = false;
  std::vector<char> dxchconst;               // string constants, one after the other
  std::vector<std::int32_t> lendxchconst;    // their lengths
  std::vector<std::int32_t> dxstrlen, dxstrstartpos;  // per string cell (`mmdxstr`)
  std::int32_t dimdxstrwork = 0, topdxstrwork = 0;
  bool dxstrwork_held = false;
  std::vector<char> dxstrwork;

  // ---- a generated program's positions of its coefficients (`mmncs`) ----
  bool cspos_held = false;
  std::vector<std::int32_t> cspos;
};

Mqmgcom1& mqmgcom1();

// Test aid: the record as at the start of the process.
void reset_mqmgcom1();

}  // namespace hv
