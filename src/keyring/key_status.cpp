#include <string.h>
#include "keyring/key_status.h"

// The texts of the old statuses, in one table that the making and the reading of texts share.
static const struct {
    KeyStatus status;
    char text[KEY_STATUS_TEXT_LENGTH + 1];
} OldStatusTexts[] = {
    {KEY_STATUS_EXPIRED, "exp"},
    {KEY_STATUS_REVOKED, "rev"},
    {KEY_STATUS_DISABLED, "dis"},
    {KEY_STATUS_REMOVED, "rem"},
};

const char *OldStatusText(KeyStatus status)
{
    for (const auto &s : OldStatusTexts)
        if (s.status == status)
            return s.text;
    return NULL;
}

KeyStatus KeyStatusOfField(const char *field)
{
    for (const auto &s : OldStatusTexts)
        if (memcmp(field, s.text, KEY_STATUS_TEXT_LENGTH) == 0)
            return s.status;
    return KEY_STATUS_GOOD;
}
