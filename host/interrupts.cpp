#include "host/interrupts.h"

#include <atomic>
#include <vector>

#include "host/file_names.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kuvhost {

namespace {

struct Removal {
    std::string path;
#if defined(_WIN32)
    std::wstring wide;   // made beforehand, so that the handler converts nothing
#endif
    bool folder;
};

// Changed only while interrupts are held. The handler runs only when they are not, so it
// finds the list whole, and it only reads names made before it came.
std::vector<Removal> removals;

#if defined(_WIN32)
// Holding interrupts is holding this lock: the handler runs on a thread of its own and takes
// it before it removes anything, so it waits for what runs under a hold.
struct Guard {
    Guard() { InitializeCriticalSection(&section); }
    CRITICAL_SECTION section;
} guard;
std::vector<HANDLE> handles;
std::atomic<bool> interrupted{false};
int depth = 0;   // of the holds of the thread that has the lock

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    interrupted = true;
    EnterCriticalSection(&guard.section);
    for (HANDLE handle : handles) CloseHandle(handle);
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        if (it->folder) {
            RemoveDirectoryW(it->wide.c_str());
        } else {
            // A file may have taken a read-only attribute over from the one it replaces.
            SetFileAttributesW(it->wide.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(it->wide.c_str());
        }
    }
    // Ended at once, as by the default handler: nothing of the run goes on, not even the
    // C library's clean-up, whose locks the run's own thread may hold.
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}
#else
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t interruptSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kInterrupts) sigaddset(&signals, signal);
    return signals;
}

// Only calls that may run in a signal handler: unlink, rmdir, sigaction, raise.
extern "C" void onInterrupt(int signal) {
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) {
        if (it->folder) rmdir(it->path.c_str());
        else unlink(it->path.c_str());
    }
    // The same signal again with its default action: it lands as the handler returns.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}
#endif

}  // namespace

void catchInterrupts() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    action.sa_mask = interruptSignals();   // one handler at a time
    action.sa_flags = SA_RESTART;
    for (const int signal : kInterrupts) {
        struct sigaction earlier {};
        if (sigaction(signal, nullptr, &earlier) == 0 && earlier.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
#endif
}

#if defined(_WIN32)
InterruptsHeld::InterruptsHeld() {
    EnterCriticalSection(&guard.section);
    ++depth;
}

InterruptsHeld::~InterruptsHeld() {
    const bool last = --depth == 0;
    LeaveCriticalSection(&guard.section);
    // An interrupt that came meanwhile ends the run now, on the handler's thread.
    if (last && interrupted)
        for (;;) Sleep(INFINITE);
}
#else
InterruptsHeld::InterruptsHeld() {
    const sigset_t signals = interruptSignals();
    sigprocmask(SIG_BLOCK, &signals, &earlier_);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &earlier_, nullptr); }
#endif

void removeOnInterrupt(const std::string& path, bool folder) {
    InterruptsHeld held;
#if defined(_WIN32)
    removals.push_back({path, wideOf(path), folder});
#else
    removals.push_back({path, folder});
#endif
}

void forgetOnInterrupt(const std::string& path) {
    InterruptsHeld held;
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
        if (it->path == path) {
            removals.erase(std::next(it).base());
            return;
        }
}

#if defined(_WIN32)
void closeOnInterrupt(void* handle) {
    InterruptsHeld held;
    handles.push_back(handle);
}

void forgetHandleOnInterrupt(void* handle) {
    InterruptsHeld held;
    for (auto it = handles.begin(); it != handles.end(); ++it)
        if (*it == handle) {
            handles.erase(it);
            return;
        }
}
#endif

}  // namespace kuvhost
