/* Calls every export once through the import library, from C. */
#include "check.h"

int clink_failures;
int clink_checks;

int main(void)
{
    clink_common();
    clink_keyring();
    clink_keysel();
    clink_settings();
    clink_analyze();
    clink_passphrase();
    clink_random();
    clink_groups();
    clink_group_dialog();
    printf("%d passed, %d failed\n", clink_checks - clink_failures, clink_failures);
    return clink_failures ? 1 : 0;
}
