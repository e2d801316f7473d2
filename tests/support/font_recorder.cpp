/*
 * Patches the library's CreateFontIndirectA and DeleteObject imports with recorders that append to
 * the live FontRecorder's lists and call the gdi32 functions, which are looked up by name on each
 * call.
 */
#include "font_recorder.h"
#include "qel_library.h"

static FontRecorder *Active;

typedef HFONT(WINAPI *CreateFontFn)(const LOGFONTA *);
typedef BOOL(WINAPI *DeleteObjectFn)(HGDIOBJ);

static FARPROC Gdi(const char *name)
{
    return GetProcAddress(GetModuleHandleA("gdi32.dll"), name);
}

FontRecorder::FontRecorder()
    : create_(QelLibrary(), "GDI32.dll", "CreateFontIndirectA", (void *)&RecordCreateFont),
      remove_(QelLibrary(), "GDI32.dll", "DeleteObject", (void *)&RecordDeleteObject)
{
    Active = this;
}

FontRecorder::~FontRecorder()
{
    Active = NULL;
}

HFONT WINAPI FontRecorder::RecordCreateFont(const LOGFONTA *description)
{
    HFONT font = ((CreateFontFn)(void *)Gdi("CreateFontIndirectA"))(description);
    if (Active)
        Active->made.push_back(font);
    return font;
}

BOOL WINAPI FontRecorder::RecordDeleteObject(HGDIOBJ object)
{
    // With no recorder alive the calls still go through, just unrecorded.
    if (Active)
        Active->deleted.push_back(object);
    return ((DeleteObjectFn)(void *)Gdi("DeleteObject"))(object);
}
