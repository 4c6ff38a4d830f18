// Test support: a small byte builder for Header Array fixtures, written from
// the record layouts alone (independent of the library's own writer), with
// both record framings and helpers for the header records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

namespace vxtest {

using ByteVec = std::vector<unsigned char>;

// Little-endian payload builder.
struct Bytes {
    ByteVec b;

    Bytes& u8(unsigned v) { b.push_back(uint8_t(v)); return *this; }
    Bytes& i32(int64_t v) {
        uint32_t u = uint32_t(v);
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(u >> (8 * k)));
        return *this;
    }
    Bytes& i64(int64_t v) {
        uint64_t u = uint64_t(v);
        for (int k = 0; k < 8; ++k) b.push_back(uint8_t(u >> (8 * k)));
        return *this;
    }
    Bytes& f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(int64_t(u));
    }
    Bytes& f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return i64(int64_t(u));
    }
    // Text cut or blank-filled to width bytes (width < 0: as it stands).
    Bytes& str(const std::string& s, int width = -1) {
        std::string t = s;
        if (width >= 0) t.resize(size_t(width), ' ');
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    Bytes& blanks4() { return str("    "); }
    Bytes& ints(std::initializer_list<int64_t> vs) {
        for (int64_t v : vs) i32(v);
        return *this;
    }
    Bytes& raw(const ByteVec& v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
    size_t size() const { return b.size(); }
};

// Lahey length code of v, from the rule: lead = (v mod 64) * 4 + n, then
// n bytes of v div 64, least significant first.
inline ByteVec LaheyCode(uint32_t v) {
    uint32_t hi = v / 64;
    int n = hi == 0 ? 0 : hi < 256 ? 1 : hi < 65536 ? 2 : 3;
    ByteVec c{uint8_t((v % 64) * 4 + uint32_t(n))};
    for (int k = 0; k < n; ++k) c.push_back(uint8_t(hi >> (8 * k)));
    return c;
}

// A whole file in one framing.
struct HarBytes {
    bool lahey = false;
    ByteVec out;

    explicit HarBytes(bool laheyForm = false) : lahey(laheyForm) {
        if (lahey) out.push_back(0xFD);
    }
    HarBytes& rec(const ByteVec& payload) {
        uint32_t L = uint32_t(payload.size());
        if (!lahey) {
            Bytes p;
            p.i32(L);
            out.insert(out.end(), p.b.begin(), p.b.end());
            out.insert(out.end(), payload.begin(), payload.end());
            out.insert(out.end(), p.b.begin(), p.b.end());
        } else {
            ByteVec lead = LaheyCode(L);
            out.insert(out.end(), lead.begin(), lead.end());
            out.insert(out.end(), payload.begin(), payload.end());
            ByteVec trail = LaheyCode(uint32_t(lead.size()) + L);
            out.insert(out.end(), trail.rbegin(), trail.rend());
        }
        return *this;
    }
    HarBytes& rec(const Bytes& payload) { return rec(payload.b); }
    HarBytes& raw(const ByteVec& v) { out.insert(out.end(), v.begin(), v.end()); return *this; }

    // ---- header records -------------------------------------------------
    HarBytes& name(const std::string& n) { return rec(Bytes().str(n, 4)); }
    // Description record: 4 blanks, type, storage, long name (70), integers.
    HarBytes& desc(const std::string& type, const std::string& storage, const std::string& longName,
                   std::initializer_list<int64_t> ints) {
        Bytes p;
        p.blanks4().str(type, 2).str(storage, 4).str(longName, 70).ints(ints);
        return rec(p);
    }
    // "1C" data in one record.
    HarBytes& strings1C(const std::vector<std::string>& s, int len, int left = 1, int total = -1) {
        Bytes p;
        p.blanks4().ints({left, total < 0 ? int64_t(s.size()) : total, int64_t(s.size())});
        for (const auto& x : s) p.str(x, len);
        return rec(p);
    }
    void save(const std::filesystem::path& path) const {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
};

// A fresh scratch folder per test, removed at the end.
struct TempDir {
    std::filesystem::path dir;
    explicit TempDir(const std::string& tag) {
        dir = std::filesystem::temp_directory_path() /
              ("vx_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string file(const std::string& n) const { return (dir / n).string(); }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

inline ByteVec ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return ByteVec((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace vxtest
