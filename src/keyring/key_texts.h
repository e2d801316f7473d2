// The texts a key's lines show besides its user ID, made once for each key the reader reads
// and given again on the key's other lines: the walk (KeySelGetNextKey), the count and the
// key lists all take them from here. Platform-free.
#ifndef QEL_KEYRING_KEY_TEXTS_H
#define QEL_KEYRING_KEY_TEXTS_H

#include <stdint.h>
#include "keyring/key_status.h"
#include "qelw2x_32.h"

struct KeyTexts {
    uint32_t keySerial;               // the reader's KeySerial of the key they were made for
    bool made;
    KeyStatus status;
    char statusText[QEL_STATUS_TEXT_SIZE];
    char usage[QEL_USAGE_TEXT_SIZE];  // empty: an algorithm other than 1 to 3
    char expiry[QEL_DATE_TEXT_SIZE];  // empty: a revoked or disabled key
    uint32_t expiryLength;
    uint32_t algorithm;               // the usage text's algorithm, 0 when it is empty
    uint32_t validityDays;
};

// The texts of the key in KeyRec, as of the clock when they are first asked for that key.
// The record stays valid until the next key is read.
const KeyTexts *CurrentKeyTexts(void);

#endif
