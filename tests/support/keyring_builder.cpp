/*
 * Turns packet types, bodies and length forms into bytes. Header writes a tag byte and length
 * bytes in the older or newer form, Packet appends a body to it, and KeyBody and SignatureBody lay
 * out fixed bodies for tests. Keyring appends each packet to its buffer in the header form it
 * holds unless a call names another, and Save writes the buffer out.
 */
#include <stdio.h>
#include "keyring_builder.h"

namespace kb {

// Writes the low `bytes` bytes of value, most significant first: 0x1234 in two bytes gives 0x12,
// 0x34.
static void PutBigEndian(Bytes &out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; i--)
        out.push_back((unsigned char)(value >> (8 * i)));
}

// The newer form's length: one byte below 192, two up to 8383, else 255 and four bytes.
static void PutNewFormLength(Bytes &out, uint32_t length, int form)
{
    // For example 1000 takes two bytes: 1000 - 192 = 808 = 0x328, so the bytes are 3 + 192 = 195
    // and 0x28; 8383 gives 223 and 0xFF, the top of that range.
    if (form == NEW_SMALLEST)
        form = length < 192 ? NEW_ONE_BYTE : length <= 8383 ? NEW_TWO_BYTES : NEW_FIVE_BYTES;
    if (form == NEW_ONE_BYTE) {
        out.push_back((unsigned char)length);
    } else if (form == NEW_TWO_BYTES) {
        out.push_back((unsigned char)(((length - 192) >> 8) + 192));
        out.push_back((unsigned char)(length - 192));
    } else if (form == NEW_FIVE_BYTES) {
        out.push_back(0xFF);
        PutBigEndian(out, length, 4);
    } else {
        // Any other form, that is NEW_PARTIAL, writes only this byte whatever the length; the
        // caller must append the 512 bytes itself.
        out.push_back(0xE9);  // a partial length of 512 bytes
    }
}

static bool IsNewForm(int form)
{
    // NEW_SMALLEST (-2) lies outside 4 to 7 and is tested apart; SMALLEST and 0 to 3 go to the
    // older form.
    return form == NEW_SMALLEST || (form >= NEW_ONE_BYTE && form <= NEW_PARTIAL);
}

Bytes Header(int type, uint32_t length, int form)
{
    if (IsNewForm(form)) {
        Bytes out{(unsigned char)(0xC0 | type)};
        PutNewFormLength(out, length, form);
        return out;
    }
    if (form == SMALLEST)
        form = length <= 0xFF ? ONE_BYTE : length <= 0xFFFF ? TWO_BYTES : FOUR_BYTES;
    Bytes out;
    // The type fills bits 2 to 5: USER_ID (13) with a one-byte length gives 0x80 | 0x34 = 0xB4. A
    // type above 15 spills into the top bits, which is why UserAttribute uses the newer form.
    out.push_back((unsigned char)(0x80 | (type << 2) | form));
    // BAD_FORM (3) writes the tag byte alone, with no length bytes.
    if (form == ONE_BYTE)
        PutBigEndian(out, length, 1);
    else if (form == TWO_BYTES)
        PutBigEndian(out, length, 2);
    else if (form == FOUR_BYTES)
        PutBigEndian(out, length, 4);
    return out;
}

Bytes Packet(int type, const Bytes &body, int form)
{
    Bytes out = Header(type, (uint32_t)body.size(), form);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

KeyPacket MakeKey(uint32_t keyId, int type, uint8_t algorithm, uint32_t created, uint16_t validityDays,
                uint16_t bits)
{
    KeyPacket k;
    k.keyId = keyId;
    k.type = type;
    k.algorithm = algorithm;
    k.created = created;
    k.validityDays = validityDays;
    k.bits = bits;
    return k;
}

Bytes KeyBody(const KeyPacket &key)
{
    Bytes body;
    body.push_back(key.version);
    PutBigEndian(body, key.created, 4);
    // Versions 2 and 3 carry the two-byte validity field; LATER_KEY_VERSION and above have none.
    if (key.version < LATER_KEY_VERSION)
        PutBigEndian(body, key.validityDays, 2);
    body.push_back(key.algorithm);
    PutBigEndian(body, key.bits, 2);
    // The modulus takes the bits rounded up to bytes (1024 bits: 128 bytes): filler first, then
    // the key ID big-endian as its last four bytes; below 32 bits only the key ID's low n bytes
    // are written.
    size_t n = (key.bits + 7u) / 8u;
    for (size_t i = 0; i + 4 < n; i++)
        body.push_back((unsigned char)(0xA5 ^ i));
    for (int i = (n < 4 ? (int)n : 4) - 1; i >= 0; i--)
        body.push_back((unsigned char)(key.keyId >> (8 * i)));
    // the public exponent, as the reader never looks at it
    PutBigEndian(body, 17, 2);
    body.push_back(0x11);
    return body;
}

Bytes SignatureBody(uint8_t sigClass, uint32_t signerKeyId)
{
    // The body is always 29 bytes; the hashed length of 5 covers the class byte and the four-byte
    // time.
    Bytes body;
    body.push_back(2);           // version
    body.push_back(5);           // length of the hashed material
    body.push_back(sigClass);
    PutBigEndian(body, 0x31000000, 4);  // signature time
    PutBigEndian(body, 0xCAFEF00D, 4);  // high half of the signer's key ID
    PutBigEndian(body, signerKeyId, 4);
    body.push_back(1);           // algorithm
    body.push_back(1);           // digest algorithm
    body.push_back(0xAB);        // check bytes
    body.push_back(0xCD);
    PutBigEndian(body, 64, 2);   // a small signature value
    for (int i = 0; i < 8; i++)
        body.push_back((unsigned char)(0x5A + i));
    return body;
}

Keyring &Keyring::Packet(int type, const Bytes &body, int form)
{
    // SMALLEST here means no form was named, so the keyring's own form applies; a named form wins
    // for this packet only.
    return Raw(kb::Packet(type, body, form == SMALLEST ? form_ : form));
}

Keyring &Keyring::UserAttribute(uint32_t size)
{
    // A size of 0 gives an empty body, without the leading 1.
    Bytes body(size, 0x5C);
    if (size > 0)
        body[0] = 1;  // a subpacket of image data, as far as anyone looks
    // Keeps the keyring's form when it is a newer one, else the shortest newer form.
    return Packet(USER_ATTRIBUTE, body, IsNewForm(form_) ? form_ : NEW_SMALLEST);
}

Keyring &Keyring::Raw(const Bytes &bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Keyring &Keyring::Key(const KeyPacket &key, int form)
{
    return Packet(key.type, KeyBody(key), form);
}

Keyring &Keyring::Trust(uint8_t trust)
{
    // Trust and Sig take no form, so they always use the keyring's current one.
    return Packet(TRUST, Bytes{trust});
}

Keyring &Keyring::UserId(const std::string &text, int form)
{
    return Packet(USER_ID, Bytes(text.begin(), text.end()), form);
}

Keyring &Keyring::Sig(uint8_t sigClass, uint32_t signerKeyId)
{
    return Packet(SIGNATURE, SignatureBody(sigClass, signerKeyId));
}

Keyring &Keyring::SimpleKey(const KeyPacket &key, const std::vector<std::string> &userIds)
{
    Key(key).Trust(0x87);
    for (const std::string &uid : userIds)
        UserId(uid).Trust(0x03);
    return *this;
}

bool Keyring::Save(const std::string &path) const
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty buffer writes nothing and leaves an empty file; a short write or a failing fclose
    // gives false.
    bool ok = bytes_.empty() || fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    return fclose(f) == 0 && ok;
}

std::string KeyIdText(uint32_t keyId)
{
    char text[16];
    // Sixteen bytes hold "0x", eight digits and the terminating NUL.
    snprintf(text, sizeof text, "0x%08X", (unsigned)keyId);
    return text;
}

}  // namespace kb
