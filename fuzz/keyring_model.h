// The keyring fuzz target's model: a plain reading of a keyring, with nothing shared with the
// library's reader, that says which keys of versions 2 and 3 a keyring holds, what the
// reader's filters let through, and how a walk over it ends.
//
// It reads only keyrings that are a sequence of well-framed packets: every header whole, in
// either form, and every body wholly in the file. A key of versions 2 and 3 is a key packet
// (public or secret) whose body begins with that version; then a run of trust packets (the
// last one's first byte is the key's trust) and signatures (revocations); then user IDs,
// each with an optional trust packet and signatures that each may have one trust packet; it
// ends at the first packet after that which is not a user ID. Any other key packet begins a
// key that is passed over silently with all up to the next key packet. Any other packet
// where a key should begin is remarked on and passed over.
#ifndef QEL_FUZZ_KEYRING_MODEL_H
#define QEL_FUZZ_KEYRING_MODEL_H

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace model {

struct Packet {
    unsigned type;
    const uint8_t *body;
    uint32_t length;
};

struct Signature {
    uint8_t sigClass;
    uint32_t signer;  // the last four bytes of the signer's key ID
};

struct UserId {
    std::string text;  // what a caller sees: the first 255 bytes, up to a NUL
    std::vector<Signature> signatures;
};

struct Key {
    unsigned type;  // 5 secret, 6 public
    uint8_t algorithm;
    uint16_t bits;
    uint32_t keyId;
    uint32_t created;
    uint16_t validityDays;
    uint8_t trust;
    bool revoked;
    std::vector<UserId> userIds;
};

struct Reading {
    std::vector<Key> keys;  // every key of versions 2 and 3 that is handed out whole
    int end;                // how the reading ends: 8 at the end of the file, 16 at a key
                            // with no user ID after its trust and revocations
    unsigned remarks;       // packets remarked on, the key with no user ID among them
};

// The packets of a keyring; false when it is not a sequence of well-framed packets.
bool SplitPackets(const uint8_t *data, size_t size, std::vector<Packet> *packets);

Reading ReadKeys(const std::vector<Packet> &packets);

// The filters the fuzz target sets, as plain values.
struct Filters {
    int ringMode;                   // 1 public keys only, 2 secret keys only
    bool bySigner;
    uint32_t signer;
    bool byAlgorithm;
    uint8_t algorithms[2];          // the list's entries before its terminating 0
    std::string search;             // empty: no search
};

bool Passes(const Key &key, const Filters &filters);

std::string KeyIdText(uint32_t keyId);

// Revoked, disabled, or expired on the day of `now` or before.
bool Invalid(const Key &key, int64_t now);

}  // namespace model

#endif
