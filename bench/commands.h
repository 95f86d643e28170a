// The panelbench subcommands. Each takes the arguments after its name and
// returns the process's exit code: 0 done, 1 a scenario's expectation
// failed, 2 bad input or a module that cannot be used.
#pragma once

int run_command(int argc, char **argv);
int render_command(int argc, char **argv);
int slats_command(int argc, char **argv);
int serve_command(int argc, char **argv);
