// Builds keyring files byte by byte for tests, the benchmark and the sample data: key,
// trust, signature and user ID packets with any length form, lengths that lie, and
// truncation anywhere. Builds natively too (no Windows calls).
#ifndef QEL_TEST_KEYRING_BUILDER_H
#define QEL_TEST_KEYRING_BUILDER_H

#include <stdint.h>
#include <string>
#include <vector>

namespace kb {

typedef std::vector<unsigned char> Bytes;

enum PacketType {
    SIGNATURE = 2, SECRET_KEY = 5, PUBLIC_KEY = 6, TRUST = 12, USER_ID = 13, PUBLIC_SUBKEY = 14,
    USER_ATTRIBUTE = 17,  // a photo ID: only the newer header form can carry its type
};

// Header forms. The older form's length forms are the low bits of its tag byte; SMALLEST
// picks the shortest one that holds the length. The newer form (tag byte 0xC0 | type) has a
// length of one byte (below 192), two bytes (192 to 8383) or five bytes; NEW_SMALLEST picks
// the shortest, NEW_PARTIAL writes a partial length's first byte (512 bytes follow).
enum LengthForm {
    ONE_BYTE = 0, TWO_BYTES = 1, FOUR_BYTES = 2, BAD_FORM = 3, SMALLEST = -1,
    NEW_ONE_BYTE = 4, NEW_TWO_BYTES = 5, NEW_FIVE_BYTES = 6, NEW_PARTIAL = 7, NEW_SMALLEST = -2,
};

// Signature classes
enum { CLASS_CERTIFICATION = 0x10, CLASS_KEY_REVOCATION = 0x20, CLASS_CERT_REVOCATION = 0x30 };

// A tag byte and length bytes announcing `length` (which need not be the truth).
Bytes Header(int type, uint32_t length, int form = SMALLEST);
// A whole packet: header and body.
Bytes Packet(int type, const Bytes &body, int form = SMALLEST);

// The fields of a key packet, public or secret, that the tests choose.
struct KeyPacket {
    uint32_t keyId = 0x12345678;   // the last four bytes of the modulus
    uint32_t created = 0x30000000; // seconds since 1970
    uint16_t validityDays = 0;     // 0: never expires
    uint8_t algorithm = 1;         // 1 encrypt and sign, 2 encrypt only, 3 sign only
    uint16_t bits = 1024;
    int type = PUBLIC_KEY;
    uint8_t version = 2;           // 2 and 3 share a layout; from 4 on there is no validity field
};

// The first version whose key body has the later layout.
enum { LATER_KEY_VERSION = 4 };

// A key with the fields that callers vary, in the order they vary them.
KeyPacket MakeKey(uint32_t keyId, int type = PUBLIC_KEY, uint8_t algorithm = 1, uint32_t created = 0x30000000,
                uint16_t validityDays = 0, uint16_t bits = 1024);

Bytes KeyBody(const KeyPacket &key);
Bytes SignatureBody(uint8_t sigClass, uint32_t signerKeyId);

// A keyring under construction; every call appends one packet, in the header form last set
// with HeaderForm (SMALLEST at first) unless the call names one.
class Keyring {
public:
    Keyring &HeaderForm(int form) { form_ = form; return *this; }
    Keyring &Key(const KeyPacket &key, int form = SMALLEST);
    Keyring &Trust(uint8_t trust);
    Keyring &UserId(const std::string &text, int form = SMALLEST);
    Keyring &Sig(uint8_t sigClass, uint32_t signerKeyId);
    Keyring &Revocation(uint32_t signerKeyId) { return Sig(CLASS_KEY_REVOCATION, signerKeyId); }
    Keyring &Packet(int type, const Bytes &body, int form = SMALLEST);
    // A photo ID of `size` bytes, in the newer header form whatever HeaderForm says.
    Keyring &UserAttribute(uint32_t size);
    Keyring &Raw(const Bytes &bytes);

    // A key with one trust packet and the given user IDs, each with a trust packet.
    Keyring &SimpleKey(const KeyPacket &key, const std::vector<std::string> &userIds);

    const Bytes &bytes() const { return bytes_; }
    Bytes Truncated(size_t n) const { return Bytes(bytes_.begin(), bytes_.begin() + (n < bytes_.size() ? n : bytes_.size())); }
    bool Save(const std::string &path) const;

private:
    Bytes bytes_;
    int form_ = SMALLEST;
};

// The "0x%08X" text of a key ID.
std::string KeyIdText(uint32_t keyId);

}  // namespace kb

#endif
