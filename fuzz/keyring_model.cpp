/*
 * Splits a keyring into packets, reads its keys of versions 2 and 3 into plain values, and answers
 * the filter and validity questions on those keys. SplitPackets must succeed first. Its Packet
 * bodies point into the caller's bytes, so those bytes must outlive the packets. ReadKeys copies
 * every field and user ID text into Key values, so a Reading holds no pointers into the data.
 * Passes and Invalid each look at one Key of a Reading.
 */
#include <stdio.h>
#include <string.h>
#include "keyring_model.h"

namespace model {

enum { SIGNATURE = 2, SECRET_KEY = 5, PUBLIC_KEY = 6, TRUST = 12, USER_ID = 13 };

// Reads `bytes` bytes as one big-endian number. It is called only with 1, 2 or 4, so the result
// fits 32 bits.
static uint32_t BigEndian(const uint8_t *p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v = v << 8 | p[i];
    return v;
}

// Walks header by header until the data is used up. Empty data gives true with no packets. On
// false, `out` keeps the packets read before the failing one.
bool SplitPackets(const uint8_t *d, size_t n, std::vector<Packet> *out)
{
    out->clear();
    size_t pos = 0;
    while (pos < n) {
        uint8_t tag = d[pos++];
        unsigned type;
        size_t length;
        // New form: both top bits are set and the type is the low six bits.
        if ((tag & 0xC0) == 0xC0) {  // the newer form
            type = tag & 0x3F;
            if (pos == n)
                return false;
            uint8_t first = d[pos++];
            if (first < 192) {
                length = first;
            } else if (first < 224) {
                if (pos == n)
                    return false;
                // Two-byte lengths run from 192 to 8383. For example, first 192 and next 0 give
                // 192; first 223 and next 255 give (31 << 8) + 255 + 192 = 8383.
                length = ((size_t)(first - 192) << 8) + d[pos++] + 192;
            } else if (first == 255) {
                if (n - pos < 4)
                    return false;
                length = BigEndian(d + pos, 4);
                pos += 4;
            } else {
                // First bytes 224 to 254 are partial lengths, which the model rejects.
                return false;  // a partial length
            }
        } else {
            // Old form: the type is in bits 2 to 5. The low two bits pick a length of 1, 2 or 4
            // bytes; 3 has no length and is rejected.
            type = (tag >> 2) & 0x0F;
            int form = tag & 3;
            if (form == 3)
                return false;
            int bytes = form == 0 ? 1 : form == 1 ? 2 : 4;
            if (n - pos < (size_t)bytes)
                return false;
            length = BigEndian(d + pos, bytes);
            pos += (size_t)bytes;
        }
        // This is written as a comparison with `n - pos` rather than `pos + length`, so a huge
        // four-byte length cannot wrap around. `pos <= n` holds here.
        if (length > n - pos)
            return false;
        out->push_back({type, d + pos, (uint32_t)length});
        pos += length;
    }
    return true;
}

// Byte i of a body, 0 past its end.
static uint8_t At(const Packet &p, size_t i)
{
    return i < p.length ? p.body[i] : 0;
}

// Reads big-endian through At, so bytes past a short body count as zeros. For example, the body
// {2, 1} gives `created` = Number(p, 1, 4) = 0x01000000.
static uint32_t Number(const Packet &p, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v = v << 8 | At(p, at + (size_t)i);
    return v;
}

// Fixed offsets: version at 0, creation time at 1 to 4, validity days at 5 and 6, algorithm at 7,
// bit count at 8 and 9, then the modulus. For 1024 bits the key ID comes from bytes 134 to 137.
// For 0 bits it comes from bytes 6 to 9.
static Key KeyOf(const Packet &p)
{
    Key k;
    k.type = p.type;
    k.created = Number(p, 1, 4);
    k.validityDays = (uint16_t)Number(p, 5, 2);
    k.algorithm = At(p, 7);
    k.bits = (uint16_t)Number(p, 8, 2);
    k.keyId = Number(p, 10 + (k.bits + 7u) / 8 - 4, 4);  // the modulus's last four bytes
    k.trust = 0;
    k.revoked = false;
    return k;
}

static UserId UserIdOf(const Packet &p)
{
    // Keeps at most 255 bytes, then cuts at the first NUL. When there is no NUL, substr keeps the
    // whole text.
    size_t kept = p.length < 255 ? p.length : 255;
    std::string text((const char *)p.body, kept);
    return {text.substr(0, text.find('\0')), {}};
}

Reading ReadKeys(const std::vector<Packet> &packets)
{
    // Starts with no keys, `end` 8 (end of file) and no remarks.
    Reading r = {{}, 8, 0};
    size_t i = 0, n = packets.size();
    // Set after a key packet of another version. It makes later non-key packets be skipped without
    // a remark until the next key packet clears it.
    bool passingOver = false;
    auto is = [&](size_t at, unsigned type) { return at < n && packets[at].type == type; };
    while (i < n) {
        const Packet &p = packets[i++];
        if (p.type != SECRET_KEY && p.type != PUBLIC_KEY) {
            if (!passingOver)
                r.remarks++;
            continue;
        }
        // An empty body counts as another version, so that key and what follows it are passed
        // over.
        passingOver = !(p.length > 0 && (p.body[0] == 2 || p.body[0] == 3));
        if (passingOver)
            continue;
        Key key = KeyOf(p);
        // The first byte of the last trust packet becomes the key's trust; an empty trust body
        // gives 0. Any signature here marks the key revoked.
        for (; is(i, TRUST) || is(i, SIGNATURE); i++) {
            if (packets[i].type == TRUST)
                key.trust = At(packets[i], 0);
            else
                key.revoked = true;
        }
        // The key read so far is dropped and `end` stays 8.
        if (i == n)
            return r;  // no user ID before the end: the reading ends with the file
        // The key is dropped and this packet counts as a remark. The reading then stops with `end`
        // 16.
        if (!is(i, USER_ID)) {
            r.remarks++;
            r.end = 16;
            return r;
        }
        while (is(i, USER_ID)) {
            UserId uid = UserIdOf(packets[i++]);
            // Trust packets after user IDs and after their signatures are skipped; their values
            // are never kept.
            if (is(i, TRUST))
                i++;
            while (is(i, SIGNATURE)) {
                const Packet &s = packets[i++];
                // The class comes from byte 2 and the signer from bytes 11 to 14, with zeros past
                // a short body.
                uid.signatures.push_back({At(s, 2), Number(s, 11, 4)});
                if (is(i, TRUST))
                    i++;
            }
            key.userIds.push_back(uid);
        }
        // The loop goes on. A non-key packet right after the user IDs now counts as a remark,
        // because `passingOver` is false.
        r.keys.push_back(key);
    }
    return r;
}

static std::string Lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return s;
}

// Gives "0x" and eight upper-case hex digits, for example 0x0B0B0B0B gives "0x0B0B0B0B". Eleven
// characters fit in 16 bytes.
std::string KeyIdText(uint32_t keyId)
{
    char text[16];
    snprintf(text, sizeof text, "0x%08X", (unsigned)keyId);
    return text;
}

bool Passes(const Key &key, const Filters &f)
{
    if ((f.ringMode == 1 && key.type == SECRET_KEY) || (f.ringMode == 2 && key.type == PUBLIC_KEY))
        return false;
    // A first entry of 0 means no restriction. Otherwise the key's algorithm must equal the first
    // entry or a non-zero second entry.
    if (f.byAlgorithm && f.algorithms[0] != 0 && key.algorithm != f.algorithms[0] &&
        !(f.algorithms[1] != 0 && key.algorithm == f.algorithms[1]))
        return false;
    if (f.bySigner) {
        // Each matching signature adds one and class 0x30 takes one away. For example,
        // certification, 0x30 and certification give 1, which passes.
        int count = 0;
        for (const UserId &u : key.userIds)
            for (const Signature &s : u.signatures)
                if (s.signer == f.signer)
                    count += s.sigClass == 0x30 ? -1 : 1;
        if (count <= 0)
            return false;
    }
    if (!f.search.empty()) {
        std::string search = Lower(f.search);
        // The match is case-insensitive: either the whole key ID text equals the search, or the
        // search is a substring of some user ID.
        bool found = Lower(KeyIdText(key.keyId)) == search;
        for (const UserId &u : key.userIds)
            found = found || Lower(u.text).find(search) != std::string::npos;
        if (!found)
            return false;
    }
    return true;
}

bool Invalid(const Key &key, int64_t now)
{
    if (key.revoked || (key.trust & 0x20))
        return true;
    if (key.validityDays == 0)
        return false;
    int64_t expires = (int64_t)key.created + (int64_t)key.validityDays * 86400;
    // Compares whole days, and a `now` of zero or less counts as day 0. For example, created
    // 0x20000000 with 30 days expires on day 6243, and `now` 0x40000000 is day 12427, so the key
    // is invalid.
    return expires / 86400 <= (now > 0 ? now / 86400 : 0);
}

}  // namespace model
