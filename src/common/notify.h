// One way out for everything the library tells the user and for its trace hook, so that
// file-format and parsing code makes no window calls of its own and also builds natively.
#ifndef QEL_COMMON_NOTIFY_H
#define QEL_COMMON_NOTIFY_H

// The caption of the library's notices and prompts, unless a message has one of its own.
#define QEL_MESSAGE_CAPTION "QEL Message"

// Message box styles and answers, with the values the platform uses.
enum {
    QEL_MB_OK          = 0x00,
    QEL_MB_OKCANCEL    = 0x01,
    QEL_MB_RETRYCANCEL = 0x05,
    QEL_MB_ICONERROR   = 0x10,
    QEL_MB_ICONEXCLAMATION = 0x30,
};
enum {
    QEL_IDOK     = 1,
    QEL_IDCANCEL = 2,
    QEL_IDRETRY  = 4,
};

// Shows a message box (owner may be null) and returns the button pressed.
int QelMessage(void *owner, const char *text, const char *caption, unsigned style);

// The trace hook: takes a diagnostic text and produces no output. The last text is kept
// so that a test can see what was reported.
void QelTrace(const char *text);
const char *QelLastTrace(void);

#endif
