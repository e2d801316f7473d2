// The native build's messaging function counts the boxes it would have shown, so that a fuzz
// target can check when the library tells the user something.
#ifndef QEL_FUZZ_NOTIFY_NATIVE_H
#define QEL_FUZZ_NOTIFY_NATIVE_H

extern unsigned NativeMessagesShown;

#endif
