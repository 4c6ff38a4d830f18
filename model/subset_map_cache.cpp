// The run's cache of subset maps and the chains of set mappings over it.
#include "model/subset_map_cache.h"

#include <algorithm>
#include <cstdlib>

#include "cmf/result_units.h"
#include "core/output.h"
#include "core/plain_stop.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"
#include "sys/inquire.h"

namespace hv {

namespace {

// Works out how the elements of one set map to positions in another and keeps each result in a
// dictionary under the pair of set numbers. `a_subset_b` asks for the yes or no of a pair, while
// `get_map_from_to` strings several pairs together with the set mappings between them. Both go
// through `cached`, which calls `compute_subset_map` for a pair not yet stored. The dictionary
// lives in ss_info_state() until `reset_ss_info` drops it.
std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

// Starts from a blank message, as the routines here receive no errmes from their callers.
[[noreturn]] void stop(const char* name, std::string_view text, std::int32_t cls) {
  std::string msg(kErrmesLength, ' ');
  tf_set_message(msg, text);
  error_stop(name, msg, cls);
  std::abort();
}

dict_str_ss_info_type* subset_dict() {
  SsInfoState& s = ss_info_state();
  // Created on first use, and again after a reset, which leaves the pointer null.
  if (s.subset_dict == nullptr) dict_str_ss_info_type_init(s.subset_dict, 200, "ss_info");
  return s.subset_dict;
}

// The "TO" keeps pairs apart: 1 and 23 give "1TO23", 12 and 3 give "12TO3".
str pair_key(std::int32_t a, std::int32_t b) { return str(std::to_string(a) + "TO" + std::to_string(b)); }

// The record of a pair from the dictionary, computed and stored when new.
void cached(std::int32_t a, std::int32_t b, char vodurarch, std::int32_t nssbefig, bool fatal, ss_info_type*& info) {
  dict_str_ss_info_type* d = subset_dict();
  const str key = pair_key(a, b);
  if (dict_str_ss_info_type_haskey(d, key)) {
    dict_str_ss_info_type_get(d, key, info);
    return;
  }
  compute_subset_map(a, b, vodurarch, nssbefig, info, fatal);
  // A pair found not to be a subset is stored too, unless the computation stopped the run.
  dict_str_ss_info_type_set(d, key, info);
}

}  // namespace

SsInfoState& ss_info_state() {
  static SsInfoState r;
  return r;
}

void reset_ss_info() {
  SsInfoState& s = ss_info_state();
  dict_str_ss_info_type_release(s.subset_dict);
  // Without the null, subset_dict() would go on using the released dictionary.
  s.subset_dict = nullptr;
}

void ss_info_init(ss_info_type*& info) {
  // The record passed in is given up first, so the caller's pointer must be null or a valid
  // record.
  ss_info_type_release(info);
  info = new ss_info_type();
}

// Ends in one of three ways: a map with is_ss true, a map with is_ss false for two intertemporal
// sets that share a time index, or no map, which stops the run if notfoundfatal is set.
void compute_subset_map(std::int32_t domain, std::int32_t codomain, char vodurarch, std::int32_t nssbefig,
                        ss_info_type*& info, bool notfoundfatal) {
  ss_info_init(info);
  const Mqmgcom1& m = mqmgcom1();
  std::vector<std::int32_t> chain(200);
  std::int32_t level = 0;
  std::string errmes(kErrmesLength, ' ');
  info->is_ss = mqsmis_model(domain, codomain, vodurarch == 'n', nssbefig, level, chain, "SSDECN", errmes);
  const std::int32_t n = m.ssz[at(domain)];
  if (!info->is_ss) {
    const bool inter = m.sttp[at(domain)] == 'i' && m.sttp[at(codomain)] == 'i' && m.stelst[at(domain)] == 'i' &&
                       m.stelst[at(codomain)] == 'i';
    if (inter && tf_equal(m.stistm[at(domain)], m.stistm[at(codomain)])) {
      // Compatible intertemporal sets: the same time index in both.
      const std::int32_t shift = m.stist[at(domain)] - m.stist[at(codomain)];
      info->map.resize(static_cast<std::size_t>(std::max(n, 1)));
      for (std::int32_t i = 1; i <= n; ++i) info->map[at(i)] = i + shift;
      return;
    }
    if (inter) {
      if (notfoundfatal) stop("compute_subset_map", "E-Not a subset [1]", prog_err_id);
      return;
    }
    if (!notfoundfatal) return;
    hv_to_out('t', 0, "%% ", std::string(tf_trim(m.stnam[at(domain)])), " not subset of ",
              std::string(tf_trim(m.stnam[at(codomain)])));
    stop("compute_subset_map", "E-Not a subset [2]", prog_err_id);
  }
  info->map.resize(static_cast<std::size_t>(std::max(n, 1)));
  // A set of another type than "n" is carried up by the links' offsets.
  const char tp = m.sttp[at(domain)] == 'n' ? 'n' : 'i';
  for (std::int32_t i = 1; i <= n; ++i) info->map[at(i)] = static_cast<std::int32_t>(carry_up_chain(tp, level, chain, i));
}

// Gives is_ss alone, so two intertemporal sets joined just by their time index answer false
// although they have a map. A pair that is no subset does not stop the run here.
void a_subset_b(std::int32_t asetnum, std::int32_t bsetnum, char vodurarch, std::int32_t nssbefig, bool& is_subset) {
  ss_info_type* info = nullptr;
  cached(asetnum, bsetnum, vodurarch, nssbefig, false, info);
  is_subset = info->is_ss;
  ss_info_type_release(info);
}

namespace {

// A position the left-hand-side record of header "FMLM" of the Table file
// reaches outside its set.
[[noreturn]] void map_out_of_range() {
  hv_to_out('t', 0, " %% A left-hand-side mapping of header \"FMLM\" reaches outside its set.");
  hvtun(mgun1().axtun);
  stop("get_map_from_to", "E-Argument out of range", user_err_id);
  std::abort();
}

}  // namespace

void get_map_from_to(std::int32_t domain, std::int32_t codomain, std::int32_t domain_offset,
                     std::span<const std::int32_t> stmap, std::span<const std::int32_t> offset_map, char vodurarch,
                     std::int32_t nssbefig, std::vector<std::int32_t>& index_struct) {
  if (!index_struct.empty()) plain_stop("ERROR: index_struct already allocated in get_map_from_to");
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t ne = m.ssz[at(domain)];
  index_struct.assign(static_cast<std::size_t>(ne), 0);
  const auto n = static_cast<std::int32_t>(stmap.size());
  ss_info_type* info = nullptr;
  std::string errmes(kErrmesLength, ' ');
  // n mappings need n + 1 subset steps: domain into the first mapping's domain, each mapping's
  // codomain into the next one's domain, and the last codomain into the final set. With no
  // mappings, the single step goes from domain to codomain.
  for (std::int32_t k = 0; k <= n; ++k) {
    const std::int32_t source = k == 0 ? domain : m.csmpcd[at(stmap[at(k)])];
    const std::int32_t target = k < n ? m.csmpdm[at(stmap[at(k + 1)])] : codomain;
    cached(source, target, vodurarch, nssbefig, true, info);
    const std::int32_t tsize = m.ssz[at(target)];
    const auto mapped = [&](std::int64_t v) -> std::int64_t {
      // Also catches a pair without a map, whose size is 0.
      if (v < 1 || static_cast<std::size_t>(v) > info->map.size()) map_out_of_range();
      return info->map[at(v)];
    };
    if (k == 0) {
      for (std::int32_t e = 1; e <= ne; ++e) {
        const std::int64_t p = domain_offset + mapped(e);
        if (p < 1 || p > tsize) map_out_of_range();
        index_struct[at(e)] = static_cast<std::int32_t>(p);
      }
    } else {
      const std::int32_t* values = mgctp_ints(stmap[at(k)], errmes);
      for (std::int32_t e = 1; e <= ne; ++e) {
        // The position from the previous step picks a mapping value, which is carried into the
        // target and then shifted. Position 2 with value 3, carried to 5 and offset by 1, gives 6.
        // The range test keeps the next step's read of the mapping values within its domain.
        const std::int64_t p = offset_map[at(k)] + mapped(values[at(index_struct[at(e)])]);
        if (p < 1 || p > tsize) map_out_of_range();
        index_struct[at(e)] = static_cast<std::int32_t>(p);
      }
    }
  }
  ss_info_type_release(info);
}

str element_name_from_index(std::int32_t index, std::int32_t setno) {
  const Mqmgcom1& m = mqmgcom1();
  // Sets not of kind 'k' give the index itself as text. For the others, a set starting at 41 has
  // its element 3 at entry 43.
  if (m.stelst[at(setno)] != 'k') return str(std::to_string(index));
  return str(std::string(tf_trim(dxinc3().stel[at(m.stadd[at(setno)] + index - 1)])));
}

}  // namespace hv
