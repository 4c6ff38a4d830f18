// The set, element and subset headers of result files: `wrsts` (set names,
// sizes and labels: "STNM", "SSZ " / "STSZ", "STLB"), `wrstel` (element
// status "ELST", element names "STEL" with the "4b" records "E001" ... of
// each set, element addresses "ELAD") and `wrssmp` (set types "STTP",
// subset relations "SSLS", "SSBS", "SSIO", "SSMS" / "SSI1" and the subset
// maps "SSMP"), with `wrssmpi8` taking the 8-byte subset tables.
//
// Each writes in the form of its write type (run/result_records.h). When
// the caller knows which sets (and subsets) belong only to the VoduRar part
// of the model and asks to ignore them, and at least one is such, only the
// ordinary ones are written, renumbered in their order. Arrays are the
// caller's tables, entry n of a span being item n + 1; the `mm...` and
// `dim...` arguments are their declared extents.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void wrsts(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnam, std::span<const std::int32_t> stsz, std::span<const std::string> stlb,
           bool knowvodurarsets, bool ignorevodurarsets, std::int32_t dimstvodurar, std::span<const char> stvodurar,
           std::string& errmes);

// `elad` is the position of each set's first name in `stel` (the model's
// STADD); a set of unknown size counts its upper bound (STSZUB of the
// model tables) when its addresses are written.
void wrstel(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> stsz, std::span<const char> stelst, std::int32_t mmel,
            std::span<const std::string> stel, bool knowvodurarsets, bool ignorevodurarsets,
            std::int32_t dimstvodurar, std::span<const char> stvodurar, bool writeelad,
            std::span<const std::int32_t> elad, std::string& errmes);

void wrssmp(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst, std::int32_t mmnst,
            std::int32_t numst, std::span<const char> sttp, std::span<const std::int32_t> ssz, std::int32_t dssmp,
            std::int32_t nssmp, std::span<const std::int32_t> ssmp, bool knowvodurarsetssubsets,
            bool ignorevodurarsetssubsets, std::int32_t dimstvodurar, std::span<const char> stvodurar,
            std::int32_t dimssvodurar, std::span<const char> ssvodurar, std::string& errmes);

void wrssmpi8(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
              std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
              std::span<const std::int64_t> ssios, std::span<const std::int64_t> ssmpst, std::int32_t mmnst,
              std::int32_t numst, std::span<const char> sttp, std::span<const std::int32_t> ssz, std::int64_t dssmp,
              std::int64_t nssmp, std::span<const std::int64_t> ssmp, bool knowvodurarsetssubsets,
              bool ignorevodurarsetssubsets, std::int32_t dimstvodurar, std::span<const char> stvodurar,
              std::int32_t dimssvodurar, std::span<const char> ssvodurar, std::string& errmes);

}  // namespace hv
