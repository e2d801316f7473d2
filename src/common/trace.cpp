// The trace hook: misuse of a record list is noted here and nowhere else.
#include "common/notify.h"

static const char *LastTraceText;

void QelTrace(const char *text)
{
    LastTraceText = text;
}

const char *QelLastTrace(void)
{
    return LastTraceText;
}
