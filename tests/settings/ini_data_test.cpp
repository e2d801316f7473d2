// GetIniData on the real settings file of the prefix's Windows directory: the version
// check, a default for every missing key, and the values read from the file.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "msgbox_watcher.h"
#include "settings_fixture.h"
#include "temp_dir.h"
#include "settings/settings.h"

// ---- defaults ----------------------------------------------------------------------------

TEST_F(SettingsTest, NoFileGivesEveryDefault)
{
    // SettingsRecord holds the engine options, the front-end options, the three ring lists and the
    // string buffers that GetIniData fills. r.Get() must answer QEL_INI_FILLED before any field
    // below means anything. With no settings file present, every value checked here is a default.
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    const std::string dir = ThisProgramDir();
    // Every default path is compared with the lowered directory because the library stores path
    // values in lower case (see BakRing and TempDir in ValuesFromTheFile). ProgramDir keeps the
    // directory as found.
    const std::string lowerDir = Lower(dir);
    EXPECT_STREQ(dir.c_str(), ProgramDir);
    EXPECT_FALSE(WindowsFileExists("QELW_32.INI")) << "reading creates no file";

    const EngineOptions &e = r.engine;
    EXPECT_EQ(0, e.TextMode);
    EXPECT_EQ(0, e.ClearSig);
    EXPECT_EQ(1, e.Compress);
    EXPECT_EQ(2, e.PkcsCompat);
    EXPECT_EQ(0, e.EncryptToSelf);
    EXPECT_EQ(1, e.Armor);
    EXPECT_EQ(0, e.ArmorBytes);
    EXPECT_EQ(4, e.CertDepth);
    EXPECT_EQ(1, e.CompletesNeeded);
    EXPECT_EQ(2, e.MarginalsNeeded);
    // each text's pointer field in its piece points to the buffer of the same name
#define TEXT_FIELD(piece, name, value) {piece.name, r.strings.name, value, #name}
    const struct { char *field; char *buffer; std::string value; const char *name; } texts[] = {
        TEXT_FIELD(e, Comment, ""),
        TEXT_FIELD(e, RandSeed, lowerDir + "\\randseed.bin"),
        TEXT_FIELD(e, BakRing, "a:\\secring.qel"),
        TEXT_FIELD(e, MyName, ""),
        TEXT_FIELD(e, MyEncryptToSelfName, "John Q. Public"),
        TEXT_FIELD(e, TempDir, lowerDir),
        TEXT_FIELD(e, CharSet, "noconv"),
        TEXT_FIELD(e, Language, "English"),
        TEXT_FIELD(r.frontEnd, EncryptFileOpenDefaultDir, lowerDir),
        TEXT_FIELD(r.frontEnd, EncryptFileSaveAsDefaultDir, lowerDir),
        TEXT_FIELD(r.frontEnd, DecryptFileOpenDefaultDir, lowerDir),
        TEXT_FIELD(r.frontEnd, DecryptFileSaveAsDefaultDir, lowerDir),
        TEXT_FIELD(r.frontEnd, KeyFileOpenDefaultDir, lowerDir),
        TEXT_FIELD(r.frontEnd, KeyFileSaveAsDefaultDir, lowerDir),
        TEXT_FIELD(r.frontEnd, CorporateAccessKeyID, ""),
        TEXT_FIELD(r.frontEnd, CertificationAuthorityKeyID, ""),
        TEXT_FIELD(r.frontEnd, TZ, ""),
        TEXT_FIELD(r.frontEnd, Editor, "notepad.exe"),
        TEXT_FIELD(r.frontEnd, GroupDefDir, lowerDir),
    };
#undef TEXT_FIELD
    // The first check compares addresses, so a field pointing to a copy with the right text would
    // pass the second check but fail the first.
    for (const auto &t : texts) {
        EXPECT_EQ(t.buffer, t.field) << t.name << ": the field points to its buffer";
        EXPECT_EQ(t.value, t.buffer) << t.name;
    }
    // the buffers the library does not use keep what they held
    EXPECT_EQ((char)0xCC, r.strings.Reserved1[0]);
    EXPECT_EQ((char)0xCC, r.strings.Reserved4[255]);

    // the three lists: one record each, the heads pointing at it
    struct { RecList *list; KeyringList *head; std::string path; } lists[] = {
        {&r.pubRingList, &r.engine.PubRingHead, lowerDir + "\\pubring.pubkr"},
        {&r.secRingList, &r.engine.SecRingHead, lowerDir + "\\prvring.prvkr"},
        {&r.notaryList, &r.engine.NotaryHead, lowerDir + "\\notary.qel"},
    };
    // Each list holds exactly one record naming the default file. The engine's head shares that
    // record's Data pointer rather than holding a copy, has no Next, and the record's Size is 256.
    for (auto &l : lists) {
        EXPECT_EQ(1, RecCount(l.list));
        EXPECT_EQ(l.path, RecordText(l.list, 0));
        EXPECT_EQ(l.list->Recs.First->Data, l.head->Data);
        EXPECT_EQ(nullptr, l.head->Next);
        EXPECT_EQ(256, l.list->Recs.First->Size);
    }

    const FrontEndOptions &f = r.frontEnd;
// QEL_FEATURE_SWITCHES names every feature switch. Expanding it with this macro checks that each
// switch defaults to 1 and prints that switch's name on failure.
#define EXPECT_SWITCHED_ON(name) EXPECT_EQ(1, f.name) << #name;
    QEL_FEATURE_SWITCHES(EXPECT_SWITCHED_ON)
#undef EXPECT_SWITCHED_ON
    EXPECT_EQ(0xFFFFFFu, f.BGColor);
    EXPECT_EQ(0u, f.FGColor);
    // The table copies each value when it is built, after Get has run. The name travels with each
    // value because bare LONG values would leave a failure unnamed.
    struct { LONG value, expected; const char *name; } numbers[] = {
        {f.ShowAdvOptions, 0, "ShowAdvOptions"}, {f.ShowKeyDetails, 0, "ShowKeyDetails"},
        {f.SameNameIfDifferentDirs, 0, "SameNameIfDifferentDirs"},
        {f.PubRingCount, 1, "PubRingCount"}, {f.SecRingCount, 1, "SecRingCount"},
        {f.NotaryCount, 1, "NotaryCount"}, {f.EyesOnlyEncrypt, 0, "EyesOnlyEncrypt"},
        {f.EyesOnlyDecrypt, 0, "EyesOnlyDecrypt"}, {f.IdeaOnly, 0, "IdeaOnly"},
        {f.WipeInputFile, 0, "WipeInputFile"}, {f.SeparateSignatureSign, 0, "SeparateSignatureSign"},
        {f.SeparateSignatureVerify, 0, "SeparateSignatureVerify"},
        {f.SeparateSignatureDecrypt, 0, "SeparateSignatureDecrypt"},
        {f.DiscardPlaintext, 1, "DiscardPlaintext"}, {f.SignatureActionCode, 1, "SignatureActionCode"},
        {f.ShowPassword, 0, "ShowPassword"}, {f.ShowOnly1FKeys, 0, "ShowOnly1FKeys"},
        {f.MinLength, 8, "MinLength"}, {f.MinNumChar, 0, "MinNumChar"},
        {f.WriteLogFile, 1, "WriteLogFile"}, {f.QuitAfterCmdLineExec, 1, "QuitAfterCmdLineExec"},
        {f.DisplayFontBold, 0, "DisplayFontBold"}, {f.ShowAllRecips, 1, "ShowAllRecips"},
        {f.MAPIDelimitChar, 29, "MAPIDelimitChar"},
    };
    for (auto &n : numbers)
        EXPECT_EQ(n.expected, n.value) << n.name;

    // the engine's fields the library clears, copies or leaves alone
    for (BYTE b : e.Reserved25)
        EXPECT_EQ(0, b);
    for (LONG v : e.Reserved26)
        EXPECT_EQ((LONG)0xCCCCCCCC, v) << "fields 26-31 are the program's";
    // Pointer comparison: the engine's two key-ID fields point at the same buffers the front end
    // uses, so one text serves both views.
    EXPECT_EQ(f.CertificationAuthorityKeyID, e.CertificationAuthorityKeyID);
    EXPECT_EQ(f.CorporateAccessKeyID, e.CorporateAccessKeyID);
    EXPECT_EQ(0, e.Reserved33);
    EXPECT_EQ(0, e.Reserved35);
    for (LONG v : e.Reserved36)
        EXPECT_EQ(0, v);
}

TEST_F(SettingsTest, VersionMismatchFillsNothing)
{
    // The four texts differ from the library's own version only by a trailing blank, a missing
    // last digit, emptiness and letter case. The check is therefore an exact, case-sensitive
    // comparison with no trimming.
    static const char *const versions[] = {
        "Version: November 27, 1996 ", "Version: November 27, 199", "", "version: november 27, 1996",
    };
    for (const char *version : versions) {
        SettingsRecord r;
        MessageBoxWatcher watcher;
        HWND owner = (HWND)0;
        // On a mismatch GetIniData reports QEL_INI_VERSION_MISMATCH and shows one MB_OK box naming
        // both versions. The engine field and the Editor buffer keep their 0xCC fill and the ring
        // list stays empty, so nothing is read once the version fails.
        EXPECT_EQ(QEL_INI_VERSION_MISMATCH,
                  GetIniData(GetModuleHandleA(NULL), owner, version, &r.engine, &r.frontEnd,
                             &r.pubRingList, &r.secRingList, &r.notaryList, &r.strings));
        ASSERT_EQ(1u, watcher.boxes.size()) << watcher.Summary();
        EXPECT_EQ(std::string("Cannot execute QEL.\nMain program ") + version +
                      "\nIs different from QELW2X_32.DLL Version: November 27, 1996",
                  watcher.boxes[0].text);
        EXPECT_EQ("QEL Message", watcher.boxes[0].caption);
        EXPECT_EQ((UINT)MB_OK, watcher.boxes[0].style);
        EXPECT_EQ((LONG)0xCCCCCCCC, r.engine.Armor) << version;
        EXPECT_EQ((char)0xCC, r.strings.Editor[0]);
        EXPECT_EQ(0, RecCount(&r.pubRingList));
    }
    // a long version text is shown whole
    std::string longVersion(5000, 'v');
    SettingsRecord r;
    MessageBoxWatcher watcher;
    EXPECT_EQ(QEL_INI_VERSION_MISMATCH,
              GetIniData(NULL, NULL, longVersion.c_str(), &r.engine, &r.frontEnd,
                         &r.pubRingList, &r.secRingList, &r.notaryList, &r.strings));
    ASSERT_EQ(1u, watcher.boxes.size());
    EXPECT_NE(std::string::npos, watcher.boxes[0].text.find(longVersion + "\nIs different"));
}

// ---- values from the file ----------------------------------------------------------------

TEST_F(SettingsTest, ValuesFromTheFile)
{
    // Each entry tests one reading rule. Only lower-case "on" switches on, numbers are read from
    // leading digits, texts are cut to their buffers, paths are lowered, and keys count only in
    // their own section.
    static const struct { const char *section, *key, *value; } entries[] = {
        {"QEL", "Armor", "ON"},           {"QEL", "TextMode", "on"},
        {"QEL", "Compress", "off"},        {"QEL", "ClearSig", "yes"},
        {"QEL", "ArmorLines", "720"},      {"QEL", "PkcsCompat", "-3"},
        {"QEL", "CertDepth", "x9"},        {"QEL", "CompletesNeeded", "12abc"},
        {"QEL", "CharSet", "0123456789ABCDEF"}, {"QEL", "Language", "Deutsch"},
        {"QEL", "BakRing", "D:\\Backup\\SecRing.QEL"}, {"QEL", "RandSeed", "C:\\Seed.BIN"},
        {"QEL", "MyName", "Alice Example"}, {"QEL", "TempDir", "C:\\WINDOWS\\TEMP"},
        {"QELW", "EncryptEnabled", "off"}, {"QELW", "ShowAllRecipsEnabled", "On"},
        {"QELW", "PKCSCompatEnabled", "on"}, {"QELW", "ShowPassword", "on"},
        {"QELW", "BGColor", "300 0 0"},    {"QELW", "FGColor", "0 128"},
        {"QELW", "MinLength", "12"},       {"QELW", "MAPIDelimitChar", "44"},
        {"QELW", "Editor", "C:\\Tools\\Edit.EXE"}, {"QELW", "TZ", "EST5EDT"},
        {"QELW", "CorporateAccessKeyID", "0x12345678"},
        // in the wrong section: never read
        {"QELW", "Armor", "off"},          {"QEL", "MinNumChar", "5"},
    };
    // These go into the real settings file before the record is read, so the library meets them as
    // previously saved settings.
    for (auto &entry : entries)
        WriteIniValue(entry.section, entry.key, entry.value);

    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    // "ON", "On" and "yes" all read as 0 while "on" reads as 1, so the switch test is an exact
    // comparison with "on".
    EXPECT_EQ(0, r.engine.Armor) << "ON in capitals is off";
    EXPECT_EQ(1, r.engine.TextMode);
    EXPECT_EQ(0, r.engine.Compress);
    EXPECT_EQ(0, r.engine.ClearSig);
    // 720 ArmorLines give 34560 ArmorBytes, that is 48 for each line.
    EXPECT_EQ(34560, r.engine.ArmorBytes);
    EXPECT_EQ(-3, r.engine.PkcsCompat);
    // "x9" gives 0 and "12abc" gives 12, so a number is read from its leading digits and stops at
    // the first other character. "-3" keeps its sign.
    EXPECT_EQ(0, r.engine.CertDepth) << "not a number";
    EXPECT_EQ(12, r.engine.CompletesNeeded);
    // Sixteen characters in a 12-byte buffer leave room for 11 plus the terminator: "0123456789A".
    EXPECT_STREQ("0123456789A", r.strings.CharSet) << "cut to its 12-byte buffer";
    EXPECT_STREQ("Deutsch", r.strings.Language);
    // BakRing, RandSeed and TempDir come back lower-cased, while Editor below keeps its capitals.
    EXPECT_STREQ("d:\\backup\\secring.qel", r.engine.BakRing);
    EXPECT_STREQ("c:\\seed.bin", r.engine.RandSeed);
    EXPECT_STREQ("Alice Example", r.engine.MyName);
    EXPECT_STREQ("c:\\windows\\temp", r.engine.TempDir);
    EXPECT_EQ(0, r.frontEnd.EncryptEnabled);
    EXPECT_EQ(0, r.frontEnd.ShowAllRecipsEnabled);
    EXPECT_EQ(1, r.frontEnd.PKCSCompatEnabled);
    // SignEnabled was not written, so it keeps its default of 1 beside the switches that were.
    EXPECT_EQ(1, r.frontEnd.SignEnabled);
    EXPECT_EQ(1, r.frontEnd.ShowPassword);
    // "300 0 0" gives 0x2C: 300 is cut to its low byte, 44, and the first number lands in the
    // lowest byte. "0 128" gives 0x8000: the second number goes in the second byte, and the
    // missing third counts as 0.
    EXPECT_EQ(0x2Cu, r.frontEnd.BGColor);
    EXPECT_EQ(0x8000u, r.frontEnd.FGColor);
    EXPECT_EQ(12, r.frontEnd.MinLength);
    // MinNumChar was written under [QEL] instead of [QELW], so the default 0 stays; Armor under
    // [QELW] likewise changed nothing.
    EXPECT_EQ(0, r.frontEnd.MinNumChar);
    EXPECT_EQ(44, r.frontEnd.MAPIDelimitChar);
    EXPECT_STREQ("C:\\Tools\\Edit.EXE", r.frontEnd.Editor) << "kept as written";
    EXPECT_STREQ("EST5EDT", r.frontEnd.TZ);
    EXPECT_STREQ("0x12345678", r.frontEnd.CorporateAccessKeyID);
    // Pointer equality again: the engine reads the same buffer as the front end.
    EXPECT_EQ(r.frontEnd.CorporateAccessKeyID, r.engine.CorporateAccessKeyID);
}

TEST_F(SettingsTest, TextsLongerThanTheirBuffers)
{
    // 1000 characters exceed every buffer involved, so each value shows its own cut: 255 for
    // Comment, 127 for TZ and 255 for a ring path.
    std::string longText(1000, 'x');
    WriteIniValue("QEL", "Comment", longText.c_str());
    WriteIniValue("QELW", "TZ", longText.c_str());
    WriteIniValue("QELW", "EncryptFileSaveAsDefaultDir", ("C:\\" + longText).c_str());
    WriteIniValue("QELW", "PubRing1", ("C:\\" + longText).c_str());
    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    EXPECT_EQ(longText.substr(0, 255), r.strings.Comment);
    EXPECT_EQ(longText.substr(0, 127), r.strings.TZ);
    // Reserved1 still holds 0xCC, so the long texts wrote nothing into it.
    EXPECT_EQ((char)0xCC, r.strings.Reserved1[0]);
    // A directory setting naming nothing that exists falls back to the lowered program directory
    // instead of being cut and kept.
    EXPECT_EQ(Lower(ThisProgramDir()), r.strings.EncryptFileSaveAsDefaultDir) << "no such directory";
    // The ring path is cut to 255 characters, "c:\\" included, and lowered, although it names no
    // existing file.
    EXPECT_EQ(("c:\\" + longText).substr(0, 255), RecordText(&r.pubRingList, 0));
}

TEST_F(SettingsTest, DirectorySettings)
{
    TempDir existing;
    const std::string upper = existing.Path();
    // Each key tests one directory rule. Some settings accept an empty value and others fall back
    // to the program directory; a value must name something that exists; and a value shorter than
    // three characters is refused.
    WriteIniValue("QELW", "EncryptFileOpenDefaultDir", "");
    WriteIniValue("QELW", "EncryptFileSaveAsDefaultDir", "");
    WriteIniValue("QELW", "KeyFileOpenDefaultDir", "C:\\NO\\SUCH\\DIR");
    WriteIniValue("QELW", "DecryptFileOpenDefaultDir", "C:");
    WriteIniValue("QELW", "DecryptFileSaveAsDefaultDir", upper.c_str());
    WriteIniValue("QELW", "KeyFileSaveAsDefaultDir", "C:\\WINDOWS\\WIN.INI");  // a file counts too
    WriteIniValue("QELW", "GroupDefDir", "");
    WriteIniValue("QEL", "TempDir", "");

    SettingsRecord r;
    ASSERT_EQ(QEL_INI_FILLED, r.Get());
    const std::string dir = Lower(ThisProgramDir());
    // EncryptFileOpenDefaultDir and TempDir fall back when empty, while
    // EncryptFileSaveAsDefaultDir and GroupDefDir keep the empty text.
    EXPECT_EQ(dir, r.strings.EncryptFileOpenDefaultDir) << "empty not allowed";
    EXPECT_STREQ("", r.strings.EncryptFileSaveAsDefaultDir) << "empty allowed";
    EXPECT_EQ(dir, r.strings.KeyFileOpenDefaultDir) << "missing directory";
    // "C:" is refused for its length alone, whatever the drive holds.
    EXPECT_EQ(dir, r.strings.DecryptFileOpenDefaultDir) << "shorter than three characters";
    EXPECT_EQ(Lower(upper), r.strings.DecryptFileSaveAsDefaultDir);
    // The value names a file, not a directory, yet it is kept, only lowered.
    EXPECT_STREQ("c:\\windows\\win.ini", r.strings.KeyFileSaveAsDefaultDir);
    EXPECT_STREQ("", r.strings.GroupDefDir);
    EXPECT_EQ(dir, r.strings.TempDir);
}

// The feature switches by their spelling in the file, independent of the header's list
// (which spells each field and its key alike): every other one is switched off, so a
// misspelt key or a switch read into another field shows.
TEST_F(SettingsTest, FeatureSwitchKeysAndFields)
{
    static const char *const keys[] = {
        "EncryptEnabled", "SignEnabled", "EncrSignEnabled", "DecryptEnabled",
        "VerfSigEnabled", "KeyMgmtEnabled", "GenKeyEnabled", "AddKeyEnabled",
        "ExtractKeyEnabled", "RmvKeyEnabled", "RmvKeySigEnabled", "RevokeKeyEnabled",
        "DisableKeyEnabled", "ListPubKeysEnabled", "ListSecKeysEnabled", "FingerprintEnabled",
        "ChkKeySigEnabled", "EditKeyEnabled", "SignKeyEnabled", "EditKeyTrustEnabled",
        "WipeEnabled", "TextSourceEnabled", "CompressEnabled", "ArmorEnabled",
        "ClearsigEnabled", "SameNameEnabled", "ArmorLinesEnabled", "CommentEnabled",
        "IdeaOnlyEnabled", "MyNameEnabled", "MyEncryptToSelfNameEnabled",
        "EncryptToSelfEnabled", "PubringEnabled", "SecringEnabled", "NotaryEnabled",
        "RandseedEnabled", "BakRingEnabled", "CompletesEnabled", "MarginalsEnabled",
        "CertDepthEnabled", "ShowKeyDetailsEnabled", "ShowOnly1FKeysEnabled",
        "ShowpassEnabled", "MinLengthEnabled", "MinNumCharEnabled", "TempDirEnabled",
        "CharsetEnabled", "PKCSCompatEnabled", "AdvancedOptionsEnabled",
        "BackgroundColorEnabled", "TextColorEnabled", "EyesOnlyEnabledEncrypt",
        "EyesOnlyEnabledDecrypt", "SeparateSignatureEnabledSign",
        "SeparateSignatureEnabledVerify", "SeparateSignatureEnabledDecrypt",
        "DiscardPlaintextEnabled", "WriteLogFileEnabled", "TimeZoneSettingEnabled",
        "DisplayFontBoldEnabled", "ShowAllRecipsEnabled",
    };
// SWITCH_FIELD turns the header's list into name and member-pointer pairs in the header's order,
// so the keys table can be matched against it index by index.
#define SWITCH_FIELD(name) {#name, &FrontEndOptions::name},
    static const struct { const char *name; LONG FrontEndOptions::*field; } fields[] = {
        QEL_FEATURE_SWITCHES(SWITCH_FIELD)};
#undef SWITCH_FIELD
    const size_t count = sizeof keys / sizeof keys[0];
    // Equal counts and equal names at each index prove that the file spellings and the header's
    // list agree in order. The loops below rely on keys[i] and fields[i] naming the same switch.
    ASSERT_EQ(count, sizeof fields / sizeof fields[0]) << "switches in the file and in the header's list";
    for (size_t i = 0; i < count; i++)
        EXPECT_STREQ(fields[i].name, keys[i]) << "switch " << i + 1 << " of the header's list";
    // The two passes swap which half is off: pass 0 turns off the even indices and pass 1 the odd
    // ones. Every switch is thus seen both on and off, and a field read from a neighbour's key
    // shows a wrong value.
    for (size_t parity = 0; parity < 2; parity++) {
        for (size_t i = 0; i < count; i++)
            WriteIniValue("QELW", keys[i], i % 2 == parity ? "off" : "on");
        SettingsRecord r;
        ASSERT_EQ(QEL_INI_FILLED, r.Get());
        for (size_t i = 0; i < count; i++)
            EXPECT_EQ(i % 2 == parity ? 0 : 1, r.frontEnd.*fields[i].field) << keys[i];
        // ShowAdvOptions is not a switch and is never written, so its default 0 shows the last
        // switch did not spill into it.
        EXPECT_EQ(0, r.frontEnd.ShowAdvOptions) << "the field after the switches";
    }
}
