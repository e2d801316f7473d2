/*
 * Routes the library's DialogBoxParamA import to Recorder, which logs each call into the spy held
 * in ActiveSpy and then answers -1 or forwards to the import's original target.
 */
#include <gtest/gtest.h>
#include "dialog_spy.h"
#include "qel_library.h"

typedef INT_PTR(WINAPI *DialogBoxParamFn)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
static DialogSpy *ActiveSpy;

DialogSpy::DialogSpy(bool fail)
    : failing(fail),
      patch_(QelLibrary(), "USER32.dll", "DialogBoxParamA", (void *)&Recorder)
{
    ActiveSpy = this;
    if (!patch_.ok())
        ADD_FAILURE() << "the library does not import DialogBoxParamA";
}

DialogSpy::~DialogSpy()
{
    ActiveSpy = NULL;
}

INT_PTR WINAPI DialogSpy::Recorder(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure,
                                   LPARAM param)
{
    DialogSpy *spy = ActiveSpy;
    // A template given by name rather than by number is recorded with id -1.
    spy->requests.push_back({instance, IS_INTRESOURCE(name) ? (int)(ULONG_PTR)name : -1, owner, procedure});
    if (spy->failing)
        return -1;
    return ((DialogBoxParamFn)spy->patch_.original())(instance, name, owner, procedure, param);
}
