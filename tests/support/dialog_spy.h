// Records every DialogBoxParamA call of qelw2x_32.dll while alive and, when asked, answers
// -1 in its place, as the system does when a dialog cannot be made. One spy at a time.
#ifndef QEL_TEST_DIALOG_SPY_H
#define QEL_TEST_DIALOG_SPY_H

#include <windows.h>
#include <vector>
#include "iat_patch.h"

// One call of DialogBoxParamA made by the library.
struct DialogRequest {
    HINSTANCE instance;
    int templateId;  // -1 when the template was named by a string
    HWND owner;
    DLGPROC procedure;
};

class DialogSpy {
public:
    explicit DialogSpy(bool failing = false);
    ~DialogSpy();
    DialogSpy(const DialogSpy &) = delete;
    DialogSpy &operator=(const DialogSpy &) = delete;

    bool failing;
    std::vector<DialogRequest> requests;

private:
    static INT_PTR WINAPI Recorder(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure,
                                   LPARAM param);
    ImportPatch patch_;
};

#endif
