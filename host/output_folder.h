// A gallery's output folder: made where it is missing, and written by one gallery at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kuvhost {

// Holds a folder for one gallery from before its renders to its end: a lock on the folder
// that the system drops when the process ends, however it ends, and the folders that this
// run made for it. Unless the gallery is kept, they are removed again when the hold ends or
// an interrupt comes.
class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Makes the folders that are missing and locks the folder; a name on the way that is no
    // folder, or a link to nowhere, is refused, and so is a folder that another kuvhost
    // holds. On failure says why in `error` and leaves things as they were.
    bool hold(const std::string& folder, std::string& error);
    // The gallery is in place: the folders made stay.
    void keep() { kept_ = true; }

private:
    void release();

    std::vector<std::filesystem::path> made_;   // outermost first
    bool kept_ = false;
#if defined(_WIN32)
    void* lock_ = nullptr;
#else
    int lock_ = -1;
#endif
};

}  // namespace kuvhost
