// The last step of every program that prints: what it printed must have reached standard
// output, or the run did not succeed (a full disk, a closed pipe, a failing device).
#pragma once

namespace kuvhost {

// Flushes and closes standard output. Returns `status` where everything printed reached it;
// otherwise says "PROGRAM: cannot write to standard output: REASON" on stderr and returns
// `status`, or 1 where that was 0. Nothing may be printed to standard output afterwards.
int closeStandardOutput(const char* program, int status);

}  // namespace kuvhost
