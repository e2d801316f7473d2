// SetDefaultDir and SetKeySettings: the two small subsets of the settings written back
// without the rest.
#include <string.h>
#include "common/text.h"
#include "settings/settings.h"

// The directory fields an operation's open and save-as dialogs remember.
struct DialogDirectories {
    const char *operation;
    const char *openKey;
    char *FrontEndOptions::*openField;
    const char *saveAsKey;
    char *FrontEndOptions::*saveAsField;
};

static const DialogDirectories Operations[] = {
    {"Encrypt", "EncryptFileOpenDefaultDir", &FrontEndOptions::EncryptFileOpenDefaultDir,
     "EncryptFileSaveAsDefaultDir", &FrontEndOptions::EncryptFileSaveAsDefaultDir},
    {"Decrypt", "DecryptFileOpenDefaultDir", &FrontEndOptions::DecryptFileOpenDefaultDir,
     "DecryptFileSaveAsDefaultDir", &FrontEndOptions::DecryptFileSaveAsDefaultDir},
    {"Key", "KeyFileOpenDefaultDir", &FrontEndOptions::KeyFileOpenDefaultDir,
     "KeyFileSaveAsDefaultDir", &FrontEndOptions::KeyFileSaveAsDefaultDir},
};

void WINAPI SetDefaultDir(const char *directory, const char *operation, LONG saveAs,
                          FrontEndOptions *frontEnd)
{
    for (const DialogDirectories &op : Operations) {
        if (strcmp(operation, op.operation) != 0)
            continue;
        const char *key = saveAs ? op.saveAsKey : op.openKey;
        char *buffer = frontEnd->*(saveAs ? op.saveAsField : op.openField);
        // the buffers hold 255 characters; the text is kept as given otherwise
        CopyText(buffer, directory, PROGRAM_DIR_SIZE);
        // before any GetIniData there is no current section: these keys belong in [QELW]
        if (CurrentSection[0] == '\0')
            SetCurrentSection("QELW");
        WriteIniString(key, buffer);
        return;
    }
}

LONG WINAPI SetKeySettings(HWND, EngineOptions *engine, FrontEndOptions *frontEnd,
                           RecList *pubRingList, RecList *secRingList, RecList *notaryList,
                           IniStrings *strings)
{
    SettingsPointers = {engine, frontEnd, pubRingList, secRingList, notaryList, strings};
    SetCurrentSection("QEL");
    WriteIniInt("CertDepth", engine->CertDepth);
    WriteIniInt("MarginalsNeeded", engine->MarginalsNeeded);
    WriteIniInt("CompletesNeeded", engine->CompletesNeeded);
    WriteIniString("BakRing", engine->BakRing);
    WriteIniString("RandSeed", engine->RandSeed);
    SetCurrentSection("QELW");
    return WriteRingLists(pubRingList, secRingList, notaryList);
}
