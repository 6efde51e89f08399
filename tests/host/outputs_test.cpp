// What kuvhost's outputs do to the names they are given: regular files are replaced and keep
// their mode and owner, links are followed and stay, pipes and devices take the bytes in
// place, a loop of links is refused, the temporary files are never opened through a link nor
// left behind, and a gallery that fails leaves its folder as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/kuvhost_run.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;
using kuvtest::readText;

namespace {

// Reads a FIFO to its end on a thread of its own, as a program waiting on it would.
class FifoReader {
public:
    explicit FifoReader(fs::path fifo)
        : fifo_(std::move(fifo)), thread_([this] {
              bytes_ = readText(fifo_);
              done_ = true;
          }) {}
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader() { finish(); }

    // What came through. Where no writer came, one that writes nothing stands in for it, so
    // that the reader ends.
    std::string finish() {
        while (!done_) {
            const int writer = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) close(writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (thread_.joinable()) thread_.join();
        return bytes_;
    }

private:
    fs::path fifo_;
    std::string bytes_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Every name below `folder`, a link with its target: links are never followed here.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) name += " -> " + fs::read_symlink(entry.path()).string();
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
    return status;
}

constexpr const char* kOptions = " --size 24x16";

// What a failed write must leave of a file: its bytes, mode, time and the file itself.
std::string stateOf(const fs::path& file) {
    const struct stat status = statusOf(file);
    return "inode " + std::to_string(status.st_ino) + ", mode " + std::to_string(status.st_mode) +
           ", modified " + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec) + ", bytes " +
           std::to_string(std::hash<std::string>{}(readText(file)));
}

// A file of `size` bytes, with a mode and a time that a rewrite would not give it.
void writeUsersFile(const fs::path& file, size_t size) {
    std::ofstream(file, std::ios::binary) << std::string(size, 'u');
    ASSERT_EQ(chmod(file.c_str(), 0604), 0);
    const struct timespec times[2] = {{978307200, 123456789}, {978307200, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A mount of the test's own, taken away when the test ends.
class Mount {
public:
    Mount() = default;
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount() {
        if (!at_.empty()) umount2(at_.c_str(), MNT_DETACH);
    }

    // A tmpfs of `size` at the folder `at`. False where the test may not mount.
    bool tmpfs(const fs::path& at, const std::string& size) {
        return took(at, mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()));
    }
    // The file `from` shown at `onto` too: a mount point cannot be renamed, nor replaced.
    bool bind(const fs::path& from, const fs::path& onto) {
        return took(onto, mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr));
    }

private:
    bool took(const fs::path& at, int result) {
        if (result == 0) at_ = at;
        return result == 0;
    }
    fs::path at_;
};

}  // namespace

TEST_F(Kuvhost, OutputThatIsNoRegularFileTakesThePictureInPlace) {
    const fs::path work = folder / "work";
    ASSERT_EQ(run("render " + plugin("perserteppich") + " -o direct.png" + kOptions).exitCode, 0);
    const std::string png = readText(work / "direct.png");

    // A FIFO by its own name and through a link from another folder.
    ASSERT_EQ(mkfifo((work / "pipe.png").c_str(), 0644), 0);
    fs::create_directories(work / "links");
    fs::create_symlink("../pipe.png", work / "links" / "to-pipe.png");
    for (const char* output : {"pipe.png", "links/to-pipe.png"}) {
        SCOPED_TRACE(output);
        FifoReader reader(work / "pipe.png");
        const HostRun result = run("render " + plugin("perserteppich") + " -o " + output + kOptions);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(reader.finish(), png);
        EXPECT_EQ(fs::status(work / "pipe.png").type(), fs::file_type::fifo);
        EXPECT_TRUE(fs::is_symlink(work / "links" / "to-pipe.png"));
    }

    // A device node of the test's own (a null device), never one of the system's.
    if (geteuid() != 0) GTEST_SKIP() << "a device node takes root to make";
    ASSERT_EQ(mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    fs::create_symlink("../null", work / "links" / "null.png");
    const HostRun result = run("render " + plugin("perserteppich") + " -o links/null.png" + kOptions);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const struct stat device = statusOf(work / "null");
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_EQ(device.st_rdev, makedev(1, 3));
    EXPECT_EQ(namesIn(work), (std::vector<std::string>{"direct.png", "links", "links/null.png -> ../null",
                                                       "links/to-pipe.png -> ../pipe.png", "null",
                                                       "pipe.png"}));
}

TEST_F(Kuvhost, OutputThroughALoopOfLinksIsRefusedAndTheLinksStay) {
    const fs::path work = folder / "work";
    fs::create_symlink("b.png", work / "a.png");
    fs::create_symlink("a.png", work / "b.png");
    // A chain longer than the system follows, to a file that is not there.
    fs::create_directories(work / "chain");
    for (int k = 0; k < 50; ++k)
        fs::create_symlink(std::to_string(k + 1) + ".png", work / "chain" / (std::to_string(k) + ".png"));
    const std::vector<std::string> before = namesIn(work);
    ASSERT_EQ(before.size(), 2u + 1 + 50);

    for (const char* output : {"a.png", "b.png", "chain/0.png"}) {
        SCOPED_TRACE(output);
        const HostRun result = run("render " + plugin("perserteppich") + " -o " + output + kOptions);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kuvhost: cannot write " + std::string(output) +
                                  ": Too many levels of symbolic links\n");
        EXPECT_EQ(namesIn(work), before);
    }
}

TEST_F(Kuvhost, ReplacedOutputKeepsItsModeAndOwner) {
    const fs::path work = folder / "work";
    // Root may give the file back to its owner; another user keeps its own group.
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 65534 : geteuid();
    const gid_t group = root ? 65534 : getegid();
    for (const mode_t mode : {0600, 0640, 0755, 04750}) {
        SCOPED_TRACE(mode);
        std::ofstream(work / "kept.png") << "an earlier picture\n";
        ASSERT_EQ(chown((work / "kept.png").c_str(), owner, group), 0);
        ASSERT_EQ(chmod((work / "kept.png").c_str(), mode), 0);
        const HostRun result = run("render " + plugin("perserteppich") + " -o kept.png" + kOptions);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const struct stat status = statusOf(work / "kept.png");
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(status.st_uid, owner);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_NE(readText(work / "kept.png"), "an earlier picture\n");
    }
    EXPECT_EQ(namesIn(work), std::vector<std::string>{"kept.png"});
}

TEST_F(Kuvhost, RelativeLinkInAnotherFolderIsFollowedFromItsOwnFolder) {
    const fs::path work = folder / "work";
    fs::create_directories(work / "links");
    fs::create_directories(work / "pictures");
    // From the working folder, ../pictures would lead out of it.
    fs::create_symlink("../pictures/real.png", work / "links" / "out.png");
    fs::create_symlink("out.png", work / "links" / "again.png");
    ASSERT_EQ(run("render " + plugin("perserteppich") + " -o direct.png" + kOptions).exitCode, 0);
    const std::string png = readText(work / "direct.png");

    for (const char* output : {"links/out.png", "links/again.png"}) {
        SCOPED_TRACE(output);
        fs::remove(work / "pictures" / "real.png");
        const HostRun result = run("render " + plugin("perserteppich") + " -o " + output + kOptions);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readText(work / "pictures" / "real.png"), png);
        EXPECT_EQ(namesIn(work), (std::vector<std::string>{
                                     "direct.png", "links", "links/again.png -> out.png",
                                     "links/out.png -> ../pictures/real.png", "pictures",
                                     "pictures/real.png"}));
        EXPECT_FALSE(fs::exists(folder / "pictures"));
    }
}

TEST_F(Kuvhost, GalleryOutputsFollowTheSameRules) {
    const fs::path work = folder / "work";
    kuvtest::linkPlugins(work / "plugins", {"perserteppich", "achat"});
    const fs::path gallery = work / "gallery";
    fs::create_directories(gallery);
    std::ofstream(gallery / "achat.png") << "an earlier picture\n";
    ASSERT_EQ(chmod((gallery / "achat.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((gallery / "perserteppich.png").c_str(), 0644), 0);
    // The page cannot be written: that is known before anything is written, so neither the
    // pictures nor the pipe get a byte.
    fs::create_symlink("index.html", gallery / "index.html");
    {
        FifoReader reader(gallery / "perserteppich.png");
        const HostRun result = run("gallery -o gallery --plugins plugins");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("cannot write gallery/index.html: Too many levels of symbolic links"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(reader.finish(), "");
    }
    EXPECT_EQ(readText(gallery / "achat.png"), "an earlier picture\n");
    EXPECT_EQ(namesIn(gallery), (std::vector<std::string>{"achat.png", "index.html -> index.html",
                                                          "perserteppich.png"}));

    fs::remove(gallery / "index.html");
    {
        FifoReader reader(gallery / "perserteppich.png");
        const HostRun result = run("gallery -o gallery --plugins plugins");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(reader.finish().substr(1, 3), "PNG");
    }
    EXPECT_EQ(statusOf(gallery / "achat.png").st_mode & 07777, 0600u);
    EXPECT_EQ(readText(gallery / "achat.png").substr(1, 3), "PNG");
    EXPECT_EQ(fs::status(gallery / "perserteppich.png").type(), fs::file_type::fifo);
    EXPECT_EQ(namesIn(gallery), (std::vector<std::string>{"achat.png", "index.html", "perserteppich.png"}));
}

TEST_F(Kuvhost, TemporaryFileIsNeverOpenedThroughALinkPlantedForIt) {
    const fs::path work = folder / "work";
    std::ofstream(work / "notes.txt") << "precious\n";
    // The longest name the system takes leaves no room for a suffix.
    const std::string longest = std::string(251, 'n') + ".png";
    for (const std::string& output : {std::string("out.png"), longest}) {
        SCOPED_TRACE(output.size());
        // Links at the names that a temporary of the output's name and the process ID would
        // have, made by the shell that then becomes kuvhost.
        const std::string plant = output == longest ? ":"
                                                    : "ln -s notes.txt " + output + ".tmp$$ && "
                                                      "ln -s notes.txt " + output + ".tmp && "
                                                      "ln -s notes.txt ." + output + ".tmp";
        const HostRun result = kuvtest::runCommand(
            "cd '" + work.string() + "' && " + plant + " && exec '" KUVHOST_COMMAND "' render " +
                plugin("spitze") + " -o " + output + kOptions,
            results);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readText(work / "notes.txt"), "precious\n");
        EXPECT_EQ(readText(work / output).substr(1, 3), "PNG");
        EXPECT_FALSE(fs::is_symlink(work / output));
    }
    std::vector<std::string> names = namesIn(work);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name.find(" -> notes.txt") != std::string::npos; }),
                names.end());
    EXPECT_EQ(names, (std::vector<std::string>{longest, "notes.txt", "out.png"}));
    EXPECT_EQ(namesIn(work).size(), 3u + 3);
}

TEST_F(Kuvhost, FailedWriteLeavesNoTemporaryBehind) {
    const fs::path work = folder / "work";
    const fs::path disk = work / "disk";
    fs::create_directories(disk);
    Mount tmpfs;
    if (!tmpfs.tmpfs(disk, "128k")) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    writeUsersFile(disk / "full.png", 120000);
    // Renaming over a mount point fails once the picture is written.
    writeUsersFile(work / "mounted.png", 10);
    std::ofstream(folder / "shown.png") << "shown\n";
    Mount bound;
    ASSERT_TRUE(bound.bind(folder / "shown.png", work / "mounted.png")) << std::strerror(errno);
    const std::vector<std::string> before = namesIn(work);
    const std::string full = stateOf(disk / "full.png");

    const struct {
        const char* output;
        const char* reason;
    } cases[] = {
        {"disk/new.png", "No space left on device"},
        {"disk/full.png", "No space left on device"},
        {"mounted.png", "Device or resource busy"},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.output);
        const HostRun result = run("render " + plugin("spitze") + " -o " + given.output + " --size 320x240");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kuvhost: cannot write " + std::string(given.output) + ": " + given.reason + "\n");
        EXPECT_EQ(namesIn(work), before);
    }
    EXPECT_EQ(stateOf(disk / "full.png"), full);
    EXPECT_EQ(readText(work / "mounted.png"), "shown\n");
}

TEST_F(Kuvhost, GalleryOnAFullDiskLeavesTheFolderAsItWas) {
    const fs::path disk = folder / "work" / "disk";
    fs::create_directories(disk);
    Mount tmpfs;
    if (!tmpfs.tmpfs(disk, "128k")) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    // The user's file, bigger than the new picture of its name, leaves room for a few more.
    fs::create_directories(disk / "g");
    writeUsersFile(disk / "g" / "abreissrand.png", 100000);
    const std::vector<std::string> before = namesIn(disk);
    const std::string kept = stateOf(disk / "g" / "abreissrand.png");

    // Into the folder with the user's file, and into folders the gallery makes.
    for (const char* output : {"disk/g", "disk/g/new/deeper"}) {
        SCOPED_TRACE(output);
        const HostRun result = run("gallery -o " + std::string(output));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
        EXPECT_EQ(namesIn(disk), before);
        EXPECT_EQ(stateOf(disk / "g" / "abreissrand.png"), kept);
    }
}

TEST_F(Kuvhost, GalleryThatCannotPutAFileInPlacePutsTheEarlierOnesBack) {
    const fs::path work = folder / "work";
    kuvtest::linkPlugins(work / "plugins", {"achat", "kreise", "perserteppich"});
    const fs::path gallery = work / "gallery";
    fs::create_directories(gallery);
    writeUsersFile(gallery / "achat.png", 5000);
    // achat.png is put in place and kreise.png is new; perserteppich.png is a mount point,
    // which cannot be renamed away.
    writeUsersFile(gallery / "perserteppich.png", 10);
    std::ofstream(folder / "shown.png") << "shown\n";
    Mount bound;
    if (!bound.bind(folder / "shown.png", gallery / "perserteppich.png"))
        GTEST_SKIP() << "cannot mount a file: " << std::strerror(errno);
    const std::vector<std::string> before = namesIn(gallery);
    const std::string kept = stateOf(gallery / "achat.png");

    const HostRun result = run("gallery -o gallery --plugins plugins");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kuvhost: cannot write gallery/perserteppich.png: Device or resource busy\n");
    EXPECT_EQ(namesIn(gallery), before);
    EXPECT_EQ(stateOf(gallery / "achat.png"), kept);
    EXPECT_EQ(readText(gallery / "perserteppich.png"), "shown\n");
}

TEST_F(Kuvhost, GalleryFolderThatIsNoFolderIsRefusedAndLeftAsItIs) {
    const fs::path work = folder / "work";
    kuvtest::linkPlugins(work / "plugins", {"achat"});
    std::ofstream(work / "notes.txt") << "precious\n";
    fs::create_symlink("nowhere", work / "gl");
    fs::create_symlink("notes.txt", work / "to-notes");
    const std::vector<std::string> before = namesIn(work);
    const struct {
        const char* output;
        const char* reason;
    } cases[] = {
        {"gl", "gl is a link to nowhere, which is missing"},
        {"gl/x", "gl is a link to nowhere, which is missing"},
        {"notes.txt", "notes.txt is a file, not a folder"},
        {"notes.txt/x/y", "notes.txt is a file, not a folder"},
        {"to-notes", "to-notes is a file, not a folder"},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.output);
        const HostRun result = run("gallery --plugins plugins -o " + std::string(given.output));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "kuvhost: cannot make the folder " + std::string(given.output) + ": " +
                                  given.reason + "\n");
        EXPECT_EQ(namesIn(work), before);
    }
    EXPECT_EQ(readText(work / "notes.txt"), "precious\n");
}
