#pragma once
// What ends the program on a fatal runtime error: an exception nothing caught, or a crash.

// From now on a fatal error writes a line to the log and ends the program with the status given,
// instead of the system's report of it: nobody is there to read one.
void EndFatalErrorsWith(int status);
