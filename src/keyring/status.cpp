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

static constexpr bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A 32-bit time ends in 2106: its years have a table.
enum { FIRST_TABLE_YEAR = 1970, TABLE_YEARS = 2107 - FIRST_TABLE_YEAR + 1 };

// The day count since 1970-01-01 on which each year of the table begins.
struct YearStartTable {
    uint32_t day[TABLE_YEARS];
    constexpr YearStartTable() : day()
    {
        uint32_t d = 0;
        for (unsigned i = 0; i < TABLE_YEARS; i++) {
            day[i] = d;
            d += IsLeapYear(FIRST_TABLE_YEAR + i) ? 366 : 365;
        }
    }
};
static constexpr YearStartTable YearStarts;

// The day of the year on which each month begins, in a common and in a leap year.
static const uint16_t MonthStarts[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                            {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// The same for the day count of a 32-bit time, by table: a division is dearer here, and
// every key's creation date is made with this. Both guesses start no later than the answer.
static void CivilFromDays32(uint32_t days, unsigned *year, unsigned *month, unsigned *day)
{
    uint32_t y = days / 366;
    while (YearStarts.day[y + 1] <= days)
        y++;
    uint32_t dayOfYear = days - YearStarts.day[y];
    const uint16_t *starts = MonthStarts[IsLeapYear(FIRST_TABLE_YEAR + y)];
    uint32_t m = dayOfYear / 32;
    while (starts[m + 1] <= dayOfYear)
        m++;
    *year = FIRST_TABLE_YEAR + y;
    *month = m + 1;
    *day = dayOfYear - starts[m] + 1;
}

// The two decimal digits of 0 to 99, "00" to "99".
struct DigitPairTable {
    char pair[100][2];
    constexpr DigitPairTable() : pair()
    {
        for (int i = 0; i < 100; i++) {
            pair[i][0] = (char)('0' + i / 10);
            pair[i][1] = (char)('0' + i % 10);
        }
    }
};
static constexpr DigitPairTable DigitPairs;

// "%4d/%02d/%02d" written by hand (years 0 to 9999 are all a key can give): every key
// line formats two or three dates.
void FormatDateInto(int64_t t, char *out)
{
    unsigned y, month, day;
    if (t >= 0 && t <= (int64_t)UINT32_MAX) {
        CivilFromDays32((uint32_t)t / QEL_SECONDS_PER_DAY, &y, &month, &day);
    } else {
        int64_t year;
        CivilFromDays(t / QEL_SECONDS_PER_DAY, &year, &month, &day);
        y = (unsigned)year;
    }
    memcpy(out, DigitPairs.pair[y / 100 % 100], 2);
    memcpy(out + 2, DigitPairs.pair[y % 100], 2);
    out[4] = '/';
    memcpy(out + 5, DigitPairs.pair[month], 2);
    out[7] = '/';
    memcpy(out + 8, DigitPairs.pair[day], 2);
    out[10] = '\0';
}

// Today's date text, made again only when the day changes.
static const char *TodayText(int64_t now)
{
    static int64_t madeForDay = -1;
    static char text[QEL_DATE_TEXT_SIZE];
    int64_t day = now > 0 ? now / QEL_SECONDS_PER_DAY : 0;
    if (day != madeForDay) {
        FormatDateInto(day * QEL_SECONDS_PER_DAY, text);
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

static const char StatusGoodText[] = "   ";  // usable, with no day count to show
static const char ExpiryNever[] = "Never";

// The expiry date is compared with today's as text: the fixed year/month/day form makes
// that a date comparison. Dates are made for any time, so a key that expires after 2038
// shows its real date, and a key made after `now` counts its days from now.
KeyStatus KeyStatusAt(int64_t now, char *expiry, uint32_t *daysLeft)
{
    *daysLeft = 0;
    if (KeyRec.Revoked)
        return KEY_STATUS_REVOKED;
    if (KeyRec.Trust & KEY_TRUST_DISABLED)
        return KEY_STATUS_DISABLED;
    uint32_t validity = KeyValidityDays();
    if (validity == 0) {
        memcpy(expiry, ExpiryNever, sizeof ExpiryNever);
        return KEY_STATUS_GOOD;
    }
    int64_t start = KeyCreationTime();
    int64_t expires = start + (int64_t)validity * QEL_SECONDS_PER_DAY;
    int64_t elapsedDays = now > start ? (now - start) / QEL_SECONDS_PER_DAY : 0;
    int64_t left = (int64_t)validity - elapsedDays;
    FormatDateInto(expires, expiry);
    if (strcmp(expiry, TodayText(now)) <= 0)
        return KEY_STATUS_EXPIRED;
    if (left > 999)
        return KEY_STATUS_GOOD;
    *daysLeft = (uint32_t)left;
    return KEY_STATUS_DAYS_LEFT;
}

void FormatStatusText(KeyStatus status, uint32_t daysLeft, char *text)
{
    if (status == KEY_STATUS_DAYS_LEFT)
        FormatDaysLeft(daysLeft, text);
    else if (status == KEY_STATUS_GOOD)
        memcpy(text, StatusGoodText, sizeof StatusGoodText);
    else
        memcpy(text, OldStatusText(status), KEY_STATUS_TEXT_LENGTH + 1);
}

void FormatKeyStatusAt(int64_t now, char *status, char *usage, char *expiry)
{
    uint32_t daysLeft;
    KeyStatus s = KeyStatusAt(now, expiry, &daysLeft);
    FormatStatusText(s, daysLeft, status);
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
