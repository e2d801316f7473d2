// Dates and the status, usage and expiry texts of a key, at a fixed moment.
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "keyring_fixture.h"

using kb::Keyring;
using kb::KeyPacket;

// ---- dates ----

struct DateCase {
    int64_t t;
    const char *text;
};

static const DateCase Dates[] = {
    {0, "1970/01/01"},
    {86399, "1970/01/01"},
    {86400, "1970/01/02"},
    {951782400, "2000/02/29"},
    {1000000000, "2001/09/09"},
    {0x7FFFFFFF, "2038/01/19"},
    {0x80000000LL, "2038/01/19"},
    {4102444800LL, "2100/01/01"},
    {0xFFFFFFFFLL, "2106/02/07"},
    {0xFFFFFFFFLL + 65535LL * DAY, "2285/07/13"},  // the latest expiry a key can have
};

TEST(FormatDateInto, WritesTheUtcDayPast2038AndNoFurther)
{
    for (const DateCase &c : Dates) {
        SCOPED_TRACE(std::to_string(c.t));
        char text[QEL_DATE_TEXT_SIZE + 4];
        memset(text, '#', sizeof text);
        FormatDateInto(c.t, text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(memcmp(text + QEL_DATE_TEXT_SIZE, "####", 4), 0) << "written past the buffer";
    }
}

// The time zone of the process must not move a date: 23:00 and 01:00 UTC on the first day
// fall on other days east and west of Greenwich.
TEST(FormatDateInto, IgnoresTheTimeZone)
{
    const char *zones[] = {"TZ=AAA-10", "TZ=BBB+10"};
    for (const char *zone : zones) {
        SCOPED_TRACE(zone);
        _putenv(zone);
        _tzset();
        for (int64_t t : {82800, 3600}) {
            char text[QEL_DATE_TEXT_SIZE];
            FormatDateInto(t, text);
            EXPECT_STREQ(text, "1970/01/01") << "at " << t;
        }
    }
    _putenv("TZ=");
    _tzset();
}

// ---- status, usage and expiry ----

// The three output buffers of a status, each with guard bytes behind it, pre-filled so that
// a test sees what was written and what was left alone.
struct StatusOutputs {
    char status[QEL_STATUS_TEXT_SIZE];
    char guard1[4];
    char usage[QEL_USAGE_TEXT_SIZE];
    char guard2[4];
    char expiry[QEL_DATE_TEXT_SIZE];
    char guard3[4];

    StatusOutputs()
    {
        memset(this, '#', sizeof *this);
        strcpy(status, "st");
        memcpy(usage, "uu", sizeof usage);
        strcpy(expiry, "untouched");
    }
    bool GuardsIntact() const
    {
        return memcmp(guard1, "####", 4) == 0 && memcmp(guard2, "####", 4) == 0 &&
               memcmp(guard3, "####", 4) == 0;
    }
};

static const int64_t Now = 1000000000;  // 2001/09/09 01:46:40 UTC

struct StatusCase {
    const char *name;
    int64_t created;      // creation time
    uint16_t validity;    // days; 0 = never expires
    uint8_t algorithm;
    uint8_t trust;
    bool revoked;
    const char *status;
    const char *usage;    // "uu": left alone
    const char *expiry;   // "untouched": left alone
};

static const StatusCase StatusCases[] = {
    {"never expires", Now - 100 * DAY, 0, 1, 0, false, "   ", "es", "Never"},
    {"20 days left", Now - 10 * DAY, 30, 2, 0, false, " 20", "e ", "2001/09/29"},
    {"part of a day used counts as nothing", Now - 10 * DAY - 3600, 30, 1, 0, false, " 20", "es", "2001/09/29"},
    {"expires tomorrow", Now - 29 * DAY, 30, 3, 0, false, "  1", "s ", "2001/09/10"},
    {"expires later today", Now - 30 * DAY + 3600, 30, 1, 0, false, "exp", "es", "2001/09/09"},
    {"expires this very second", Now - 30 * DAY, 30, 1, 0, false, "exp", "es", "2001/09/09"},
    {"expired long ago", Now - 400 * DAY, 30, 1, 0, false, "exp", "es", "2000/09/04"},
    {"999 days left", Now, 999, 1, 0, false, "999", "es", "2004/06/04"},
    {"1000 days left", Now, 1000, 1, 0, false, "   ", "es", "2004/06/05"},
    {"1500 days left", Now, 1500, 1, 0, false, "   ", "es", "2005/10/18"},
    {"revoked", Now - 10 * DAY, 30, 1, 0, true, "rev", "es", "untouched"},
    {"disabled", Now - 10 * DAY, 30, 2, 0x20, false, "dis", "e ", "untouched"},
    {"disabled and never expires", Now, 0, 1, 0x20, false, "dis", "es", "untouched"},
    {"revoked and disabled", Now, 0, 1, 0x20, true, "rev", "es", "untouched"},
    {"revoked and expired", Now - 400 * DAY, 30, 1, 0, true, "rev", "es", "untouched"},
    {"other trust bits do not disable", Now, 0, 1, 0xDF, false, "   ", "es", "Never"},
    {"algorithm 16 leaves the usage", Now, 0, 16, 0, false, "   ", "uu", "Never"},
    {"algorithm 0 leaves the usage", Now - 10 * DAY, 30, 0, 0, false, " 20", "uu", "2001/09/29"},
};

class KeyStatusTest : public ReaderTest {
protected:
    // Reads a one-key keyring into KeyRec.
    void LoadKey(int64_t created, uint16_t validity, uint8_t algorithm, uint8_t trust, bool revoked)
    {
        KeyPacket spec;
        spec.created = (uint32_t)created;
        spec.validityDays = validity;
        spec.algorithm = algorithm;
        Keyring ring;
        ring.Key(spec).Trust(trust);
        if (revoked)
            ring.Revocation(0xCAFE0001);
        ring.UserId("status");
        Open(ring);
        ASSERT_EQ(ReadNextKey(), READ_OK);
    }
};

TEST_F(KeyStatusTest, StatusUsageAndExpiryAtAFixedMoment)
{
    for (const StatusCase &c : StatusCases) {
        SCOPED_TRACE(c.name);
        LoadKey(c.created, c.validity, c.algorithm, c.trust, c.revoked);
        StatusOutputs out;
        FormatKeyStatusAt(Now, out.status, out.usage, out.expiry);
        EXPECT_STREQ(out.status, c.status);
        EXPECT_EQ(std::string(out.usage, 2), c.usage);
        EXPECT_EQ(out.usage[2], '\0');
        EXPECT_STREQ(out.expiry, c.expiry);
        EXPECT_TRUE(out.GuardsIntact());
        FreeKey();
    }
}

// Keys whose dates the texts were not made for: created after now (where a plain day count
// would go negative) and expiring past 2038. A key made after now counts its days from now,
// so it shows its whole validity period; an expiry past the last 32-bit date shows that date.
struct OddKeyCase {
    const char *name;
    int64_t created;
    uint16_t validity;
    int64_t now;
    const char *status;
};

static const OddKeyCase OddKeys[] = {
    {"created tomorrow", Now + DAY, 30, Now, " 30"},
    {"created 5000 days from now", Now + 5000LL * DAY, 30, Now, " 30"},
    {"created tomorrow, 1000 days", Now + DAY, 1000, Now, "   "},
    {"created at the last second", 0xFFFFFFFFLL, 65535, Now, "   "},
    {"expires past 2038", 0x7FFF0000LL, 65535, 0x7FFF0000LL + DAY, "   "},
    {"expires past 2038 in 10 days", 0x7FFF0000LL, 30, 0x7FFF0000LL + 20 * DAY, " 10"},
    {"expired past 2038", 0x7FFF0000LL, 30, 0x7FFF0000LL + 40 * DAY, "exp"},
    {"expires past 2106", 0xF0000000LL, 65535, 0xF0000000LL + DAY, "   "},
};

TEST_F(KeyStatusTest, OddDatesGiveTheRealExpiryDate)
{
    for (const OddKeyCase &c : OddKeys) {
        SCOPED_TRACE(c.name);
        LoadKey(c.created, c.validity, 1, 0, false);
        StatusOutputs out;
        FormatKeyStatusAt(c.now, out.status, out.usage, out.expiry);
        EXPECT_TRUE(out.GuardsIntact());
        EXPECT_STREQ(out.status, c.status);
        EXPECT_EQ(out.expiry, UtcDate(c.created + (int64_t)c.validity * DAY));
        EXPECT_STREQ(out.usage, "es");
        FreeKey();
    }
}

// A key that expires more than 999 days ahead, past the last 32-bit date, is still good.
TEST_F(KeyStatusTest, ExpiryPast2038IsFarAhead)
{
    LoadKey(0x7FFF0000LL, 65535, 1, 0, false);
    StatusOutputs out;
    FormatKeyStatusAt(0x7FFF0000LL + DAY, out.status, out.usage, out.expiry);
    EXPECT_STREQ(out.status, "   ");
}
