// Writing a registered header at the end of an open Header Array file, in
// the version-1 or version-3 layout: the name record, the main record, the
// descriptive records and the data records by the typed writer of the pair
// of file type and memory type. The unit's index records where each
// sub-header's data went, so the header can be read back in the same run.
#pragma once

#include <cstdint>
#include <optional>

#include "core/str.h"
#include "har/header_info.h"

namespace hv {

// `forced_hversion` (1 or 3) overrides the version chosen at registration.
void write_header_to_file(std::int32_t unitnr, const str& header,
                          std::optional<std::int32_t> forced_hversion = std::nullopt);
// Records the data position and the dimensions on file of a sub-header just
// before its data records are written.
void set_hinfo_data_onfile(std::int32_t unitnr, header_info* hdata);

}  // namespace hv
