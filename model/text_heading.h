// The comment heading of an array written as text (`mghwct`): an empty
// comment line, " ! Values of" the array and its arguments, an underline
// of dashes, the size when it does not fit the first line, and the label;
// `mghwct2` names the data type ("r", "i" or "s") as well.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// num: the sizes of the nind arguments; stn, eln: their set and element
// numbers (element 0 for the whole set), as in the model's set tables.
void mghwct(std::int32_t txun, std::string_view csname, std::int32_t nind, std::span<const std::int32_t> num,
            std::string_view setsep, std::string_view wrlabel, std::span<const std::int32_t> stn,
            std::span<const std::int32_t> eln, std::string& errmes);

// The same for any number of arguments, with the data type's word.
void mghwct2(std::int32_t txun, std::string_view csname, std::string_view csvcdatatype, std::int32_t nind,
             std::span<const std::int32_t> num, std::string_view setsep, std::string_view wrlabel,
             std::span<const std::int32_t> setnoarray, std::span<const std::int32_t> eltnoarray,
             std::string& errmes);

}  // namespace hv
