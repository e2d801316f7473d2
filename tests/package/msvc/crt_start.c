/* A console program's start, in place of the one Visual C++'s C runtime library links in:
 * the command line's arguments from msvcrt.dll, then main, then exit with its result
 * (which flushes stdout). */
typedef struct StartupInfo {
    int newMode;
} StartupInfo;

__declspec(dllimport) int __cdecl __getmainargs(int *argc, char ***argv, char ***environment,
                                                int expandWildcards, StartupInfo *info);
__declspec(dllimport) void __cdecl exit(int status);
int __cdecl main(int argc, char **argv);

void __cdecl mainCRTStartup(void)
{
    int argc = 0;
    char **argv = 0, **environment = 0;
    StartupInfo info = { 0 };

    __getmainargs(&argc, &argv, &environment, 0, &info);
    exit(main(argc, argv));
}
