/*
 * Finds commands in the CLI11 tree and prints their usage. InnermostCommand and FindCommand locate
 * a command's App, CommandPath builds its full name by walking up the parents, and UsageOf and
 * Refuse format its help under that name. The help command uses the same pieces and runs without
 * the library.
 */
#include <stdio.h>
#include <memory>
#include "host_commands.h"
#include "host_exit.h"
#include "host_help.h"

const CLI::App *InnermostCommand(const CLI::App &host)
{
    const CLI::App *app = &host;
    // Goes down one level per pass, taking the first named subcommand the parse entered; option
    // groups have no name and are passed over.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const CLI::App *sub : app->get_subcommands())
            if (!sub->get_name().empty()) {
                app = sub;
                deeper = true;
                break;
            }
    }
    return app;
}

// The subcommand of that name, or NULL.
static const CLI::App *FindCommand(const CLI::App &host, const std::string &name)
{
    // A filter that keeps everything lists every subcommand, parsed or not.
    for (const CLI::App *sub : host.get_subcommands([](const CLI::App *) { return true; }))
        if (!sub->get_name().empty() && sub->get_name() == name)
            return sub;
    return NULL;
}

// The command line's name of a command: "qelhost groups list".
static std::string CommandPath(const CLI::App *app)
{
    std::string path;
    for (; app; app = app->get_parent())
        path = app->get_name() + (path.empty() ? "" : " " + path);
    return path;
}

std::string UsageOf(const CLI::App *app)
{
    return app->get_formatter()->make_help(app, CommandPath(app), CLI::AppFormatMode::Normal);
}

int Refuse(const CLI::App *command, const std::string &what)
{
    fprintf(stderr, "%s: %s\n\n%s", CommandPath(command).c_str(), what.c_str(), UsageOf(command).c_str());
    fflush(stderr);
    return EXIT_USAGE;
}

bool UnknownCommand(const CLI::App &host, int argc, char **argv)
{
    // "qelhost lst" gives true; "qelhost --help" gives false, as it starts with '-'.
    return argc >= 2 && argv[1][0] != '-' && !FindCommand(host, argv[1]);
}

HostCommand AddHelpCommand(CLI::App &host)
{
    auto command = std::make_shared<std::string>();
    CLI::App *app = host.add_subcommand("help", "the commands, or the options of one (as COMMAND --help)");
    const CLI::App *hostApp = &host;
    app->add_option("COMMAND", *command, "a command")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [hostApp](std::string &name) {
                return FindCommand(*hostApp, name) ? std::string() : name + " is not a command";
            },
            ""));
    return {app,
            [hostApp, command](const QelDll &) {
                // The COMMAND check has already refused unknown names, so FindCommand finds one
                // here.
                fputs(UsageOf(command->empty() ? hostApp : FindCommand(*hostApp, *command)).c_str(), stdout);
                return (int)EXIT_DONE;
            },
            false, false};
}

