#include "dialog_driving.h"
#include "dialog_options.h"

// What the host does in the library's dialog for the person, once it is up, in this order:
// type, press OK, press Cancel later.
static const DialogOptions *DialogDriving;

static void ActForPerson(HWND dialog)
{
    const DialogOptions &o = *DialogDriving;
    if (o.shared.type.given)
        TypeKeys(dialog, o.shared.type.Get());
    if (o.ok && StillUp(dialog))
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    if (o.shared.cancelAfter >= 0)
        PressCancelLater(dialog, o.shared.cancelAfter);
}

void StartDriving(const DialogOptions &options)
{
    DialogDriving = &options;
    if (options.shared.type.given || options.ok || options.shared.cancelAfter >= 0)
        ActWhenDialogUp(ActForPerson);
}

void AddDrivingOptions(CLI::App *command, DialogOptions *o)
{
    AddSharedOptions(command, &o->shared, SHARED_BOLD | SHARED_TYPE | SHARED_CANCEL_AFTER,
                     "once the dialog is up (and after the typing), Cancel is pressed MS later");
}
