// The exit codes of qelhost, for every command: what a script that runs the host may test.
#ifndef QEL_TOOLS_HOST_EXIT_H
#define QEL_TOOLS_HOST_EXIT_H

enum HostExit {
    EXIT_DONE = 0,    // the command did what it was asked
    EXIT_FAILED = 1,  // the library reported a failure (or a dialog ended another way)
    EXIT_USAGE = 2,   // a bad command line: what was wrong and the command's usage on stderr
    EXIT_NO_DLL = 3,  // qelw2x_32.dll or an export the command needs is missing
};

#endif
