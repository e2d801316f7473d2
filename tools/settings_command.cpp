// qelhost settings [--install FILE]: GetIniData with the version handshake, as the main
// program calls it at its start, and every field of the three settings records printed by
// name.
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <memory>
#include "host_commands.h"
#include "host_exit.h"
#include "host_settings.h"

// FieldKind decides how PrintField reads the bytes at a field's offset. NUMBER and SWITCH read one
// LONG, COLOR reads a LONG split into its low three bytes, TEXT reads a char pointer, HEAD reads
// an embedded KeyringList, BYTES reads four single bytes, and RESERVED reads count consecutive
// 32-bit values.
enum FieldKind { NUMBER, SWITCH, TEXT, COLOR, HEAD, BYTES, RESERVED };

// Describes one printable member of a settings record: the name to print, the member's byte offset
// within its record, and how to read it.
struct Field {
    const char *name;
    size_t offset;
    FieldKind kind;
    int count;  // RESERVED: how many 32-bit fields
};

// ENGINE stringizes the member, so the printed name always matches the member it reads. Reserved26
// and Reserved36 are written out by hand to give counts of 6 and 14, so they print that many
// values.
#define ENGINE(name, kind) {#name, offsetof(EngineOptions, name), kind, 1}
static const Field EngineFields[] = {
    ENGINE(TextMode, SWITCH), ENGINE(ClearSig, SWITCH), ENGINE(Compress, SWITCH),
    ENGINE(PkcsCompat, NUMBER), ENGINE(EncryptToSelf, SWITCH), ENGINE(Armor, SWITCH),
    ENGINE(ArmorBytes, NUMBER), ENGINE(Comment, TEXT), ENGINE(CertDepth, NUMBER),
    ENGINE(CompletesNeeded, NUMBER), ENGINE(MarginalsNeeded, NUMBER),
    ENGINE(PubRingHead, HEAD), ENGINE(NotaryHead, HEAD), ENGINE(SecRingHead, HEAD),
    ENGINE(RandSeed, TEXT), ENGINE(BakRing, TEXT), ENGINE(MyName, TEXT),
    ENGINE(MyEncryptToSelfName, TEXT), ENGINE(TempDir, TEXT), ENGINE(CharSet, TEXT),
    ENGINE(Language, TEXT), ENGINE(Reserved25, BYTES),
    {"Reserved26", offsetof(EngineOptions, Reserved26), RESERVED, 6},
    ENGINE(CertificationAuthorityKeyID, TEXT), ENGINE(Reserved33, RESERVED),
    ENGINE(CorporateAccessKeyID, TEXT), ENGINE(Reserved35, RESERVED),
    {"Reserved36", offsetof(EngineOptions, Reserved36), RESERVED, 14},
};
#undef ENGINE

// The trailing comma lets the table expand QEL_FEATURE_SWITCHES through FRONT_SWITCH. Each feature
// switch it names becomes a SWITCH row ahead of the other front-end fields.
#define FRONT(name, kind) {#name, offsetof(FrontEndOptions, name), kind, 1},
#define FRONT_SWITCH(name) FRONT(name, SWITCH)
static const Field FrontEndFields[] = {
    QEL_FEATURE_SWITCHES(FRONT_SWITCH)
    FRONT(BGColor, COLOR) FRONT(FGColor, COLOR) FRONT(ShowAdvOptions, SWITCH)
    FRONT(ShowKeyDetails, SWITCH) FRONT(SameNameIfDifferentDirs, SWITCH)
    FRONT(PubRingCount, NUMBER) FRONT(SecRingCount, NUMBER) FRONT(NotaryCount, NUMBER)
    FRONT(EncryptFileOpenDefaultDir, TEXT) FRONT(EncryptFileSaveAsDefaultDir, TEXT)
    FRONT(DecryptFileOpenDefaultDir, TEXT) FRONT(DecryptFileSaveAsDefaultDir, TEXT)
    FRONT(KeyFileOpenDefaultDir, TEXT) FRONT(KeyFileSaveAsDefaultDir, TEXT)
    FRONT(CorporateAccessKeyID, TEXT) FRONT(CertificationAuthorityKeyID, TEXT)
    FRONT(TZ, TEXT) FRONT(Editor, TEXT) FRONT(GroupDefDir, TEXT)
    FRONT(EyesOnlyEncrypt, SWITCH) FRONT(EyesOnlyDecrypt, SWITCH) FRONT(IdeaOnly, SWITCH)
    FRONT(WipeInputFile, SWITCH) FRONT(SeparateSignatureSign, SWITCH)
    FRONT(SeparateSignatureVerify, SWITCH) FRONT(SeparateSignatureDecrypt, SWITCH)
    FRONT(DiscardPlaintext, SWITCH) FRONT(SignatureActionCode, NUMBER)
    FRONT(ShowPassword, SWITCH) FRONT(ShowOnly1FKeys, SWITCH) FRONT(MinLength, NUMBER)
    FRONT(MinNumChar, NUMBER) FRONT(WriteLogFile, SWITCH) FRONT(QuitAfterCmdLineExec, SWITCH)
    FRONT(DisplayFontBold, SWITCH) FRONT(ShowAllRecips, SWITCH) FRONT(MAPIDelimitChar, NUMBER)
};
#undef FRONT_SWITCH
#undef FRONT

// The buffers the library fills (1 and 4 are the program's own).
#define BUFFER(name) {#name, offsetof(IniStrings, name), sizeof(((IniStrings *)0)->name)}
// sizeof on the member of a null-pointer expression is never evaluated, so it gives the array's
// size without touching memory. PrintSettings uses that size as the %.*s precision, so a buffer
// with no terminator prints no further than its end.
static const struct { const char *name; size_t offset, size; } StringBuffers[] = {
    BUFFER(MyName), BUFFER(MyEncryptToSelfName), BUFFER(BakRing), BUFFER(CharSet),
    BUFFER(Comment), BUFFER(RandSeed), BUFFER(TempDir), BUFFER(Language),
    BUFFER(EncryptFileOpenDefaultDir), BUFFER(EncryptFileSaveAsDefaultDir),
    BUFFER(DecryptFileOpenDefaultDir), BUFFER(DecryptFileSaveAsDefaultDir),
    BUFFER(KeyFileOpenDefaultDir), BUFFER(KeyFileSaveAsDefaultDir), BUFFER(TZ),
    BUFFER(Editor), BUFFER(GroupDefDir), BUFFER(CorporateAccessKeyID),
    BUFFER(CertificationAuthorityKeyID),
};
#undef BUFFER

static void PrintField(const char *record, const Field &f)
{
    // A LONG is copied in for every kind, which avoids an aligned read. TEXT, HEAD and BYTES
    // ignore that value and read at the offset themselves.
    const char *at = record + f.offset;
    LONG value;
    memcpy(&value, at, sizeof value);
    switch (f.kind) {
    case NUMBER:
        printf("  %s = %ld\n", f.name, (long)value);
        break;
    case SWITCH:
        // Only exactly 1 counts as on; for example, a stored 2 prints "2 (off)".
        printf("  %s = %ld (%s)\n", f.name, (long)value, value == 1 ? "on" : "off");
        break;
    case TEXT: {
        // The record stores a pointer here. A null pointer prints as (null) without quotes, and
        // any other string prints in quotes.
        const char *text = *(char *const *)at;
        printf("  %s = %s%s%s\n", f.name, text ? "\"" : "", text ? text : "(null)", text ? "\"" : "");
        break;
    }
    case COLOR:
        // The low byte prints first, so 0x00FF8040 prints "(64 128 255)".
        printf("  %s = 0x%06lX (%lu %lu %lu)\n", f.name, (unsigned long)value,
               (unsigned long)(value & 0xFF), (unsigned long)((value >> 8) & 0xFF),
               (unsigned long)((value >> 16) & 0xFF));
        break;
    case HEAD: {
        // The list head sits inside the record itself. Its Data prints first, then each Next
        // node's Data follows, comma separated, until a null Next.
        const KeyringList *head = (const KeyringList *)at;
        printf("  %s = \"%s\"", f.name, head->Data ? head->Data : "(null)");
        for (const KeyringList *next = head->Next; next; next = next->Next)
            printf(", \"%s\"", next->Data);
        printf("\n");
        break;
    }
    case BYTES:
        // Each byte is cast to BYTE so values above 127 print as 128..255 rather than as
        // negatives.
        printf("  %s = %u %u %u %u\n", f.name, (BYTE)at[0], (BYTE)at[1], (BYTE)at[2], (BYTE)at[3]);
        break;
    case RESERVED:
        printf("  %s =", f.name);
        for (int i = 0; i < f.count; i++) {
            // Values are read 4 bytes apart from the field's start. For example, Reserved26 with
            // count 6 prints the 24 bytes at its offset as six numbers.
            memcpy(&value, at + 4 * i, sizeof value);
            printf(" %ld", (long)value);
        }
        printf("\n");
        break;
    }
}

static void PrintList(const QelDll &dll, const char *name, RecList *list)
{
    RecNode *node = NULL;
    char *data = NULL;
    // The header count comes from RecCount. The list's first/last flag is set before the walk, and
    // NextRec then fills node and data on each call until it returns zero.
    printf("%s (%ld):\n", name, (long)dll.RecCount(list));
    dll.SetFirstLastFlag(list);
    while (dll.NextRec(list, &node, &data))
        printf("  \"%s\"\n", data);
}

// Prints the records to stdout; returns GetIniData's result.
static LONG PrintSettings(const QelDll &dll)
{
    static HostSettings settings;  // the text fields point into it
    LONG result = ReadHostSettings(dll, &settings);
    // Only a filled result is printed; when the version is refused, nothing prints here and
    // RunSettings reports the result.
    if (result == QEL_INI_FILLED) {
        printf("EngineOptions:\n");
        for (const Field &f : EngineFields)
            PrintField((const char *)&settings.engine, f);
        printf("FrontEndOptions:\n");
        for (const Field &f : FrontEndFields)
            PrintField((const char *)&settings.frontEnd, f);
        printf("IniStrings:\n");
        for (const auto &b : StringBuffers)
            printf("  %s[%u] = \"%.*s\"\n", b.name, (unsigned)b.size, (int)b.size,
                   (const char *)&settings.strings + b.offset);
        PrintList(dll, "PubRingList", &settings.pubRings);
        PrintList(dll, "SecRingList", &settings.secRings);
        PrintList(dll, "NotaryList", &settings.notaries);
    }
    // Runs for every result, so the lists ReadHostSettings started are freed even when GetIniData
    // refused the version.
    FreeHostSettings(dll, &settings);
    return result;
}

// Puts a settings file in the Windows directory as QELW_32.INI, replacing the one there.
static bool InstallSettingsFile(const char *path)
{
    char target[MAX_PATH];
    // Keeps 16 characters spare for a backslash, "QELW_32.INI" and the terminator. A result of 0
    // is a failure, and one at or above the limit means the directory did not fit.
    UINT n = GetWindowsDirectoryA(target, MAX_PATH - 16);
    if (n == 0 || n >= MAX_PATH - 16)
        return false;
    // A backslash is added only when the directory lacks one, so "C:\WINDOWS" becomes
    // "C:\WINDOWS\QELW_32.INI".
    snprintf(target + n, sizeof target - n, "%sQELW_32.INI", target[n - 1] == '\\' ? "" : "\\");
    // Clears attributes such as read-only so CopyFileA can overwrite an existing file. Its result
    // is ignored because the target may not exist yet.
    SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
    if (!CopyFileA(path, target, FALSE)) {
        fprintf(stderr, "cannot copy %s to %s\n", path, target);
        return false;
    }
    // the profile functions may hold the old file: drop their copy
    WritePrivateProfileStringA(NULL, NULL, NULL, "QELW_32.INI");
    return true;
}

static int RunSettings(const QelDll &dll, const TextOption &install)
{
    // The install runs first so that GetIniData below reads the newly copied file. A failed copy
    // stops the command before anything else runs.
    if (install.given && !InstallSettingsFile(install.text.c_str()))
        return EXIT_FAILED;
    // Each export PrintSettings uses is checked first. Any missing one ends the command with
    // EXIT_NO_DLL.
    if (!HaveExport((void *)dll.GetIniData, "GetIniData") ||
        !HaveExport((void *)dll.StartList, "StartList") ||
        !HaveExport((void *)dll.NextRec, "NextRec"))
        return EXIT_NO_DLL;
    LONG result = PrintSettings(dll);
    printf("result %ld (%s)\n", (long)result,
           result == QEL_INI_FILLED ? "filled" : "version refused");
    return result == QEL_INI_FILLED ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddSettingsCommand(CLI::App &host)
{
    // The parse callback and the run closure share one TextOption. Both outlive this function, so
    // whatever --install records during parsing is what RunSettings sees.
    auto install = std::make_shared<TextOption>();
    CLI::App *app = host.add_subcommand(
        "settings", "GetIniData as the main program calls it at start, and every field of the settings");
    app->add_option_function<std::string>("--install", [install](const std::string &path) {
           install->text = path;
           install->given = true;
       }, "first copy this settings file into the Windows folder as QELW_32.INI")
        ->type_name("SETTINGS.INI");
    return {app, [install](const QelDll &dll) { return RunSettings(dll, *install); }, false, true};
}
