// Splitting an element text into its short and long name (`dxhlngelt`):
// "short:::long" gives both parts; "a::b" gives the short name a and the
// long name a:b; a text without "::" gives its first characters as the
// short name and the whole text as the long name.
#pragma once

#include <string>
#include <string_view>

namespace hv {

// The results keep the lengths of their fields (cut or blank-padded);
// trailing blanks of the text count as part of it.
void dxhlngelt(std::string_view stringtoparse, std::string& shorteltname, std::string& longeltname,
               std::string& errmes);

}  // namespace hv
