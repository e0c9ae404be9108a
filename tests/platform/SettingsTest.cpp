/*
 * Checks that stored values outlast reopening, damaged files, missing permissions, a second copy,
 * links and the sudden death of the process. The usual path is to seed a store in the fixture's
 * temporary folder, close it, change the files behind its back, then construct a new Settings and
 * look at its values, its log lines and the files left over. Closing matters, because a live
 * instance holds the folder and a later one may only read. SetInt writes to disk before it
 * returns, settings.dat.bak stays one write behind, and files set aside get `.corrupt-N` names.
 */
#include "platform/core/Settings.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact. A missing file reads as an empty string, not as an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be reopened on the next line.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test a folder of its own. Tests that loop over cases call TearDown and SetUp
// themselves for a fresh folder; they keep their Settings inside the loop body, so it is destroyed
// before its folder is removed.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tw-settings-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and `pattern` then
        // holds the real name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // One test makes the folder read-only, and its files could not be removed without this.
        // Errors go into `ec`, so cleaning up does not throw.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string Folder() const { return dir.string(); }
    fs::path MainFile() const { return dir / "settings.dat"; }

    fs::path dir;
};

TEST_F(SettingsTest, ValuesSurviveANewInstance) {
    {
        // The inner scope destroys this instance before `reopened` is built; otherwise the second
        // one would be a read-only copy.
        Settings settings(Folder());
        EXPECT_TRUE(settings.SetInt("level", 3));
        EXPECT_TRUE(settings.SetInt("level", 7));
        EXPECT_TRUE(settings.SetInt("min", INT_MIN));
        EXPECT_TRUE(settings.SetInt("max", INT_MAX));
        EXPECT_TRUE(settings.SetInt("zero", 0));
        EXPECT_TRUE(settings.SetInt("gone", 5));
        settings.DeleteKey("gone");
    }
    Settings reopened(Folder());
    const std::map<std::string, int> expected{{"level", 7}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
    EXPECT_EQ(reopened.All(), expected);
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("gone", -4), -4);
    EXPECT_EQ(reopened.FilePath(), MainFile().string());
}

TEST_F(SettingsTest, AMemoryOnlyStoreNeitherReadsNorWritesTheFolder) {
    { Settings(Folder()).SetInt("level", 9); }
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = listing();
    const std::string before = ReadBytes(MainFile());
    {
        Settings memory(Folder(), Settings::Durability::MemoryOnly);
        EXPECT_FALSE(memory.HasKey("level")) << "a memory-only store starts empty";
        EXPECT_TRUE(memory.SetInt("level", 3));
        EXPECT_EQ(memory.GetInt("level"), 3);
        // Save reports success although nothing is written: for this kind of store there is
        // nothing that could fail.
        EXPECT_TRUE(memory.Save());
        memory.DeleteKey("level");
        EXPECT_FALSE(memory.HasKey("level"));
    }
    EXPECT_EQ(ReadBytes(MainFile()), before);
    EXPECT_EQ(listing(), files) << "no lock, temporary or backup file of its own";
}

TEST_F(SettingsTest, KeysAreComparedByteForByte) {
    // Keys that would upset a text format: near duplicates, separators, line ends, a whole record,
    // a header, and bytes that are not valid UTF-8. The two keys with a NUL are given an explicit
    // length, as a plain literal would end at the NUL.
    const std::string keys[] = {
        "key", "Key", "key ", " key", "", "a\nb", "a\n", "line\r\n", std::string("nul\0inside", 10),
        std::string("nul\0other", 9), "3:x=4\n", "=", ":", "TWSETTINGS 1 0 0 00000000\n", "p\xC3\xA4rl", "\xFF\xFE",
    };
    std::map<std::string, int> expected;
    {
        Settings settings(Folder());
        int value = 100;
        for (const auto& key : keys) {
            ASSERT_TRUE(settings.SetInt(key, value));
            expected[key] = value++;
        }
    }
    // Fails if two keys in the list were equal, which would hide a lost one.
    ASSERT_EQ(expected.size(), std::size(keys));
    Settings reopened(Folder());
    EXPECT_EQ(reopened.All(), expected);
    EXPECT_FALSE(reopened.HasKey("KEY"));
    // Would be found if a key had been cut at its NUL.
    EXPECT_FALSE(reopened.HasKey("nul"));
}

// Leaves settings.dat holding {a:1, b:2} and its backup holding {a:1}.
std::string WriteTwoGenerations(const std::string& folder) {
    Settings settings(folder);
    EXPECT_TRUE(settings.SetInt("a", 1));
    // The second write turns the first generation into the backup. The store closes on return, so
    // the caller can damage the files and open the folder again.
    EXPECT_TRUE(settings.SetInt("b", 2));
    return settings.FilePath();
}

// A named way to spoil a file: `apply` takes the good bytes and returns the bad ones, without
// touching the disk.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

TEST_F(SettingsTest, BadFileFallsBackToTheBackup) {
    const Damage cases[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() - 4); }},
        {"truncated header", [](const std::string& good) { return good.substr(0, 6); }},
        {"zero-filled", [](const std::string& good) { return std::string(good.size(), '\0'); }},
        {"checksum",
         [](const std::string& good) {
             std::string bad = good;
             bad[bad.rfind("=2")] = '7';  // the payload still parses, only the CRC can tell
             return bad;
         }},
        {"unparsable", [](const std::string&) { return std::string("level=3\nscore=9\n"); }},
        {"trailing bytes", [](const std::string& good) { return good + "9:extra=1\n"; }},
        {"newer version",
         [](const std::string& good) {
             std::string bad = good;
             bad[std::string("TWSETTINGS ").size()] = '9';
             return bad;
         }},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        // A fresh folder for each case, so the file set aside is `.corrupt-1` each time and
        // nothing is left from the case before.
        TearDown();
        SetUp();
        const fs::path file = WriteTwoGenerations(Folder());
        const std::string bad = damage.apply(ReadBytes(file));
        WriteBytes(file, bad);

        // Loading happens in the constructor, so the capture has to exist before the store to see
        // its messages.
        LogCapture log;
        Settings settings(Folder());
        EXPECT_EQ(settings.All(), (std::map<std::string, int>{{"a", 1}}));
        EXPECT_TRUE(log.Contains(file.string())) << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_TRUE(log.Contains("using the backup"));
        EXPECT_EQ(ReadBytes(file.string() + ".corrupt-1"), bad);
    }
}

TEST_F(SettingsTest, RecoveredStoreDoesNotBackUpTheBadFile) {
    const fs::path file = WriteTwoGenerations(Folder());
    WriteBytes(file, std::string(64, '\0'));
    {
        Settings recovered(Folder());
        // This write must not turn the zero-filled file into the new backup. If it did, the junk
        // written below would leave no good copy and `a` would be lost.
        ASSERT_TRUE(recovered.SetInt("c", 3));
    }
    // Only the backup can answer now; it must still be the good {a:1}.
    WriteBytes(file, "junk");
    Settings settings(Folder());
    EXPECT_EQ(settings.GetInt("a"), 1);
}

TEST_F(SettingsTest, MissingFileWithGoodBackupUsesTheBackup) {
    const fs::path file = WriteTwoGenerations(Folder());
    fs::remove(file);
    Settings settings(Folder());
    EXPECT_EQ(settings.GetInt("a"), 1);
}

TEST_F(SettingsTest, UnreadableFileIsLeftInPlace) {
    const fs::path file = WriteTwoGenerations(Folder());
    fs::remove(file);
    // A directory cannot be read as a file even by root, so this case needs no change of user.
    // Unlike a file with bad content, which is set aside while loading, one that cannot be read
    // stays where it is until a write needs its name.
    fs::create_directory(file);
    LogCapture log;
    Settings settings(Folder());
    EXPECT_EQ(settings.GetInt("a"), 1);
    EXPECT_TRUE(log.Contains(file.string() + " cannot be read"));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

TEST_F(SettingsTest, WithoutAGoodBackupTheBadFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string badBackupBytes = "TWSETTINGS 1 1 6 00000000\n1:a=1\n";  // CRC does not match
    const std::string zeros(100, '\0');
    for (const bool badBackup : {false, true}) {
        SCOPED_TRACE(badBackup ? "bad backup" : "no backup");
        TearDown();
        SetUp();
        const std::string file = MainFile().string();
        const std::string backup = file + ".bak";
        if (badBackup) WriteBytes(backup, badBackupBytes);
        WriteBytes(file, "first bad file");
        {
            LogCapture log;
            Settings settings(Folder());
            EXPECT_TRUE(settings.All().empty());
            EXPECT_TRUE(log.Contains(file + " is bad (not a settings file (bad header))"));
            EXPECT_EQ(log.Contains("checksum mismatch"), badBackup);
            EXPECT_TRUE(log.Contains("starting with empty settings"));
            // The bad file is already out of the way, so this write creates a new store and has no
            // older generation to back up. That is why the second load, after the zeros, finds
            // nothing to fall back on.
            EXPECT_TRUE(settings.SetInt("fresh", 1));
        }
        // The next bad file gets a new name; the one kept first stays as it was.
        WriteBytes(file, zeros);
        EXPECT_TRUE(Settings(Folder()).All().empty());

        EXPECT_EQ(ReadBytes(file + ".corrupt-1"), "first bad file");
        EXPECT_EQ(ReadBytes(file + ".corrupt-2"), zeros);
        // The bad file was moved and not copied, and loading alone does not create a new one.
        EXPECT_FALSE(fs::exists(file));
        if (badBackup)
            EXPECT_EQ(ReadBytes(backup + ".corrupt-1"), badBackupBytes);
        else
            EXPECT_FALSE(fs::exists(backup + ".corrupt-1"));
    }
}

TEST_F(SettingsTest, FailedWriteLogsReturnsFalseAndKeepsTheValueInMemory) {
    // A folder whose parent is a regular file can never be created, even by root.
    WriteBytes(dir / "plain-file", "x");
    const std::string folder = (dir / "plain-file" / "data").string();
    LogCapture log;
    Settings settings(folder);
    // The constructor accepts a folder that cannot be created; the trouble shows only in the
    // result of the write and in the log.
    EXPECT_FALSE(settings.SetInt("level", 4));
    EXPECT_EQ(settings.GetInt("level"), 4);
    EXPECT_TRUE(log.Contains("cannot write " + settings.FilePath()));
    EXPECT_TRUE(log.Contains(std::strerror(ENOTDIR)));
    EXPECT_FALSE(log.Contains("bad")) << "a file that cannot exist is missing, not bad";
}

// Root writes through permissions, so the cases that need them run in a child that has
// given up root for "nobody"; the folder is handed to that user first. Returns the
// child's exit code (0 when `body` returned 0), or -1 when the child could not run it.
int RunWithoutRoot(const fs::path& folder, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return -1;
        if (::chown(folder.c_str(), kNobody, kNobody) != 0) return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) return -1;
    // The child leaves through _exit in each branch, so it never returns into the test runner,
    // runs the fixture's TearDown or flushes output buffers inherited from the parent.
    if (child == 0) {
        // The order matters: groups and group id go first, because after setuid the process no
        // longer has the right to change them. Exit code 100 keeps a failure here apart from the
        // body's own codes.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SettingsTest, WriteIntoReadOnlyFolderFailsAndLeavesTheFileAsItWas) {
    {
        Settings seeded(Folder());
        ASSERT_TRUE(seeded.SetInt("level", 1));
    }
    // Files in the folder can still be read, but none can be created or renamed there, which is
    // what a write needs.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string file = MainFile().string();
    // A failed EXPECT inside the child would not reach the parent's results, so the body reports
    // by number.
    const int failed = RunWithoutRoot(dir, [this, file] {
        LogCapture log;
        Settings settings(Folder());
        if (settings.SetInt("level", 2)) return 1;
        if (settings.GetInt("level") != 2) return 2;
        if (!log.Contains(file) || !log.Contains(std::strerror(EACCES))) return 3;
        return 0;
    });
    EXPECT_EQ(failed, 0) << "1: the write went through, 2: not kept in memory, 3: log silent, -1/100: no child";
    EXPECT_EQ(Settings(Folder()).GetInt("level"), 1);
}

// A store another user owns with mode 000 (say, after one run as root) must never be
// renamed over: it is kept aside first, and what it held can still be recovered.
TEST_F(SettingsTest, UnreadableFileIsKeptAsideBeforeTheFirstWrite) {
    const fs::path file = WriteTwoGenerations(Folder());
    const std::string held = ReadBytes(file);
    // With the backup gone nothing can be recovered on load, so the store starts empty and ends up
    // holding only `c`.
    fs::remove(file.string() + ".bak");
    fs::permissions(file, fs::perms::none);
    const int failed = RunWithoutRoot(dir, [this] {
        LogCapture log;
        Settings settings(Folder());
        if (!log.Contains("cannot be read")) return 1;
        if (!settings.SetInt("c", 3)) return 2;
        if (!log.Contains("kept aside as " + MainFile().string() + ".corrupt-1")) return 3;
        return 0;
    });
    EXPECT_EQ(failed, 0) << "1: load said nothing, 2: write failed, 3: not kept aside";
    EXPECT_EQ(ReadBytes(file.string() + ".corrupt-1"), held);
    EXPECT_EQ(Settings(Folder()).All(), (std::map<std::string, int>{{"c", 3}}));
}

// Anything at the store's name that is not a plain file is left alone on load, never
// blocks (a FIFO would hang a read), and is kept aside before the first write.
TEST_F(SettingsTest, AStoreThatIsNotAPlainFileIsKeptAsideBeforeWriting) {
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        if (std::string(kind) == "folder") fs::create_directory(MainFile());
        else ASSERT_EQ(::mkfifo(MainFile().c_str(), 0600), 0) << std::strerror(errno);
        LogCapture log;
        Settings settings(Folder());
        EXPECT_TRUE(log.Contains(MainFile().string() + " cannot be read (not a regular file)"));
        EXPECT_TRUE(settings.All().empty());
        ASSERT_TRUE(settings.SetInt("level", 2));
        EXPECT_TRUE(log.Contains("kept aside as " + MainFile().string() + ".corrupt-1"));
        // Setting aside is a rename that keeps the kind: the folder is still a folder under its
        // new name.
        EXPECT_EQ(fs::is_directory(MainFile().string() + ".corrupt-1"), std::string(kind) == "folder");
        EXPECT_EQ(Settings(Folder()).GetInt("level"), 2);
    }
}

// The first copy on a folder holds it; a second reads the store, says so, and writes
// nothing, so neither can put old values over the other's.
TEST_F(SettingsTest, ASecondCopyOnTheFolderIsReadOnlyAndSaysSo) {
    Settings first(Folder());
    ASSERT_TRUE(first.SetInt("level_2_score", 900));
    {
        LogCapture log;
        Settings second(Folder());
        EXPECT_TRUE(second.ReadOnly());
        EXPECT_TRUE(log.Contains("another copy of the game is using " + Folder()));
        EXPECT_EQ(second.GetInt("level_2_score"), 900);
        // The refused write still changes this copy's memory, so it reads 10 while the file keeps
        // 900.
        EXPECT_FALSE(second.SetInt("level_2_score", 10));
        EXPECT_EQ(second.GetInt("level_2_score"), 10) << "the copy still plays on in memory";
        EXPECT_FALSE(second.Save());
    }
    EXPECT_FALSE(first.ReadOnly());
    ASSERT_TRUE(first.SetInt("sound", 0));
    const std::map<std::string, int> expected{{"level_2_score", 900}, {"sound", 0}};
    EXPECT_EQ(first.All(), expected);
    Settings later(Folder());
    EXPECT_TRUE(later.ReadOnly()) << "the first copy still lives";
    EXPECT_EQ(later.All(), expected);
}

// Where no lock holds (another program, a file system without locks) a write still keeps
// every key it did not change itself as the file on disk has it now.
TEST_F(SettingsTest, AWriteKeepsWhatAnotherCopyStoredMeanwhile) {
    Settings mine(Folder());
    ASSERT_TRUE(mine.SetInt("last_comp_level_id", 1));
    ASSERT_TRUE(mine.SetInt("sound", 1));
    {
        // Their store is written in a folder of its own, because `mine` holds this one, and its
        // file is then moved over settings.dat. To `mine` that looks like a write that ignored the
        // lock.
        const fs::path other = dir / "other";
        Settings theirs(other.string());
        ASSERT_TRUE(theirs.SetInt("last_comp_level_id", 2));
        ASSERT_TRUE(theirs.SetInt("level_2_stars", 3));
        ASSERT_TRUE(theirs.SetInt("sound", 1));
        fs::rename(other / "settings.dat", MainFile());
    }
    LogCapture log;
    // Only `sound` changed here, so 0 wins over the 1 on disk. The level id was not touched since
    // it was written, so the disk's 2 replaces the 1 in memory, and the unknown key is taken over.
    ASSERT_TRUE(mine.SetInt("sound", 0));
    const std::map<std::string, int> expected{{"last_comp_level_id", 2}, {"level_2_stars", 3}, {"sound", 0}};
    EXPECT_EQ(mine.All(), expected);
    EXPECT_TRUE(log.Contains("changed on disk since it was read"));
    // A deletion counts as a change too: merging with the file must not bring the key back.
    mine.DeleteKey("level_2_stars");
    EXPECT_TRUE(mine.Save());
    EXPECT_EQ(ReadBytes(MainFile()).find("level_2_stars"), std::string::npos);
}

// A link planted at the temp file's name must never make a write land outside the folder.
TEST_F(SettingsTest, ALinkAtTheTempNameIsNeverFollowed) {
    const fs::path victim = dir / "victim.txt";
    WriteBytes(victim, "not the game's");
    fs::create_symlink(victim, MainFile().string() + ".tmp");
    WriteBytes(MainFile().string() + ".bak.tmp", "stale");
    {
        Settings settings(Folder());
        ASSERT_TRUE(settings.SetInt("a", 1));
        // The second write also makes a backup, so both temporary names are used.
        ASSERT_TRUE(settings.SetInt("a", 2));
    }
    EXPECT_EQ(ReadBytes(victim), "not the game's");
    // symlink_status looks at the link itself, so this shows that the planted link is gone, not
    // just its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(MainFile().string() + ".tmp")));
    EXPECT_EQ(Settings(Folder()).GetInt("a"), 2);
}

// A store linked to a copy elsewhere (a synced folder) stays a link: the write goes to the
// link's target, so the copy there is the one kept up to date.
TEST_F(SettingsTest, AStoreThatIsALinkIsWrittenThrough) {
    const fs::path synced = dir / "synced";
    fs::create_directory(synced);
    {
        Settings elsewhere(synced.string());
        ASSERT_TRUE(elsewhere.SetInt("level", 3));
    }
    fs::create_directory(dir / "data");
    // The relative target counts from the link's own folder, `data`, not from the working
    // directory.
    fs::create_symlink("../synced/settings.dat", dir / "data" / "settings.dat");
    {
        LogCapture log;
        Settings settings((dir / "data").string());
        EXPECT_EQ(settings.GetInt("level"), 3);
        EXPECT_TRUE(log.Contains("is a link; writing through to " + (synced / "settings.dat").string()));
        ASSERT_TRUE(settings.SetInt("level", 4));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "settings.dat"));
    EXPECT_EQ(Settings(synced.string()).GetInt("level"), 4);
    EXPECT_EQ(Settings(synced.string()).All(), Settings((dir / "data").string()).All());
    // The backup lies next to the real file and not next to the link.
    EXPECT_TRUE(fs::exists(synced / "settings.dat.bak"));
}

// A link to something that is no store (a device, another program's file, nothing) is
// never written through, nor is what it names touched: the link itself is replaced.
TEST_F(SettingsTest, ALinkToAnythingButAStoreIsReplacedNotFollowed) {
    const fs::path other = dir / "other.conf";
    for (const fs::path& target : {other, fs::path("/dev/null"), dir / "missing"}) {
        SCOPED_TRACE(target.string());
        WriteBytes(other, "another program's file");
        // Removes the link or file itself, never a link's target; in the first round there is
        // nothing to remove, which is no error.
        fs::remove(MainFile());
        fs::create_symlink(target, MainFile());
        {
            LogCapture log;
            Settings settings(Folder());
            EXPECT_TRUE(log.Contains("holds no settings store; the link will be kept aside and replaced"));
            ASSERT_TRUE(settings.SetInt("level", 2));
        }
        EXPECT_FALSE(fs::is_symlink(MainFile()));
        EXPECT_EQ(Settings(Folder()).GetInt("level"), 2);
        EXPECT_EQ(ReadBytes(other), "another program's file");
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        // Writing through a dangling link would have created this file.
        EXPECT_FALSE(fs::exists(dir / "missing"));
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("settings.dat.corrupt-", 0) == 0) fs::remove(entry.path());
    }
}

// A child stores keys one by one and reports each SetInt that returned; the parent kills it
// at random moments. Whatever was reported must be on disk, and the file must never be bad.
TEST_F(SettingsTest, AcknowledgedWritesSurviveSigkill) {
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(20261223u);
    std::map<std::string, int> acknowledged;
    int next = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            Settings settings(Folder());
            // Numbering goes on after the last acknowledged key. A key stored just before the kill
            // but never reported is simply written again with the same value, since the value is
            // the index itself.
            for (int i = next; i < next + 1000000; ++i) {
                if (!settings.SetInt("k" + std::to_string(i), i)) ::_exit(2);
                // Reported only after SetInt has returned. Such a small write to a pipe is atomic,
                // so the parent never reads half a number.
                if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child failed, status " << status;
        int i = 0;
        // What the child wrote stays in the pipe after its death. The loop ends because the parent
        // closed its own write end, so an empty pipe reads as end of file.
        while (::read(pipeFds[0], &i, sizeof i) == sizeof i) {
            acknowledged["k" + std::to_string(i)] = i;
            next = i + 1;
        }
        ::close(pipeFds[0]);

        LogCapture log;
        Settings settings(Folder());
        // An empty log means that the file was not bad, no backup was needed and the dead child no
        // longer holds the folder.
        EXPECT_TRUE(log.lines.empty()) << log.lines[0];
        int lost = 0;
        for (const auto& [key, value] : acknowledged)
            if (settings.GetInt(key, -1) != value) ++lost;
        ASSERT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged writes";
    }
    // Guards against a run in which each child died before its first report and nothing was
    // tested.
    EXPECT_GT(acknowledged.size(), 0u);
}

}  // namespace
