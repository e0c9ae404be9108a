// The game's own save path (the level screen storing the current level, the HUD storing a
// result) when the data folder misbehaves: a full disk, a read-only file system, a corrupt
// store, and a kill at any moment. The game must say which file failed and play on, and
// nothing it stored before may be lost.
#include "model/Const.h"
#include "model/Prefs.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 1;

fs::path MakeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tw-save-faults-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Mounts need a mount namespace of this process's own, so that nothing is seen outside it
// and the mounts go away with the process even when a test crashes.
bool OwnMountNamespace(std::string& why) {
    static const std::string failure = [] {
        if (::unshare(CLONE_NEWNS) != 0) return "unshare: " + std::string(std::strerror(errno));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "private mounts: " + std::string(std::strerror(errno));
        return std::string();
    }();
    why = failure;
    return failure.empty();
}

// A small tmpfs on a scratch folder: the one way to get a disk that fills up, or a file
// system that refuses writes even to root, without touching the machine's own disks.
class SmallDisk {
public:
    bool Mount(std::string& why) {
        folder = MakeScratchFolder();
        if (folder.empty() || !OwnMountNamespace(why)) return false;
        if (::mount("tidewell-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
            why = "mount tmpfs: " + std::string(std::strerror(errno));
            return false;
        }
        mounted = true;
        return true;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    // Writes until the disk says it is full.
    bool Fill() {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 1000 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i)
            filler.flush();
        return !filler;
    }
    void MakeRoom() {
        std::error_code ignored;
        fs::remove(folder / "filler", ignored);
    }
    bool MakeReadOnly() {
        return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    bool MakeWritable() { return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr) == 0; }
    fs::path Folder() const { return folder / "data"; }

private:
    fs::path folder;
    bool mounted = false;
};

SimSession::Options InFolder(const fs::path& folder, std::uint64_t seed = 3) {
    SimSession::Options options;
    options.dataDir = folder.string();
    options.seed = seed;
    return options;
}

std::vector<std::string> TakeLog(SimSession& session) { return session.State()["log"].get<std::vector<std::string>>(); }

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const std::string& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Wins the level with the greedy bot, trying seeds until one wins.
SimBot::GameResult Win(SimSession& session) {
    SimBot bot(SimBot::Strategy::Greedy, 0.0f);
    SimBot::GameResult result;
    for (int attempt = 0; attempt < 5 && !result.won; ++attempt) result = bot.PlayIn(session, kLevel);
    return result;
}

struct Fault {
    const char* name;
    int error;
    std::function<bool(SmallDisk&)> inject;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SaveUnderFaultsTest : public ::testing::TestWithParam<Fault> {};

}  // namespace

// The result of a won level cannot be stored: the log names the store and the OS error, the
// game goes on to the next level, and once the disk works again the next write stores all.
TEST_P(SaveUnderFaultsTest, AFailedWriteIsReportedAndTheGamePlaysOn) {
    const Fault fault = GetParam();
    SmallDisk disk;
    std::string why;
    if (!disk.Mount(why)) GTEST_SKIP() << "no small disk to fill (" << why << ")";
    {
        Settings seeded(disk.Folder().string());
        ASSERT_TRUE(seeded.SetInt(Const::PREFS_LAST_COMP_ID, 0));
    }
    const std::string storeBefore = [&] {
        std::ifstream in(disk.Folder() / "settings.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_TRUE(fault.inject(disk)) << std::strerror(errno);

    SimSession session(InFolder(disk.Folder()));
    const SimBot::GameResult result = Win(session);
    ASSERT_TRUE(result.won) << "the level was not won, so no result was stored";
    const std::string store = (disk.Folder() / "settings.dat").string();
    const std::vector<std::string> log = TakeLog(session);
    EXPECT_TRUE(AnyLineHas(log, store, std::strerror(fault.error))) << Joined(log);
    // The result is kept in memory and shown; the file is what it was.
    EXPECT_EQ(Prefs::GetInt(Const::LevelStarKey(kLevel), 0), result.stars);
    {
        std::ifstream in(store, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), storeBefore);
    }

    // The game goes on: the next level opens and plays.
    session.OpenLevel(kLevel + 1);
    EXPECT_NE(session.Board(), nullptr);
    EXPECT_TRUE(session.Settle());

    ASSERT_TRUE(disk.MakeWritable());
    disk.MakeRoom();
    session.OpenLevel(kLevel);
    Settings reread(disk.Folder().string());
    EXPECT_EQ(reread.GetInt(Const::LevelStarKey(kLevel), -1), result.stars);
    EXPECT_EQ(reread.GetInt(Const::LevelScoreKey(kLevel), -1), result.score);
    EXPECT_EQ(reread.GetInt(Const::PREFS_LAST_COMP_ID, -1), kLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveUnderFaultsTest,
    ::testing::Values(Fault{"FullDisk", ENOSPC, [](SmallDisk& d) { return d.Fill(); }},
                      // Root writes through folder permissions; a read-only file system stops it too.
                      Fault{"ReadOnlyFileSystem", EROFS, [](SmallDisk& d) { return d.MakeReadOnly(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A store that does not parse is kept aside under a name the log gives, and the game starts
// afresh on level 1 and stores its progress again.
TEST(SaveUnderFaults, ACorruptStoreIsKeptAsideAndTheGameStartsAfresh) {
    const fs::path folder = MakeScratchFolder();
    ASSERT_FALSE(folder.empty());
    std::ofstream(folder / "settings.dat", std::ios::binary) << "TWSETTINGS 1 1 17 00000000\n10:last_comp=9\n";
    {
        SimSession session(InFolder(folder));
        const std::vector<std::string> log = TakeLog(session);
        const std::string store = (folder / "settings.dat").string();
        EXPECT_TRUE(AnyLineHas(log, store, "kept aside as " + store + ".corrupt-1")) << Joined(log);
        EXPECT_TRUE(fs::exists(folder / "settings.dat.corrupt-1"));
        EXPECT_EQ(Prefs::GetInt(Const::PREFS_LAST_COMP_ID, 0), 0);
        ASSERT_TRUE(Win(session).won);
    }
    EXPECT_EQ(Settings(folder.string()).GetInt(Const::PREFS_LAST_COMP_ID, -1), kLevel);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// One copy of the game in a child process on `folder`. It reports whether it owns the
// folder, then waits for "play" (it wins `level`, if any) and for "quit", where it saves
// as the desktop game does at its end.
class GameCopy {
public:
    GameCopy(const fs::path& folder, int level) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            SimSession session(InFolder(folder));
            const char owner = Settings::Current()->ReadOnly() ? 'r' : 'w';
            char go = 0;
            if (::write(fromChild[1], &owner, 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(3);
            char won = 'n';
            SimBot bot(SimBot::Strategy::Greedy, 0.0f);
            for (int attempt = 0; level > 0 && attempt < 5 && won == 'n'; ++attempt)
                if (bot.PlayIn(session, level).won) won = 'y';
            if (::write(fromChild[1], &won, 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(3);
            Settings::Current()->Save();
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        out = toChild[1];
        in = fromChild[0];
    }
    // 'w' for the owner of the folder, 'r' for a read-only copy.
    char Started() { return Answer(); }
    char Play() { return Tell() ? Answer() : 0; }
    bool Quit() {
        int status = 0;
        return Tell() && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~GameCopy() {
        if (out >= 0) ::close(out);
        if (in >= 0) ::close(in);
    }

private:
    bool Tell() { return ::write(out, "g", 1) == 1; }
    char Answer() {
        char c = 0;
        return ::read(in, &c, 1) == 1 ? c : 0;
    }
    pid_t pid = -1;
    int out = -1, in = -1;
};

// Two copies of the game on one data folder, side by side, whichever of them plays: the
// first owns the folder, the second says so and stores nothing, and no value stored before
// or by the owner is lost when either ends.
TEST(SaveUnderFaults, TwoCopiesOnOneFolderLoseNothingStored) {
    for (const bool ownerPlays : {true, false}) {
        SCOPED_TRACE(ownerPlays ? "the first copy wins level 2" : "the second copy wins level 2");
        const fs::path folder = MakeScratchFolder();
        ASSERT_FALSE(folder.empty());
        {
            Settings seeded(folder.string());
            ASSERT_TRUE(seeded.SetInt(Const::PREFS_LAST_COMP_ID, 1));
            ASSERT_TRUE(seeded.SetInt(Const::LevelScoreKey(1), 1234));
            ASSERT_TRUE(seeded.SetInt(Const::LevelStarKey(1), 2));
        }
        GameCopy first(folder, ownerPlays ? 2 : 0);
        ASSERT_EQ(first.Started(), 'w');
        GameCopy second(folder, ownerPlays ? 0 : 2);
        ASSERT_EQ(second.Started(), 'r');
        GameCopy& player = ownerPlays ? first : second;
        GameCopy& idle = ownerPlays ? second : first;
        ASSERT_EQ(player.Play(), 'y');
        ASSERT_EQ(idle.Play(), 'n');
        // The copy that played ends first; the idle one, opened with older values, after it.
        ASSERT_TRUE(player.Quit());
        ASSERT_TRUE(idle.Quit());

        const Settings stored(folder.string());
        EXPECT_EQ(stored.GetInt(Const::LevelScoreKey(1)), 1234);
        EXPECT_EQ(stored.GetInt(Const::LevelStarKey(1)), 2);
        EXPECT_EQ(stored.GetInt(Const::PREFS_LAST_COMP_ID), ownerPlays ? 2 : 1);
        EXPECT_EQ(stored.GetInt(Const::LevelScoreKey(2)) > 0, ownerPlays);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

// A child plays level after level and reports each result once the game has stored it; the
// parent kills it at random moments. No reported value may be missing or lower afterwards
// (stored results only grow), and the store must always load clean.
TEST(SaveUnderFaults, AKillAtAnyMomentLosesNothingStoredBefore) {
    const fs::path folder = MakeScratchFolder();
    ASSERT_FALSE(folder.empty());
    std::mt19937 random(20270105u);
    std::map<std::string, int> reported;
    int firstLevel = 1, results = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SimSession session(InFolder(folder, static_cast<std::uint64_t>(round) + 1));
            SimBot bot(SimBot::Strategy::Greedy, 0.0f);
            for (int level = firstLevel;; level = level % 40 + 1) {
                const SimBot::GameResult result = bot.PlayIn(session, level);
                if (!result.won) continue;
                const int values[4] = {level, Prefs::GetInt(Const::LevelScoreKey(level), 0),
                                       Prefs::GetInt(Const::LevelStarKey(level), 0),
                                       Prefs::GetInt(Const::PREFS_LAST_COMP_ID, 0)};
                if (::write(pipeFds[1], values, sizeof values) != sizeof values) ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        ::usleep(std::uniform_int_distribution<unsigned>(20000, 400000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        int values[4];
        while (::read(pipeFds[0], values, sizeof values) == sizeof values) {
            reported[Const::LevelScoreKey(values[0])] = std::max(reported[Const::LevelScoreKey(values[0])], values[1]);
            reported[Const::LevelStarKey(values[0])] = std::max(reported[Const::LevelStarKey(values[0])], values[2]);
            reported[Const::PREFS_LAST_COMP_ID] = std::max(reported[Const::PREFS_LAST_COMP_ID], values[3]);
            firstLevel = values[0] % 40 + 1;
            ++results;
        }
        ::close(pipeFds[0]);

        std::vector<std::string> log;
        Log::SetSink([&log](LogLevel, const std::string& line) { log.push_back(line); });
        Settings stored(folder.string());
        Log::SetSink({});
        EXPECT_TRUE(log.empty()) << Joined(log);
        // A win without a star stores nothing (and reports 0): absent reads as 0 there.
        for (const auto& [key, value] : reported)
            EXPECT_GE(stored.GetInt(key, 0), value) << key << " lost after the kill";
    }
    EXPECT_GT(reported.size(), 2u) << "no game was stored before a kill";
    std::cout << "kills: 12, results reported before them: " << results << ", keys checked: " << reported.size()
              << "\n";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
