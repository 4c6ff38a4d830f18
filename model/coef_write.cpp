// The one writer of coefficient and variable values, with its subset
// chains, set and element information and whole-array front.
#include "model/coef_write.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cmf/data_files.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/coef_headers.h"
#include "har/subset_transfer.h"
#include "har/text_write.h"
#include "har/v3_arrays.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"
#include "model/text_heading.h"
#include "run/display_file.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

// Writes the values of one coefficient or variable to a Header Array file, text, the Display file
// or a caller's array. mgwcuvv handles the whole-array case and passes it to mgwcvva, which
// settles the target, fetches pointers to the stored values and turns the caller's sets and fixed
// elements into start positions and counts. parse_subsets then supplies the map chains, mghasecv
// the set and element names, and flat_values a flat view of the storage, before one of three
// writers is called. Set, subset and element tables come from shared model state, so they must be
// filled beforehand. Numbers of sets, elements and coefficients count from 1, hence the many "- 1"
// in subscripts.
[[noreturn]] void stop_in(std::string_view routine, std::string& errmes, std::string_view text,
                          std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, cls);
  // Keeps the [[noreturn]] promise even if error_stop were to come back, so callers can leave out
  // any code after a stop.
  std::abort();
}

// Three status letters count as present. Both mghasecv and mgwcvva test this before going further
// with a variable, since one that was substituted out has no values to write.
bool in_condensed_model(char st) { return st == 'c' || st == 'b' || st == 'B'; }

// Prints only; the caller must stop afterwards with its own message. n must already be range
// checked, because it indexes the name table directly.
void subbed_out_line(std::int32_t n) {
  const Mqmgcom1& m = mqmgcom1();
  hv_to_out('t', 0, " Variable ", tf_trim(m.vcnam[static_cast<std::size_t>(n - 1)]), " number ", std::to_string(n),
            " has been subbed out or omitted\\\\n    so cannot write its values.");
}

// What a display hands to the Display writer besides the values.
struct DisplayCall {
  // The strings and arrays here are views into the caller's locals, so those must stay alive until
  // mgdsp has returned.
  std::int32_t dspun = 0;
  std::string_view cname;
  std::span<const std::int32_t> bigsetnoarray, smallsetnoarray;
  std::span<const std::int64_t> eltnoarray;
  DisplayNames names;
};

void to_mgdsp(const DisplayCall& c, const DisplayArray& a, std::string& errmes) {
  // One blank label of 80 characters goes with the label count of 1 in the call below; being
  // static, it is built once.
  static const std::array<std::string, 1> label = {std::string(80, ' ')};
  Mgdsp& s = mgdsp_settings();
  mgdsp("mg", c.dspun, c.cname, a, c.bigsetnoarray, c.smallsetnoarray, c.eltnoarray, c.names, 1, label, s.dspanp,
        s.dspoim, s.d1drow, s.dspcpn, s.dspcln, s.dsppw, s.dsppl, s.dspdec, errmes);
}

// Display over subsets: the written part gathered into a work array first
// (reals as 4-byte values).
void mgdspss(const DisplayCall& c, std::int32_t cdim, std::span<const std::int64_t> dimarray,
             std::span<const std::int64_t> stposarray, bool usesingle, std::span<float> single, bool usedouble,
             std::span<double> dbl, bool useint, std::span<std::int32_t> ints,
             std::span<const std::int64_t> hmtowritearray, std::span<const std::int32_t> nssmap,
             std::span<const std::int64_t> ssmpsk, std::string& errmes) {
  DisplayArray a;
  a.adim = cdim;
  bool chains = false;
  // A non-zero entry means that argument is reached through a subset chain. Fixed elements and
  // full sets have 0, because start positions and counts alone describe them.
  for (std::int32_t k = 0; k < cdim; ++k) chains = chains || nssmap[static_cast<std::size_t>(k)] != 0;
  // Without chains the written part is a regular block of the stored array, so the display can
  // read it in place and no copy is made.
  if (!chains) {
    a.dimarray = dimarray;
    a.stposarray = stposarray;
    a.hmtowritearray = hmtowritearray;
    a.usesingle = usesingle;
    a.single = single;
    a.usedouble = usedouble;
    a.dbl = dbl;
    a.useint = useint;
    a.ints = ints;
    return to_mgdsp(c, a, errmes);
  }
  // The work array holds just the written part: counts 3, 1 and 4 give 12 values. An empty set
  // makes the product 0, which is raised to 1 so that the vector still has an element to point at.
  std::int64_t size = 1;
  for (std::int32_t k = 0; k < cdim; ++k) size *= hmtowritearray[static_cast<std::size_t>(k)];
  size = std::max<std::int64_t>(size, 1);
  const bool real = usesingle || usedouble;
  // Just one of the two work arrays is used. The other gets a single element so that its span and
  // its size argument stay valid.
  std::vector<float> rwa(static_cast<std::size_t>(real ? size : 1));
  std::vector<std::int32_t> diwa(static_cast<std::size_t>(real ? 1 : size));
  double none = 0;
  char nochar = ' ';
  const Dxinc6& d6 = dxinc6();
  const Mqmgcom1& m = mqmgcom1();
  // Gathers the selected values into rwa or diwa, following nssmap and ssmpsk from positions in
  // the subsets to positions in the stored array. The one-element none and nochar fill the slots
  // of kinds that are not produced here.
  mgtricss("f", cdim, static_cast<std::int64_t>(rwa.size()), "DWA", rwa, false, 1, "?", std::span<double>(&none, 1),
           static_cast<std::int64_t>(diwa.size()), "DIWA", diwa, 1, "?", std::span<char>(&nochar, 1),
           hmtowritearray, usesingle, static_cast<std::int64_t>(single.size()), single, usedouble,
           static_cast<std::int64_t>(dbl.size()), dbl, useint, static_cast<std::int64_t>(ints.size()), ints, false,
           0, std::span<char>(), 1, 1, 1, dimarray, stposarray, d6.dssmp, d6.ssmp, nssmap, kChainSlots, ssmpsk,
           m.mmnss, m.ssios, errmes);
  // The gathered array contains nothing but the written part, so its dimensions equal the counts
  // and each index starts at 1. The original start positions would point past the data. ones must
  // outlive the to_mgdsp call, which views it.
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  a.dimarray = hmtowritearray;
  a.stposarray = ones;
  a.hmtowritearray = hmtowritearray;
  // Set for a double source too, because the gathered copy is held in floats whatever the source
  // precision was.
  a.usesingle = real;
  a.single = rwa;
  a.useint = !real;
  a.ints = diwa;
  to_mgdsp(c, a, errmes);
}

// Serves the read and the write argument structs alike, since both have these field names. This
// route hands over the subset numbers in ssdecn together with the start table ssmpst, whereas the
// text and display routes receive the positions already worked out in ssmpsk.
template <class Args>
void fill_subset_map_args(Args& a, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc6& d6 = dxinc6();
  a.nssmap = nssmap;
  a.dssdecn = kChainSlots;
  a.ssdecn = ssdecn;
  a.dssmp = d6.dssmp;
  a.ssmp = d6.ssmp;
  a.mmnss = m.mmnss;
  a.ssmpst = m.ssmpst;
  a.ssios = m.ssios;
}

}  // namespace

// Picks the pointer of the right rank and views its storage as one contiguous run, so total must
// be the product of the stored dimensions and pointerdim at least 1. The views own nothing and
// last only as long as the model's arrays.
FlatValues flat_values(const Tpcscpointers& cscp, const Tpcsvcrpointers& cvrp, const Tpcsvcdpointers& cvdp,
                       const Tpcsvcipointers& cvip, std::int32_t pointerdim, std::int64_t total, std::int32_t lenstr,
                       bool real, bool dbl, bool ints, bool chars) {
  const auto pd = static_cast<std::size_t>(pointerdim - 1);
  const auto n = static_cast<std::size_t>(total);
  FlatValues v;
  v.real = real ? std::span<float>(cvrp.prvalues[pd].data, n) : std::span<float>(cvrp.prvalues[0].data, 1);
  v.dbl = dbl ? std::span<double>(cvdp.pdvalues[pd].data, n) : std::span<double>(cvdp.pdvalues[0].data, 1);
  v.ints = ints ? std::span<std::int32_t>(cvip.pivalues[pd].data, n)
                : std::span<std::int32_t>(cvip.pivalues[0].data, 1);
  // Characters are viewed through the rank-1 pointer whatever the rank, with lenstr characters per
  // string: 3 strings of length 12 give 36 characters.
  v.chars = chars ? std::span<char>(cscp.pcvalues1.data, static_cast<std::size_t>(total * lenstr))
                  : std::span<char>(cscp.pcvalues1.data, 1);
  return v;
}

void set_subset_map_args(getv3_args& a, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn) {
  fill_subset_map_args(a, nssmap, ssdecn);
}

void set_subset_map_args(putv3haess_args& a, std::span<const std::int32_t> nssmap,
                         std::span<const std::int32_t> ssdecn) {
  fill_subset_map_args(a, nssmap, ssdecn);
}

// Works in two passes over the arguments: the first finds each chain and packs them end to end in
// ssdecn, the second turns the same slots into ssmpsk. For example, a two-step chain of type "n",
// a full set and a one-step chain of another type give nssmap 2, 0, -1, with slots 0 and 1 for the
// first argument and slot 2 for the third. Slots beyond the last chain are not set here.
void parse_subsets(std::int32_t nind, std::array<std::int32_t, 15>& nssmap,
                   std::array<std::int64_t, kChainSlots>& ssmpsk, std::array<std::int32_t, kChainSlots>& ssdecn,
                   bool ignorevodurarss, std::int32_t localnumsstouse, std::span<const std::int32_t> localargeltno,
                   std::span<const std::int32_t> localargsetno, std::span<const std::int32_t> fullargsetno,
                   std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // Cleared before the early return, so that a scalar also leaves with no chains.
  nssmap.fill(0);
  std::int32_t ssdcsk = 0;
  if (nind <= 0) return;
  for (std::int32_t k = 0; k < nind; ++k) {
    const auto u = static_cast<std::size_t>(k);
    // A fixed element or the full declared set needs no map; its nssmap entry stays 0 and it takes
    // no slots.
    if (localargeltno[u] != 0 || localargsetno[u] == fullargsetno[u]) continue;
    bool answer = false;
    std::int32_t level = 0;
    // ssdcsk is the number of slots already taken, so this chain goes right behind the earlier
    // ones; kChainSlots limits all arguments together, not each one.
    mqsmis(localargsetno[u], fullargsetno[u], ignorevodurarss, localnumsstouse, m.ssltsn, m.ssbgsn, answer, level,
           kChainSlots, "DSSDECN local to parse_subsets", ssdcsk, ssdecn, errmes);
    if (!answer) {
      hv_to_out('t', 0, "LocalArgSetNo(i)=", std::to_string(localargsetno[u]), ", FullArgSetNo(i)=",
                std::to_string(fullargsetno[u]));
      stop_in("parse_subsets", errmes, "E-Not a subset");
    }
    // The size is the chain length and the sign tells how to read its slots: positive for a set of
    // type "n", negative otherwise. The type is that of the smaller set, where the chain begins.
    nssmap[u] = m.sttp[static_cast<std::size_t>(localargsetno[u] - 1)] == 'n' ? level : -level;
    ssdcsk += level;
  }
  // Restarts the count so that the second pass meets the chains in the order they were packed. The
  // arguments must be walked in the same order, or slots would be matched to the wrong argument.
  ssdcsk = 0;
  for (std::int32_t k = 0; k < nind; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (localargeltno[u] != 0) continue;
    const std::int32_t len = std::abs(nssmap[u]);
    for (std::int32_t j = ssdcsk; j < ssdcsk + len; ++j) {
      const auto uj = static_cast<std::size_t>(j);
      // For type "n" this is the place just before the map's first entry, so adding a position
      // counted from 1 lands on the right entry: a start of 101 is stored as 100, and position 1
      // gives 101. For other types the subset number itself is kept.
      ssmpsk[uj] = nssmap[u] > 0 ? m.ssmpst[static_cast<std::size_t>(ssdecn[uj] - 1)] - 1 : ssdecn[uj];
    }
    ssdcsk += len;
  }
}

// Fills the record in two passes. The first classes each argument as 'k' (all element names
// listed), 'e' (one fixed element) or 'u' (no names), while counting the strings and finding the
// longest; the second copies the names into a pool of exactly that size. The two passes must agree
// on which names they take.
void mghasecv(std::string_view csvctp, std::int32_t csvcno, bool useargininfo, std::span<const std::int32_t> argsetno,
              std::span<const std::int32_t> argeltno, tphasetandeltinfo& info, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  info.stel.reset();
  inithasetandeltinfo(info, errmes);
  info.coeffdimknown = true;
  info.setinfoknown = true;
  std::int32_t nind = 0, start = 0;
  const std::vector<std::int32_t>* list = nullptr;
  // For a number below 1 this wraps round, so it may be used as an index only after the range
  // checks in the branches below.
  const auto n = static_cast<std::size_t>(csvcno - 1);
  if (csvctp == "cs") {
    if (csvcno < 1 || csvcno > m.numcs) stop_in("MGHASECV", errmes, "E - csno out of range");
    info.csname = tf_fit(m.csnam[n], 40);
    nind = m.csnind[n];
    start = m.csstnp[n];
    list = &m.csstn;
  } else if (csvctp == "vc") {
    if (csvcno < 1 || csvcno > m.numvc) stop_in("MGHASECV", errmes, "E - vcno out of range");
    if (!in_condensed_model(m.vcstat[n])) {
      subbed_out_line(csvcno);
      stop_in("MGHASECV", errmes, "E-Variable not in condensed model");
    }
    info.csname = tf_fit(m.vcnam[n], 40);
    nind = m.vcnind[n];
    start = m.vcstnp[n];
    list = &m.vcstn;
  } else {
    stop_in("MGHASECV", errmes, "E-bad csvctp (cs/vc): " + std::string(csvctp));
  }
  // The per-argument arrays have kMaxCoeffArgs entries, and the clamp keeps the loops inside them.
  nind = std::clamp(nind, 0, kMaxCoeffArgs);
  info.coeffdim = nind;
  std::array<std::int32_t, kMaxCoeffArgs> setof{};
  std::int32_t nk = 0, ne = 0;
  std::int64_t nstrings = 0;
  // Starts at 1 so that the string length is never zero, even with no names or only blank ones.
  std::size_t longest = 1;
  // stadd gives the place of a set's first element in the common name list, counted from 1. With
  // stadd 21, element 3 is at place 23, which is index 22. The result views that list without its
  // trailing blanks.
  const auto element = [&](std::int32_t set, std::int64_t k) -> std::string_view {
    const std::int64_t at = m.stadd[static_cast<std::size_t>(set - 1)] + k - 1;
    return tf_trim(d3.stel[static_cast<std::size_t>(at - 1)]);
  };
  for (std::int32_t k = 0; k < kMaxCoeffArgs; ++k) {
    const auto u = static_cast<std::size_t>(k);
    info.argelno[u] = 0;
    // Slots past the last argument are filled as well, with a blank name and status 'u'.
    if (k >= nind) {
      info.setnames[u] = std::string(40, ' ');
      info.argstatus[u] = 'u';
      continue;
    }
    const std::int32_t l = useargininfo ? argsetno[u] : (*list)[static_cast<std::size_t>(start - 1 + k)];
    setof[u] = l;
    info.setnames[u] = tf_fit(m.stnam[static_cast<std::size_t>(l - 1)], 40);
    // Without known element names the argument is 'u' even if the caller fixed an element, and its
    // element number stays 0.
    if (m.stelst[static_cast<std::size_t>(l - 1)] != 'k') {
      info.argstatus[u] = 'u';
    } else if (useargininfo && argeltno[u] >= 1) {
      info.argstatus[u] = 'e';
      info.argelno[u] = argeltno[u];
      ++ne;
      ++nstrings;
      longest = std::max(longest, element(l, argeltno[u]).size());
    } else {
      info.argstatus[u] = 'k';
      ++nk;
      const std::int32_t size = m.ssz[static_cast<std::size_t>(l - 1)];
      // A whole set adds one string per element, a fixed element just one. An empty set adds none
      // but still counts as 'k'.
      nstrings += size;
      for (std::int32_t e = 1; e <= size; ++e) longest = std::max(longest, element(l, e).size());
    }
  }
  info.numsetargwitheltshere = nk;
  info.numargwhichareelements = ne;
  info.numstringsinstel = nstrings;
  info.lenstringsinstel = static_cast<std::int32_t>(longest);
  // All strings have equal length. A set of 3 elements plus a fixed element whose name is the
  // longest at 12 characters gives 4 * 12 = 48. With no strings the pool still has one blank.
  info.totalsizestel = nstrings > 0 ? nstrings * static_cast<std::int64_t>(longest) : 1;
  std::string pool(static_cast<std::size_t>(info.totalsizestel), ' ');
  std::int64_t next = 1;
  std::int32_t mth = 0;
  for (std::int32_t k = 0; k < nind; ++k) {
    const auto u = static_cast<std::size_t>(k);
    info.argelad[u] = 0;
    // Writes one name into its fixed-length place: with next at 3 and a length of 12 it starts at
    // offset 24. The pool was filled with blanks, so shorter names are already padded.
    const auto put = [&](std::string_view name) {
      pool.replace(static_cast<std::size_t>(next - 1) * longest, name.size(), name);
      ++next;
    };
    if (info.argstatus[u] == 'k') {
      // Counts strings, not characters, and starts from 1; the 0 set above therefore marks an
      // argument without names.
      info.argelad[u] = next;
      const std::int32_t size = m.ssz[static_cast<std::size_t>(setof[u] - 1)];
      for (std::int32_t e = 1; e <= size; ++e) put(element(setof[u], e));
    } else if (info.argstatus[u] == 'e') {
      info.argelad[u] = next;
      const std::string_view name = element(setof[u], info.argelno[u]);
      // Packed in order of the fixed elements, not by argument position: if only the third
      // argument is fixed, its name goes into entry 0.
      info.argeltnames[static_cast<std::size_t>(mth++)] = tf_fit(name, 40);
      put(name);
    }
  }
  info.stel = std::move(pool);
  bool all_known = true;
  for (std::int32_t k = 0; k < nind; ++k) all_known = all_known && info.argstatus[static_cast<std::size_t>(k)] != 'u';
  // When no argument is 'u', each must have been counted as either a set or an element, so the two
  // counts have to add up to the number of arguments.
  if (all_known && ne + nk != nind) {
    hv_to_out('t', 0, "NumArgWhichAreElements=", std::to_string(ne), ", NumSetArgWithEltsHere=", std::to_string(nk));
    stop_in("MGHASECV", errmes, "E-NumArgElt/NumSetWithElt problem");
  }
  // Comes last because the text is made from the names and statuses filled in above.
  workoutcoeffplusargsasstring(info, info.coeffplusargsasstring, errmes);
}

void mgwcvva(std::string_view csvctp, std::int32_t csvcno, bool writeupdatedvalues, std::string_view writeto,
             std::int32_t thiswrun, std::string_view headin, std::string_view speclname,
             bool writetextarrayheading, std::string_view txoo, std::string_view datsep, bool writereal,
             const OutArrays& out, bool useargininfo, std::span<const std::int32_t> argsetno,
             std::span<const std::int32_t> argeltno, bool ignorevodurarss, std::int32_t numsstouse,
             std::string& errmes) {
  static constexpr char kName[] = "MGWCVVA";
  const Mqmgcom1& m = mqmgcom1();
  const std::string_view wt = tf_trim(writeto);
  // Later branches test this copy, not writeto, because some targets are redirected: "han" is
  // written like "har", and a string coefficient sent to the display becomes text.
  std::string localwriteto(wt);
  std::string localtxoo(txoo);
  std::string header;
  bool copytooutarray = false;
  std::int32_t lwrun = thiswrun;
  std::string copystyle = "nogaps";
  if ((out.todbl || out.toint) && wt != "arr-gaps" && wt != "arr-nogaps")
    stop_in(kName, errmes, "E-Unexpected LocalWriteTo for copying to DBL: " + tf_fit(localwriteto, 10));
  if (wt == "arr-gaps" || wt == "arr-nogaps") {
    // Stands for a copy to the caller's real array only; the double and integer copies are steered
    // by their own flags.
    copytooutarray = !out.todbl && !out.toint;
    copystyle = wt == "arr-gaps" ? "gaps" : "nogaps";
    if (wt == "arr-nogaps" && !useargininfo) stop_in(kName, errmes, "E-Expect UseArgInfo true in arr-nogaps case");
  } else if (wt == "dsp") {
    // The display route takes real and integer values but has no character input, so strings go
    // out as text by rows. The number is tested here as well because the full range check comes
    // later.
    if (csvctp == "cs" && csvcno >= 1 && csvcno <= m.numcs && m.cstp[static_cast<std::size_t>(csvcno - 1)] == 's') {
      localwriteto = "txt";
      localtxoo = "row";
    }
  } else if (wt == "han") {
    localwriteto = "har";
    header = headin;
  } else if (wt == "har") {
    header = headin;
  } else if (wt == "ter") {
    lwrun = 0;
  } else if (wt != "txt") {
    stop_in(kName, errmes, "E-Invalid WriteTo value:" + std::string(writeto), user_err_id);
  }
  std::array<std::int64_t, 15> dimarray;
  // Unused dimensions are 1, so they leave products and positions unchanged.
  dimarray.fill(1);
  std::array<std::int32_t, 15> fullargsetno{};
  std::int32_t nind = 0;
  std::string cvname;
  char datatype = 'r';
  bool fromsingle = false, fromdouble = false, fromint = false, fromchar = false;
  Tpcscpointers cscp;
  Tpcsvcrpointers cvrp;
  Tpcsvcdpointers cvdp;
  Tpcsvcipointers cvip;
  const auto n = static_cast<std::size_t>(csvcno - 1);
  if (csvctp == "cs") {
    if (csvcno < 1 || csvcno > m.numcs) stop_in(kName, errmes, "E - csno out of range");
    if (writeupdatedvalues) {
      // Updated values can be written only for a real coefficient that has an update formula and
      // whose csvodurar flag is 'n'.
      if (m.csvodurar[n] != 'n') stop_in(kName, errmes, "E-Write for updated vodurar /= n");
      if (m.csiufm[n] != 'y') stop_in(kName, errmes, "E-Write for updated without formula");
      if (m.cstp[n] != 'r') stop_in(kName, errmes, "E-Write for updated not real");
    }
    nind = std::clamp(m.csnind[n], 0, 15);
    for (std::int32_t k = 1; k <= nind; ++k) {
      // The dimension table is read for the first seven arguments; later ones get 1. The set list
      // counts both its start and k from 1, hence the "- 2": start 10 and k 1 read index 9.
      dimarray[static_cast<std::size_t>(k - 1)] = k <= 7 ? m.csdim[at7(m.mmncs, csvcno, k)] : 1;
      fullargsetno[static_cast<std::size_t>(k - 1)] = m.csstn[static_cast<std::size_t>(m.csstnp[n] + k - 2)];
    }
    cvname = m.csnam[n];
    datatype = m.cstp[n];
    // Strings cannot go to the real or double array at all, and integers only when the caller asks
    // for real values through writereal.
    if ((datatype == 's' || (datatype == 'i' && !writereal)) && (copytooutarray || out.todbl))
      stop_in(kName, errmes, "E-Cannot copy to out array in integer case here");
    if (datatype == 'r') {
      // Coefficients and variables have separate precision switches; variables use usedoublev
      // below. Exactly one source flag ends up true.
      fromdouble = mgbas1().usedoublec;
      fromsingle = !fromdouble;
    } else if (datatype == 'i') {
      fromint = true;
    } else {
      fromchar = true;
    }
    // While VoduRar pass 2 or 3 runs, the current values stand for the
    // updated ones.
    if (!writeupdatedvalues || psimmod1().vodurarpass2 || psimmod1().vodurarpass3) {
      mgctp(csvcno, cscp, cvrp, cvdp, cvip, errmes);
    } else {
      if (datatype != 'r') stop_in(kName, errmes, "E-Expect CSTP real here");
      mgutp4(csvcno, cscp, cvrp, cvdp, cvip, errmes);
    }
  } else if (csvctp == "vc") {
    if (writeupdatedvalues) stop_in(kName, errmes, "E-Impossible write for variable and update");
    if (csvcno < 1 || csvcno > m.numvc) stop_in(kName, errmes, "E - vcno out of range");
    if (!in_condensed_model(m.vcstat[n])) {
      subbed_out_line(csvcno);
      stop_in(kName, errmes, "E-Cannot write subbed out variable", user_err_id);
    }
    nind = std::clamp(m.vcnind[n], 0, 15);
    for (std::int32_t k = 1; k <= nind; ++k) {
      dimarray[static_cast<std::size_t>(k - 1)] = k <= 7 ? m.vcdim[at7(m.mmnvc, csvcno, k)] : 1;
      fullargsetno[static_cast<std::size_t>(k - 1)] = m.vcstn[static_cast<std::size_t>(m.vcstnp[n] + k - 2)];
    }
    cvname = m.vcnam[n];
    datatype = 'r';
    fromdouble = mgbas1().usedoublev;
    fromsingle = !fromdouble;
    mgvtp(csvcno, cscp, cvrp, cvdp, cvip, errmes);
  } else {
    stop_in(kName, errmes, "E - bad csvctp (cs/vc)");
  }
  std::string lname;
  // A blank speclname means a name derived from the model, "%none%" means a blank one, and
  // anything else is used as given.
  if (tf_trim(speclname).empty() && csvctp == "vc") {
    // name #label#, the closing mark right after the label.
    lname = std::string(tf_trim(cvname)) + " #" + tf_fit(m.vclb[n], 80);
    // Drops the padding after the label and keeps at most 1023 characters, which leaves room for
    // the closing mark within the 1024 of the field.
    lname.resize(std::min<std::size_t>(tf_trim(lname).size(), 1023));
    lname += "#";
    lname = tf_fit(lname, 1024);
  } else if (tf_trim(speclname).empty()) {
    lname = tf_fit(m.csnam[n], 1024);
  } else if (tf_trim(speclname) == "%none%") {
    lname = std::string(1024, ' ');
  } else {
    lname = tf_fit(speclname, 1024);
  }
  // One debug switch works in opposite directions: when on, Header Array output goes without set
  // and element information and neltx is true for the text writers.
  const bool writehase = !mgdebg().on(233);
  // The text writers' switch is left at this write's value.
  mgrun1().neltx = mgdebg().on(233);

  std::array<std::int32_t, 15> localargsetno{}, localargeltno{};
  std::int32_t nsstouse = m.numss;
  if (useargininfo) {
    for (std::int32_t k = 0; k < nind; ++k) {
      const auto u = static_cast<std::size_t>(k);
      localargsetno[u] = argsetno[u];
      localargeltno[u] = argeltno[u];
      // Element 0 stands for the whole set given for that argument. In both cases a set number is
      // required, since the names are looked up through it.
      if (argeltno[u] != 0 && (argsetno[u] < 1 || argeltno[u] < 0))
        stop_in(kName, errmes, "E-Invalid input ArgSet/EltNo information");
      if (argeltno[u] == 0 && argsetno[u] < 1) stop_in(kName, errmes, "E-Invalid input ArgSetNo information");
    }
    // A caller's limit on the SUBSET declarations counts only together with its own sets;
    // otherwise all of them are in use.
    nsstouse = numsstouse;
  } else {
    localargsetno = fullargsetno;
  }
  std::array<std::int32_t, 15> nssmap{};
  std::array<std::int64_t, kChainSlots> ssmpsk{};
  std::array<std::int32_t, kChainSlots> ssdecn{};
  // When the sets are the declared ones each argument is skipped there, so nssmap comes back all
  // zero.
  parse_subsets(nind, nssmap, ssmpsk, ssdecn, ignorevodurarss, nsstouse, localargeltno, localargsetno, fullargsetno,
                errmes);
  std::array<std::int64_t, 15> s, nn, d, eln;
  s.fill(1);
  nn.fill(1);
  d.fill(1);
  eln.fill(0);
  std::array<std::int32_t, 15> wrsetno{}, wrelni4{};
  for (std::int32_t k = 0; k < nind; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const std::int32_t f = fullargsetno[u];
    // The declared set's size, at least 1, so that an empty set does not give an output array a
    // zero dimension.
    d[u] = std::max(m.ssz[static_cast<std::size_t>(f - 1)], 1);
    if (localargeltno[u] > 0) {
      // A fixed element becomes a block of one: element 4 gives start 4 and count 1. No subset map
      // is applied to it, so the number must be a position in the declared set, even if argsetno
      // names a smaller one.
      s[u] = localargeltno[u];
      nn[u] = 1;
    } else {
      nn[u] = m.ssz[static_cast<std::size_t>(localargsetno[u] - 1)];
    }
    // The same numbers are kept in two widths because the value writers take 64-bit element
    // numbers and the text heading takes 32-bit ones.
    eln[u] = localargeltno[u];
    wrelni4[u] = localargeltno[u];
    wrsetno[u] = localargsetno[u];
  }
  tphasetandeltinfo info;
  mghasecv(csvctp, csvcno, useargininfo, argsetno, argeltno, info, errmes);
  std::array<std::int64_t, 15> outad = d;
  // With gaps, the caller's array is laid out by the full declared sizes in d. Without gaps those
  // sizes are replaced by 1.
  if ((copytooutarray || out.todbl || out.toint) && copystyle == "nogaps") outad.fill(1);
  // Counts the stored values, not the written ones, because the flat views must cover the whole
  // array that the start positions and maps point into.
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < nind; ++k) total *= dimarray[static_cast<std::size_t>(k)];
  std::int32_t lenmem = 1;
  if (fromchar) lenmem = m.cschlen[n];
  // The arrays in memory, seen as flat vectors.
  const std::int32_t pointerdim = mgptrdim(csvctp, csvcno, errmes);
  const FlatValues v = flat_values(cscp, cvrp, cvdp, cvip, pointerdim, total, lenmem, fromsingle, fromdouble, fromint,
                                   fromchar);
  const Dxinc6& d6 = dxinc6();
  // Copies to a caller's array share the Header Array writer, which selects and maps the values in
  // the same way for both.
  if (localwriteto == "har" || copytooutarray || out.todbl || out.toint) {
    if (pointerdim > 9) {
      hv_to_out('t', 0, "NIND=", std::to_string(nind));
      stop_in(kName, errmes, "E-This NIND (V3) not implemented yet");
    }
    putv3haess_args a;
    a.unitnr = lwrun;
    a.header = str(tf_fit(header, 40));
    a.copytooutarray = copytooutarray;
    a.dimoutarray = static_cast<std::int64_t>(out.real.size());
    a.outarray = array_view<float>(out.real);
    a.outarraystartpos = out.realstart;
    a.copytooutarraydbl = out.todbl;
    a.dimoutarraydbl = static_cast<std::int64_t>(out.dbl.size());
    a.outarraydbl = array_view<double>(out.dbl);
    a.outarraydblstartpos = out.dblstart;
    a.copytooutintarray = out.toint;
    a.dimoutintarray = static_cast<std::int64_t>(out.ints.size());
    a.outintarray = array_view<std::int32_t>(out.ints);
    a.outintarraystartpos = out.intstart;
    a.copystyle = copystyle;
    a.outarraydims = outad;
    // A scalar is passed as one dimension of size 1.
    a.numdims = std::max(1, nind);
    a.dimarray = dimarray;
    a.writefromsingle = fromsingle;
    a.sizesinglearray = fromsingle ? total : 1;
    a.singlearr = array_view<float>(v.real);
    a.writefromdouble = fromdouble;
    a.sizedoublearray = fromdouble ? total : 1;
    a.doublearr = array_view<double>(v.dbl);
    a.writefromint = fromint;
    a.sizeintarray = fromint ? total : 1;
    a.intarr = array_view<std::int32_t>(v.ints);
    a.writefromchar = fromchar;
    a.sizechararray = fromchar ? total * lenmem : 1;
    a.lenstringsinmemory = lenmem;
    a.lenstringstowrite = lenmem;
    a.writeassingle = fromsingle;
    a.stposarray = s;
    a.hmtowritearray = nn;
    set_subset_map_args(a, nssmap, ssdecn);
    a.writse = writehase;
    // Points at the local record, which stays alive for the length of the putv3haess call.
    a.hsei = &info;
    a.lname = lname;
    a.report = dxinc1().echo1;
    a.chararr = array_view<char>(v.chars);
    putv3haess(a, errmes);
  } else if (localwriteto == "ter" || localwriteto == "txt") {
    std::int32_t mcprow = 0;
    hvbnf1("mxrecl", mcprow, errmes);
    if (writetextarrayheading) {
      std::string setsep = ",";
      // With these two layouts the set sizes are separated by a colon if the data separator is a
      // comma, so that the two separators differ.
      if ((tf_trim(localtxoo) == "sso" || tf_trim(localtxoo) == "sse") && datsep == ",") setsep = ":";
      std::array<std::int32_t, 15> num{};
      for (std::int32_t k = 0; k < 15; ++k) num[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(nn[static_cast<std::size_t>(k)]);
      mghwct2(lwrun, cvname, std::string(1, datatype), nind, num, setsep, " ", wrsetno, wrelni4, errmes);
    }
    if (pointerdim > 9) stop_in(kName, errmes, "E-Not implemented for NIND>10 [text write]");
    const Dxinc3& d3 = dxinc3();
    // The text writer takes 64-bit element addresses, so the model's table is copied into that
    // width; the display branch does the same.
    std::vector<std::int64_t> eladi8(m.stadd.begin(), m.stadd.end());
    bool doneok = false;
    std::string dftopt = tf_fit(localtxoo, 3);
    rwrictxss("w", lwrun, true, false, nind, dimarray, s, nn, fromsingle, fromsingle ? total : 1, v.real, fromdouble,
              fromdouble ? total : 1, v.dbl, fromint, fromint ? total : 1, v.ints, fromchar,
              fromchar ? total * lenmem : 1, v.chars, lenmem, 1, lenmem, dftopt, datsep, false, mcprow, nssmap,
              kChainSlots, ssmpsk, d6.dssmp, d6.ssmp, m.mmnss, m.ssios, mgrun1().neltx, true, tf_fit(cvname, 40), wrsetno,
              eln, m.mmnst, m.stnam, std::string_view(m.stelst.data(), m.stelst.size()), eladi8, 12, d3.mmel,
              d3.stel, true, doneok, false, " ", " ", errmes);
    // The writer reports failure through doneok, so it has to be tested here or a failed write
    // would pass unnoticed.
    if (!doneok) stop_in(kName, errmes, "E-Stop because of RWRICTXSS error", user_err_id);
  } else {
    if (pointerdim > 9) stop_in(kName, errmes, "E-Not implemented for PointerDim>9");
    const Dxinc3& d3 = dxinc3();
    const std::vector<std::int64_t> eladi8(m.stadd.begin(), m.stadd.end());
    // Only "dsp" reaches this branch, since other targets were redirected, handled above or
    // refused. The views put into c refer to locals of this block and of the method, which last
    // until mgdspss returns.
    DisplayCall c;
    c.dspun = lwrun;
    c.cname = cvname;
    c.bigsetnoarray = fullargsetno;
    c.smallsetnoarray = wrsetno;
    c.eltnoarray = eln;
    c.names = DisplayNames{m.mmnst, m.stnam, std::string_view(m.stelst.data(), m.stelst.size()), eladi8, d3.mmel,
                           d3.stel};
    mgdspss(c, nind, dimarray, s, fromsingle, v.real, fromdouble, v.dbl, fromint, v.ints, nn, nssmap, ssmpsk, errmes);
  }
}

// Writes all values without argument selection. "uc" is turned into type "cs" with the updated
// flag set, so "cs" and "uc" share one number range.
void mgwcuvv(std::string_view csvctp, std::int32_t csvcno, std::string_view writeto, std::int32_t wrun,
             std::string_view headin, std::string_view speclname, bool writetextarrayheading, bool writereal,
             std::string& errmes) {
  CallName cn("MGWCUVV");
  const std::string_view wt = tf_trim(writeto);
  // The two array targets are refused because this front has no caller's array to pass on.
  if (wt != "dsp" && wt != "han" && wt != "har" && wt != "ter" && wt != "txt")
    stop_in("MGWCUVV", errmes, "E-Invalid WriteTo value for MGWCUVV: " + std::string(writeto));
  std::string type;
  bool updated = false;
  if (csvctp == "cs" || csvctp == "vc") {
    type = csvctp;
  } else if (csvctp == "uc") {
    type = "cs";
    updated = true;
  } else {
    stop_in("MGWCUVV", errmes, "E-Unexpected CSVCTP: " + std::string(csvctp));
  }
  float r = 0;
  double dv = 0;
  std::int32_t iv = 0;
  // Placeholders of one value each with both copy flags off; as array targets were refused above,
  // nothing is copied into them.
  OutArrays out{std::span<float>(&r, 1), 1, false, std::span<double>(&dv, 1), 1, false, std::span<std::int32_t>(&iv, 1), 1};
  const std::array<std::int32_t, 15> none{};
  // The zero lists are not read, because useargininfo is false; the sets then come from the
  // declaration and all SUBSET declarations are in use. Text goes out by rows with comma
  // separators.
  mgwcvva(type, csvcno, updated, writeto, wrun, headin, speclname, writetextarrayheading, "row", ",", writereal, out,
          false, none, none, false, mqmgcom1().numss, errmes);
}

}  // namespace hv
