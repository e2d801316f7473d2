// The settings file made at start-up from an older settings file or from the override
// file, through the DLL's GetIniData, with each of the DLL's writes failing in turn: a start
// whose writes fail leaves no settings file cut short, and the next start converts again
// and reads the user's values.
#include <gtest/gtest.h>
#include <string>
#include "qel_library.h"
#include "settings_fixture.h"
#include "write_faults.h"

static const char SettingsFile[] = "QELW_32.INI";

// The user's values come first and last, with lines between them enough for a settings
// file of some 900 bytes; each line stays within the 127 characters read at a time.
enum { FILLER_LINES = 8, FILLER_LENGTH = 100 };

static std::string Filler()
{
    std::string lines;
    for (int i = 0; i < FILLER_LINES; i++)
        lines += "Filler" + std::to_string(i) + "=" + std::string(FILLER_LENGTH, 'a' + i) + "\n";
    return lines;
}

struct MigrationCase {
    const char *name;
    int leastPoints;       // the calls that write it: at least these can fail
    const char *file;      // the file that makes the settings file
    std::string text;      // what it holds
    std::string expected;  // the settings file made from it, byte for byte
};

static const std::string Values = "[QEL]\nCertDepth=7\n" + Filler() + "[QELW]\nMinLength=13\n";
static const std::string OldValues = "[VQEL]\nCertDepth=7\n" + Filler() + "[vqelw]\nMinLength=13\n";
static const std::string ConvertedValues =
    WithCrLf("[qel] \nCertDepth=7\n" + Filler() + "[qelw] \nMinLength=13\n");

// vqelw40.ini is converted by the same code as vqelw40_32.ini: which of the files is taken
// is for tests/settings.
static const MigrationCase MigrationCases[] = {
    // its blocks (two of its 900 bytes) and the close of the new file
    {"the 16-bit file copied", 3, "qelw_16.ini", WithCrLf(Values), WithCrLf(Values)},
    {"the 4.0 32-bit file converted", FILLER_LINES + 5, "vqelw40_32.ini", OldValues, ConvertedValues},
};

class MigrationFaultTest : public MigrateTest {
protected:
    // The user's values, as a start reads them from the settings file.
    void ExpectUsersValues(const SettingsRecord &record)
    {
        EXPECT_EQ(7, record.engine.CertDepth);
        EXPECT_EQ(13, record.frontEnd.MinLength);
    }
    // The settings file after a start: none, or the whole of what it should hold.
    void ExpectNoneOrWhole(const std::string &expected)
    {
        if (WindowsFileExists(SettingsFile)) {
            EXPECT_EQ(ReadWindowsFile(SettingsFile), expected) << "a settings file cut short";
        }
    }
};

TEST_F(MigrationFaultTest, AFailedConversionIsDoneAgainAtTheNextStart)
{
    for (const MigrationCase &c : MigrationCases) {
        SCOPED_TRACE(c.name);
        for (FaultPersistence persistence : {FAULT_ONCE, FAULT_STAYS}) {
            int points = WalkWriteFaults(
                QelLibrary(), AllFileWrites, persistence,
                [&] {
                    RemoveSettingsFiles();
                    WriteWindowsFile(c.file, c.text);
                },
                [&] {
                    SettingsRecord record;
                    EXPECT_EQ(QEL_INI_FILLED, record.Get());
                },
                [&](int, bool) {
                    ExpectNoneOrWhole(c.expected);
                    SettingsRecord next;
                    ASSERT_EQ(QEL_INI_FILLED, next.Get());
                    EXPECT_EQ(ReadWindowsFile(SettingsFile), c.expected);
                    ExpectUsersValues(next);
                    EXPECT_EQ(ReadWindowsFile(c.file), c.text) << "the older file stays";
                });
            EXPECT_GE(points, c.leastPoints);
            PrintWalk(c.name, persistence, points);
        }
    }
}

// A write that fails ends the copy: the two files are closed and nothing more is written.
// A copy that wrote on would end the same way under Wine (its runtime fails the close of a
// stream whose write failed, and the file goes): only the calls show it.
TEST_F(MigrationFaultTest, NothingIsWrittenAfterAFailedWrite)
{
    for (const MigrationCase &c : MigrationCases) {
        SCOPED_TRACE(c.name);
        int failedWrites = 0;
        for (int failAt = 1; failAt <= FAULT_WALK_LIMIT; failAt++) {
            RemoveSettingsFiles();
            WriteWindowsFile(c.file, c.text);
            std::vector<std::string> calls;
            {
                WriteFaults faults(QelLibrary(), AllFileWrites, failAt, FAULT_ONCE);
                ASSERT_TRUE(faults.Missing().empty());
                SettingsRecord record;
                EXPECT_EQ(QEL_INI_FILLED, record.Get());
                if (!faults.Failed())
                    break;
                calls = faults.CallNames();
            }
            const std::string &failed = calls[failAt - 1];
            if (failed == "fclose")
                continue;  // a close that fails writes nothing after it either way
            failedWrites++;
            std::vector<std::string> writesAfter;
            for (size_t i = failAt; i < calls.size(); i++)
                if (calls[i] != "fclose")
                    writesAfter.push_back(calls[i]);
            EXPECT_EQ(writesAfter, std::vector<std::string>()) << "after call " << failAt << " (" << failed << ") failed";
        }
        EXPECT_GE(failedWrites, 1);
    }
}

// The override file writes its entries into a settings file that is not there yet.
TEST_F(MigrationFaultTest, AFailedOverrideLeavesNoSettingsFileBehind)
{
    auto setup = [] {
        RemoveSettingsFiles();
        WriteWindowsFile("beqel.ini", Values);
    };
    setup();
    SettingsRecord whole;
    ASSERT_EQ(QEL_INI_FILLED, whole.Get());
    const std::string expected = ReadWindowsFile(SettingsFile);
    ASSERT_FALSE(expected.empty());
    for (FaultPersistence persistence : {FAULT_ONCE, FAULT_STAYS}) {
        int points = WalkWriteFaults(
            QelLibrary(), AllFileWrites, persistence, setup,
            [&] {
                SettingsRecord record;
                EXPECT_EQ(QEL_INI_FILLED, record.Get());
            },
            [&](int, bool) {
                ExpectNoneOrWhole(expected);
                SettingsRecord next;
                ASSERT_EQ(QEL_INI_FILLED, next.Get());
                ExpectUsersValues(next);
            });
        EXPECT_GE(points, FILLER_LINES + 2) << "one profile write per entry at least";
        PrintWalk("the override file", persistence, points);
    }
}
