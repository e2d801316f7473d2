// The count of one open keyring's keys.
#include <string.h>
#include "common/notify.h"
#include "common/text.h"
#include "keyring/count.h"
#include "keyring/reader.h"

char LastCountedKeyId[QEL_KEY_ID_TEXT_SIZE];
char LastCountedUserId[QEL_USER_ID_TEXT_SIZE];

static bool IsInvalidStatus(const char *status)
{
    return strcmp(status, StatusDisabled) == 0 || strcmp(status, StatusRevoked) == 0 ||
           strcmp(status, StatusExpired) == 0;
}

LONG CountOpenKeyring(const char *path, LONG skipInvalid)
{
    LONG count = 0;
    int r;
    while ((r = ReadNextMatchingKey()) == READ_OK) {
        char status[QEL_STATUS_TEXT_SIZE] = "", usage[QEL_USAGE_TEXT_SIZE] = "", expiry[QEL_DATE_TEXT_SIZE];
        if (skipInvalid)
            FormatKeyStatus(status, usage, expiry);
        if (!(skipInvalid && IsInvalidStatus(status))) {
            count++;
            CopyKeyFieldText(LastCountedKeyId, KeyRec.KeyId);
            // the library's own buffer: what follows its terminator is no one's, so the
            // text is copied whole without looking for its end
            const UserIdRec *first = KeyRec.UserIds;
            CopyBytes(LastCountedUserId, first->Text, first->Kept + 1);
        }
        FreeKey();
    }
    FreeKey();
    if (r != READ_END)
        QelMessage(NULL, "Cannot read keyring file", path, QEL_MB_ICONERROR);
    return count;
}
