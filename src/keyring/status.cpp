// Dates and the short status, usage and expiry texts shown for a key.
#include <stdio.h>
#include <string.h>
#include "common/clock.h"
#include "keyring/reader.h"

// Year, month and day of a day count since 1970-01-01 (the proleptic Gregorian calendar).
static void CivilFromDays(int64_t days, int64_t *year, unsigned *month, unsigned *day)
{
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    unsigned dayOfEra = (unsigned)(days - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = (int64_t)yearOfEra + era * 400 + (*month <= 2);
}

// "%4d/%02d/%02d" written by hand (years 0 to 9999 are all a key can give): every key
// line formats two or three dates.
void FormatDateWide(int64_t t, char *out)
{
    int64_t year;
    unsigned month, day;
    // a 32-bit division where the time allows it: a 64-bit one is a library call here
    int64_t days = (t >= 0 && t <= (int64_t)UINT32_MAX) ? (int64_t)((uint32_t)t / QEL_SECONDS_PER_DAY)
                                                        : t / QEL_SECONDS_PER_DAY;
    CivilFromDays(days, &year, &month, &day);
    unsigned y = (unsigned)year;
    out[0] = (char)('0' + y / 1000 % 10);
    out[1] = (char)('0' + y / 100 % 10);
    out[2] = (char)('0' + y / 10 % 10);
    out[3] = (char)('0' + y % 10);
    out[4] = '/';
    out[5] = (char)('0' + month / 10);
    out[6] = (char)('0' + month % 10);
    out[7] = '/';
    out[8] = (char)('0' + day / 10);
    out[9] = (char)('0' + day % 10);
    out[10] = '\0';
}

const char *FormatDate(int32_t t)
{
    static char text[QEL_DATE_TEXT_SIZE];
    if (t < 0)
        return NULL;
    FormatDateWide(t, text);
    return text;
}

// Today's date text, made again only when the day changes.
static const char *TodayText(int64_t now)
{
    static int64_t madeForDay = -1;
    static char text[QEL_DATE_TEXT_SIZE];
    int64_t day = now > 0 ? now / QEL_SECONDS_PER_DAY : 0;
    if (day != madeForDay) {
        FormatDateWide(day * QEL_SECONDS_PER_DAY, text);
        madeForDay = day;
    }
    return text;
}

// "%3d" of 1 to 999, by hand.
static void FormatDaysLeft(unsigned days, char *out)
{
    out[0] = days >= 100 ? (char)('0' + days / 100) : ' ';
    out[1] = days >= 10 ? (char)('0' + days / 10 % 10) : ' ';
    out[2] = (char)('0' + days % 10);
    out[3] = '\0';
}

const char StatusRevoked[QEL_STATUS_TEXT_SIZE] = "rev";
const char StatusDisabled[QEL_STATUS_TEXT_SIZE] = "dis";
const char StatusExpired[QEL_STATUS_TEXT_SIZE] = "exp";
static const char StatusGood[QEL_STATUS_TEXT_SIZE] = "   ";  // valid, with no day count to show
static const char ExpiryNever[] = "Never";

// The expiry date is compared with today's as text: the fixed year/month/day form makes
// that a date comparison. Dates are made for any time, so a key that expires after 2038
// shows its real date, and a key made after `now` counts its days from now.
void FormatKeyStatusAt(int64_t now, char *status, char *usage, char *expiry)
{
    if (KeyRec.Revoked) {
        memcpy(status, StatusRevoked, sizeof StatusRevoked);
    } else if (KeyRec.Trust & KEY_TRUST_DISABLED) {
        memcpy(status, StatusDisabled, sizeof StatusDisabled);
    } else {
        uint32_t validity = KeyValidityDays();
        if (validity == 0) {
            memcpy(status, StatusGood, sizeof StatusGood);
            memcpy(expiry, ExpiryNever, sizeof ExpiryNever);
        } else {
            int64_t start = KeyCreationTime();
            int64_t expires = start + (int64_t)validity * QEL_SECONDS_PER_DAY;
            int64_t elapsedDays = now > start ? (now - start) / QEL_SECONDS_PER_DAY : 0;
            int64_t daysLeft = (int64_t)validity - elapsedDays;
            const char *today = TodayText(now);
            FormatDateWide(expires, expiry);
            if (strcmp(expiry, today) > 0 && daysLeft <= 999)
                FormatDaysLeft((unsigned)daysLeft, status);
            else if (strcmp(expiry, today) > 0)
                memcpy(status, StatusGood, sizeof StatusGood);
            else
                memcpy(status, StatusExpired, sizeof StatusExpired);
        }
    }
    FormatKeyUsage(usage);
}

// What a key of each algorithm is good for: encrypting and signing, encrypting, signing.
struct KeyUsage {
    uint32_t algorithm;
    char text[QEL_USAGE_TEXT_SIZE];
};
static const KeyUsage KeyUsages[] = {{1, "es"}, {2, "e "}, {3, "s "}};

void FormatKeyUsage(char *usage)
{
    for (const KeyUsage &u : KeyUsages)
        if (u.algorithm == KeyRec.Algorithm)
            memcpy(usage, u.text, sizeof u.text);
    // any other algorithm leaves the caller's text
}

uint32_t AlgorithmOfUsage(const char *usage)
{
    for (const KeyUsage &u : KeyUsages)
        if (memcmp(usage, u.text, sizeof u.text) == 0)
            return u.algorithm;
    return 0;
}

void FormatKeyStatus(char *status, char *usage, char *expiry)
{
    FormatKeyStatusAt(QelNow(), status, usage, expiry);
}
