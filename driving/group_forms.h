// The group definition dialog as a program sees it when it does a person's part (the host,
// the group dialog's benchmark): two forms,
// both titled "Key Group Create and Edit", of which one is shown at a time. The dialog is
// modeless and runs its own message loop, which also runs the host's thread timers, so the
// host watches for a shown form from a timer as it does for a modal dialog.
#ifndef QEL_DRIVING_GROUP_FORMS_H
#define QEL_DRIVING_GROUP_FORMS_H

#include <windows.h>

// The shown form of this thread's group dialog, or NULL when none is shown.
HWND ShownGroupForm(void);

typedef void (*GroupFormAction)(HWND form);

// Calls action once with the shown form, from a thread timer, once a form is shown (the
// timer comes again until then). StopWatchingGroupForms, after the call that shows the
// dialog, kills the timer if the dialog never came.
void ActWhenGroupFormUp(GroupFormAction action);
void StopWatchingGroupForms(void);

// Sends Cancel (what Escape and the close box send) to whichever form is shown ms later.
void PressGroupCancelLater(long ms);

// Presses a button of the form as a person would: only one that is shown and enabled; the
// press is handled before the call returns. false when the button is not there to press.
bool PressGroupButton(HWND form, int control);

#endif
