// Reading a coefficient's values from a Header Array or text file.
#include "model/coef_read.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "cmf/result_units.h"
#include "har/metadata.h"
#include "har/text_write.h"
#include "har/v3_arrays.h"
#include "model/aux_file_checks.h"
#include "model/check_on_read.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/coef_write.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"

namespace hv {
namespace {

// Reads one coefficient's values, or the part picked by a set or fixed element per argument,
// straight into the coefficient's own storage. Pointers to the current or updated values are
// fetched first, then each argument becomes a start, a count and a chain of subset maps, and the
// pointers are flattened into one view of the type being read. Header Array and text reads share
// this preparation and differ in the reader called and in how the map chain is passed.
constexpr std::int32_t kMaxArgs = 7;  // MMCSARG

// Puts the text in the caller's message and aborts should error_stop return, so code after a
// failed test is not reached.
[[noreturn]] void stop_in(std::string& errmes, std::string_view text, std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop("MGRDPCU", errmes, cls);
  std::abort();
}

}  // namespace

// csno counts from 1, and rdargsetno and rdargeltno need an entry for each argument of the
// coefficient. Only the text branch hands txoo on to its reader; after a Header Array read it
// still holds three blanks.
void mgrdpcu(std::int32_t readunit, std::string_view filetype, std::string_view header, std::string_view actp,
             std::int32_t csno, std::span<const std::int32_t> rdargsetno, std::span<const std::int32_t> rdargeltno,
             bool doingvodurar, std::string_view chstel, bool report, std::string& txoo, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  txoo = std::string(3, ' ');
  const std::string_view ft = tf_trim(filetype);
  if (ft != "h" && ft != "t") stop_in(errmes, "E-Unexpected FileType: " + std::string(filetype));
  Tpcscpointers cscp;
  Tpcsvcrpointers cvrp;
  Tpcsvcdpointers cvdp;
  Tpcsvcipointers cvip;
  const auto c = static_cast<std::size_t>(csno - 1);
  if (actp == "cs") {
    // Storage for current values is obtained on demand, and before mgctp is asked for pointers to
    // it.
    if (!m.csisallocated[c]) mgal1c(csno, errmes);
    mgctp(csno, cscp, cvrp, cvdp, cvip, errmes);
  } else if (actp == "uc") {
    mgutp4(csno, cscp, cvrp, cvdp, cvip, errmes);
  } else {
    stop_in(errmes, "E-Unexpected ACTP: " + std::string(actp));
  }
  // Passing "cs" also suits updated values, because mgptrdim treats "uc" as "cs" anyway.
  const std::int32_t pointerdim = mgptrdim("cs", csno, errmes);
  const std::int32_t nind = m.csnind[c];
  if (nind > kMaxArgs) stop_in(errmes, "E-MMCSARG too small");

  std::array<std::int64_t, 15> n, s, dim;
  // Ones make an unused argument position harmless: start 1, count 1, extent 1.
  n.fill(1);
  s.fill(1);
  dim.fill(1);
  std::array<std::int32_t, 15> nssmap{};
  std::array<std::int32_t, kChainSlots> ssdecn{};
  std::int32_t ssdcsk = 0;
  for (std::int32_t i = 0; i < nind; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::int32_t stn = m.csstn[static_cast<std::size_t>(m.csstnp[c] + i - 1)];
    // A fixed element needs no subset map. Element 3 gives start 3 and leaves the count at 1 and
    // the map level at 0.
    if (rdargeltno[u] != 0) {
      s[u] = rdargeltno[u];
      continue;
    }
    const std::int32_t rs = rdargsetno[u];
    n[u] = m.ssz[static_cast<std::size_t>(rs - 1)];
    bool answer = false;
    std::int32_t level = 0;
    // The chains of all arguments are packed end to end in ssdecn, and ssdcsk tells how many slots
    // earlier arguments have used. With levels 2 and 1, the first chain starts at offset 0, the
    // second at 2, and ssdcsk ends at 3.
    mqsmis(rs, stn, !doingvodurar, m.numss, m.ssltsn, m.ssbgsn, answer, level, kChainSlots, "DSSDECN", ssdcsk,
           ssdecn, errmes);
    if (!answer) {
      hv_to_out('t', 0, "RDArgSetNo set is \"", tf_trim(m.stnam[static_cast<std::size_t>(rs - 1)]), "\" ",
                std::to_string(rs), ", CS set is \"", tf_trim(m.stnam[static_cast<std::size_t>(stn - 1)]), "\" ",
                std::to_string(stn));
      // The Table file's READ and the coefficient's sets disagree.
      aux_corrupt(mgun1().axtun, "the READ of coefficient " + std::to_string(csno) + " (header \"RDAG\"): set " +
                                     std::to_string(rs) + " is not a subset of set " + std::to_string(stn));
    }
    // The size is the chain length and the sign tells how its entries are to be read: positive for
    // a set of type 'n', negative for the others. The text branch below depends on this sign.
    nssmap[u] = m.sttp[static_cast<std::size_t>(rs - 1)] == 'n' ? level : -level;
    ssdcsk += level;
  }
  // These are the extents of the whole coefficient in memory, not of the part being read. A 3 by 4
  // coefficient has a total of 12 even when the READ names two elements, and a scalar has 1.
  for (std::int32_t k = 1; k <= std::min(nind, 7); ++k) dim[static_cast<std::size_t>(k - 1)] = m.csdim[at7(m.mmncs, csno, k)];
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < nind; ++k) total *= dim[static_cast<std::size_t>(k)];
  const char tp = m.cstp[c];
  bool intosingle = false, intodouble = false, intoint = false, intochar = false;
  std::int32_t lenstr = 1;
  if (tp == 'i') {
    intoint = true;
  } else if (tp == 's') {
    intochar = true;
    // Strings take lenstr characters per value, so character sizes below are total * lenstr.
    lenstr = m.cschlen[c];
  } else if (tp == 'r') {
    // Exactly one of the four flags ends up true; for reals the program's coefficient precision
    // decides which.
    intodouble = mgbas1().usedoublec;
    intosingle = !intodouble;
  } else {
    stop_in(errmes, "E-What is happening here?");
  }
  const FlatValues v = flat_values(cscp, cvrp, cvdp, cvip, pointerdim, total, lenstr, intosingle, intodouble, intoint,
                                   intochar);
  const Dxinc6& d6 = dxinc6();

  if (ft == "h") {
    if (pointerdim > 8) stop_in(errmes, "E-Expect NIND at most 7");
    getv3_args a;
    a.readunit = readunit;
    a.header = header;
    a.dimarray = dim;
    a.readintosingle = intosingle;
    // The arrays for types not being read are declared with size 1 instead of the total.
    a.sizesinglearray = intosingle ? total : 1;
    a.singlearr = array_view<float>(v.real);
    a.readintodouble = intodouble;
    a.sizedoublearray = intodouble ? total : 1;
    a.doublearr = array_view<double>(v.dbl);
    a.readintoint = intoint;
    a.sizeintarray = intoint ? total : 1;
    a.intarr = array_view<std::int32_t>(v.ints);
    a.readintochar = intochar;
    a.sizechararray = intochar ? total * lenstr : 1;
    a.lenstringsinmemory = lenstr;
    a.lenstringstoread = lenstr;
    a.stposarray = s;
    a.hmtoreadarray = n;
    set_subset_map_args(a, nssmap, ssdecn);
    a.report = report;
    a.readse = true;
    a.chararr = array_view<char>(v.chars);
    std::string lname(1024, ' ');
    std::int32_t numdims = 0;
    tphasetandeltinfo se;
    tphabasicinfo basic;
    getv3hacess(a, lname, numdims, se, basic, errmes);
    // The check against the model runs only when the header carries dimension or set information;
    // otherwise the values are accepted without it.
    if (se.coeffdimknown || se.setinfoknown) {
      bool ok = true;
      mgcse(chstel, header, csno, rdargsetno, rdargeltno, n, se, basic, ok, errmes);
    }
    se.stel.reset();
    return;
  }

  // Text file or terminal: chain entries as the text reader takes them.
  std::array<std::int64_t, kChainSlots> ssmpsk{};
  std::int32_t chains = 0;
  // The absolute levels add up to the number of chain slots in use. This is tested before the loop
  // below, which writes one ssmpsk slot per map.
  for (std::int32_t k = 0; k < 7; ++k) chains += std::abs(nssmap[static_cast<std::size_t>(k)]);
  if (chains > kChainSlots) {
    hv_to_out('t', 0, "DimSSMPSK=", std::to_string(kChainSlots), ", Number of subset maps is ", std::to_string(chains));
    stop_in(errmes, "E-DimSSMPSK in MGRDPCU is too small");
  }
  std::int32_t at = 0;
  for (std::int32_t k = 0; k < 7; ++k) {
    const std::int32_t len = std::abs(nssmap[static_cast<std::size_t>(k)]);
    for (std::int32_t j = at; j < at + len; ++j) {
      const auto uj = static_cast<std::size_t>(j);
      // Entries of a negative chain pass through unchanged. Those of a positive chain are numbers
      // counted from 1 into ssmpst, and the value found there is lowered by one: entry 4 with 101
      // in ssmpst[3] gives 100.
      ssmpsk[uj] = nssmap[static_cast<std::size_t>(k)] < 0 ? ssdecn[uj]
                                                           : m.ssmpst[static_cast<std::size_t>(ssdecn[uj] - 1)] - 1;
    }
    at += len;
  }
  // mgptrdim returns 1 for every string coefficient, so this fails only if the two stop agreeing.
  if (intochar && pointerdim != 1) stop_in(errmes, "E-Expect PointerDim=1 when are reading into char");
  if (pointerdim > 10) stop_in(errmes, "E-Not implemented for NIND>10 [text case]");
  const Dxinc3& d3 = dxinc3();
  std::vector<std::int64_t> eladi8(m.stadd.begin(), m.stadd.end());
  std::array<std::int32_t, 15> setnoarray;
  setnoarray.fill(1);
  std::array<std::int64_t, 15> eltnoarray;
  eltnoarray.fill(1);
  bool doneok = false;
  rwrictxss("r", readunit, true, false, nind, dim, s, n, intosingle, intosingle ? total : 1, v.real, intodouble,
            intodouble ? total : 1, v.dbl, intoint, intoint ? total : 1, v.ints, intochar,
            intochar ? total * lenstr : 1, v.chars,
            lenstr, 1, lenstr, txoo, ",", false, 0, nssmap, kChainSlots, ssmpsk, d6.dssmp, d6.ssmp, m.mmnss, m.ssios,
            false, false, " ", setnoarray, eltnoarray, m.mmnst, m.stnam,
            std::string_view(m.stelst.data(), m.stelst.size()), eladi8, 12, d3.mmel, d3.stel, report, doneok, false,
            " ", " ", errmes);
  // Failure of the text read is classed as a user error, unlike the internal checks above, which
  // use the program error class.
  if (!doneok) stop_in(errmes, "E-Error from RWRI[C]TXSS", user_err_id);
}

}  // namespace hv
