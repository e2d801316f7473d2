// Bringing the settings file up to date before GetIniData reads it: the override file
// "beqel.ini" is applied at every start, and a missing settings file is made from the
// first older settings file found. All of these files live in the Windows directory.
// Neither step shows a message of its own or reports a result. A settings file that either
// step made but could not write whole is removed again, so that the next start tries anew.
#ifndef QEL_SETTINGS_MIGRATE_H
#define QEL_SETTINGS_MIGRATE_H

// Copies every entry of the [QEL] and [QELW] sections of beqel.ini into QELW_32.INI (an
// empty value deletes the key there). Returns the section the file's last header named
// ("" for any other header, or for none), or null when there was no file to read. When
// there was no settings file and a value could not be written, the file that the writes
// before made is removed.
const char *ApplyOverrideFile(void);

// When QELW_32.INI does not exist: copies qelw_16.ini byte for byte, or else converts
// vqelw40_32.ini or else vqelw40.ini. A copy that failed is removed.
void MigrateOldSettings(void);

// Copies an older settings file line by line with its section headers renamed. false when
// one of the two files failed to open, or when a read, a write or the close of the new
// file failed (the new file is then removed).
bool ConvertOldSettingsFile(const char *oldPath, const char *newPath);

#endif
