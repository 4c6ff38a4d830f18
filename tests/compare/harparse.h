// Test support: a small reader of Header Array files in the 4-byte record
// form, written from the record layouts alone. It checks the framing and the
// records-left counts as it goes and keeps every record's payload, so tests
// can look at values and at bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxparse {

using Payload = std::vector<unsigned char>;

struct Header {
    std::string name;       // four characters as stored
    std::string type;       // "1C", "2I", "RE", "RL", "DE", "DL"
    std::string storage;    // "FULL" or "SPSE"
    std::string longName;   // 70 characters as stored
    std::vector<int32_t> descInts;
    std::vector<Payload> records;  // every payload of the header, name record first

    // "1C"
    std::vector<std::string> strings;  // as stored (blank-filled)
    // "2I": values[row-1][col-1]
    std::vector<std::vector<int32_t>> ints;
    // real: file dimension lengths 1..7 and the values, dimension 1 fastest
    std::vector<int64_t> dims;
    std::vector<double> values;
    // set and element record of "RE"/"DE"
    bool hasSetRecord = false;
    std::string coeffName;
    std::vector<std::string> setNames;  // trailing blanks removed
    std::string status;
    // element names of each dimension (empty for a dimension without names)
    std::vector<std::vector<std::string>> elements;

    // Element count of a real header.
    int64_t Count() const;
    // Trailing blanks of the stored strings removed.
    std::vector<std::string> Lines() const;
};

struct File {
    bool ok = false;
    std::string error;
    std::vector<Header> headers;

    const Header* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
};

File ParseBytes(const std::vector<unsigned char>& bytes);
File ParseFile(const std::string& path);

}  // namespace vxparse
