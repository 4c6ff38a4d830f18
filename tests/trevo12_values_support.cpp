// The values IRIO4D should have on the trevo12 fixture, and one real header
// read back.
#include "trevo12_values_support.h"

#include <array>
#include <optional>
#include <span>

#include "core/textfield.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv::trevo12test {

std::vector<float> irio4d_reference(std::int32_t only_com) {
  std::vector<float> v(16, 0.0f);
  for (std::int32_t ind = 1; ind <= 2; ++ind)
    for (std::int32_t src = 1; src <= 2; ++src)
      for (std::int32_t dst = 1; dst <= 2; ++dst)
        for (std::int32_t com = 1; com <= 2; ++com) {
          if (only_com != 0 && com != only_com) continue;
          const std::int32_t i = src + 2 * (ind - 1), j = com + 2 * (dst - 1);
          v[static_cast<std::size_t>(ind + 2 * (src - 1) + 4 * (dst - 1) + 8 * (com - 1) - 1)] =
              static_cast<float>(i + 4 * (j - 1));
        }
  return v;
}

RealHeader read_real_header(const std::string& path, const std::string& header) {
  RealHeader r;
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, path, "old", "header", ok, e);
  if (!ok) return r;
  tphabasicinfo basic;
  tphasetandeltinfo se;
  translate_header_info(u, str(header), std::nullopt, &basic, &se);
  std::array<std::int64_t, 15> dims, ones;
  dims.fill(1);
  ones.fill(1);
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < basic.numdims; ++k) {
    dims[static_cast<std::size_t>(k)] = basic.sizearrayi8[static_cast<std::size_t>(k)];
    r.dims.push_back(dims[static_cast<std::size_t>(k)]);
    total *= dims[static_cast<std::size_t>(k)];
  }
  r.values.assign(static_cast<std::size_t>(total), -1.0f);
  std::vector<std::int32_t> ints(1);
  getv3_args g;
  g.readunit = u;
  g.header = header;
  g.dimarray = dims;
  g.readintosingle = true;
  g.sizesinglearray = total;
  g.singlearr = array_view<float>(std::span<float>(r.values));
  g.sizeintarray = 1;
  g.intarr = array_view<std::int32_t>(std::span<std::int32_t>(ints));
  g.stposarray = ones;
  g.hmtoreadarray = dims;
  std::string lname(1024, ' ');
  std::int32_t nd = 0;
  getv3hace(g, lname, nd, se, basic, e);
  clseq(u, "keep", e);
  r.lname = std::string(tf_trim(basic.longname));
  return r;
}

}  // namespace hv::trevo12test
