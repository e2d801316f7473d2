// What a main program keeps for a whole day of use, shared by every cycle of the leak check:
// its keyring (Alice with two user IDs, Bob, Carol), its group folder with a group file that
// holds one group (Friends: Alice and Bob), and its settings record, whose GroupDefDir points
// at that folder. The library keeps a pointer to the settings record after KeySel,
// StartKeyGroups and the fills, so it lives as long as the program. Beside them: a keyring
// with one key of so many user IDs that the key reader takes heap blocks beyond its own, the
// same with a signature on its last user ID cut short, and a chain that names the keyring and
// then one that is not there.
#ifndef QEL_TEST_LEAK_DESK_H
#define QEL_TEST_LEAK_DESK_H

#include <string>
#include "key_list_fixture.h"
#include "qelw2x_32.h"

struct Desk {
    Desk();
    Rings rings;
    std::string ringPath, bigRingPath, cutRingPath;
    Chain chain, chainWithMissing;
    std::string groupDir;
    FrontEndOptions settings;
    const DWORD algorithms[4] = {1, 2, 3, 0};
};

// Made at the first use, kept to the end of the program.
Desk &TheDesk();

// The user IDs in the keyring, and its keys.
enum { DESK_USER_IDS = 4, DESK_KEYS = 3 };
// The user IDs of the big key (about 64 bytes of the reader's room each).
enum { BIG_KEY_USER_IDS = 2000 };

#endif
