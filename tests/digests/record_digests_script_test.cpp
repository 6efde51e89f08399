// scripts/record-digests.sh refuses a table that it cannot replace before it configures or
// builds anything. A stand-in cmake first on the PATH marks any build and fails it, so that a
// script that went on would still never rebuild the tree the tests run in.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

namespace fs = std::filesystem;

namespace {

class RecordDigests : public ::testing::Test {
protected:
    void SetUp() override {
        folder = kuvtest::freshTestFolder("record-digests");
        work = folder / "work";
        fs::create_directories(work);
        fs::create_directories(folder / "bin");
        std::ofstream(folder / "bin" / "cmake") << "#!/bin/sh\ntouch '" << (folder / "built").string()
                                                << "'\nexit 97\n";
        fs::permissions(folder / "bin" / "cmake", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The script run from `work` with KUV_DIGEST_TABLE set to `table`.
    kuvtest::CommandRun record(const std::string& table) {
        return kuvtest::runCommand("cd " + kuvtest::quoted(work.string()) + " && PATH=" +
                                       kuvtest::quoted((folder / "bin").string()) +
                                       ":\"$PATH\" KUV_DIGEST_TABLE=" + kuvtest::quoted(table) +
                                       " timeout 120 bash '" KUV_RECORD_DIGESTS_SCRIPT "'",
                                   folder);
    }

    // Every name below `work`, with its kind and, for a link, its target.
    std::vector<std::string> namesInWork() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(work)) {
            std::string name = entry.path().lexically_relative(work).string() + " " +
                               std::to_string(int(entry.symlink_status().type()));
            if (entry.is_symlink()) name += " -> " + fs::read_symlink(entry.path()).string();
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder, work;
};

void makeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    const int socketFile = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFile, 0);
    EXPECT_EQ(bind(socketFile, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(socketFile);
}

TEST_F(RecordDigests, RefusesATableItCannotReplaceBeforeBuilding) {
    const std::string left = " is left as it was\n";
    const std::string pipe = (work / "pipe.txt").string();
    const struct {
        std::string table;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        // Relative names are the caller's.
        {"tables", [&] { fs::create_directories(work / "tables"); }, "tables is a folder, not a table file"},
        {"pipe.txt", [&] { ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0); },
         "pipe.txt is a FIFO, not a table file"},
        {pipe, [] {}, pipe + " is a FIFO, not a table file"},
        {"links/to-pipe.txt",
         [&] {
             fs::create_directories(work / "links");
             fs::create_symlink("../pipe.txt", work / "links" / "to-pipe.txt");
         },
         "links/to-pipe.txt is a link to a FIFO, " + pipe + ", not a table file"},
        {"socket", [&] { makeSocket(work / "socket"); }, "socket is a socket, not a table file"},
        {"a.txt",
         [&] {
             fs::create_symlink("b.txt", work / "a.txt");
             fs::create_symlink("a.txt", work / "b.txt");
         },
         "the links of a.txt lead nowhere (a loop, or a folder that does not exist)"},
        {"absent/table.txt", [] {}, "the folder of absent/table.txt does not exist"},
        // A device node of the test's own (a null device), never one of the system's.
        {"device",
         [&] {
             if (geteuid() == 0) {
                 ASSERT_EQ(mknod((work / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             }
         },
         "device is a device, not a table file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        c.make();
        if (c.table == "device" && geteuid() != 0) continue;   // a device node takes root to make
        const std::vector<std::string> before = namesInWork();
        const kuvtest::CommandRun result = record(c.table);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "record-digests: " + c.reason + "; " + c.table + left);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(folder / "built")) << "the script went on to configure and build";
        EXPECT_EQ(namesInWork(), before);
        fs::remove(folder / "built");
    }
}

}  // namespace
