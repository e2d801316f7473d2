/*
 * Holds the one report that driver failures go to; until replaced, it prints a line on stderr.
 */
#include <stdio.h>
#include "driving_failure.h"

static void PrintFailure(const std::string &what)
{
    fprintf(stderr, "%s\n", what.c_str());
    fflush(stderr);
}

static DrivingFailureReport Report = PrintFailure;

void SetDrivingFailureReport(DrivingFailureReport report)
{
    // NULL restores stderr printing.
    Report = report ? report : PrintFailure;
}

void ReportDrivingFailure(const std::string &what)
{
    Report(what);
}
