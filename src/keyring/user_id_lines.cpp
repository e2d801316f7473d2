// The matching keys handed out one user ID at a time.
#include <string.h>
#include "keyring/reader.h"

// The bits 0x80 of ZeroBits(w) are set where w has a zero byte (and maybe above one).
static inline uint32_t ZeroBits(uint32_t w)
{
    return (w - 0x01010101u) & ~w;
}

// Eight bytes at a time up to the eight that hold the text's end, then byte by byte: the
// text is measured while it is copied, and only the bytes read from the file are looked at.
// (Two words in locals, not an array: an array would be kept on the stack.) The buffer holds
// QEL_USER_ID_TEXT_SIZE bytes.
static void CopyUserIdText(char *to, const UserIdRec *uid)
{
    const char *from = uid->Text, *end = uid->Text + uid->Kept;
    while (end - from >= 8) {
        uint32_t low, high;
        memcpy(&low, from, 4);
        memcpy(&high, from + 4, 4);
        if ((ZeroBits(low) | ZeroBits(high)) & 0x80808080u)
            break;
        memcpy(to, &low, 4);
        memcpy(to + 4, &high, 4);
        from += 8;
        to += 8;
    }
    while (from < end && *from)
        *to++ = *from++;
    *to = '\0';
}

int NextUserIdLine(char *userId, char *keyId, char *created, int32_t *bits)
{
    UserIdRec *&cursor = ReaderState.UserIdCursor;
    if (cursor && cursor->NextUserId) {
        cursor = cursor->NextUserId;
    } else {
        if (cursor)
            FreeKey();
        int r = ReadNextMatchingKey();
        if (r != READ_OK)
            return r;
        cursor = KeyRec.UserIds;
    }
    CopyUserIdText(userId, cursor);
    CopyKeyFieldText(keyId, KeyRec.KeyId);
    CopyKeyFieldText(created, KeyRec.Created);
    *bits = KeyRec.Bits;
    return READ_OK;
}
