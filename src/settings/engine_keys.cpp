// The keys of [QEL], the engine's options: one table that GetIniData reads, PutIniData
// writes and SetKeySettings writes a part of, each in the table's order (the order of the
// writes decides the order of the keys in a new file).
#include <stdio.h>
#include "settings/settings_keys.h"

#define ARMOR_LINE_BYTES 48  // the bytes of a message one armour line holds

// How a key's value is kept in the file and in the engine's record.
enum EngineKind {
    ENGINE_SWITCH,       // "on" or "off"
    ENGINE_NUMBER,       // decimal
    ENGINE_ARMOR_LINES,  // a number of lines in the file, ARMOR_LINE_BYTES each in the field
    ENGINE_TEXT,         // read into its buffer, the field pointing at it; written from the field
};

enum WrittenBy {
    PUT_INI_DATA,           // only PutIniData writes the key
    ALSO_SET_KEY_SETTINGS,  // SetKeySettings writes it too
};

struct EngineSetting {
    const char *key;
    EngineKind kind;
    WrittenBy writtenBy;
    LONG EngineOptions::*value;  // switches and numbers
    LONG defaultValue;           // numbers
    char *EngineOptions::*text;  // texts
    StringBuffer buffer;         // texts
    const char *defaultText;     // switches and texts
    bool defaultInProgramDir;    // texts: the default is ProgramDir followed by defaultText
    TextForm form;               // texts
};

#define SWITCH_KEY(name, defaultText) \
    {#name, ENGINE_SWITCH, PUT_INI_DATA, &EngineOptions::name, 0, NULL, {0, 0}, defaultText, \
     false, TEXT_AS_READ}
#define NUMBER_KEY(name, defaultValue, writtenBy) \
    {#name, ENGINE_NUMBER, writtenBy, &EngineOptions::name, defaultValue, NULL, {0, 0}, NULL, \
     false, TEXT_AS_READ}
#define TEXT_KEY(name, defaultText, form, writtenBy) \
    {#name, ENGINE_TEXT, writtenBy, NULL, 0, &EngineOptions::name, STRING_BUFFER(name), \
     defaultText, false, form}
#define TEXT_KEY_IN_PROGRAM_DIR(name, fileName, form, writtenBy) \
    {#name, ENGINE_TEXT, writtenBy, NULL, 0, &EngineOptions::name, STRING_BUFFER(name), \
     "\\" fileName, true, form}

// Read and written in this order.
static const EngineSetting EngineSettings[] = {
    SWITCH_KEY(Armor, "on"),
    SWITCH_KEY(TextMode, "off"),
    SWITCH_KEY(ClearSig, "off"),
    SWITCH_KEY(Compress, "on"),
    SWITCH_KEY(EncryptToSelf, "off"),
    {"ArmorLines", ENGINE_ARMOR_LINES, PUT_INI_DATA, &EngineOptions::ArmorBytes, 0, NULL, {0, 0},
     NULL, false, TEXT_AS_READ},
    NUMBER_KEY(PkcsCompat, 2, PUT_INI_DATA),
    NUMBER_KEY(CertDepth, 4, ALSO_SET_KEY_SETTINGS),
    NUMBER_KEY(MarginalsNeeded, 2, ALSO_SET_KEY_SETTINGS),
    NUMBER_KEY(CompletesNeeded, 1, ALSO_SET_KEY_SETTINGS),
    TEXT_KEY(BakRing, "a:\\secring.qel", TEXT_LOWER_CASED, ALSO_SET_KEY_SETTINGS),
    TEXT_KEY(CharSet, "noconv", TEXT_AS_READ, PUT_INI_DATA),
    TEXT_KEY(Comment, "", TEXT_AS_READ, PUT_INI_DATA),
    TEXT_KEY_IN_PROGRAM_DIR(RandSeed, "randseed.bin", TEXT_LOWER_CASED, ALSO_SET_KEY_SETTINGS),
    TEXT_KEY(MyName, "", TEXT_AS_READ, PUT_INI_DATA),
    TEXT_KEY(MyEncryptToSelfName, "John Q. Public", TEXT_AS_READ, PUT_INI_DATA),
    TEXT_KEY(TempDir, "", TEXT_DIRECTORY, PUT_INI_DATA),
    TEXT_KEY(Language, "English", TEXT_AS_READ, PUT_INI_DATA),
};

#undef SWITCH_KEY
#undef NUMBER_KEY
#undef TEXT_KEY
#undef TEXT_KEY_IN_PROGRAM_DIR

static void ReadEngineText(const EngineSetting &s, EngineOptions *engine, IniStrings *strings)
{
    char defaultText[PROGRAM_DIR_SIZE];
    snprintf(defaultText, sizeof defaultText, "%s%s", s.defaultInProgramDir ? ProgramDir : "",
             s.defaultText);
    char *buffer = s.buffer.In(strings);
    ReadIniText(ENGINE_SECTION, s.key, defaultText, buffer, s.buffer.size, s.form);
    engine->*s.text = buffer;
}

static void ReadEngineSetting(const EngineSetting &s, EngineOptions *engine, IniStrings *strings)
{
    switch (s.kind) {
    case ENGINE_SWITCH:
        ReadIniBool(ENGINE_SECTION, s.key, s.defaultText, &(engine->*s.value));
        break;
    case ENGINE_NUMBER:
        ReadIniInt(ENGINE_SECTION, s.key, s.defaultValue, &(engine->*s.value));
        break;
    case ENGINE_ARMOR_LINES: {
        LONG lines;
        ReadIniInt(ENGINE_SECTION, s.key, s.defaultValue, &lines);
        engine->*s.value = (LONG)((DWORD)lines * ARMOR_LINE_BYTES);
        break;
    }
    case ENGINE_TEXT:
        ReadEngineText(s, engine, strings);
        break;
    }
}

void ReadEngineSettings(EngineOptions *engine, IniStrings *strings)
{
    for (const EngineSetting &s : EngineSettings)
        ReadEngineSetting(s, engine, strings);
}

static void WriteEngineSetting(const EngineSetting &s, const EngineOptions *engine)
{
    switch (s.kind) {
    case ENGINE_SWITCH:
        WriteIniBool(ENGINE_SECTION, s.key, engine->*s.value);
        break;
    case ENGINE_NUMBER:
        WriteIniInt(ENGINE_SECTION, s.key, engine->*s.value);
        break;
    case ENGINE_ARMOR_LINES:
        WriteIniInt(ENGINE_SECTION, s.key, (LONG)((DWORD)(engine->*s.value) / ARMOR_LINE_BYTES));
        break;
    case ENGINE_TEXT:
        WriteIniString(ENGINE_SECTION, s.key, engine->*s.text);
        break;
    }
}

void WriteEngineSettings(const EngineOptions *engine, EngineKeys which)
{
    for (const EngineSetting &s : EngineSettings)
        if (which == ALL_ENGINE_KEYS || s.writtenBy == ALSO_SET_KEY_SETTINGS)
            WriteEngineSetting(s, engine);
}
