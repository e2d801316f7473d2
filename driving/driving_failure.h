// What a driver does when a dialog it drives goes wrong (its watchdog fires on a dialog still
// open), and the watchdog time that turns the watchdog off. The tests make it a test failure; a program that drives dialogs for a person (the
// host) gets a line on stderr unless it says otherwise.
#ifndef QEL_DRIVING_FAILURE_H
#define QEL_DRIVING_FAILURE_H

#include <windows.h>
#include <string>

// A driver's watchdog time that means none: a person carries on after the driving.
const UINT NoWatchdog = 0;

typedef void (*DrivingFailureReport)(const std::string &what);

// Sets the report; NULL puts the line on stderr back.
void SetDrivingFailureReport(DrivingFailureReport report);
void ReportDrivingFailure(const std::string &what);

#endif
