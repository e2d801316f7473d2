// genkeyrings: writes a public keyring of N made-up keys for the benchmark, shaped like a
// well-used real one. A native program; bench/run.sh builds and runs it.
//
//   genkeyrings OUTPUT_FILE KEYS
//
// Each key: a key packet with a 1024-, 1536- or 2048-bit modulus and its trust packet;
// 1 to 3 user IDs, each with a trust packet; 0 to 3 signatures spread over the user IDs,
// each by an earlier key, with a signature value the size of a real one and a trust packet.
// A few keys are revoked, disabled or expired, a few certifications are withdrawn. About
// 700 bytes a key. The sequence is fixed, so the same N gives the same file, and a smaller
// keyring is the start of a larger one.
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "keyring_builder.h"
#include "xorshift.h"

using kb::Bytes;

static Xorshift32 Random = {0x9E3779B9u};

static const char *const FirstNames[] = {"Anna", "Bernd", "Chiara", "Dmitri", "Elif", "Farid", "Greta",
                                         "Hiroshi", "Ines", "Jonas", "Kateryna", "Lars", "Maya", "Nils",
                                         "Olga", "Pedro", "Quentin", "Rosa", "Sven", "Tamar"};
static const char *const LastNames[] = {"Abel", "Brandt", "Conti", "Dvorak", "Eriksen", "Fischer", "Garcia",
                                        "Hansen", "Ivanova", "Jensen", "Kowalski", "Lindqvist", "Moreau",
                                        "Novak", "Olsen", "Petrov", "Rossi", "Schmidt", "Tanaka", "Weber"};
static const char *const Domains[] = {"example.org", "example.com", "example.net", "mail.example",
                                      "uni-example.edu", "corp.example"};

template <size_t N>
static const char *Pick(const char *const (&list)[N])
{
    return list[Random.Below(N)];
}

// A certification body with a signature value as long as the signer's modulus.
static Bytes SignatureBody(uint8_t sigClass, uint32_t signer, unsigned signerBits)
{
    Bytes body = kb::SignatureBody(sigClass, signer);
    body.resize(body.size() - 10);  // the builder's small value: 2 length bytes and 8 bytes
    body.push_back((unsigned char)(signerBits >> 8));
    body.push_back((unsigned char)signerBits);
    for (unsigned i = 0; i < (signerBits + 7) / 8; i++)
        body.push_back((unsigned char)Random.Next());
    return body;
}

struct Made {
    uint32_t keyId;
    unsigned bits;
};

int main(int argc, char **argv)
{
    long keys = argc == 3 ? atol(argv[2]) : 0;
    if (keys <= 0) {
        fprintf(stderr, "usage: genkeyrings OUTPUT_FILE KEYS\n");
        return 2;
    }
    static const unsigned Sizes[] = {1024, 1536, 2048, 2048};
    const uint32_t from = 788918400u;  // 1995/01/01
    const uint32_t span = 788918400u;  // 25 years
    std::vector<Made> made;
    made.reserve(keys);
    kb::Keyring ring;

    for (long k = 0; k < keys; k++) {
        kb::KeyPacket spec;
        spec.keyId = Random.Next();
        spec.bits = (uint16_t)Sizes[Random.Below(4)];
        spec.algorithm = Random.Below(10) == 0 ? 3 : 1;
        spec.created = from + Random.Below(span);
        spec.validityDays = Random.Below(8) == 0 ? (uint16_t)(365 * (1 + Random.Below(5))) : 0;
        uint32_t roll = Random.Below(100);
        ring.Key(spec).Trust(roll == 0 ? 0xA7 : 0x87);  // 1 in 100 disabled
        if (roll == 1)
            ring.Revocation(spec.keyId);                // and 1 in 100 revoked

        int userIds = 1 + (int)Random.Below(3);
        int sigs = (int)Random.Below(4);
        std::string first = Pick(FirstNames), last = Pick(LastNames);
        for (int u = 0; u < userIds; u++) {
            char text[128];
            snprintf(text, sizeof text, "%s %s <%s.%s%u@%s>", first.c_str(), last.c_str(), first.c_str(),
                     last.c_str(), (unsigned)(k * 3 + u), Pick(Domains));
            ring.UserId(text).Trust(0x03);
            // the last user ID takes what is left over
            int here = u == userIds - 1 ? sigs : (int)Random.Below((uint32_t)sigs + 1);
            sigs -= here;
            for (int s = 0; s < here; s++) {
                Made signer = made.empty() ? Made{spec.keyId, spec.bits} : made[Random.Below((uint32_t)made.size())];
                uint8_t sigClass = Random.Below(50) == 0 ? kb::CLASS_CERT_REVOCATION : kb::CLASS_CERTIFICATION;
                ring.Packet(kb::SIGNATURE, SignatureBody(sigClass, signer.keyId, signer.bits));
                ring.Trust(0x07);
            }
        }
        made.push_back({spec.keyId, spec.bits});
    }
    if (!ring.Save(argv[1])) {
        fprintf(stderr, "genkeyrings: cannot write %s\n", argv[1]);
        return 1;
    }
    printf("%s: %ld keys, %zu bytes\n", argv[1], keys, ring.bytes().size());
    return 0;
}
