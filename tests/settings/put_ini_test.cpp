// PutIniData and SetKeySettings, read back from the settings file as text where the keys
// and their order matter.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "settings_fixture.h"

// The buffer is zero-filled and copied to at most 255 characters, so the stored 256-byte record is
// always terminated.
static void AddPath(RecList *list, const char *path)
{
    char record[256] = "";
    strncpy(record, path, sizeof record - 1);
    AddRecAtTail(list, record, sizeof record);
}

// FreeList and then StartList with the constructor's 1024, which leaves the list empty but usable
// again.
static void EmptyList(RecList *list)
{
    FreeList(list);
    StartList(list, 1024);
}

TEST_F(SettingsTest, PutWritesEveryChangeableKeyInOrder)
{
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    // 100 / 48 is 2 in integer division, so the file gets ArmorLines=2.
    r.engine.ArmorBytes = 100;       // written as 100 / 48
    r.engine.Compress = 2;           // only exactly 1 is on
    // The low byte is red: 0x21, 0x43 and 0x65 are written as "33 67 101", and 0xFF is dropped.
    r.frontEnd.BGColor = 0xFF654321; // the top byte is not part of the colour
    r.frontEnd.MinNumChar = -2;
    // The files are removed after Get, so the file read back holds only what Put writes.
    RemoveSettingsFiles();
    ASSERT_EQ(1, r.Put());

    const std::string dir = Lower(ThisProgramDir());
    // [QEL] holds the engine options and [QELW] the front-end ones. After them come the lists as
    // numbered keys, one per record, here each list with one record.
    const std::string expected =
        "[QEL]\n"
        "Armor=on\nTextMode=off\nClearSig=off\nCompress=off\nEncryptToSelf=off\n"
        "ArmorLines=2\nPkcsCompat=2\nCertDepth=4\nMarginalsNeeded=2\nCompletesNeeded=1\n"
        "BakRing=a:\\secring.qel\nCharSet=noconv\nComment=\n"
        "RandSeed=" + dir + "\\randseed.bin\nMyName=\nMyEncryptToSelfName=John Q. Public\n"
        "TempDir=" + dir + "\nLanguage=English\n"
        "[QELW]\n"
        "ShowAdvOptions=off\nShowKeyDetails=off\nSameNameIfDifferentDirs=off\n"
        "EyesOnlyEncrypt=off\nEyesOnlyDecrypt=off\nIdeaOnly=off\nWipeInputFile=off\n"
        "SeparateSignatureSign=off\nSeparateSignatureVerify=off\n"
        "SeparateSignatureDecrypt=off\nDiscardPlaintext=on\nShowPassword=off\n"
        "ShowOnly1FKeys=off\nWriteLogFile=on\nQuitAfterCmdLineExec=on\n"
        "DisplayFontBold=off\nShowAllRecips=on\n"
        "MinLength=8\nMinNumChar=-2\nSignatureActionCode=1\nMAPIDelimitChar=29\n"
        "EncryptFileOpenDefaultDir=" + dir + "\nEncryptFileSaveAsDefaultDir=" + dir + "\n"
        "DecryptFileOpenDefaultDir=" + dir + "\nDecryptFileSaveAsDefaultDir=" + dir + "\n"
        "KeyFileOpenDefaultDir=" + dir + "\nKeyFileSaveAsDefaultDir=" + dir + "\n"
        "TZ=\nEditor=notepad.exe\nBGColor=33 67 101\nFGColor=0 0 0\n"
        "PubRing1=" + dir + "\\pubring.pubkr\nSecRing1=" + dir + "\\prvring.prvkr\n"
        "Notary1=" + dir + "\\notary.qel\n";
    // SettingsFileLines drops "\r" and blank lines, so this compares keys and their order only.
    EXPECT_EQ(expected, SettingsFileLines());
}

TEST_F(SettingsTest, PutNeverWritesTheReadOnlyKeys)
{
    // The file already holds every key that Put must leave alone.
    WriteWindowsFile("QELW_32.INI",
                     "[QELW]\nEncryptEnabled=off\nGroupDefDir=C:\\\n"
                     "CorporateAccessKeyID=0x1\nCertificationAuthorityKeyID=0x2\n");
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    EXPECT_EQ(0, r.frontEnd.EncryptEnabled);
    // These in-memory changes must not reach the file. The asserts below show that the file keeps
    // its own values and that SignEnabled stays absent.
    r.frontEnd.EncryptEnabled = 1;
    r.frontEnd.SignEnabled = 0;
    strcpy(r.strings.GroupDefDir, "c:\\windows");
    strcpy(r.strings.CorporateAccessKeyID, "0x9");
    strcpy(r.strings.CertificationAuthorityKeyID, "0x9");
    r.Put();
    EXPECT_EQ("off", IniValue("QELW", "EncryptEnabled"));
    EXPECT_EQ("<missing>", IniValue("QELW", "SignEnabled"));
    EXPECT_EQ("C:\\", IniValue("QELW", "GroupDefDir"));
    EXPECT_EQ("0x1", IniValue("QELW", "CorporateAccessKeyID"));
    EXPECT_EQ("0x2", IniValue("QELW", "CertificationAuthorityKeyID"));
    const std::string text = SettingsFileLines();
    // No other "…Enabled" switch, ShowpassEnabled or ring count is written either.
    for (const char *key : {"Enabled=on", "ShowpassEnabled", "PubRingCount"})
        EXPECT_EQ(std::string::npos, text.find(key)) << key;
}

TEST_F(SettingsTest, ValuesSurviveAPutAndAGet)
{
    SettingsRecord first;
    ASSERT_EQ(QEL_INI_FILLED, first.Get());
    // 34560 bytes is written as ArmorLines=720 and read back as 720 * 48.
    first.engine.ArmorBytes = 720 * 48;
    first.engine.Armor = 0;
    first.engine.CertDepth = -7;
    // ";" and "=" inside a value survive: the value is everything after the key's first "=".
    strcpy(first.strings.Comment, "a comment; with = signs");
    strcpy(first.strings.MyName, "Alice Example <alice@example.org>");
    // Written as "12 11 10" and parsed back to the same 0x0A0B0C.
    first.frontEnd.FGColor = 0x0A0B0C;
    first.frontEnd.ShowOnly1FKeys = 1;
    first.frontEnd.MAPIDelimitChar = 59;
    first.Put();

    SettingsRecord second;
    ASSERT_EQ(QEL_INI_FILLED, second.Get());
    EXPECT_EQ(34560, second.engine.ArmorBytes);
    EXPECT_EQ(0, second.engine.Armor);
    EXPECT_EQ(-7, second.engine.CertDepth);
    EXPECT_STREQ("a comment; with = signs", second.engine.Comment);
    EXPECT_STREQ("Alice Example <alice@example.org>", second.engine.MyName);
    EXPECT_EQ(0x0A0B0Cu, second.frontEnd.FGColor);
    EXPECT_EQ(1, second.frontEnd.ShowOnly1FKeys);
    EXPECT_EQ(59, second.frontEnd.MAPIDelimitChar);
}

TEST_F(SettingsTest, PathListsAsWritten)
{
    // The file is written first so the test sees which old keys are replaced, deleted or kept.
    WriteWindowsFile("QELW_32.INI", "[QELW]\nPubRing1=old1\nPubRing5=old5\n"
                                    "SecRing1=old\nSecRing2=old2\nNotary1=old\n");
    SettingsRecord r;
    // A null text deletes its key, so BakRing and RandSeed take no part here.
    r.engine.BakRing = r.engine.RandSeed = NULL;
    AddPath(&r.pubRingList, "c:\\a.pubkr");
    AddPath(&r.pubRingList, "c:\\b.pubkr");
    AddPath(&r.pubRingList, "c:\\c.pubkr");
    AddPath(&r.secRingList, "c:\\s.prvkr");
    // a record of the program's that holds no terminator is written only as far as it goes
    char unterminated[8];
    memset(unterminated, 'n', sizeof unterminated);
    AddRecAtTail(&r.notaryList, unterminated, sizeof unterminated);
    // The return value is the number of Notary entries written, and it depends on the record count
    // only.
    ASSERT_EQ(1, r.PutKeySettings()) << "the number of Notary entries written";

    EXPECT_EQ("c:\\a.pubkr", IniValue("QELW", "PubRing1"));
    EXPECT_EQ("c:\\b.pubkr", IniValue("QELW", "PubRing2"));
    EXPECT_EQ("c:\\c.pubkr", IniValue("QELW", "PubRing3"));
    // Three records write PubRing1 to PubRing3. PubRing5 lies beyond them and is not touched.
    EXPECT_EQ("old5", IniValue("QELW", "PubRing5")) << "numbers above the list stay";
    EXPECT_EQ("c:\\s.prvkr", IniValue("QELW", "SecRing1"));
    // SecRing2 survives because one record rewrites SecRing1 only.
    EXPECT_EQ("old2", IniValue("QELW", "SecRing2"));
    // Only the record's 8 bytes are written, with nothing read beyond them.
    EXPECT_EQ("nnnnnnnn", IniValue("QELW", "Notary1"));

    // an empty list deletes its entry 1, and only that
    EmptyList(&r.pubRingList);
    EmptyList(&r.notaryList);
    EXPECT_EQ(0, r.PutKeySettings());
    EXPECT_EQ("<missing>", IniValue("QELW", "PubRing1"));
    EXPECT_EQ("c:\\b.pubkr", IniValue("QELW", "PubRing2"));
    EXPECT_EQ("<missing>", IniValue("QELW", "Notary1"));
    // The key is removed from the file, not left with an empty value.
    EXPECT_EQ(std::string::npos, SettingsFileLines().find("PubRing1"));
}

TEST_F(SettingsTest, EmptyListsInANewFileWriteNothing)
{
    // No Get runs, so the lists are empty, and SetUp removed every file, so the file starts
    // absent.
    SettingsRecord r;
    r.engine.CertDepth = 3;
    r.engine.MarginalsNeeded = 2;
    r.engine.CompletesNeeded = 1;
    r.engine.BakRing = NULL;  // a null text deletes its key
    strcpy(r.strings.RandSeed, "c:\\seed.bin");
    r.engine.RandSeed = r.strings.RandSeed;
    r.PutKeySettings();
    // Only [QEL] appears: the empty lists add no [QELW] section, and the null BakRing adds no
    // line.
    EXPECT_EQ("[QEL]\nCertDepth=3\nMarginalsNeeded=2\nCompletesNeeded=1\n"
              "RandSeed=c:\\seed.bin\n",
              SettingsFileLines());
}

TEST_F(SettingsTest, KeySettingsLeaveEverythingElse)
{
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    // Put fills the file with every key, so the comparison below shows exactly what SetKeySettings
    // changes.
    r.Put();
    const std::string before = SettingsFileLines();
    // Armor, MinLength and Editor are not key settings, so their lines must stay as Put wrote
    // them.
    r.engine.Armor = 0;                 // not one of the key settings
    r.frontEnd.MinLength = 20;
    strcpy(r.strings.Editor, "edit.com");
    r.engine.CertDepth = 9;
    EmptyList(&r.pubRingList);
    AddPath(&r.pubRingList, "c:\\one.pubkr");
    AddPath(&r.pubRingList, "c:\\two.pubkr");
    r.PutKeySettings();

    std::string expected = before;
    // Each replacement asserts that its text exists, so a key missing from "before" fails the test
    // instead of silently passing.
    auto replace = [&expected](const std::string &from, const std::string &to) {
        size_t at = expected.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        expected.replace(at, from.size(), to);
    };
    // A changed key is rewritten in place and keeps its position.
    replace("CertDepth=4", "CertDepth=9");
    const std::string pub1 = "PubRing1=" + Lower(ThisProgramDir()) + "\\pubring.pubkr\n";
    replace(pub1, "PubRing1=c:\\one.pubkr\n");
    // A new key goes to the end of its section. [QELW] is the last section, so PubRing2 lands at
    // the file's end.
    expected += "PubRing2=c:\\two.pubkr\n";
    EXPECT_EQ(expected, SettingsFileLines());
}
