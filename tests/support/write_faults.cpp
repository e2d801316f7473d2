#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <gtest/gtest.h>
#include "write_faults.h"

// ---- the count ---------------------------------------------------------------------------

static struct {
    // The counted call to fail, from 1. A value of 0 means none fails.
    int failAt;
    FaultPersistence persistence;
    int calls;
    bool failed;
    std::vector<std::string> names;  // of the calls counted, in order
} Count;

// Counts one call of the function named; true when this one is to fail.
static bool NextCallFails(const char *function)
{
    Count.calls++;
    Count.names.push_back(function);
    // Example with failAt 3: FAULT_ONCE fails only the third counted call, and FAULT_STAYS fails
    // the third and every later one.
    bool fails = Count.failAt > 0 && (Count.calls == Count.failAt ||
                                      (Count.persistence == FAULT_STAYS && Count.calls > Count.failAt));
    if (fails)
        Count.failed = true;
    return fails;
}

static bool Counted(FILE *f)
{
    // The standard streams are passed through uncounted, so console output neither advances the
    // count nor fails.
    return f && f != stdin && f != stdout && f != stderr;
}

// ---- the system's own functions --------------------------------------------------------

// Taken from the DLLs themselves: an address taken in this program could be a stub that
// jumps through an import entry that is patched.
static FARPROC Real(const char *dll, const char *function)
{
    return GetProcAddress(GetModuleHandleA(dll), function);
}

typedef size_t(__cdecl *FwriteFn)(const void *, size_t, size_t, FILE *);
typedef int(__cdecl *FputsFn)(const char *, FILE *);
typedef int(__cdecl *FputcFn)(int, FILE *);
typedef int(__cdecl *VfprintfFn)(FILE *, const char *, va_list);
typedef int(__cdecl *StreamFn)(FILE *);
typedef BOOL(WINAPI *WriteProfileFn)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);
typedef BOOL(WINAPI *MoveFn)(LPCSTR, LPCSTR, DWORD);

static const char Crt[] = "msvcrt.dll", Kernel[] = "KERNEL32.dll";
static const FwriteFn RealFwrite = (FwriteFn)(void *)Real(Crt, "fwrite");
static const FputsFn RealFputs = (FputsFn)(void *)Real(Crt, "fputs");
static const FputcFn RealFputc = (FputcFn)(void *)Real(Crt, "fputc");
static const VfprintfFn RealVfprintf = (VfprintfFn)(void *)Real(Crt, "vfprintf");
static const StreamFn RealFflush = (StreamFn)(void *)Real(Crt, "fflush");
static const StreamFn RealFclose = (StreamFn)(void *)Real(Crt, "fclose");
static const WriteProfileFn RealWriteProfile = (WriteProfileFn)(void *)Real(Kernel, "WritePrivateProfileStringA");
static const MoveFn RealMove = (MoveFn)(void *)Real(Kernel, "MoveFileExA");

// ---- the failing calls -----------------------------------------------------------------

// What a stream that met a full disk shows: its error flag set, errno ENOSPC.
static void MarkFailed(FILE *f)
{
    // Sets the msvcrt FILE error flag so ferror reports the failure on this stream afterwards.
    f->_flag |= _IOERR;
    errno = ENOSPC;
}

// The bytes waiting in the stream's buffer, gone as they are when the disk refuses them.
static void DropBuffered(FILE *f)
{
    // Only a stream in write mode has pending output. Resetting the pointer and count means the
    // buffered bytes never reach the file.
    if (f->_flag & _IOWRT) {
        f->_ptr = f->_base;
        f->_cnt = 0;
    }
}

static size_t __cdecl FaultFwrite(const void *data, size_t size, size_t n, FILE *f)
{
    if (!Counted(f) || !NextCallFails("fwrite"))
        return RealFwrite(data, size, n, f);
    // A short write: for n 10, five items go out and 5 is returned.
    size_t written = RealFwrite(data, size, n / 2, f);
    MarkFailed(f);
    return written;
}

static int __cdecl FaultFputs(const char *text, FILE *f)
{
    if (!Counted(f) || !NextCallFails("fputs"))
        return RealFputs(text, f);
    // Half the text is written before EOF, so a partial line can reach the file.
    RealFwrite(text, 1, strlen(text) / 2, f);
    MarkFailed(f);
    return EOF;
}

static int __cdecl FaultFputc(int c, FILE *f)
{
    if (!Counted(f) || !NextCallFails("fputc"))
        return RealFputc(c, f);
    MarkFailed(f);
    return EOF;
}

static int __cdecl FaultVfprintf(FILE *f, const char *format, va_list args)
{
    if (!Counted(f) || !NextCallFails("vfprintf"))
        return RealVfprintf(f, format, args);
    MarkFailed(f);
    return -1;
}

static int __cdecl FaultFflush(FILE *f)
{
    if (!Counted(f) || !NextCallFails("fflush"))
        return RealFflush(f);
    DropBuffered(f);
    MarkFailed(f);
    return EOF;
}

static int __cdecl FaultFclose(FILE *f)
{
    if (!Counted(f) || !NextCallFails("fclose"))
        return RealFclose(f);
    DropBuffered(f);
    // Closed anyway, and errno is set afterwards so the real call cannot overwrite ENOSPC.
    RealFclose(f);  // the handle is released all the same
    errno = ENOSPC;
    return EOF;
}

static BOOL DiskFull()
{
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

static BOOL WINAPI FaultWriteProfile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    // Takes no stream, so every call is counted.
    return NextCallFails("WritePrivateProfileStringA") ? DiskFull() : RealWriteProfile(section, key, value, file);
}

static BOOL WINAPI FaultMove(LPCSTR from, LPCSTR to, DWORD flags)
{
    return NextCallFails("MoveFileExA") ? DiskFull() : RealMove(from, to, flags);
}

// ---- the patches -----------------------------------------------------------------------

static const struct {
    const char *dll, *function;
    void *replacement;
} Faultable[] = {
    {Crt, "fwrite", (void *)&FaultFwrite},
    {Crt, "fputs", (void *)&FaultFputs},
    {Crt, "fputc", (void *)&FaultFputc},
    {Crt, "vfprintf", (void *)&FaultVfprintf},
    {Crt, "fflush", (void *)&FaultFflush},
    {Crt, "fclose", (void *)&FaultFclose},
    {Kernel, "WritePrivateProfileStringA", (void *)&FaultWriteProfile},
    {Kernel, "MoveFileExA", (void *)&FaultMove},
};

const std::vector<std::string> AllFileWrites = [] {
    std::vector<std::string> names;
    for (const auto &f : Faultable)
        names.push_back(f.function);
    return names;
}();

WriteFaults::WriteFaults(HMODULE module, const std::vector<std::string> &functions, int failAt,
                         FaultPersistence persistence)
{
    // The count is reset before any patch is made, so each object starts from call 1.
    Count.failAt = failAt;
    Count.persistence = persistence;
    Count.calls = 0;
    Count.failed = false;
    Count.names.clear();
    for (const std::string &name : functions) {
        bool patched = false;
        for (const auto &f : Faultable) {
            if (name != f.function)
                continue;
            // A name is patched when its Faultable row's patch succeeds. A name without a row, or
            // whose patch failed, is listed as missing.
            std::unique_ptr<ImportPatch> patch(new ImportPatch(module, f.dll, f.function, f.replacement));
            patched = patch->ok();
            if (patched)
                patches_.push_back(std::move(patch));
        }
        if (!patched)
            missing_.push_back(name);
    }
}

WriteFaults::~WriteFaults()
{
    patches_.clear();
    Count.failAt = 0;
}

int WriteFaults::Calls() const
{
    return Count.calls;
}

bool WriteFaults::Failed() const
{
    return Count.failed;
}

const std::vector<std::string> &WriteFaults::CallNames() const
{
    return Count.names;
}

// ---- the walk --------------------------------------------------------------------------

static std::string Joined(const std::vector<std::string> &names)
{
    std::string s;
    for (const std::string &n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

int WalkWriteFaults(HMODULE module, const std::vector<std::string> &functions,
                    FaultPersistence persistence, const std::function<void()> &setup,
                    const std::function<void()> &run,
                    const std::function<void(int failAt, bool failed)> &check)
{
    // Example: a run making 3 counted calls fails at failAt 1, 2 and 3. At 4 nothing fails, and 3
    // is returned.
    for (int failAt = 1; failAt <= FAULT_WALK_LIMIT; failAt++) {
        SCOPED_TRACE((persistence == FAULT_STAYS ? "from call " : "call ") + std::to_string(failAt) +
                     " failing");
        setup();
        bool failed;
        {
            // Scoped so the entries are restored before check runs, and check reads files through
            // the real functions.
            WriteFaults faults(module, functions, failAt, persistence);
            if (!faults.Missing().empty()) {
                // A missing function would never fail, so the walk stops at once with -1.
                ADD_FAILURE() << "not imported: " << Joined(faults.Missing());
                return -1;
            }
            run();
            failed = faults.Failed();
        }
        check(failAt, failed);
        if (!failed)
            return failAt - 1;
    }
    ADD_FAILURE() << "no run without a failure within " << FAULT_WALK_LIMIT << " calls";
    return -1;
}

void PrintWalk(const char *operation, FaultPersistence persistence, int points)
{
    // The bracketed tag lines this line up with the test framework's own output.
    printf("[ points   ] %s, %s: %d\n", operation,
           persistence == FAULT_ONCE ? "one call failing" : "every call failing from one on", points);
}
