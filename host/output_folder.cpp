#include "host/output_folder.h"

#include <cerrno>
#include <cstring>

#include "host/file_names.h"
#include "host/host.h"
#include "host/interrupts.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kuvhost {

namespace fs = std::filesystem;

namespace {

// The folders above `place` that are missing, outermost first; a name on the way that is no
// folder, or a link to nowhere, is refused. Made here one by one, so that only the folders
// this run made are in `made`.
bool makeFolders(const fs::path& place, const std::string& folder, std::vector<fs::path>& made,
                 std::string& error) {
    std::vector<fs::path> missing;
    std::error_code status;
    std::string reason;
    for (fs::path name = place; !name.empty(); name = name.parent_path()) {
        const fs::file_status own = fs::symlink_status(name, status);
        if (own.type() == fs::file_type::not_found) {
            missing.insert(missing.begin(), name);
            if (name == name.parent_path()) break;
            continue;
        }
        // A link is never replaced by a folder, even one that leads nowhere.
        const fs::file_status followed = fs::status(name, status);
        if (fs::is_symlink(own) && followed.type() == fs::file_type::not_found)
            reason = utf8Of(name) + " is a link to " + utf8Of(fs::read_symlink(name, status)) +
                     ", which is missing";
        else if (followed.type() == fs::file_type::regular)
            reason = utf8Of(name) + " is a file, not a folder";
        else if (status)
            reason = status.message();
        else if (followed.type() != fs::file_type::directory)
            reason = utf8Of(name) + " is no folder";
        break;
    }
    for (const fs::path& name : missing) {
        if (!reason.empty()) break;
        InterruptsHeld held;
        if (fs::create_directory(name, status)) {
            made.push_back(name);
            removeOnInterrupt(utf8Of(name), true);
        } else if (status) {
            reason = status.message();
        }
    }
    if (reason.empty()) return true;
    error = "cannot make the folder " + folder + ": " + reason;
    return false;
}

// Takes the folder's lock, or says that another kuvhost has it, or why it cannot be taken.
#if defined(_WIN32)
bool lockFolder(const std::string& folder, void*& lock, bool& taken, std::string& reason) {
    // A handle with the right to delete the folder that shares it with none: a second one
    // conflicts, while files are made, renamed and removed inside as ever.
    InterruptsHeld held;
    const HANDLE handle = CreateFileW(wideOf(folder).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        taken = code == ERROR_SHARING_VIOLATION;
        reason = systemMessage(code);
        return false;
    }
    lock = handle;
    closeOnInterrupt(handle);
    return true;
}

void unlockFolder(void*& lock) {
    if (lock == nullptr) return;
    InterruptsHeld held;
    forgetHandleOnInterrupt(lock);
    CloseHandle(lock);
    lock = nullptr;
}
#else
bool lockFolder(const std::string& folder, int& lock, bool& taken, std::string& reason) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        taken = errno == EWOULDBLOCK;
        reason = std::strerror(errno);
        close(descriptor);
        return false;
    }
    lock = descriptor;
    return true;
}

void unlockFolder(int& lock) {
    if (lock < 0) return;
    close(lock);
    lock = -1;
}
#endif

}  // namespace

bool HeldFolder::hold(const std::string& folder, std::string& error) {
    if (!makeFolders(pathOf(folder), folder, made_, error)) {
        release();
        return false;
    }
    bool taken = false;
    std::string reason;
    if (lockFolder(folder, lock_, taken, reason)) return true;
    if (taken) {
        // What this run made for it is the other gallery's folder now.
        error = "another kuvhost is writing a gallery into " + folder;
        kept_ = true;
    } else {
        error = "cannot write " + folder + ": " + reason;
    }
    release();
    return false;
}

HeldFolder::~HeldFolder() { release(); }

// The folders made go while the lock keeps other galleries out; on Windows the lock keeps the
// folder itself from being removed, so it goes first there.
void HeldFolder::release() {
#if defined(_WIN32)
    unlockFolder(lock_);
#endif
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        InterruptsHeld held;
        std::error_code ignored;
        if (!kept_) fs::remove(*it, ignored);
        forgetOnInterrupt(utf8Of(*it));
    }
    made_.clear();
    unlockFolder(lock_);
}

}  // namespace kuvhost
