// A dialog driver that goes wrong (a watchdog that finds its dialog still open) fails the
// test that is running.
#include <gtest/gtest.h>
#include "driving_failure.h"

static void FailTest(const std::string &what)
{
    ADD_FAILURE() << what;
}

static const bool Installed = (SetDrivingFailureReport(FailTest), true);
