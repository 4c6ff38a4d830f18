// A coefficient's set and element information in the older separate form:
// sizing the element-name pool of the set-and-element record
// (`allocstelv3`), and copying the record into separate arrays of set
// names, argument statuses, element numbers and addresses and element
// names (`convhaseteltinfotooldbits`, and `convhaseteltinfotooldarrays`
// into arrays it sizes itself).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "har/metadata.h"

namespace hv {

// The separate arrays. Strings keep their lengths (names are cut or
// blank-padded); `mmel` is the capacity of `stel`.
struct old_setel_out {
  bool acdmkn = false;
  std::int32_t acdim = 0;
  std::string csname = std::string(12, ' ');
  bool stknow = false;
  std::span<std::string> rdstnm;
  std::span<std::int32_t> stno;
  std::span<char> rdelst;
  std::span<std::int32_t> elno;
  std::span<std::int32_t> rdelad;
  std::int32_t mmel = 0;
  std::span<std::string> stel;
  std::span<std::string> argeltnamearray;
};

// Makes the pool hold (longest set or element name) x (number of names)
// characters, all blank, unless it already holds at least that many.
void allocstelv3(const tphabasicinfo& thishabasicinfo, tphasetandeltinfo& thishasetandeltinfo, std::string& errmes);

// Copies the record into `old`: `mmargold` arguments, and with
// `convertstel` every pool name (each taken into 40 characters). A pool
// with more names than `old.mmel` stops at the first name beyond it.
// `dname2` is not used.
void convhaseteltinfotooldbits(const tphabasicinfo& thishabasicinfo, const tphasetandeltinfo& thishasetandeltinfo,
                               std::int32_t mmargold, bool convertstel, std::string_view dname2, old_setel_out& old,
                               std::string& errmes);

// The separate arrays themselves, room for every argument, with `out`
// pointing into them (so a record of them is neither copied nor moved).
struct old_setel_arrays {
  std::vector<std::string> stel;
  std::array<std::string, kMaxCoeffArgs> rdstnm, argeltnamearray;
  std::array<std::int32_t, kMaxCoeffArgs> stno{}, elno{}, rdelad{};
  std::array<char, kMaxCoeffArgs> rdelst{};
  old_setel_out out;

  old_setel_arrays() = default;
  old_setel_arrays(const old_setel_arrays&) = delete;
  old_setel_arrays& operator=(const old_setel_arrays&) = delete;
};

// Sizes `arrays` for the record (set names of 12 characters, element names
// of 40, a pool of as many names as the record holds and at least one) and
// copies the record into them: `mmargold` arguments and every pool name.
void convhaseteltinfotooldarrays(const tphabasicinfo& thishabasicinfo, const tphasetandeltinfo& thishasetandeltinfo,
                                 std::int32_t mmargold, std::string_view dname2, old_setel_arrays& arrays,
                                 std::string& errmes);

}  // namespace hv
