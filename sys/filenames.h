// File names and standard suffixes: the full path name of a name relative
// to a folder, the short name after the last folder separator, the exchange
// of a suffix, the last occurrence of a text, the trimmed length of a name
// and the standard suffix of each file kind. Names are blank-padded text
// fields; results are written into the caller's field (its size is its
// capacity), padded with blanks or cut. Nothing here touches the file system
// but the full path name's ".." after a folder that is a symbolic link,
// which is taken as the system takes it (`fio::folder_before_parent`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Full path name of `relativename` taken relative to `directoryname`.
void hvflpn(std::string_view directoryname, std::string_view relativename, std::string& fullname,
            std::string& errmes);
// The same under its own call-stack name.
void hvflfn(std::string_view directoryname, std::string_view shortfilename, std::string& fullfilename,
            std::string& errmes);
// The part of the name after the last folder separator.
void hvshfn(std::string_view thisfilename, std::string& shortfilename, std::string& errmes);
// The name with its suffix (from its last ".") exchanged for `newsuf`.
void hvcfe(std::string_view origfn, std::string_view newsuf, std::string& newfn, std::string& errmes);
// Whether (found 1/0) and where (1-based, 0 none) `desch` last occurs.
void hvfplc(std::string_view chstr, std::string_view desch, std::int32_t& found, std::int32_t& pos,
            std::string& errmes);
// Length without trailing blanks, at least 1.
std::int32_t nlfnam(std::string_view name, std::int32_t maxlen, std::string& errmes);
// The standard suffix (".sl4", ...) of a code word ("sln", ...), and 4.
void hvsuf(std::string_view code, std::string& suffix, std::int32_t& lsuf, std::string& errmes);
// The same suffix as a text of its own length.
std::string hvsuf_text(std::string_view code, std::string& errmes);

namespace filenames_detail {
// hvflpn for a given operating-system word ("windows" or "unix   ") and
// its separator; hvflpn passes the build's own.
void hvflpn_os(std::string_view opsys, char sep, std::string_view directoryname, std::string_view relativename,
               std::string& fullname, std::string& errmes);
}  // namespace filenames_detail

}  // namespace hv
