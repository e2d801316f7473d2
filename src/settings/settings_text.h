// The text forms of the settings file and the paths made from them, without any platform
// call, so that they also build natively for fuzzing.
#ifndef QEL_SETTINGS_SETTINGS_TEXT_H
#define QEL_SETTINGS_SETTINGS_TEXT_H

#include <stddef.h>
#include <stdint.h>

// The two sections of the settings file.
#define ENGINE_SECTION "QEL"      // the engine's options
#define FRONT_END_SECTION "QELW"  // the front end's: switches, colours, directories, path lists

#define SWITCH_TEXT_SIZE 5   // a switch value is read into this many bytes: "on", "off", cut
#define COLOR_TEXT_SIZE 128
#define ROOT_DIR_LENGTH 3    // the length of a root such as c:\ (the shortest directory kept)

// A switch value read into SWITCH_TEXT_SIZE bytes: 1 for exactly "on", 0 for anything else.
int32_t SwitchValue(const char *text);

// A number value: an optional sign and decimal digits (wrapping at 32 bits); text
// that does not begin with a number gives 0.
int32_t ParseIniNumber(const char *text);

// "R G B" into red | green << 8 | blue << 16; each number keeps its low 8 bits, and a
// number the text ends before is 0.
uint32_t ParseColor(const char *text);
// The colour form of bits 0-23 ("255 255 255"); text holds COLOR_TEXT_SIZE bytes.
void FormatColor(char *text, uint32_t value);

// Cuts text at its last backslash (the backslash becomes the terminator). false, with
// text unchanged, when it holds none.
bool CutAtLastBackslash(char *text);

// dir + "\" + fileName, with no backslash added when dir is as long as a root such as
// c:\ ; cut to size.
void JoinRingPath(char *out, size_t size, const char *dir, const char *fileName);

// The directory of a keyring path: c:\keys\pub.pubkr gives c:\keys, c:\pub.pubkr gives c:\ .
// false when the path is null or has no backslash (out unchanged).
bool DirectoryOfPath(char *out, size_t size, const char *path);

// The prefix of the help paths: dir with a backslash appended unless it ends in one or is
// empty; cut to size.
void HelpPathPrefix(char *out, size_t size, const char *dir);

#endif
