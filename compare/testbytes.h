// Test support: a small byte builder for Header Array fixtures, written from
// the record layouts alone (independent of the library's own writer), with
// both record framings and helpers for the header records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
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
    // RE set/element record. status: one character per dimension.
    HarBytes& setRecord(int nSets, bool dimsKnown, int acDim, const std::string& coeff, bool setsKnown,
                        const std::vector<std::string>& setNames, const std::string& status,
                        const std::vector<int64_t>& elNo, const std::vector<std::string>& eltNames,
                        bool elNo64 = false) {
        Bytes p;
        p.blanks4().i32(nSets).i32(dimsKnown ? -1 : 0).i32(acDim).str(coeff, 12).i32(setsKnown ? -1 : 0);
        for (const auto& s : setNames) p.str(s, 12);
        p.str(status);
        for (int64_t e : elNo) elNo64 ? p.i64(e) : p.i32(e);
        p.i32(int64_t(eltNames.size()));
        for (const auto& s : eltNames) p.str(s, 12);
        return rec(p);
    }
    // Full real data: first record, then one position and one value record
    // per block. lohi: 14 integers (low, high) for file dimensions 1..7.
    HarBytes& realFirst(int blocks, std::initializer_list<int64_t> dims7) {
        return rec(Bytes().blanks4().i32(2 * blocks + 1).i32(7).ints(dims7));
    }
    HarBytes& realBlock(int leftPos, const std::vector<int64_t>& lohi, const std::vector<double>& vals,
                        bool dbl = false) {
        Bytes p;
        p.blanks4().i32(leftPos);
        for (int64_t v : lohi) p.i32(v);
        rec(p);
        Bytes q;
        q.blanks4().i32(leftPos - 1);
        for (double v : vals) dbl ? q.f64(v) : q.f32(float(v));
        return rec(q);
    }
    // Sparse real data: first record then one record per entry group.
    HarBytes& sparseFirst(int nnz, int valSize, int intSize = 4) {
        Bytes p;
        p.blanks4().i32(nnz).i32(intSize).i32(valSize).str(std::string(80, ' '));
        return rec(p);
    }
    HarBytes& sparseBlock(int left, int nnz, const std::vector<int64_t>& pos, const std::vector<double>& vals,
                          bool dbl = false) {
        Bytes p;
        p.blanks4().i32(left).i32(nnz).i32(int64_t(pos.size()));
        for (int64_t x : pos) p.i32(x);
        for (double v : vals) dbl ? p.f64(v) : p.f32(float(v));
        return rec(p);
    }
    // One "2I" (or "2R") data record: row index fastest.
    HarBytes& intBlock(int left, int rows, int cols, int r1, int r2, int c1, int c2, const std::vector<int64_t>& v) {
        Bytes p;
        p.blanks4().ints({left, rows, cols, r1, r2, c1, c2});
        for (int64_t x : v) p.i32(x);
        return rec(p);
    }
    HarBytes& realMatBlock(int left, int rows, int cols, int r1, int r2, int c1, int c2, const std::vector<double>& v) {
        Bytes p;
        p.blanks4().ints({left, rows, cols, r1, r2, c1, c2});
        for (double x : v) p.f32(float(x));
        return rec(p);
    }
    // Older version-3 form: description record of type "03" and the
    // information block (nRec skipped records).
    HarBytes& v3Head(const std::string& name, const std::string& dtype, const std::string& storage,
                     const std::string& longName, const std::vector<int64_t>& sizes, int nRec = 1,
                     int valBytes = 4, int countInts = 5) {
        Bytes d;
        d.blanks4().str("03", 2).str(storage, 4).str(longName, 70);
        d.i32(int64_t(sizes.size()));
        for (size_t k = 0; k < sizes.size(); ++k) d.i32(sizes[k]);
        rec(d);
        rec(Bytes().blanks4().ints({countInts, 4, 70, 12, 12, 12}));
        rec(Bytes().blanks4().i32(0).i32(0).i32(1).i64(3));
        rec(Bytes().blanks4().i32(nRec).i32(0));
        for (int r = 0; r < nRec; ++r) rec(Bytes().blanks4().i32(r));
        rec(Bytes().blanks4().str(name, 4));
        Bytes t;
        t.blanks4().str(dtype, 2).str(storage, 4).i32(int64_t(sizes.size()));
        for (int64_t s : sizes) t.i64(s);
        rec(t);
        rec(Bytes().blanks4().str(longName, 70));
        return rec(Bytes().blanks4().i32(valBytes));
    }
    // Data of a version-3 header: the start record, the sizes, then the
    // values in records of at most perRec values.
    HarBytes& v3Data(const std::vector<int64_t>& sizes, const std::vector<double>& vals, char kind, size_t perRec = 1000) {
        rec(Bytes().blanks4().i32(0));
        Bytes s;
        s.blanks4().i64(0).i32(int64_t(sizes.size()));
        for (int64_t x : sizes) s.i64(x);
        rec(s);
        size_t nrec = vals.empty() ? 1 : (vals.size() + perRec - 1) / perRec;
        for (size_t r = 0; r < nrec; ++r) {
            size_t a = r * perRec, b = std::min(vals.size(), a + perRec);
            Bytes p;
            p.blanks4().i64(int64_t(nrec - r)).i64(int64_t(b - a)).i64(0);
            for (size_t j = a; j < b; ++j) {
                if (kind == 'i') p.i32(int64_t(vals[j]));
                else if (kind == 'd') p.f64(vals[j]);
                else p.f32(float(vals[j]));
            }
            rec(p);
        }
        return *this;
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
