// The filters a key must pass to be handed out: signed by a signer, holding a search text,
// of a kind and an algorithm.
#include <string.h>
#include "common/ascii.h"
#include "common/text.h"
#include "keyring/reader.h"

void SetSearchText(const char *text)
{
    CopyText(ReaderState.Filters.SearchText, text ? text : "", sizeof ReaderState.Filters.SearchText);
}

// Certifications by the signer count one each, its revocations of a certification minus one.
static bool PassesSignedBy(const char *signerKeyId)
{
    if (!signerKeyId || !*signerKeyId)
        return true;
    int count = 0;
    for (UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId)
        for (SigRec *s = u->Sigs; s; s = s->NextSig)
            if (AsciiSameIgnoringCase(s->SignerKeyId, signerKeyId))
                count += s->SigClass == SIG_CLASS_CERT_REVOCATION ? -1 : 1;
    return count > 0;
}

// The search text is the whole key ID or a part of any user ID, in any case.
static bool PassesSearch(const char *searchText)
{
    if (!searchText[0])
        return true;
    char search[QEL_USER_ID_TEXT_SIZE], text[QEL_USER_ID_TEXT_SIZE];
    AsciiLowerCopy(search, searchText, sizeof search);
    AsciiLowerCopy(text, KeyRec.KeyId, sizeof text);
    if (strcmp(text, search) == 0)
        return true;
    for (UserIdRec *u = KeyRec.UserIds; u; u = u->NextUserId) {
        AsciiLowerCopy(text, u->Text, sizeof text);
        if (strstr(text, search))
            return true;
    }
    return false;
}

static bool PassesKindAndAlgorithm(int32_t ringMode, const uint32_t *algorithmList)
{
    if (ringMode == QEL_RING_PUBLIC && KeyRec.PacketType == PKT_SECRET_KEY)
        return false;
    if (ringMode == QEL_RING_SECRET && KeyRec.PacketType == PKT_PUBLIC_KEY)
        return false;
    if (!algorithmList || !algorithmList[0])
        return true;
    for (const uint32_t *a = algorithmList; *a; a++)
        if (*a == KeyRec.Algorithm)
            return true;
    return false;
}

int ReadNextMatchingKey(void)
{
    for (;;) {
        int r = ReadNextKey();
        if (r != READ_OK)
            return r;
        const KeyFilters &f = ReaderState.Filters;
        if (PassesSignedBy(f.SignerKeyId) && PassesSearch(f.SearchText) &&
            PassesKindAndAlgorithm(f.RingMode, f.AlgorithmList))
            return READ_OK;
        FreeKey();
    }
}
