/*
 * Builds the texts of the key in KeyRec once and returns that same record until the reader's
 * KeySerial changes, so all lines of one key share one clock reading.
 */
#include <string.h>
#include "common/clock.h"
#include "keyring/key_texts.h"
#include "keyring/reader.h"

static KeyTexts Texts;

static void MakeKeyTexts(void)
{
    uint32_t daysLeft;
    Texts.expiry[0] = Texts.usage[0] = '\0';
    Texts.status = KeyStatusAt(QelNow(), Texts.expiry, &daysLeft);
    FormatStatusText(Texts.status, daysLeft, Texts.statusText);
    FormatKeyUsage(Texts.usage);
    Texts.expiryLength = (uint32_t)strnlen(Texts.expiry, sizeof Texts.expiry);
    Texts.algorithm = AlgorithmOfUsage(Texts.usage);
    Texts.validityDays = KeyValidityDays();
    Texts.keySerial = ReaderState.KeySerial;
    Texts.made = true;
}

const KeyTexts *CurrentKeyTexts(void)
{
    // made covers the first call, when the zeroed record's serial could equal the reader's.
    if (!Texts.made || Texts.keySerial != ReaderState.KeySerial)
        MakeKeyTexts();
    return &Texts;
}
