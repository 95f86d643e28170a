// `panelbench serve`: the live panel page.
#pragma once

// Runs the subcommand with the arguments after "serve"; returns the exit code.
int serve_command(int argc, char **argv);
