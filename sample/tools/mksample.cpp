// mksample: writes the sample keyrings, pubring.pkr and secring.skr, into a folder.
// A native program; scripts/make-samples.sh builds and runs it.
//
// Every time and byte is fixed, so the files come out the same on every run. What a key
// shows depends on the day it is looked at only through its expiry; the dates are chosen so
// that the statuses hold for years:
//
//   key ID      alg bits created     expiry      status      user IDs  notes
//   0xA11CE001   1  2048 1998/03/15  Never       (blank)     2         signed by Carol, Heidi
//   0xB0B0B002   2  1024 2001/07/01  Never       (blank)     1         encrypt only
//   0xCA401003   3  1536 2016/01/01  2036/01/01  (see below) 3         sign only
//   0xDA7E0004   1  1024 1997/01/01  1999/01/01  exp         1
//   0x0E7E0005   1  2048 1999/05/05  -           rev         1         revoked by itself
//   0xF4A40006   1  1024 2003/09/09  -           dis         1         trust byte 0xA7
//   0x64ACE007   2  2047 2005/06/30  Never       (blank)     1         Alice certified, then
//                                                                      revoked the certification
//   0x4E1D1008   1  4096 2012/02/29  Never       (blank)     2
//
// Carol's key expires on 2036/01/01, before the 32-bit time limit: its status is blank while
// more than 999 days are left (until April 2033), then counts the days down, and reads
// "exp" from 2036/01/01 on.
//
// Signatures: every key certifies its own user IDs (Bob's key cannot sign: it is encrypt
// only); Alice certifies Bob, Carol, Dave, Eve, Frank and Grace, then withdraws Grace's;
// Carol certifies Alice, Bob and Grace; Heidi certifies Alice. So signed by Alice: 6 keys
// (3 of them valid); signed by Carol: 4.
//
// The secret keyring holds the secret keys of Alice, Carol, Dave and Heidi: key packet
// (the public part, then made-up protected secret material) and user IDs, no trust packets.
#include <stdio.h>
#include <string>
#include <vector>
#include "common/clock.h"
#include "keyring_builder.h"

using kb::Bytes;
using kb::Keyring;
using kb::KeyPacket;

// Seconds since 1970 of midnight UTC on a calendar date (proleptic Gregorian).
static uint32_t Utc(int year, int month, int day)
{
    year -= month <= 2;
    int era = year / 400;
    int yearOfEra = year - era * 400;
    int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    long days = (long)era * 146097 + dayOfEra - 719468;
    return (uint32_t)(days * QEL_SECONDS_PER_DAY);
}

enum : uint32_t {
    ALICE = 0xA11CE001,
    BOB = 0xB0B0B002,
    CAROL = 0xCA401003,
    DAVE = 0xDA7E0004,
    EVE = 0x0E7E0005,
    FRANK = 0xF4A40006,
    GRACE = 0x64ACE007,
    HEIDI = 0x4E1D1008,
};

enum : uint8_t {
    KEY_TRUST = 0x87,           // a key of one's own, fully trusted
    KEY_TRUST_DISABLED = 0xA7,  // the same with the disabled bit (0x20)
    USER_ID_TRUST = 0x03,
    SIG_TRUST = 0x07,
};

struct SampleKey {
    KeyPacket spec;
    std::vector<std::string> userIds;
};

static const SampleKey Alice = {kb::MakeKey(ALICE, kb::PUBLIC_KEY, 1, Utc(1998, 3, 15), 0, 2048),
                                {"Alice Example <alice@example.org>", "Alice Example <alice@work.example.com>"}};
static const SampleKey Bob = {kb::MakeKey(BOB, kb::PUBLIC_KEY, 2, Utc(2001, 7, 1), 0, 1024),
                              {"Bob Builder <bob@example.net>"}};
static const SampleKey Carol = {kb::MakeKey(CAROL, kb::PUBLIC_KEY, 3, Utc(2016, 1, 1), 7305, 1536),
                                {"Carol Signer <carol@example.com>", "Carol Signer (work) <c.signer@corp.example>",
                                 "Carol S. <carol@old.example>"}};
static const SampleKey Dave = {kb::MakeKey(DAVE, kb::PUBLIC_KEY, 1, Utc(1997, 1, 1), 730, 1024),
                               {"Dave Expired <dave@example.org>"}};
static const SampleKey Eve = {kb::MakeKey(EVE, kb::PUBLIC_KEY, 1, Utc(1999, 5, 5), 0, 2048),
                              {"Eve Revoked <eve@example.com>"}};
static const SampleKey Frank = {kb::MakeKey(FRANK, kb::PUBLIC_KEY, 1, Utc(2003, 9, 9), 0, 1024),
                                {"Frank Disabled <frank@example.net>"}};
static const SampleKey Grace = {kb::MakeKey(GRACE, kb::PUBLIC_KEY, 2, Utc(2005, 6, 30), 0, 2047),
                                {"Grace Withdrawn <grace@example.org>"}};
static const SampleKey Heidi = {kb::MakeKey(HEIDI, kb::PUBLIC_KEY, 1, Utc(2012, 2, 29), 0, 4096),
                                {"Heidi Longterm <heidi@example.de>", "Heidi L. <hl@example.de>"}};

// A certification with its trust packet.
static void Certify(Keyring &ring, uint32_t signer, uint8_t sigClass = kb::CLASS_CERTIFICATION)
{
    ring.Sig(sigClass, signer).Trust(SIG_TRUST);
}

static Keyring PublicRing()
{
    Keyring ring;

    ring.Key(Alice.spec).Trust(KEY_TRUST);
    ring.UserId(Alice.userIds[0]).Trust(USER_ID_TRUST);
    Certify(ring, ALICE);
    Certify(ring, CAROL);
    Certify(ring, HEIDI);
    ring.UserId(Alice.userIds[1]).Trust(USER_ID_TRUST);
    Certify(ring, ALICE);

    ring.Key(Bob.spec).Trust(KEY_TRUST);
    ring.UserId(Bob.userIds[0]).Trust(USER_ID_TRUST);
    Certify(ring, ALICE);
    Certify(ring, CAROL);

    ring.Key(Carol.spec).Trust(KEY_TRUST);
    for (const std::string &uid : Carol.userIds) {
        ring.UserId(uid).Trust(USER_ID_TRUST);
        Certify(ring, CAROL);
    }
    Certify(ring, ALICE);  // on the last user ID only

    ring.Key(Dave.spec).Trust(KEY_TRUST);
    ring.UserId(Dave.userIds[0]).Trust(USER_ID_TRUST);
    Certify(ring, DAVE);
    Certify(ring, ALICE);

    // the revocation stands between the key packet and its first user ID
    ring.Key(Eve.spec).Trust(KEY_TRUST).Revocation(EVE);
    ring.UserId(Eve.userIds[0]).Trust(USER_ID_TRUST);
    Certify(ring, EVE);
    Certify(ring, ALICE);

    ring.Key(Frank.spec).Trust(KEY_TRUST_DISABLED);
    ring.UserId(Frank.userIds[0]).Trust(USER_ID_TRUST);
    Certify(ring, FRANK);
    Certify(ring, ALICE);

    // Alice's certification and its withdrawal cancel out; Carol's stands
    ring.Key(Grace.spec).Trust(KEY_TRUST);
    ring.UserId(Grace.userIds[0]).Trust(USER_ID_TRUST);
    Certify(ring, ALICE);
    Certify(ring, CAROL);
    Certify(ring, ALICE, kb::CLASS_CERT_REVOCATION);

    ring.Key(Heidi.spec).Trust(KEY_TRUST);
    for (const std::string &uid : Heidi.userIds) {
        ring.UserId(uid).Trust(USER_ID_TRUST);
        Certify(ring, HEIDI);
    }
    return ring;
}

// The public part followed by protected secret material: a cipher byte, an eight-byte IV
// and four made-up encrypted numbers of about the modulus' size.
static Bytes SecretKeyBody(const KeyPacket &spec)
{
    Bytes body = kb::KeyBody(spec);
    body.push_back(1);
    for (int i = 0; i < 8; i++)
        body.push_back((unsigned char)(0x30 + i));
    const unsigned sizes[] = {spec.bits, spec.bits / 2u, spec.bits / 2u, spec.bits / 2u};
    for (unsigned bits : sizes) {
        body.push_back((unsigned char)(bits >> 8));
        body.push_back((unsigned char)bits);
        for (unsigned i = 0; i < (bits + 7) / 8; i++)
            body.push_back((unsigned char)(spec.keyId * 31u + i * 7u));
    }
    body.push_back(0x12);  // checksum
    body.push_back(0x34);
    return body;
}

static Keyring SecretRing()
{
    Keyring ring;
    for (const SampleKey *key : {&Alice, &Carol, &Dave, &Heidi}) {
        KeyPacket spec = key->spec;
        spec.type = kb::SECRET_KEY;
        ring.Packet(kb::SECRET_KEY, SecretKeyBody(spec));
        for (const std::string &uid : key->userIds)
            ring.UserId(uid);
    }
    return ring;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mksample FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    const struct {
        const char *file;
        Keyring ring;
    } outputs[] = {
        {"pubring.pkr", PublicRing()},
        {"secring.skr", SecretRing()},
    };
    for (const auto &out : outputs) {
        std::string path = folder + "/" + out.file;
        if (!out.ring.Save(path)) {
            fprintf(stderr, "mksample: cannot write %s\n", path.c_str());
            return 1;
        }
        printf("%s: %zu bytes\n", path.c_str(), out.ring.bytes().size());
    }
    return 0;
}
