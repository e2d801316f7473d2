// Keyrings that mix keys of the versions the reader reads (2 and 3) with keys of a later
// version, whose body merely begins like theirs, and what reading each should give. The
// keyring tests check the walk and the count with them, the key list tests the fill.
#ifndef QEL_TEST_KEY_VERSIONS_H
#define QEL_TEST_KEY_VERSIONS_H

#include <stdint.h>
#include <string>
#include <vector>
#include "keyring_builder.h"
#include "qelw2x_32.h"

namespace kv {

// How another program writes a key of the later version: the header form of all its packets,
// the size of a photo ID after its first user ID (0: none) and of its modulus.
struct LaterKeyShape {
    int form = kb::SMALLEST;
    uint32_t photoSize = 0;
    uint16_t bits = 2048;
};

// A key of the later version as another program writes it: two user IDs with their
// signatures and trust packets, then two subkeys, each with its binding signature.
inline kb::Keyring &LaterKey(kb::Keyring &ring, uint32_t keyId, int type = kb::PUBLIC_KEY,
                             const LaterKeyShape &shape = LaterKeyShape())
{
    kb::KeyPacket key = kb::MakeKey(keyId, type, 1, 0x30000000, 0, shape.bits);
    key.version = kb::LATER_KEY_VERSION;
    ring.HeaderForm(shape.form);
    ring.Key(key).Trust(0x87);
    ring.UserId("Later <later@example.org>").Sig(0x13, keyId).Trust(0x07).Sig(0x10, 0xCAFE0001);
    if (shape.photoSize)
        ring.UserAttribute(shape.photoSize).Sig(0x13, keyId).Trust(0x07);
    ring.UserId("Later, second user ID").Sig(0x13, keyId);
    for (uint32_t sub = 1; sub <= 2; sub++) {
        kb::KeyPacket subkey = key;
        subkey.keyId = keyId + sub;
        ring.Packet(kb::PUBLIC_SUBKEY, kb::KeyBody(subkey)).Sig(0x18, keyId).Trust(0x07);
    }
    return ring.HeaderForm(kb::SMALLEST);
}

// A key the reader reads: version 3, one user ID with its trust packet, its packets in the
// header form given.
inline kb::Keyring &ReadKey(kb::Keyring &ring, uint32_t keyId, const std::string &userId, int form = kb::SMALLEST)
{
    kb::KeyPacket key = kb::MakeKey(keyId);
    key.version = 3;
    ring.HeaderForm(form).Key(key).Trust(0x87).UserId(userId).Trust(0x03);
    return ring.HeaderForm(kb::SMALLEST);
}

struct ExpectedKey {
    uint32_t keyId;
    std::string userId;
};

struct VersionCase {
    const char *name;
    kb::Keyring ring;
    std::vector<ExpectedKey> keys;  // the keys read, in file order, one user ID each
    std::vector<int> remarked;      // the types of the packets remarked on where a key should start
    LONG end;                       // the walk's result after its last line
};

inline std::vector<VersionCase> VersionCases()
{
    std::vector<VersionCase> cases;
    kb::Keyring ring;
    ReadKey(ring, 0x30000001, "first");
    LaterKey(ring, 0x40000001);
    ReadKey(ring, 0x30000002, "after the later key");
    cases.push_back({"read, later with subkeys, read", ring, {{0x30000001, "first"}, {0x30000002, "after the later key"}},
                     {}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    LaterKey(ring, 0x40000001);
    ReadKey(ring, 0x30000001, "after");
    cases.push_back({"later key first", ring, {{0x30000001, "after"}}, {}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "before");
    LaterKey(ring, 0x40000001);
    cases.push_back({"later key last", ring, {{0x30000001, "before"}}, {}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    LaterKey(ring, 0x40000001);
    LaterKey(ring, 0x50000001, kb::SECRET_KEY);
    cases.push_back({"only later keys, public and secret", ring, {}, {}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "one");
    ring.Packet(kb::PUBLIC_SUBKEY, kb::KeyBody(kb::MakeKey(0x30000009)));
    ReadKey(ring, 0x30000002, "two");
    cases.push_back({"a stray subkey between read keys is remarked on", ring,
                     {{0x30000001, "one"}, {0x30000002, "two"}}, {kb::PUBLIC_SUBKEY}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "before");
    LaterKey(ring, 0x40000001);
    ring.Raw(kb::Header(kb::USER_ID, 10, kb::BAD_FORM));
    cases.push_back({"a later key followed by damage", ring, {{0x30000001, "before"}}, {}, QEL_BAD_LENGTH_FORM});

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "before");
    LaterKey(ring, 0x40000001);
    ring.Raw(kb::Header(kb::SIGNATURE, 300, kb::TWO_BYTES)).Raw({0x01});
    cases.push_back({"a later key whose last packet is cut", ring, {{0x30000001, "before"}}, {}, QEL_END_OF_KEYRING});

    // keys of the later version as other programs write them: a photo ID (whose type only the
    // newer header form can carry) and every packet in the newer form, with lengths of each
    // size; the keys around them read as ever
    struct ShapeCase {
        const char *name;
        LaterKeyShape shape;
    };
    const ShapeCase shapes[] = {
        {"a later key with a photo ID of 1,000 bytes (a two-byte length)", {kb::SMALLEST, 1000, 2048}},
        {"a later key with a photo ID of 10,000 bytes (a five-byte length)", {kb::SMALLEST, 10000, 2048}},
        {"a later key in the newer form, one-byte lengths", {kb::NEW_ONE_BYTE, 0, 512}},
        {"a later key in the newer form, the shortest lengths", {kb::NEW_SMALLEST, 1000, 2048}},
        {"a later key in the newer form, five-byte lengths", {kb::NEW_FIVE_BYTES, 1000, 2048}},
    };
    for (const ShapeCase &shape : shapes) {
        ring = kb::Keyring();
        ReadKey(ring, 0x30000001, "before");
        LaterKey(ring, 0x40000001, kb::PUBLIC_KEY, shape.shape);
        ReadKey(ring, 0x30000002, "between");
        LaterKey(ring, 0x50000001, kb::SECRET_KEY, shape.shape);
        ReadKey(ring, 0x30000003, "after");
        cases.push_back({shape.name, ring, {{0x30000001, "before"}, {0x30000002, "between"}, {0x30000003, "after"}},
                         {}, QEL_END_OF_KEYRING});
    }

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "older form");
    ReadKey(ring, 0x30000002, "newer form", kb::NEW_SMALLEST);
    ReadKey(ring, 0x30000003, "five-byte lengths", kb::NEW_FIVE_BYTES);
    cases.push_back({"keys of version 3 in the newer form are read", ring,
                     {{0x30000001, "older form"}, {0x30000002, "newer form"}, {0x30000003, "five-byte lengths"}},
                     {}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "one");
    ring.Packet(kb::TRUST, kb::Bytes(300, 0x07), kb::NEW_SMALLEST);  // a two-byte length
    ReadKey(ring, 0x30000002, "two");
    cases.push_back({"a stray packet of the newer form is remarked on with its own type", ring,
                     {{0x30000001, "one"}, {0x30000002, "two"}}, {kb::TRUST}, QEL_END_OF_KEYRING});

    ring = kb::Keyring();
    ReadKey(ring, 0x30000001, "before");
    LaterKey(ring, 0x40000001, kb::PUBLIC_KEY, {kb::NEW_SMALLEST, 1000, 2048});
    ring.Raw(kb::Header(kb::USER_ATTRIBUTE, 512, kb::NEW_PARTIAL)).Raw(kb::Bytes(512, 0));
    ReadKey(ring, 0x30000002, "after the damage");
    cases.push_back({"a partial length in a later key ends the reading as damage", ring,
                     {{0x30000001, "before"}}, {}, QEL_BAD_LENGTH_FORM});

    // with no version byte there is no layout to read: it goes as a key of another version
    ring = kb::Keyring();
    ring.Packet(kb::PUBLIC_KEY, {}).UserId("of an empty key");
    ReadKey(ring, 0x30000001, "after");
    cases.push_back({"a key packet with an empty body", ring, {{0x30000001, "after"}}, {}, QEL_END_OF_KEYRING});

    // nor is the next packet's tag byte its version: a tag byte of 2 (the older form without its
    // top bit: type 0, a four-byte length) would read as version 2; the packet goes with the key
    ring = kb::Keyring();
    ring.Packet(kb::PUBLIC_KEY, {}).Raw({0x02, 0x00, 0x00, 0x00, 0x01, 0x01});
    ReadKey(ring, 0x30000001, "after");
    cases.push_back({"a key packet with an empty body before a tag byte of 2", ring, {{0x30000001, "after"}}, {},
                     QEL_END_OF_KEYRING});
    return cases;
}

}  // namespace kv

#endif
