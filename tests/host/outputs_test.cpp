// What kuvhost's outputs do to the names they are given: regular files are replaced and keep
// their mode and owner, links are followed and stay, pipes and devices take the bytes in
// place, and a loop of links is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
    fs::create_directories(work / "plugins");
    for (const char* name : {"perserteppich", "achat"})
        fs::create_symlink(kuvtest::pluginPath(name), work / "plugins" / (std::string(name) + ".so"));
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
