// Short and long element names from one element text.
#include "model/long_names.h"

#include "core/callstack.h"
#include "core/textfield.h"

namespace hv {

// Looks for ":::" before "::", because a text with three colons also contains two and would
// otherwise be split by the wrong branch; the first match decides where the text is cut.
void dxhlngelt(std::string_view stringtoparse, std::string& shorteltname, std::string& longeltname,
               std::string& /*errmes*/) {
  CallName cn("DXhLngElt");
  const std::string_view text = stringtoparse;
  if (const std::size_t p = text.find(":::"); p != std::string_view::npos) {
    tf_assign(shorteltname, text.substr(0, p));
    tf_assign(longeltname, text.substr(p + 3));
  } else if (const std::size_t q = text.find("::"); q != std::string_view::npos) {
    tf_assign(shorteltname, text.substr(0, q));
    // One of the two colons stays: for "agr::fishing" q is 3, so "agr:" is joined with "fishing".
    std::string joined(text.substr(0, q + 1));
    joined += text.substr(q + 2);
    tf_assign(longeltname, joined);
  } else {
    tf_assign(shorteltname, text.substr(0, 12));
    tf_assign(longeltname, text);
  }
}

}  // namespace hv
