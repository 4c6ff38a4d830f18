// Reading Header Array files as a whole or in part: a whole file into a file
// object, one named header, a list of named headers, or every small header
// plus chosen real headers; the canonical and legal forms of header names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hardata.h"
#include "hvheader.h"
#include "streams.h"

namespace vx {

// Most names the list readers look for.
constexpr int32_t MaxHeadsToFind = 100;

// Four characters: printable ASCII only, letters upper-cased, blank-filled.
std::string NormalizeHead(const std::string& text);
// Normalises a name proposed for a new header and tells whether it may be used.
bool LegalHeader(std::string& name, std::string& Emes);

// Opens a Header Array file at its first record (Fuji: 4-byte form).
bool OpenHarFile(TFileStreamPtr& F, const std::string& fileName, bool& Fuji, std::string& Emes);

// The whole file into a new object (HD empty on failure).
bool ReadHarFile(const std::string& fileName, PHarData& HD, bool SortHeads, bool IgnoreBadHeaders,
                 bool& BadHeadFound, std::string& Emes);
// The whole file into an existing object, adding to what it holds.
bool ReadMoreIntoHarFile(const std::string& fileName, THarData& HD, bool SortHeads, bool IgnoreBadHeaders,
                         bool& BadHeadFound, std::string& Emes);
// The first header of that name; success with H empty: no such header.
bool ReadHeaderFromHarFile(const std::string& fileName, const std::string& headName, bool skipBad, PHVHeader& H,
                           std::string& Emes);
// Appends the listed headers, as found in the file, to HD.
bool ReadListofHeadersFromHarFile(const std::string& fileName, const std::vector<std::string>& names, bool skipBad,
                                  int32_t& numFound, bool& allFound, THarData* HD, std::string& Emes);
// Appends every "1C" and "2I" header and, of the others, the listed ones.
bool ReadHarFileOnlySomeRealHeaders(const std::string& fileName, const std::vector<std::string>& names,
                                    bool IgnoreBadHeaders, int32_t& numFound, int32_t& numRead, bool& allFound,
                                    THarData* HD, std::string& Emes);

}  // namespace vx
