// kuvhost interrupted and run side by side: an interrupt at any moment of a write leaves the
// output as it was or whole and new, no temporary file beside it, and ends the run by the same
// signal; a gallery's renames never leave a name without a picture; a second gallery into a
// folder that one is writing is refused and touches nothing. The moments come from a small
// library loaded into kuvhost that stops it at one call until the test goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/kuvhost_run.h"

namespace fs = std::filesystem;
using kuvtest::HostRun;
using kuvtest::Kuvhost;
using kuvtest::readText;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::minutes(2);

// Every name below `folder`, hidden ones too, with the size and a hash of each file's bytes.
using Snapshot = std::map<std::string, std::string>;

std::string contentOf(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

Snapshot snapshotOf(const fs::path& folder) {
    Snapshot names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        names[name] = entry.is_regular_file() ? contentOf(readText(entry.path())) : "folder";
    }
    return names;
}

// The plug-ins of the galleries here: few, so that a run is short.
const std::vector<std::string> kPlugins = {"achat", "farbverlaeufe", "kreise", "perserteppich",
                                           "spitze", "wachsdecke"};

// A plug-in folder whose names each lead to the plug-in `shift` places further on, so that a
// gallery of it differs in every picture from one of another shift.
fs::path shiftedPlugins(const fs::path& plugins, size_t shift) {
    fs::create_directories(plugins);
    for (size_t k = 0; k < kPlugins.size(); ++k)
        fs::create_symlink(kuvtest::pluginPath(kPlugins[(k + shift) % kPlugins.size()]),
                           plugins / (kPlugins[k] + ".so"));
    return plugins;
}

// A kuvhost run started by the test itself, so that it can be signalled; the stop library
// holds it at the call KUV_STOP_AT names, where one is given. The signal `ignored`, where one
// is given, is ignored from the start, as nohup does with SIGHUP.
class StoppableRun {
public:
    StoppableRun(const fs::path& work, const fs::path& stops, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& settings, int ignored = 0)
        : stops_(stops), ignored_(ignored) {
        fs::create_directories(stops_);
        std::vector<std::string> words = {KUVHOST_COMMAND};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = {"LD_PRELOAD=" KUV_STOP_LIBRARY,
                                                "KUV_STOP_FOLDER=" + stops_.string()};
        // The sanitizer build's runtime would ask to be loaded first.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                              "verify_asan_link_order=0");
        environment.insert(environment.end(), settings.begin(), settings.end());
        pid_ = fork();
        if (pid_ == 0) startHost(work, words, environment);
        if (pid_ < 0) ADD_FAILURE() << "cannot start kuvhost: " << std::strerror(errno);
    }
    StoppableRun(const StoppableRun&) = delete;
    StoppableRun& operator=(const StoppableRun&) = delete;
    ~StoppableRun() {
        if (status_ < 0 && pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the run stands at its call; false where it ended before.
    bool stopped() {
        for (const auto end = Clock::now() + kDeadline; pid_ > 0 && Clock::now() < end;) {
            if (fs::exists(stops_ / "stopped")) return true;
            if (waitpid(pid_, &status_, WNOHANG) == pid_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Never once the run is reaped: its number may be another process's by then.
    void signal(int number) {
        if (status_ < 0 && pid_ > 0) kill(pid_, number);
    }
    void goOn() { std::ofstream(stops_ / "go") << ""; }

    // The run's wait status, once it has ended; -1 where it does not end in time.
    int finish() {
        for (const auto end = Clock::now() + kDeadline; pid_ > 0 && status_ < 0 && Clock::now() < end;)
            if (waitpid(pid_, &status_, WNOHANG) != pid_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return status_;
    }
    std::string err() const { return readText(stops_ / "err"); }

private:
    // In the child: kuvhost in `work` with the interrupts at their defaults, as from a shell,
    // its output beside the stop files, and no core file for SIGQUIT.
    [[noreturn]] void startHost(const fs::path& work, const std::vector<std::string>& words,
                                const std::vector<std::string>& environment) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(number, SIG_DFL);
        if (ignored_ != 0) ::signal(ignored_, SIG_IGN);
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int out = open((stops_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((stops_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work.c_str()) != 0) _exit(126);
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    fs::path stops_;
    int ignored_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// The stop library's settings: the call to stop at, and hard links refused where there are
// to be none.
std::vector<std::string> stopSettings(const std::string& stopAt, bool hardLinks) {
    std::vector<std::string> settings = {"KUV_STOP_AT=" + stopAt};
    if (!hardLinks) settings.push_back("KUV_REFUSE_HARD_LINKS=1");
    return settings;
}

std::string statusText(int status) {
    if (status < 0) return "still running";
    if (WIFSIGNALED(status)) return std::string("ended by ") + strsignal(WTERMSIG(status));
    return "exited with " + std::to_string(WEXITSTATUS(status));
}

class Interrupted : public Kuvhost {
protected:
    fs::path work() const { return folder / "work"; }
    fs::path stops(const std::string& name) const { return folder / "stops" / name; }
};

class InterruptedBy : public Interrupted, public ::testing::WithParamInterface<int> {};

}  // namespace

// What an interrupt must leave, for each moment it comes at: the output as it was while
// nothing had taken its name, the whole new output once the renames had begun (they are held
// together and the interrupt lands after them).
TEST_P(InterruptedBy, LeavesTheOutputOldOrNewAndNoTemporary) {
    const int signal = GetParam();
    const std::vector<std::string> render = {"render", kuvtest::pluginPath("spitze"), "--size", "64x48",
                                             "-o", "pictures/out.png"};
    ASSERT_EQ(run("render " + plugin("spitze") + " --size 64x48 -o reference.png").exitCode, 0);
    const std::string earlierPicture = "an earlier picture\n";
    const Snapshot oldPicture = {{"out.png", contentOf(earlierPicture)}};
    const Snapshot newPicture = {{"out.png", contentOf(readText(work() / "reference.png"))}};

    shiftedPlugins(work() / "old", 0);
    shiftedPlugins(work() / "new", 1);
    ASSERT_EQ(run("gallery --plugins old -o earlier").exitCode, 0);
    ASSERT_EQ(run("gallery --plugins new -o expected").exitCode, 0);
    const Snapshot oldGallery = snapshotOf(work() / "earlier");
    const Snapshot newGallery = snapshotOf(work() / "expected");
    ASSERT_NE(oldGallery, newGallery);
    const std::vector<std::string> gallery = {"gallery", "--plugins", "new", "-o", "gallery"};
    const std::vector<std::string> deeper = {"gallery", "--plugins", "new", "-o", "gallery/new/deeper"};

    const struct {
        const char* moment;
        const std::vector<std::string>& arguments;
        const char* stopAt;
        bool hardLinks;
        const char* looked;   // the folder whose names and bytes are checked
        const Snapshot& expected;
    } cases[] = {
        {"render, its temporary made", render, "create:1", true, "pictures", oldPicture},
        {"render, renaming it into place", render, "rename:1", true, "pictures", newPicture},
        {"gallery, writing its files", gallery, "create:4", true, "gallery", oldGallery},
        {"gallery, into folders it made", deeper, "create:4", true, "gallery", oldGallery},
        {"gallery, in its renames", gallery, "rename:4", true, "gallery", newGallery},
        {"gallery without hard links, in its renames", gallery, "rename:7", false, "gallery", newGallery},
    };
    int number = 0;
    for (const auto& given : cases) {
        SCOPED_TRACE(std::string(given.moment) + " (" + given.stopAt + ")");
        // Each case from the earlier outputs.
        fs::remove_all(work() / "pictures");
        fs::create_directories(work() / "pictures");
        std::ofstream(work() / "pictures" / "out.png") << earlierPicture;
        fs::remove_all(work() / "gallery");
        fs::copy(work() / "earlier", work() / "gallery");
        const std::vector<std::string> settings = stopSettings(given.stopAt, given.hardLinks);
        StoppableRun kuvhost(work(), stops(std::to_string(++number)), given.arguments, settings);
        ASSERT_TRUE(kuvhost.stopped()) << "kuvhost " << statusText(kuvhost.finish()) << " before it came there: "
                                       << kuvhost.err();
        kuvhost.signal(signal);
        kuvhost.goOn();
        const int status = kuvhost.finish();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << statusText(status) << ", not by " << strsignal(signal) << "; it said: " << kuvhost.err();
        EXPECT_EQ(snapshotOf(work() / given.looked), given.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedBy, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// Stopped at each rename of its commit, a gallery has a picture at every name the earlier one
// had: the old file keeps its name until the new one takes it in one step.
TEST_F(Interrupted, GalleryNameNeverLacksAPicture) {
    shiftedPlugins(work() / "old", 0);
    shiftedPlugins(work() / "new", 1);
    ASSERT_EQ(run("gallery --plugins new -o expected").exitCode, 0);
    const Snapshot newGallery = snapshotOf(work() / "expected");
    for (size_t rename = 1; rename <= newGallery.size(); ++rename) {
        SCOPED_TRACE("rename " + std::to_string(rename));
        fs::remove_all(work() / "gallery");
        ASSERT_EQ(run("gallery --plugins old -o gallery").exitCode, 0);
        StoppableRun kuvhost(work(), stops(std::to_string(rename)), {"gallery", "--plugins", "new", "-o", "gallery"},
                             {"KUV_STOP_AT=rename:" + std::to_string(rename)});
        ASSERT_TRUE(kuvhost.stopped()) << kuvhost.err();
        for (const auto& [name, content] : newGallery) EXPECT_TRUE(fs::is_regular_file(work() / "gallery" / name)) << name;
        kuvhost.goOn();
        EXPECT_EQ(statusText(kuvhost.finish()), "exited with 0") << kuvhost.err();
        EXPECT_EQ(snapshotOf(work() / "gallery"), newGallery);
    }
}

// While a gallery writes into a folder, a second gallery into it, by its name or through a
// link, is refused before it renders and touches nothing; a render into the folder works.
TEST_F(Interrupted, SecondGalleryIntoAFolderIsRefused) {
    shiftedPlugins(work() / "old", 0);
    shiftedPlugins(work() / "new", 1);
    ASSERT_EQ(run("gallery --plugins old -o gallery").exitCode, 0);
    ASSERT_EQ(run("gallery --plugins new -o expected").exitCode, 0);
    ASSERT_EQ(run("render " + plugin("spitze") + " --size 16x8 -o expected/extra.png").exitCode, 0);
    fs::create_symlink("gallery", work() / "link");

    StoppableRun first(work(), stops("first"), {"gallery", "--plugins", "new", "-o", "gallery"}, {"KUV_STOP_AT=create:3"});
    ASSERT_TRUE(first.stopped()) << first.err();
    const Snapshot meanwhile = snapshotOf(work() / "gallery");
    for (const std::string output : {"gallery", "link", "./gallery/"}) {
        SCOPED_TRACE(output);
        const HostRun second = run("gallery --plugins old -o " + output);
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.err, "kuvhost: another kuvhost is writing a gallery into " + output + "\n");
        EXPECT_EQ(second.out, "");
        EXPECT_EQ(snapshotOf(work() / "gallery"), meanwhile);
    }
    const HostRun render = run("render " + plugin("spitze") + " --size 16x8 -o gallery/extra.png");
    EXPECT_EQ(render.exitCode, 0) << render.err;
    first.goOn();
    EXPECT_EQ(statusText(first.finish()), "exited with 0") << first.err();
    EXPECT_EQ(snapshotOf(work() / "gallery"), snapshotOf(work() / "expected"));
}

// A file that a gallery replaces and that another program removes meanwhile is named as
// such, with hard links where the gallery keeps it by a second name, and without where it
// sets it aside in the commit; the folder is left as the other program left it.
TEST_F(Interrupted, GallerySaysWhenAFileItReplacesIsGone) {
    kuvtest::linkPlugins(work() / "plugins", {"kreise"});
    const struct {
        const char* scheme;
        const char* stopAt;
        bool hardLinks;
    } cases[] = {{"hard links", "link:1", true}, {"no hard links", "rename:1", false}};
    for (const auto& given : cases) {
        SCOPED_TRACE(given.scheme);
        fs::remove_all(work() / "gallery");
        fs::create_directories(work() / "gallery");
        std::ofstream(work() / "gallery" / "kreise.png") << "an earlier picture\n";
        const std::vector<std::string> settings = stopSettings(given.stopAt, given.hardLinks);
        StoppableRun kuvhost(work(), stops(given.stopAt), {"gallery", "--plugins", "plugins", "-o", "gallery"},
                             settings);
        ASSERT_TRUE(kuvhost.stopped()) << kuvhost.err();
        fs::remove(work() / "gallery" / "kreise.png");
        kuvhost.goOn();
        EXPECT_EQ(statusText(kuvhost.finish()), "exited with 1");
        EXPECT_EQ(kuvhost.err(), "kuvhost: cannot write gallery/kreise.png: the file there was removed or renamed "
                                 "while the gallery was written\n");
        EXPECT_EQ(snapshotOf(work() / "gallery"), Snapshot{});
    }
}

// A signal that kuvhost was started to ignore does not end it.
TEST_F(Interrupted, SignalIgnoredFromTheStartStaysIgnored) {
    ASSERT_EQ(run("render " + plugin("spitze") + " --size 64x48 -o reference.png").exitCode, 0);
    StoppableRun kuvhost(work(), stops("render"),
                         {"render", kuvtest::pluginPath("spitze"), "--size", "64x48", "-o", "out.png"},
                         {"KUV_STOP_AT=create:1"}, SIGHUP);
    ASSERT_TRUE(kuvhost.stopped()) << kuvhost.err();
    kuvhost.signal(SIGHUP);
    kuvhost.goOn();
    EXPECT_EQ(statusText(kuvhost.finish()), "exited with 0") << kuvhost.err();
    EXPECT_EQ(readText(work() / "out.png"), readText(work() / "reference.png"));
}
