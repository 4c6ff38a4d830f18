// The copy members of 4-byte real, 4-byte integer, character and `str`
// input over the shared typed copy.
#include "har/copy_into.h"

#include "har/typed_copy.h"

namespace hv {

void copy_header_r_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<float> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_r_r", a, array, outarray, [](float v) { return v; });
}

void copy_header_r_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<double> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_r_d", a, array, outarray, [](float v) { return static_cast<double>(v); });
}

void copy_header_i_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int32_t> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_i_i", a, array, outarray, [](std::int32_t v) { return v; });
}

void copy_header_i_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<float> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_i_r", a, array, outarray, [](std::int32_t v) { return static_cast<float>(v); });
}

void copy_header_i_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<double> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_i_d", a, array, outarray, [](std::int32_t v) { return static_cast<double>(v); });
}

void copy_header_c_c(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const char> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<char> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_c_c", a, array, outarray, [](char v) { return v; });
}

void copy_header_s_s(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const str> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<str> outarray) {
  const CopyArgs a{acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray, dimarray, stposarray,
                   dimoutarray, sizeoutarray, stposoutarray};
  har::copy_typed("copy_Header_s_c", a, array, outarray, [](const str& v) {
    str t;
    str_to_str(t, v);
    return t;
  });
}

}  // namespace hv
