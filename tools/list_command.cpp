// qelhost list KEYRING [RINGMODE]: every user ID of every key of one keyring, walked with
// KeySelOpenKeyRing, KeySelGetNextKey and KeySelCloseKeyRing as the main program walks it;
// then the result that ended the walk.
#include <stdio.h>
#include <memory>
#include <string>
#include "host_commands.h"
#include "host_exit.h"

// What a result code of the keyring exports means, for the last line of a command.
static const char *KeyringResultName(LONG result)
{
    switch (result) {
    case QEL_OK: return "ok";
    case QEL_KEYRING_NOT_OPENED: return "keyring not opened";
    case QEL_END_OF_KEYRING: return "end of keyring";
    case QEL_BAD_LENGTH_FORM: return "bad packet length form";
    case QEL_BAD_LENGTH_BYTES: return "packet length bytes missing";
    case QEL_OUT_OF_MEMORY: return "out of memory";
    case QEL_KEY_WITHOUT_USER_ID: return "key without user ID";
    case QEL_KEYSEL_BUSY_CANCELLED: return "busy, cancelled";
    default: return "unknown";
    }
}

struct ListOptions {
    std::string keyring;
    std::string ringMode;  // checked WholeNumber; empty: both rings
};

static int RunList(const QelDll &dll, const ListOptions &o)
{
    long ringMode = o.ringMode.empty() ? QEL_RING_BOTH : NumberOf(o.ringMode);
    if (!HaveExport((void *)dll.KeySelOpenKeyRing, "KeySelOpenKeyRing") ||
        !HaveExport((void *)dll.KeySelGetNextKey, "KeySelGetNextKey") ||
        !HaveExport((void *)dll.KeySelCloseKeyRing, "KeySelCloseKeyRing"))
        return EXIT_NO_DLL;

    LONG result = dll.KeySelOpenKeyRing(NULL, o.keyring.c_str(), ringMode);
    if (result == QEL_OK) {
        printf("key ID\tbits\tcreated\texpiry\tdays\tusage\tstatus\tuser ID\n");
        do {
            // fresh buffers for every line: expiry and usage are not always written
            char userId[QEL_USER_ID_TEXT_SIZE] = "", keyId[QEL_KEY_ID_TEXT_SIZE] = "";
            char created[QEL_DATE_TEXT_SIZE] = "", expiry[QEL_DATE_TEXT_SIZE] = "";
            char usage[QEL_USAGE_TEXT_SIZE] = "", status[QEL_STATUS_TEXT_SIZE] = "";
            LONG bits = 0, validityDays = 0, algorithmCode = 0;
            result = dll.KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry,
                                          &validityDays, &algorithmCode, usage, status);
            if (result == QEL_OK)
                printf("%s\t%ld\t%s\t%s\t%ld\t%s\t%s\t%s\n", keyId, (long)bits, created, expiry,
                       (long)validityDays, usage, status, userId);
        } while (result == QEL_OK);
        dll.KeySelCloseKeyRing(NULL);
    }
    printf("result %ld (%s)\n", (long)result, KeyringResultName(result));
    return result == QEL_END_OF_KEYRING ? EXIT_DONE : EXIT_FAILED;
}

HostCommand AddListCommand(CLI::App &host)
{
    auto o = std::make_shared<ListOptions>();
    CLI::App *app = host.add_subcommand("list", "every user ID of every key, walked with KeySelGetNextKey");
    app->add_option("KEYRING", o->keyring, "the keyring file")->required()->type_name("PATH");
    app->add_option("RINGMODE", o->ringMode, "1 the public keys, 2 the secret keys, 0 both (the default)")
        ->check(WholeNumber)
        ->type_name("N");
    return {app, [o](const QelDll &dll) { return RunList(dll, *o); }, false, true};
}

