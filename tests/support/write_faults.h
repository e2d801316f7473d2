// Fails the Nth file write of a module, as a full disk would, so that a test can walk an
// operation through every point at which a write can fail (the Nth write, flush, close or
// move for N = 1, 2, ... until a run meets no failure).
//
// The calls are counted in the module's import table: the C runtime's stream writes
// (fwrite, fputs, fputc, vfprintf, fflush, fclose) and KERNEL32's file calls that write
// (WritePrivateProfileStringA, MoveFileExA). Only the functions a test names are
// counted, in one count across them all; writes to the standard streams are neither counted
// nor failed. A failing call reports ENOSPC (errno) or ERROR_DISK_FULL (GetLastError) and
// does what a full disk does:
//   fwrite, fputs   write the first half of what they were given, then fail;
//   fputc, vfprintf write nothing;
//   fflush, fclose  lose the bytes still buffered (fclose still closes the stream);
//   WritePrivateProfileStringA and MoveFileExA change nothing.
// One WriteFaults at a time; the import entries are put back when it goes.
#ifndef QEL_TEST_WRITE_FAULTS_H
#define QEL_TEST_WRITE_FAULTS_H

#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "iat_patch.h"

enum FaultPersistence {
    FAULT_ONCE,   // only call N fails: a passing fault
    FAULT_STAYS,  // call N and every later one fail: a disk that stays full
};

class WriteFaults {
public:
    // failAt: the number of the call that fails (1 for the first; 0 for none).
    WriteFaults(HMODULE module, const std::vector<std::string> &functions, int failAt,
                FaultPersistence persistence);
    ~WriteFaults();
    WriteFaults(const WriteFaults &) = delete;
    WriteFaults &operator=(const WriteFaults &) = delete;

    // The named functions that the module does not import (nothing counts them).
    const std::vector<std::string> &Missing() const { return missing_; }
    int Calls() const;    // the counted calls so far
    bool Failed() const;  // whether a call was made to fail
    // The functions of the counted calls so far, in order: call N is CallNames()[N - 1].
    const std::vector<std::string> &CallNames() const;

private:
    std::vector<std::unique_ptr<ImportPatch>> patches_;
    std::vector<std::string> missing_;
};

// Every function above by name: a walk over them all leaves no write of the module out.
extern const std::vector<std::string> AllFileWrites;

// The walk: for failAt = 1, 2, ..., setup() (no faults), run() with call failAt failing, then
// check(failAt, failed) with the faults removed; it ends after the first run in which no call
// failed (that run is checked too, with failed false). Returns the number of failure points
// (the runs in which a call failed); -1 when a named function is not imported (a test
// failure is recorded) or when the walk found no end within FAULT_WALK_LIMIT points.
enum { FAULT_WALK_LIMIT = 10000 };
int WalkWriteFaults(HMODULE module, const std::vector<std::string> &functions,
                    FaultPersistence persistence, const std::function<void()> &setup,
                    const std::function<void()> &run,
                    const std::function<void(int failAt, bool failed)> &check);

// One line in the test's output with the number of failure points a walk went through.
void PrintWalk(const char *operation, FaultPersistence persistence, int points);

#endif
