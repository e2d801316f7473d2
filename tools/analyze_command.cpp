// qelhost analyze FILE...: what Analyze finds in each file and whether IsTextFile takes it
// for text, one line a file.
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>
#include "host_commands.h"
#include "host_exit.h"

// Maps Analyze's return to the words printed beside the number; any value outside the five listed
// constants prints as "unknown".
static const char *AnalyzeName(LONG result)
{
    switch (result) {
    case QEL_ANALYZE_NOTHING: return "nothing recognised";
    case QEL_ANALYZE_ENCRYPTED: return "encrypted message";
    case QEL_ANALYZE_SIGNED: return "signed message";
    case QEL_ANALYZE_KEY: return "key";
    case QEL_ANALYZE_CANNOT_READ: return "cannot read";
    default: return "unknown";
    }
}

// Both exports are checked before any file is read, so a library lacking either gives EXIT_NO_DLL
// and no lines at all; otherwise each file gets one tab-separated line, and the exit is EXIT_DONE
// whatever the results were.
static int RunAnalyze(const QelDll &dll, const std::vector<std::string> &files)
{
    if (!HaveExport((void *)dll.Analyze, "Analyze") || !HaveExport((void *)dll.IsTextFile, "IsTextFile"))
        return EXIT_NO_DLL;
    for (const std::string &file : files) {
        LONG kind = dll.Analyze(file.c_str());
        // Any nonzero return is printed as "text", and zero as "not text".
        LONG text = dll.IsTextFile(file.c_str());
        printf("%s\t%ld (%s)\t%ld (%s)\n", file.c_str(), (long)kind, AnalyzeName(kind), (long)text,
               text ? "text" : "not text");
    }
    return EXIT_DONE;
}

HostCommand AddAnalyzeCommand(CLI::App &host)
{
    // The vector is held by a shared_ptr because CLI11 fills it while parsing, and the run lambda
    // returned below, which outlives this function, reads it later.
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App *app = host.add_subcommand(
        "analyze", "what Analyze finds in each file, and whether IsTextFile takes it for text");
    app->add_option("FILE", *files, "the files, one line each")->required()->type_name("PATH");
    return {app, [files](const QelDll &dll) { return RunAnalyze(dll, *files); }, false, true};
}

