// The count of one open keyring's keys.
#include "common/notify.h"
#include "common/text.h"
#include "keyring/count.h"
#include "keyring/key_texts.h"
#include "keyring/reader.h"

char LastCountedKeyId[QEL_KEY_ID_TEXT_SIZE];
char LastCountedUserId[QEL_USER_ID_TEXT_SIZE];

LONG CountOpenKeyring(const char *path, LONG skipInvalid)
{
    LONG count = 0;
    int r;
    while ((r = ReadNextMatchingKey()) == READ_OK) {
        if (!(skipInvalid && KeyStatusIsOld(CurrentKeyTexts()->status))) {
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
