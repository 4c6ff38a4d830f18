// Element names of set products.
#include "model/product_names.h"

#include "core/stop.h"

namespace hv {

void mgelpr(std::int32_t, std::int64_t, std::span<std::string>, std::string_view, std::string_view, std::string_view,
            std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool& doneok, std::string&,
            std::string&, std::int64_t&, std::int64_t&, std::int32_t&, std::string&, std::string&, std::string&) {
  doneok = false;
  error_stop("MGELPR", "E-MGELPR not available", prog_err_id);
}

}  // namespace hv
