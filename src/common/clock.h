// The current time in seconds since 1970 (UTC). The C runtime's time() goes through the
// time-zone machinery on every call, which a key list pays for on every line.
#ifndef QEL_COMMON_CLOCK_H
#define QEL_COMMON_CLOCK_H

#include <stdint.h>

// Days are whole UTC days: no leap seconds, as in the times keys carry.
enum { QEL_SECONDS_PER_DAY = 86400 };

int64_t QelNow(void);

#endif
