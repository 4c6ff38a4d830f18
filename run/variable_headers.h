// The variable description headers of result files: `wrvars` (names and
// component counts, "VARS" and "VNCP"), `wrvcal` (argument counts, argument
// set numbers and labels, "VCNA", "VCAR", "VCLB"), `wrvcst` (status letters,
// "VCST") and `mgwcva`, which picks the condensed (selector "c") or the
// backsolved and condensed (selector "b") variables from the model's
// tables, copies their tables compactly and writes them, for "b" with
// their status letters and value/price/quantity types ("VPQT").
//
// The selector names the list in long names: "c" "(condensed only)", "b"
// "(condensed+backsolved)", "?" nothing. Each writes in the form of its
// write type (run/result_records.h). Entry n of a span is item n + 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void wrvars(std::int32_t unit, std::string_view writetype, std::string_view whichvar, std::int32_t mmnvar,
            std::int32_t nvar, std::span<const std::string> var, std::span<const std::int32_t> vectle,
            std::string& errmes);

void wrvcal(std::int32_t lunit, std::string_view writetype, std::string_view whichvar, std::int32_t numvc,
            std::span<const std::int32_t> vcnind, std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            std::span<const std::string> vclb, std::string& errmes);

void wrvcst(std::int32_t wrunit, std::string_view writetype, std::int32_t numbvc, std::span<const char> vcstat,
            std::string& errmes);

// The model's full tables; the value/price/quantity letters come from the
// model tables. `ignorevodurarsets` renumbers the argument sets so that
// the VoduRar sets are skipped (0 for a VoduRar set).
void mgwcva(std::string_view action, std::int32_t lunit, std::string_view writetype, std::int32_t numvc,
            std::span<const char> vcstat, std::span<const std::int32_t> vcnind, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::span<const std::string> vclb, bool ignorevodurarsets,
            std::int32_t mmnst, std::int32_t numst, std::span<const char> stvodurar, std::string& errmes);

}  // namespace hv
