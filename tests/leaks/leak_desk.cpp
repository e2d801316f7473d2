#include <stdio.h>
#include <string.h>
#include "group_builder.h"
#include "leak_desk.h"

static const uint32_t Alice = 0xA11CE001, Bob = 0xB0B00002, Carol = 0xCA201003;

// A member record of a key of the keyring, as the group dialog stores it.
static std::string Member(uint32_t keyId, const std::string &userId)
{
    char id[QEL_KEY_ID_TEXT_SIZE];
    snprintf(id, sizeof id, "0x%08X", (unsigned)keyId);
    return gb::KeyLine(id, userId, "   ", "Never", "es", 1024, UtcDate(kb::MakeKey(keyId).created));
}

Desk::Desk()
{
    kb::Keyring ring;
    ring.SimpleKey(kb::MakeKey(Alice), {"Alice", "Alice at work"});
    ring.SimpleKey(kb::MakeKey(Bob), {"Bob"});
    ring.SimpleKey(kb::MakeKey(Carol), {"Carol"});
    ringPath = rings.Save(ring);
    chain.paths.push_back(ringPath);
    std::vector<std::string> many;
    for (int i = 0; i < BIG_KEY_USER_IDS; i++)
        many.push_back("User ID number " + std::to_string(i) + " of a key with many");
    kb::Keyring big;
    big.SimpleKey(kb::MakeKey(0xB16B16B1), many);
    bigRingPath = rings.Save(big);
    // a signature on the last user ID, its body cut: the reader gives up on the whole key
    big.Sig(0x10, Alice);
    cutRingPath = rings.dir.Write("cut.pkr", big.Truncated(big.bytes().size() - 5));
    chainWithMissing.paths = {ringPath, rings.Missing()};
    groupDir = rings.dir.Path();
    rings.dir.Write("GROUPDEF.QEL",
                    gb::GroupFile().Header("Friends").Key(Member(Alice, "Alice")).Key(Member(Bob, "Bob")).bytes());
    memset(&settings, 0, sizeof settings);
    settings.GroupDefDir = &groupDir[0];
    settings.ShowKeyDetails = 1;
}

Desk &TheDesk()
{
    static Desk desk;
    return desk;
}
