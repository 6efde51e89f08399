// Interrupts of a run: SIGINT, SIGTERM, SIGHUP and SIGQUIT, on Windows Ctrl-C, Ctrl-Break and
// a closed console. The run ends at once, but first removes the files and folders it made and
// has not yet handed over: on Linux by the same signal, so that the shell sees it; on Windows
// with the code the system gives a program ended by Ctrl-C.
#pragma once

#include <string>

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace kuvhost {

// Takes over the four signals (on Windows the console's events) for the rest of the run; a
// signal the process was started to ignore stays ignored.
void catchInterrupts();

// While one lives, an interrupt waits and lands when the last one ends, so what runs under it
// is done whole. They nest.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
#if !defined(_WIN32)
    sigset_t earlier_;
#endif
};

// A file or an empty folder that an interrupt removes until it is forgotten: the latest
// first, so the files before the folders they were made in. Call both in the same hold as
// the call that makes, renames or removes it, so that an interrupt sees either both or none.
void removeOnInterrupt(const std::string& path, bool folder = false);
void forgetOnInterrupt(const std::string& path);

#if defined(_WIN32)
// A handle that an interrupt closes before it removes anything: one that keeps a folder from
// being removed. Forgotten by forgetHandleOnInterrupt, in the hold that closes it.
void closeOnInterrupt(void* handle);
void forgetHandleOnInterrupt(void* handle);
#endif

}  // namespace kuvhost
