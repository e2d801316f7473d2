// The host's help and its refusals: the usage of a command, found by name or as the one
// whose options were being read, and a bad command line told with that command's usage.
#ifndef QEL_TOOLS_HOST_HELP_H
#define QEL_TOOLS_HOST_HELP_H

#include <string>
#include <CLI/CLI.hpp>

// The command whose options were being read: the last subcommand the parse went into.
const CLI::App *InnermostCommand(const CLI::App &host);

// The help of that command itself (App::help would show the command chosen under it).
std::string UsageOf(const CLI::App *app);

// What was wrong, then the usage of the command it belongs to, on stderr; returns EXIT_USAGE.
int Refuse(const CLI::App *command, const std::string &what);

// A first word that is no command (and no option), which CLI11 would take for a stray
// argument.
bool UnknownCommand(const CLI::App &host, int argc, char **argv);

#endif
