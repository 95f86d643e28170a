// The check that stops a fuzz run when an invariant breaks; every target
// has it, including those that load no module.
#pragma once

// Prints `what` and aborts when `holds` is false.
void fuzz_check(bool holds, const char *what);
