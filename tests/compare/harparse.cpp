// Test support: reader of Header Array files from the record layouts.
#include "harparse.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vxparse {

namespace {

// Thrown by the readers below at the first broken layout rule and caught in ParseBytes, so callers
// get an error text and no exception of this type.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string NoTrail(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Cursor over one payload.
struct Cur {
    // A reference into Header::records, which may move when Reader::Next appends. Each cursor must
    // therefore be finished with before the next record is fetched.
    const Payload& p;
    size_t at = 0;
    void Need(size_t n) const {
        if (at + n > p.size()) throw Bad("record too short");
    }
    int32_t I() {
        Need(4);
        uint32_t u = 0;
        // Assembled byte by byte as little-endian: 01 02 00 00 gives 513.
        for (int k = 0; k < 4; ++k) u |= uint32_t(p[at + k]) << (8 * k);
        at += 4;
        return int32_t(u);
    }
    double F() {
        Need(4);
        float f;
        std::memcpy(&f, &p[at], 4);
        at += 4;
        return f;
    }
    double D() {
        Need(8);
        double d;
        std::memcpy(&d, &p[at], 8);
        at += 8;
        return d;
    }
    std::string S(size_t n) {
        Need(n);
        std::string s(p.begin() + long(at), p.begin() + long(at + n));
        at += n;
        return s;
    }
    void Blanks() {
        if (S(4) != "    ") throw Bad("record does not begin with 4 blanks");
    }
    // Called once the fields are read, so that a record with leftover bytes is refused rather than
    // silently accepted.
    void End() const {
        if (at != p.size()) throw Bad("record longer than its fields");
    }
};

struct Reader {
    const std::vector<unsigned char>& b;
    size_t at = 0;
    // The header that receives the payloads; ParseBytes must set it before each header's first
    // Next.
    Header* h = nullptr;

    bool AtEnd() const { return at >= b.size(); }
    const Payload& Next() {
        if (at + 4 > b.size()) throw Bad("truncated length");
        uint32_t L = 0;
        for (int k = 0; k < 4; ++k) L |= uint32_t(b[at + k]) << (8 * k);
        // Checked before the payload is copied, so a damaged length cannot lead to reading past
        // the buffer. The 8 covers the length words before and after the payload.
        if (at + 8 + L > b.size()) throw Bad("truncated record");
        Payload p(b.begin() + long(at + 4), b.begin() + long(at + 4 + L));
        uint32_t T = 0;
        for (int k = 0; k < 4; ++k) T |= uint32_t(b[at + 4 + L + k]) << (8 * k);
        if (T != L) throw Bad("trailing length differs");
        at += 8 + L;
        // Kept even when a later check fails, so the payloads of a refused header remain
        // available. The returned reference holds only until the next call.
        h->records.push_back(std::move(p));
        return h->records.back();
    }
};

// A chain of string records (1C data, element names) of n strings of len.
std::vector<std::string> ReadStrings(Reader& r, int32_t n, int32_t len) {
    std::vector<std::string> out;
    // -1 means no record has been seen yet, so the first may announce any count. After that each
    // must be one lower, ending at 1: a chain of three reads 3, 2, 1.
    for (int32_t expectLeft = -1;;) {
        Cur c{r.Next()};
        c.Blanks();
        const int32_t left = c.I(), total = c.I(), here = c.I();
        if (expectLeft >= 0 && left != expectLeft) throw Bad("records-left count out of order");
        if (total != n) throw Bad("string total differs");
        for (int32_t k = 0; k < here; ++k) out.push_back(c.S(size_t(len)));
        c.End();
        if (left == 1) break;
        if (left < 1) throw Bad("records-left below 1");
        expectLeft = left - 1;
    }
    if (int32_t(out.size()) != n) throw Bad("string count differs");
    return out;
}

void ReadReal(Reader& r, Header& h) {
    const bool dbl = h.type == "DE" || h.type == "DL";
    // The first description integer is the number of dimensions, which ParseBytes has already
    // checked to be 7; the seven lengths follow.
    h.dims.assign(h.descInts.begin() + 1, h.descInts.end());
    int64_t n = 1;
    for (int64_t d : h.dims) n *= d;
    // Zero-filled because sparse storage lists only some positions and the others must read as 0.
    // A zero length in any dimension leaves the array empty.
    h.values.assign(size_t(n > 0 ? n : 0), 0.0);
    // Only these two types carry a set and element record; for RL and DL the data records follow
    // the description directly.
    if (h.type == "RE" || h.type == "DE") {
        h.hasSetRecord = true;
        Cur c{r.Next()};
        c.Blanks();
        const int32_t nsets = c.I();
        // Integers and names that are not kept still have to be read past, or the fields after
        // them would be misplaced and End would fail.
        c.I();
        const int32_t nd = c.I();
        h.coeffName = NoTrail(c.S(12));
        c.I();
        for (int j = 0; j < nd; ++j) h.setNames.push_back(NoTrail(c.S(12)));
        h.status = c.S(size_t(nd));
        for (int j = 0; j < nd; ++j) c.I();
        const int32_t ne = c.I();
        for (int j = 0; j < ne; ++j) c.S(12);
        c.End();
        h.elements.assign(size_t(nd), {});
        int32_t read = 0;
        for (int j = 0; j < nd; ++j) {
            if (h.status[size_t(j)] != 'k') continue;
            // A set used in several dimensions has its element names stored once, at its first
            // use. With sets COM, COM, REG, all of status k, two chains are read, the second
            // dimension copies the first, and nsets must be 2.
            int earlier = -1;
            for (int i = 0; i < j; ++i)
                if (h.status[size_t(i)] == 'k' && h.setNames[size_t(i)] == h.setNames[size_t(j)]) earlier = i;
            if (earlier >= 0) {
                h.elements[size_t(j)] = h.elements[size_t(earlier)];
                continue;
            }
            for (std::string s : ReadStrings(r, int32_t(h.dims[size_t(j)]), 12))
                h.elements[size_t(j)].push_back(NoTrail(s));
            ++read;
        }
        if (read != nsets) throw Bad("set count differs");
    }
    if (h.storage == "FULL") {
        Cur first{r.Next()};
        first.Blanks();
        int32_t K = first.I();
        if (first.I() != 7) throw Bad("first real record lacks 7");
        for (int j = 0; j < 7; ++j)
            if (first.I() != h.dims[size_t(j)]) throw Bad("first real record lengths differ");
        first.End();
        // The count includes this record and is followed by pairs of a position and a values
        // record, so it is odd. With K = 5 the records carry 5, then 4 and 3, then 2 and 1.
        if (K < 3 || K % 2 == 0) throw Bad("bad records-left of a full array");
        --K;
        while (K > 0) {
            Cur pos{r.Next()};
            pos.Blanks();
            if (pos.I() != K--) throw Bad("position record count");
            int64_t lo[7], hi[7];
            for (int j = 0; j < 7; ++j) {
                lo[j] = pos.I();
                hi[j] = pos.I();
            }
            pos.End();
            Cur val{r.Next()};
            val.Blanks();
            if (val.I() != K--) throw Bad("values record count");
            // An empty array still has its pair of records, but the values record must hold
            // nothing after its count.
            if (n <= 0) {
                val.End();
                continue;
            }
            int64_t ix[7];
            for (int j = 0; j < 7; ++j) ix[j] = lo[j];
            for (;;) {
                int64_t off = 0;
                // Turns 1-based indices into a 0-based offset with dimension 1 fastest. For
                // lengths 2 and 3, indices (2,3) give 2 * 2 + 1 = 5, the last of six values.
                for (int j = 6; j >= 0; --j) off = off * h.dims[size_t(j)] + (ix[j] - 1);
                if (off < 0 || off >= n) throw Bad("block outside the array");
                h.values[size_t(off)] = dbl ? val.D() : val.F();
                // Steps the indices like an odometer: a dimension that passes hi returns to lo and
                // carries into the next. When all seven have wrapped, j is 7 and the block is
                // done.
                int j = 0;
                for (; j < 7; ++j) {
                    if (++ix[j] <= hi[j]) break;
                    ix[j] = lo[j];
                }
                if (j == 7) break;
            }
            val.End();
        }
    } else if (h.storage == "SPSE") {
        Cur first{r.Next()};
        first.Blanks();
        const int32_t Z = first.I();
        if (first.I() != 4) throw Bad("position size is not 4");
        if (first.I() != (dbl ? 8 : 4)) throw Bad("value size differs");
        int32_t got = 0;
        for (int32_t expectLeft = -1;;) {
            Cur c{r.Next()};
            c.Blanks();
            const int32_t left = c.I();
            if (expectLeft >= 0 && left != expectLeft) throw Bad("sparse records-left out of order");
            if (c.I() != Z) throw Bad("sparse count differs");
            // Each record holds all its k positions first and then its k values, hence the two
            // loops.
            const int32_t k = c.I();
            std::vector<int32_t> pos;
            for (int32_t e = 0; e < k; ++e) pos.push_back(c.I());
            for (int32_t e = 0; e < k; ++e) {
                const double v = dbl ? c.D() : c.F();
                if (pos[size_t(e)] < 1 || pos[size_t(e)] > n) throw Bad("sparse position outside the array");
                // Positions are 1-based over the flattened array: with lengths 2 and 3, position 4
                // is element (2,2).
                h.values[size_t(pos[size_t(e)] - 1)] = v;
            }
            c.End();
            got += k;
            if (left == 1) break;
            expectLeft = left - 1;
        }
        // The chain may end properly and still hold too few entries, so the sum over its records
        // is compared with the announced total.
        if (got != Z) throw Bad("sparse entries differ from the count");
    } else {
        throw Bad("unknown storage " + h.storage);
    }
}

}  // namespace

// With no dimensions, as for a string or integer header, the empty product gives 1.
int64_t Header::Count() const {
    int64_t n = 1;
    for (int64_t d : dims) n *= d;
    return n;
}

std::vector<std::string> Header::Lines() const {
    std::vector<std::string> out;
    for (const std::string& s : strings) out.push_back(NoTrail(s));
    return out;
}

// Trailing blanks are ignored on both sides and the first match wins. The pointer refers into
// headers, so it lasts only while this File and its list stay unchanged; null means not found.
const Header* File::Find(const std::string& name) const {
    for (const Header& h : headers)
        if (NoTrail(h.name) == NoTrail(name)) return &h;
    return nullptr;
}

std::vector<std::string> File::Names() const {
    std::vector<std::string> out;
    for (const Header& h : headers) out.push_back(h.name);
    return out;
}

// Reads header after header until the bytes run out. On a failure ok stays false and headers keeps
// what was read so far, the last one possibly partial. Empty input gives ok with no headers.
File ParseBytes(const std::vector<unsigned char>& bytes) {
    File f;
    Reader r{bytes};
    try {
        while (!r.AtEnd()) {
            f.headers.emplace_back();
            Header& h = f.headers.back();
            // Must be set anew for each header, since adding to the list can move the earlier
            // ones.
            r.h = &h;
            const Payload& nameRec = r.Next();
            if (nameRec.size() != 4) throw Bad("expected a name record");
            h.name.assign(nameRec.begin(), nameRec.end());
            Cur d{r.Next()};
            d.Blanks();
            h.type = d.S(2);
            h.storage = d.S(4);
            h.longName = d.S(70);
            while (d.at < d.p.size()) h.descInts.push_back(d.I());
            if (h.type == "1C") {
                if (h.descInts.size() != 3) throw Bad("1C description");
                h.strings = ReadStrings(r, h.descInts[1], h.descInts[2]);
            } else if (h.type == "2I") {
                if (h.descInts.size() != 3) throw Bad("2I description");
                const int32_t rows = h.descInts[1], cols = h.descInts[2];
                // Negative sizes count as zero. Cells that no block covers stay 0.
                h.ints.assign(size_t(std::max(rows, 0)), std::vector<int32_t>(size_t(std::max(cols, 0))));
                for (int32_t expectLeft = -1;;) {
                    Cur c{r.Next()};
                    c.Blanks();
                    const int32_t left = c.I();
                    if (expectLeft >= 0 && left != expectLeft) throw Bad("2I records-left out of order");
                    c.I();
                    c.I();
                    // Inclusive 1-based bounds of the block in this record. Its values come column
                    // by column, so the row loop is the inner one.
                    const int32_t r1 = c.I(), r2 = c.I(), c1 = c.I(), c2 = c.I();
                    if (rows > 0 && cols > 0)
                        for (int32_t col = c1; col <= c2; ++col)
                            for (int32_t row = r1; row <= r2; ++row) h.ints[size_t(row - 1)][size_t(col - 1)] = c.I();
                    c.End();
                    if (left == 1) break;
                    expectLeft = left - 1;
                }
            } else if (h.type == "RE" || h.type == "RL" || h.type == "DE" || h.type == "DL") {
                if (h.descInts.size() != 8 || h.descInts[0] != 7) throw Bad("real description");
                ReadReal(r, h);
            } else {
                throw Bad("unknown type " + h.type);
            }
        }
        f.ok = true;
    } catch (const Bad& e) {
        // The name is empty when the failure came before the header's name was stored.
        f.error = std::string(e.what()) + " at header " + (f.headers.empty() ? "" : f.headers.back().name);
    }
    return f;
}

File ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is reported through error, like a parsing failure, so callers
    // need to test only ok.
    if (!in) {
        File f;
        f.error = "cannot open " + path;
        return f;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseBytes(bytes);
}

}  // namespace vxparse
