/* A tiny checker for the C link test: counts failures and names the line. */
#ifndef QEL_CLINK_CHECK_H
#define QEL_CLINK_CHECK_H

#include <stdio.h>

/* Both counters are defined in main.c, which prints checks minus failures as the number passed and
   exits 1 on any failure. */
extern int clink_failures;
extern int clink_checks;

/* The do/while(0) makes CHECK a single statement, even inside an unbraced if/else. A failure is
   counted and reported with file, line and the expression's text (#cond), and the run goes on. */
#define CHECK(cond)                                                              \
    do {                                                                         \
        clink_checks++;                                                          \
        if (!(cond)) {                                                           \
            clink_failures++;                                                    \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
        }                                                                        \
    } while (0)

/* main runs each of these once, in this order. */
void clink_common(void);
void clink_keyring(void);
void clink_keysel(void);
void clink_settings(void);
void clink_analyze(void);
void clink_passphrase(void);
void clink_random(void);
void clink_groups(void);
void clink_group_dialog(void);

#endif
