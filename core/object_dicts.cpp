// Messages of the reference-counted dictionaries of objects (the
// dictionaries themselves are generic, in the header).
#include "core/object_dicts.h"

#include "core/format.h"
#include "core/plain_stop.h"

namespace hv::object_dicts {

void not_initialized() { plain_stop("ERROR: dict is not initialized"); }

void report_missing(const str& name) {
  fmt::write_free_line({"Check the code. Tried to destroy ", name.view(), " but it did not exist"});
}

}  // namespace hv::object_dicts
