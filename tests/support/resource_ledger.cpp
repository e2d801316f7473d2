#include <stdio.h>
#include <string.h>
#include "qel_library.h"
#include "resource_ledger.h"

static ResourceLedger *Active;

// done defaults to true, so a making call that returned a handle is always counted. Only releases
// pass the system's answer.
static void Note(const char *function, ResourceKind kind, bool made, HANDLE handle, bool done = true)
{
    if (Active)
        Active->Note(function, kind, made, handle, done);
}

// ---- the system's own functions ------------------------------------------------------------

// Taken from the system DLLs themselves: an address taken in this program could be a stub
// that jumps through an import entry that is patched.
static FARPROC Real(const char *dll, const char *function)
{
    // GetModuleHandleA finds only a DLL already loaded into the process; otherwise this and
    // GetProcAddress give NULL.
    return GetProcAddress(GetModuleHandleA(dll), function);
}

static const char Gdi[] = "GDI32.dll", User[] = "USER32.dll", Crt[] = "msvcrt.dll", Advapi[] = "ADVAPI32.dll";

typedef HFONT(WINAPI *CreateFontFn)(const LOGFONTA *);
typedef HBRUSH(WINAPI *CreateBrushFn)(COLORREF);
typedef BOOL(WINAPI *DeleteObjectFn)(HGDIOBJ);
typedef HDC(WINAPI *GetDcFn)(HWND);
typedef int(WINAPI *ReleaseDcFn)(HWND, HDC);
typedef FILE *(__cdecl *FsopenFn)(const char *, const char *, int);
typedef int(__cdecl *FcloseFn)(FILE *);
typedef HWND(WINAPI *CreateDialogFn)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
typedef BOOL(WINAPI *DestroyWindowFn)(HWND);
typedef LONG(WINAPI *RegOpenFn)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
typedef LONG(WINAPI *RegCloseFn)(HKEY);
typedef int(WINAPI *ShowCursorFn)(BOOL);

static const CreateFontFn RealCreateFont = (CreateFontFn)(void *)Real("gdi32.dll", "CreateFontIndirectA");
static const CreateBrushFn RealCreateBrush = (CreateBrushFn)(void *)Real("gdi32.dll", "CreateSolidBrush");
static const DeleteObjectFn RealDeleteObject = (DeleteObjectFn)(void *)Real("gdi32.dll", "DeleteObject");
static const GetDcFn RealGetDc = (GetDcFn)(void *)Real("user32.dll", "GetDC");
static const ReleaseDcFn RealReleaseDc = (ReleaseDcFn)(void *)Real("user32.dll", "ReleaseDC");
static const FsopenFn RealFsopen = (FsopenFn)(void *)Real("msvcrt.dll", "_fsopen");
static const FcloseFn RealFclose = (FcloseFn)(void *)Real("msvcrt.dll", "fclose");
static const CreateDialogFn RealCreateDialog = (CreateDialogFn)(void *)Real("user32.dll", "CreateDialogParamA");
static const DestroyWindowFn RealDestroyWindow = (DestroyWindowFn)(void *)Real("user32.dll", "DestroyWindow");
static const RegOpenFn RealRegOpen = (RegOpenFn)(void *)Real("advapi32.dll", "RegOpenKeyExA");
static const RegCloseFn RealRegClose = (RegCloseFn)(void *)Real("advapi32.dll", "RegCloseKey");
static const ShowCursorFn RealShowCursor = (ShowCursorFn)(void *)Real("user32.dll", "ShowCursor");

// ---- the stand-ins -------------------------------------------------------------------------

static HFONT WINAPI CountedCreateFont(const LOGFONTA *description)
{
    // A failed creation returns NULL and records nothing, so Made never holds a NULL font.
    HFONT font = RealCreateFont(description);
    if (font)
        Note("CreateFontIndirectA", RESOURCE_GDI_OBJECT, true, font);
    return font;
}

static HBRUSH WINAPI CountedCreateBrush(COLORREF colour)
{
    HBRUSH brush = RealCreateBrush(colour);
    if (brush)
        Note("CreateSolidBrush", RESOURCE_GDI_OBJECT, true, brush);
    return brush;
}

static BOOL WINAPI CountedDeleteObject(HGDIOBJ object)
{
    // The attempt is recorded even when the system refuses it: Released lists it, but with done
    // false Note leaves the counts and live set untouched.
    BOOL done = RealDeleteObject(object);
    Note("DeleteObject", RESOURCE_GDI_OBJECT, false, object, done != FALSE);
    return done;
}

static HDC WINAPI CountedGetDc(HWND window)
{
    HDC dc = RealGetDc(window);
    if (dc)
        Note("GetDC", RESOURCE_DC, true, dc);
    return dc;
}

static int WINAPI CountedReleaseDc(HWND window, HDC dc)
{
    int done = RealReleaseDc(window, dc);
    Note("ReleaseDC", RESOURCE_DC, false, dc, done != 0);
    return done;
}

static FILE *__cdecl CountedFsopen(const char *path, const char *mode, int share)
{
    FILE *stream = RealFsopen(path, mode, share);
    if (stream)
        Note("_fsopen", RESOURCE_STREAM, true, stream);
    return stream;
}

// The stream is gone whatever fclose answers.
static int __cdecl CountedFclose(FILE *stream)
{
    // Noted before the real call because the stream is not valid afterwards. Its result does not
    // matter, since the stream is gone either way.
    Note("fclose", RESOURCE_STREAM, false, stream);
    return RealFclose(stream);
}

static HWND WINAPI CountedCreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND dialog = RealCreateDialog(instance, name, owner, proc, param);
    if (dialog)
        Note("CreateDialogParamA", RESOURCE_WINDOW, true, dialog);
    return dialog;
}

static BOOL WINAPI CountedDestroyWindow(HWND window)
{
    BOOL done = RealDestroyWindow(window);
    Note("DestroyWindow", RESOURCE_WINDOW, false, window, done != FALSE);
    return done;
}

static LONG WINAPI CountedRegOpen(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    LONG status = RealRegOpen(key, subKey, options, access, result);
    // A NULL result pointer cannot carry a key back, so nothing is recorded even on success.
    if (status == ERROR_SUCCESS && result)
        Note("RegOpenKeyExA", RESOURCE_REGISTRY_KEY, true, *result);
    return status;
}

static LONG WINAPI CountedRegClose(HKEY key)
{
    LONG status = RealRegClose(key);
    Note("RegCloseKey", RESOURCE_REGISTRY_KEY, false, key, status == ERROR_SUCCESS);
    return status;
}

static int WINAPI CountedShowCursor(BOOL show)
{
    // Not a handle. show TRUE counts as making and FALSE as releasing, and Note moves the display
    // count by one either way.
    Note("ShowCursor", RESOURCE_CURSOR_SHOWN, show != FALSE, NULL);
    return RealShowCursor(show);
}

// ---- the tables ----------------------------------------------------------------------------

const std::vector<ResourceImport> ResourceImports = {
    {Gdi, "CreateFontIndirectA", RESOURCE_GDI_OBJECT, RESOURCE_MAKES, (void *)&CountedCreateFont},
    {Gdi, "CreateSolidBrush", RESOURCE_GDI_OBJECT, RESOURCE_MAKES, (void *)&CountedCreateBrush},
    {Gdi, "DeleteObject", RESOURCE_GDI_OBJECT, RESOURCE_RELEASES, (void *)&CountedDeleteObject},
    {User, "GetDC", RESOURCE_DC, RESOURCE_MAKES, (void *)&CountedGetDc},
    {User, "ReleaseDC", RESOURCE_DC, RESOURCE_RELEASES, (void *)&CountedReleaseDc},
    {Crt, "_fsopen", RESOURCE_STREAM, RESOURCE_MAKES, (void *)&CountedFsopen},
    {Crt, "fclose", RESOURCE_STREAM, RESOURCE_RELEASES, (void *)&CountedFclose},
    {User, "CreateDialogParamA", RESOURCE_WINDOW, RESOURCE_MAKES, (void *)&CountedCreateDialog},
    {User, "DestroyWindow", RESOURCE_WINDOW, RESOURCE_RELEASES, (void *)&CountedDestroyWindow},
    {Advapi, "RegOpenKeyExA", RESOURCE_REGISTRY_KEY, RESOURCE_MAKES, (void *)&CountedRegOpen},
    {Advapi, "RegCloseKey", RESOURCE_REGISTRY_KEY, RESOURCE_RELEASES, (void *)&CountedRegClose},
    {User, "ShowCursor", RESOURCE_CURSOR_SHOWN, RESOURCE_MAKES_OR_RELEASES, (void *)&CountedShowCursor},
    {Crt, "malloc", RESOURCE_HEAP_BLOCK, RESOURCE_MAKES, NULL},
    {Crt, "calloc", RESOURCE_HEAP_BLOCK, RESOURCE_MAKES, NULL},
    {Crt, "realloc", RESOURCE_HEAP_BLOCK, RESOURCE_MAKES_OR_RELEASES, NULL},
    {Crt, "free", RESOURCE_HEAP_BLOCK, RESOURCE_RELEASES, NULL},
};

// Imports whose names match ResourceFamilyName but hold nothing the ledger must count, each with
// its reason.
const std::vector<NotCountedImport> NotCounted = {
    {Gdi, "GetStockObject", "a stock object belongs to the system and is never deleted"},
    {User, "DialogBoxParamA", "a modal dialog's windows are gone when the call returns"},
    {User, "EndDialog", "ends a modal dialog, whose windows DialogBoxParamA destroys"},
    {User, "IsDialogMessageA", "hands a message to a dialog"},
    {User, "LoadCursorA", "the system's shared wait cursor, never destroyed"},
    {User, "SetCursor", "swaps the cursor shown; the caller keeps and puts back the old one"},
    {User, "ReleaseCapture", "gives back the mouse, which the system captured for a click"},
    {"KERNEL32.dll", "DeleteFileA", "removes a file by name: no handle"},
    {"KERNEL32.dll", "DeleteCriticalSection", "the C runtime's start-up and end, once a process"},
    {"KERNEL32.dll", "LoadLibraryA", "the C runtime's start-up, once a process"},
    {"KERNEL32.dll", "FreeLibrary", "the C runtime's end, once a process"},
};

// Matched as case-sensitive substrings. For example "alloc" catches malloc, calloc and realloc,
// and "Dialog" catches IsDialogMessageA.
static const char *const FamilyWords[] = {
    "Create", "Destroy", "Delete", "Release", "Open", "Close", "Free", "Load", "alloc",
    "free",   "open",    "close",  "dup",     "DC",   "Cursor", "Dialog", "Paint",
};

bool ResourceFamilyName(const char *function)
{
    for (const char *word : FamilyWords)
        if (strstr(function, word))
            return true;
    return false;
}

const char *ResourceKindName(ResourceKind kind)
{
    static const char *const names[RESOURCE_KINDS] = {
        "GDI objects", "device contexts", "streams", "windows", "registry keys", "cursor display count", "heap blocks",
    };
    // Out-of-range kinds, including RESOURCE_KINDS itself, give "?" and never index past the
    // names.
    return kind >= 0 && kind < RESOURCE_KINDS ? names[kind] : "?";
}

// ---- the ledger ----------------------------------------------------------------------------

ResourceLedger::ResourceLedger()
{
    for (const ResourceImport &r : ResourceImports)
        if (r.standIn)
            patches_.push_back(std::make_unique<ImportPatch>(QelLibrary(), r.dll, r.function, r.standIn));
    Active = this;
}

ResourceLedger::~ResourceLedger()
{
    patches_.clear();
    Active = NULL;
}

bool ResourceLedger::ok() const
{
    for (const auto &p : patches_)
        if (!p->ok())
            return false;
    return true;
}

void ResourceLedger::Note(const char *function, ResourceKind kind, bool made, HANDLE handle, bool done)
{
    // Every call is kept in order, refused releases too, for Made and Released.
    events_.push_back({function, kind, made, handle});
    if (!done)
        return;
    (made ? made_ : released_)[kind]++;
    // A handle made before the ledger began is not in live_, so erasing it changes nothing. The
    // release still raises released_.
    if (kind == RESOURCE_CURSOR_SHOWN)
        cursorShown_ += made ? 1 : -1;
    else if (made)
        live_[kind].insert(handle);
    else
        live_[kind].erase(handle);
}

long ResourceLedger::Live(ResourceKind kind) const
{
    if (kind == RESOURCE_CURSOR_SHOWN)
        return cursorShown_;
    // Windows also go away without passing through DestroyWindow, for example children destroyed
    // with their parent. Only handles IsWindow still accepts are counted.
    if (kind != RESOURCE_WINDOW)
        return (long)live_[kind].size();
    long windows = 0;
    for (HANDLE w : live_[kind])
        windows += IsWindow((HWND)w) ? 1 : 0;
    return windows;
}

long ResourceLedger::MadeCount(ResourceKind kind) const
{
    return made_[kind];
}

long ResourceLedger::ReleasedCount(ResourceKind kind) const
{
    return released_[kind];
}

std::vector<HANDLE> ResourceLedger::Made(const char *function) const
{
    std::vector<HANDLE> made;
    for (const Event &e : events_)
        if (e.made && strcmp(e.function, function) == 0)
            made.push_back(e.handle);
    return made;
}

std::vector<HANDLE> ResourceLedger::Released(ResourceKind kind) const
{
    std::vector<HANDLE> released;
    for (const Event &e : events_)
        if (!e.made && e.kind == kind)
            released.push_back(e.handle);
    return released;
}
