// The set, element and subset headers of result files, with the filtering
// of the sets and subsets that exist only for the VoduRar part of a model.
#include "run/solution_sets.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "model/subset_statements.h"
#include "run/result_records.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using SV = std::vector<std::string>;
using CV = std::vector<char>;

// Writes the set, element and subset tables of a result file, either as named record chains (the
// "4b" form) or as headers with a long name. The four public writers share one pattern:
// `filtering` decides whether flagged items are dropped and counts those that stay,
// `ordinary_only` or `first` copies the columns, and `TableWriter` puts them out in the chosen
// form. `wrstel` and `wrssmp` also rebuild addresses, set numbers and map positions when items
// drop out, since the old ones would point into the unfiltered tables. `wrssmpi8` narrows its
// tables and then calls `wrssmp`. Items are counted from 1 throughout, and `at` turns such a
// number into a vector index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Whether the items flagged "y" are left out: only when the caller knows
// the flags and asks to ignore them, and one at least is "y". `ordinary`
// counts the "n" items.
bool filtering(std::string_view routine, bool know, bool ignore, std::int32_t dim, std::int32_t n,
               std::span<const char> flags, std::string_view dimerr, std::string_view valerr,
               std::int32_t& ordinary, std::string& errmes) {
  // Without filtering the count is simply `n`, so a caller can read `ordinary` whatever the answer
  // is.
  ordinary = n;
  // The flags are not looked at on this path, so a caller that does not ask to ignore anything may
  // pass an empty span.
  if (!(know && ignore)) return false;
  if (dim < n) stop_as(routine, errmes, dimerr, prog_err_id);
  ordinary = 0;
  bool any = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    const char c = flags[at(i)];
    if (c == 'n') {
      ++ordinary;
    } else if (c == 'y') {
      any = true;
    } else {
      // A letter other than "n" or "y" stops the run with the letter added to the message, as a
      // guess either way would shift the number of each later item.
      stop_as(routine, errmes, std::string(valerr) + c, prog_err_id);
    }
  }
  // Flags "nyn" give `ordinary` 2 and true; "nnn" gives 3 and false, and the caller then takes the
  // plain copy of its tables.
  if (!any) ordinary = n;
  return any;
}

// The entries of `v` of the ordinary items (flag "n"), in order; their
// number must be `ordinary`.
template <class T>
std::vector<T> ordinary_only(std::span<const T> v, std::int32_t n, std::span<const char> flags, std::int32_t ordinary,
                             std::string_view routine, std::string_view counterr, std::string& errmes) {
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(std::max(ordinary, 1)));
  for (std::int32_t i = 1; i <= n; ++i)
    if (flags[at(i)] == 'n') out.push_back(v[at(i)]);
  // `ordinary` comes from an earlier pass over the same flags, so a difference means that the
  // caller has mixed the set flags with the subset count, or the reverse.
  if (std::ssize(out) != ordinary) stop_as(routine, errmes, counterr, prog_err_id);
  return out;
}

template <class T>
std::vector<T> first(std::span<const T> v, std::int32_t n) {
  // The count is held between 0 and the length of the span: asking for 5 of 3 entries gives 3, and
  // a negative count gives an empty vector.
  return std::vector<T>(v.begin(), v.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(v)));
}

// One table of strings, letters or integers in the form of the write type.
struct TableWriter {
  std::string_view routine;
  std::int32_t unit;
  // Chosen once from the write type; it decides in each method between a name record with a chain
  // and a single header.
  bool form4b;
  std::string& errmes;

  // Two names are taken because the forms can differ in them: the set sizes are "STSZ" as a record
  // but "SSZ " as a header.
  void strings(std::string_view name4b, std::string_view header, const SV& v, std::int32_t n, std::int32_t len,
               std::string_view lname) {
    if (form4b) {
      write_name_record(routine, unit, name4b, errmes);
      write_string_chain(unit, v, n, len, errmes);
    } else {
      put_string_header(unit, header, v, n, len, lname, errmes);
    }
  }
  void letters(std::string_view name, const CV& v, std::int32_t n, std::string_view lname) {
    if (form4b) {
      write_name_record(routine, unit, name, errmes);
      write_letter_chain(unit, v, n, errmes);
    } else {
      put_letter_header(unit, name, v, n, lname, errmes);
    }
  }
  void ints(std::string_view name4b, std::string_view header, const IV& v, std::int32_t n, std::string_view lname) {
    if (form4b) {
      // An empty name writes the chain alone, which lets several chains follow one name record, as
      // `wrssmp` does after "SSI1".
      if (!name4b.empty()) write_name_record(routine, unit, name4b, errmes);
      write_int_chain(unit, v, n, errmes);
    } else {
      put_int_header(unit, header, v, n, lname, errmes);
    }
  }
};

}  // namespace

// Names, sizes and labels are filtered by the same flags, so entry i of each written table still
// belongs to the same set.
void wrsts(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnam, std::span<const std::int32_t> stsz, std::span<const std::string> stlb,
           bool knowvodurarsets, bool ignorevodurarsets, std::int32_t dimstvodurar, std::span<const char> stvodurar,
           std::string& errmes) {
  static constexpr char kName[] = "WRSTS ";
  CallName cn(kName);
  TableWriter w{"WRSTS", lunit, result_form_4b("WRSTS", writetype, errmes), errmes};
  // Filled by `filtering`, and then used both as the check on each filtered column and as the
  // written count.
  std::int32_t nord = 0;
  const bool filter = filtering("WRSTS", knowvodurarsets, ignorevodurarsets, dimstvodurar, numst, stvodurar,
                                "E-DimSTVodurar error", "E-Unexpected STVodurar value:", nord, errmes);
  SV names, labels;
  IV sizes;
  std::int32_t n = numst;
  if (filter) {
    constexpr std::string_view kCount = "E-NumOrdSets problem";
    names = ordinary_only(stnam, numst, stvodurar, nord, "WRSTS", kCount, errmes);
    sizes = ordinary_only(stsz, numst, stvodurar, nord, "WRSTS", kCount, errmes);
    labels = ordinary_only(stlb, numst, stvodurar, nord, "WRSTS", kCount, errmes);
    n = nord;
  } else {
    names = first(stnam, std::min(numst, mmnst));
    sizes = first(stsz, std::min(numst, mmnst));
    labels = first(stlb, std::min(numst, mmnst));
  }
  w.strings("STNM", "STNM", names, n, 12, "STNAM(NUMST) - names of the sets");
  w.ints("STSZ", "SSZ ", sizes, n, "SSZ(NUMST) - sizes of the sets");
  w.strings("STLB", "STLB", labels, n, 80, "STLB(NUMST) - labelling information for the sets");
}

// Writes the status letters, then in the "4b" form one record of names for each known set, and
// last the joined name table with its addresses. One pass over the sets writes those records and
// also adds up the length of the joined table.
void wrstel(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> stsz, std::span<const char> stelst, std::int32_t mmel,
            std::span<const std::string> stel, bool knowvodurarsets, bool ignorevodurarsets,
            std::int32_t dimstvodurar, std::span<const char> stvodurar, bool writeelad,
            std::span<const std::int32_t> elad, std::string& errmes) {
  static constexpr char kName[] = "WRSTEL";
  CallName cn(kName);
  const bool form4b = result_form_4b(kName, writetype, errmes);
  TableWriter w{kName, lunit, form4b, errmes};
  std::int32_t nord = 0;
  const bool filter = filtering(kName, knowvodurarsets, ignorevodurarsets, dimstvodurar, numst, stvodurar,
                                "E-DimSTVodurar error", "E-Unexpected STVodurar value:", nord, errmes);
  const CV status = filter ? ordinary_only(stelst, numst, stvodurar, nord, kName, "E-NumOrdSets problem", errmes)
                           : first(stelst, std::min(numst, mmnst));
  w.letters("ELST", status, filter ? nord : numst,
            "STELST(NUMST) - whether sets have known elements (k means known)");

  // The names to write, and in the record form each set's own record.
  const Mqmgcom1& m = mqmgcom1();
  // The names in use end at the smaller of the declared extent and the real length of the span;
  // `names_from` gives 12 blanks for a position outside them instead of reading past the end.
  const std::int32_t nel = std::min<std::int32_t>(mmel, static_cast<std::int32_t>(stel.size()));
  auto names_from = [&](std::int32_t from, std::int32_t count) {
    SV out;
    for (std::int32_t k = from; k < from + count; ++k)
      out.push_back(k >= 1 && k <= nel ? stel[at(k)] : std::string(12, ' '));
    return out;
  };
  // `p` is the reading position in `stel` and `e` the number of names for the joined table. They
  // part when a set is dropped: `p` must still step over its names, while `e` leaves them out.
  std::int32_t p = 1, e = 0;
  for (std::int32_t i = 1; i <= numst; ++i) {
    const std::int32_t size = stsz[at(i)];
    if (stelst[at(i)] == 'k' && size >= 0) {
      // With known sets of sizes 3, 2 and 4 and the second one dropped, `e` ends at 7 and `p` at
      // 10.
      if (!(filter && stvodurar[at(i)] == 'y')) e += size;
      if (form4b) {
        // The record name has room for three digits: set 7 gives "E007", but set 1000 would need a
        // fifth character.
        if (i > 999) {
          hv_to_out('t', 0, "Unable to write header Eddd for set ", std::to_string(i));
          stop_as(kName, errmes, "E - too many sets ", prog_err_id);
        }
        char rec[16];
        std::snprintf(rec, sizeof rec, "E%03d", i);
        write_name_record(kName, lunit, rec, errmes);
        write_string_chain(lunit, names_from(p, size), size, 12, errmes);
      }
      p += size;
    } else if (size < 0 && writeelad && knowvodurarsets && !ignorevodurarsets && stelst[at(i)] == 'k' &&
               elad[at(i)] > 0) {
      // A set of unknown size that has an address takes up its upper bound in the joined table. A
      // set of size 3 followed by one with bound 5 gives `e` = 8, so the places kept for the
      // second set are written too.
      e += m.stszub[at(i)];
    }
  }
  // The names are written with a length of 12, and the width of the first one is tested for the
  // whole table.
  if (mmel > 0 && !stel.empty() && stel.front().size() != 12)
    stop_as(kName, errmes, "E-Unexpected size of STEL(1)", prog_err_id);

  // This second writer has the record form switched off, so "STEL" and "ELAD" go out as headers
  // whatever the write type is.
  TableWriter h{kName, lunit, false, errmes};
  if (!filter) {
    h.strings("STEL", "STEL", names_from(1, e), e, 12, "STEL array");
  } else {
    SV names;
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (stvodurar[at(i)] != 'n' || stelst[at(i)] != 'k') continue;
      const std::int32_t size = stsz[at(i)];
      if (size < 0) stop_as(kName, errmes, "E-STSZ should not be negative here", prog_err_id);
      // Here the names are fetched by the set's own address instead of a running position, because
      // dropped sets leave gaps between the ranges that are kept.
      const SV s = names_from(elad[at(i)], size);
      names.insert(names.end(), s.begin(), s.end());
    }
    // `e` was counted in the first pass; the names gathered here must agree with it, or the header
    // would be written with a wrong length.
    if (std::ssize(names) != e) stop_as(kName, errmes, "E-NumEltToWrite2 problem", prog_err_id);
    h.strings("STEL", "STEL", names, e, 12, "STEL array");
  }
  if (!writeelad) return;
  IV addr;
  if (!filter) {
    addr = first(elad, std::min(numst, mmnst));
  } else {
    // The kept sets move together, so their addresses are counted afresh. For known sets of sizes
    // 3, 2 and 4 with the second dropped, the addresses are 1 and 4, where the third set began at
    // 6 before.
    std::int32_t next = 1;
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (stvodurar[at(i)] != 'n') continue;
      addr.push_back(next);
      next += std::max(stsz[at(i)], 0);
    }
    if (std::ssize(addr) != nord) stop_as(kName, errmes, "E-NumOrdSets3 problem", prog_err_id);
  }
  h.ints("ELAD", "ELAD", addr, filter ? nord : numst, "ELAD array");
}

// Sets and subsets have separate flags and so separate filters: `filter` governs the set types,
// and `filterss` the subset relations and their maps.
void wrssmp(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst, std::int32_t mmnst,
            std::int32_t numst, std::span<const char> sttp, std::span<const std::int32_t> ssz, std::int32_t dssmp,
            std::int32_t nssmp, std::span<const std::int32_t> ssmp, bool knowvodurarsetssubsets,
            bool ignorevodurarsetssubsets, std::int32_t dimstvodurar, std::span<const char> stvodurar,
            std::int32_t dimssvodurar, std::span<const char> ssvodurar, std::string& errmes) {
  static constexpr char kName[] = "WRSSMP";
  CallName cn(kName);
  const bool form4b = result_form_4b(kName, writetype, errmes);
  TableWriter w{kName, lunit, form4b, errmes};
  std::int32_t nord = 0, nordss = 0;
  const bool filter =
      filtering(kName, knowvodurarsetssubsets, ignorevodurarsetssubsets, dimstvodurar, numst, stvodurar,
                "E-DimSTVodurar error", "E-Unexpected STVodurar value:", nord, errmes);
  const bool filterss =
      filtering(kName, knowvodurarsetssubsets, ignorevodurarsetssubsets, dimssvodurar, numss, ssvodurar,
                "E-DimSSVodurar error", "E-Unexpected SSVodurar value:", nordss, errmes);
  const CV types = filter ? ordinary_only(sttp, numst, stvodurar, nord, kName, "E-NumOrdSets problem", errmes)
                          : first(sttp, std::min(numst, mmnst));
  w.letters("STTP", types, filter ? nord : numst, "STTP(NUMST) - set types (n=nonintertemporal, i=intertemporal)");

  IV small, big, offset, start, map;
  std::int32_t nss = numss, nmap = nssmp;
  if (!filterss) {
    small = first(ssltsn, std::min(numss, mmnss));
    big = first(ssbgsn, std::min(numss, mmnss));
    offset = first(ssios, std::min(numss, mmnss));
    start = first(ssmpst, std::min(numss, mmnss));
    map = first(ssmp, std::min(nssmp, dssmp));
  } else {
    // `ord` holds the number of each set among those written: with flags "nyn" set 3 becomes 2.
    // `renumber` gives 0 for a number outside 1 to `numst`.
    IV ord(static_cast<std::size_t>(std::max(numst, 1)), 0);
    mgords(mmnst, numst, stvodurar, ord, errmes);
    auto renumber = [&](std::int32_t s) { return s >= 1 && s <= numst ? ord[at(s)] : 0; };
    // The map values in use end at the smaller of the span's length and `nssmp`; the copying loop
    // below tests each position against this limit.
    const auto nmapvals = static_cast<std::int32_t>(std::min<std::size_t>(ssmp.size(), std::max(nssmp, 0)));
    for (std::int32_t s = 1; s <= numss; ++s) {
      if (ssvodurar[at(s)] != 'n') continue;
      small.push_back(renumber(ssltsn[at(s)]));
      big.push_back(renumber(ssbgsn[at(s)]));
      offset.push_back(ssios[at(s)]);
      const std::int32_t sm = ssltsn[at(s)];
      // A subset map has one value for each element of the small set, so its length is that set's
      // size. The old set number is needed here, since `ssz` is not filtered.
      const std::int32_t count = sm >= 1 && sm <= numst ? std::max(ssz[at(sm)], 0) : 0;
      // The start is taken before the values are added. Two kept subsets with small sets of sizes
      // 3 and 2 start at 1 and 4, and the new map has 5 values.
      start.push_back(static_cast<std::int32_t>(map.size()) + 1);
      for (std::int32_t k = ssmpst[at(s)]; k < ssmpst[at(s)] + count; ++k) {
        if (k < 1 || k > nmapvals) stop_as(kName, errmes, "E-Subset map beyond the values in use", prog_err_id);
        map.push_back(ssmp[at(k)]);
      }
    }
    if (std::ssize(small) != nordss) stop_as(kName, errmes, "E-NumOrdSubsets2 problem", prog_err_id);
    nss = nordss;
    nmap = static_cast<std::int32_t>(map.size());
  }
  if (form4b) {
    // One name record stands before four chains, which carry no names of their own; a reader can
    // tell them apart by their order alone, so it must stay small, big, offset, start.
    write_name_record(kName, lunit, "SSI1", errmes);
    w.ints("", "", small, nss, "");
    w.ints("", "", big, nss, "");
    w.ints("", "", offset, nss, "");
    w.ints("", "", start, nss, "");
  } else {
    w.ints("", "SSLS", small, nss, "SSLTSN(NUMSS) - Subsets. Small set numbers");
    w.ints("", "SSBS", big, nss, "SSBGSN(NUMSS) - Subsets. Big set numbers");
    w.ints("", "SSIO", offset, nss, "SSIOS(NUMSS) - Subsets. Offsets when sets are intertemporal");
    w.ints("", "SSMS", start, nss, "SSMPST(NUMSS) - Start position in SSMP of subset mappings");
  }
  w.ints("SSMP", "SSMP", map, nmap, "SSMP(NSSMP) - Values of subset mappings - starts at header SSMS");
}

// Narrows the 8-byte tables into 4-byte copies and lets `wrssmp` do the writing, so both routes
// give the same records for the same values.
void wrssmpi8(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
              std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
              std::span<const std::int64_t> ssios, std::span<const std::int64_t> ssmpst, std::int32_t mmnst,
              std::int32_t numst, std::span<const char> sttp, std::span<const std::int32_t> ssz, std::int64_t dssmp,
              std::int64_t nssmp, std::span<const std::int64_t> ssmp, bool knowvodurarsetssubsets,
              bool ignorevodurarsetssubsets, std::int32_t dimstvodurar, std::span<const char> stvodurar,
              std::int32_t dimssvodurar, std::span<const char> ssvodurar, std::string& errmes) {
  static constexpr char kName[] = "WRSSMPI8";
  CallName cn(kName);
  std::int32_t dssmp4 = 0, nssmp4 = 0;
  hvi8toi4(dssmp, dssmp4, errmes);
  hvi8toi4(nssmp, nssmp4, errmes);
  IV map(static_cast<std::size_t>(std::max(dssmp4, 0)), 0);
  IV start(static_cast<std::size_t>(std::max(mmnss, 0)) + 1, 0);
  IV offset(static_cast<std::size_t>(std::max(mmnss, 0)), 0);
  auto convert = [&](std::span<const std::int64_t> from, IV& to, std::int32_t n) {
    // The loop ends at the shortest of the count, the source and the target; target entries that
    // are not reached keep their 0.
    for (std::int32_t k = 1; k <= n && at(k) < from.size() && at(k) < to.size(); ++k) hvi8toi4(from[at(k)], to[at(k)], errmes);
  };
  convert(ssmp, map, nssmp4);
  convert(ssios, offset, numss);
  convert(ssmpst, start, numss);
  wrssmp(lunit, writetype, mmnss, numss, ssltsn, ssbgsn, offset, start, mmnst, numst, sttp, ssz, dssmp4, nssmp4, map,
         knowvodurarsetssubsets, ignorevodurarsetssubsets, dimstvodurar, stvodurar, dimssvodurar, ssvodurar, errmes);
}

}  // namespace hv
