#pragma once

#include <map>
#include <set>
#include <string>

// The persistent key-value store: 32-bit integers under text keys, kept in one file
// in the user's data folder. Keys are compared byte for byte and may hold any bytes.
//
// Files in the folder:
//   settings.lock             held (flock) by the copy of the game that owns the folder
//   settings.dat              the store
//   settings.dat.bak          the copy of settings.dat from before the last write
//   settings.dat.tmp          a write in progress; never read
//   settings.dat.bak.tmp      a backup in progress; never read
//   settings.dat.corrupt-N    a bad settings.dat kept aside for inspection (N = 1, 2, ...;
//   settings.dat.bak.corrupt-N  an earlier one is never overwritten or deleted)
//
// Format (text header, length-prefixed payload):
//   TWSETTINGS 1 <entries> <payload bytes> <crc32 of payload, 8 lower-case hex>\n
//   <payload>
// The payload is one record per key, in key order:
//   <key length>:<key bytes>=<value>\n
// Lengths and values are decimal. The length prefix lets keys contain newlines, '='
// or NUL. The CRC is the usual reflected CRC-32 (polynomial 0xEDB88320). Anything that
// does not parse exactly to the end of the file counts as bad.
//
// Every SetInt, DeleteKey and Save writes at once: temp file, fsync, backup of the
// current file, rename over it, fsync of the folder. So a kill or power cut at any
// moment leaves either the old or the new file, never a torn one. The backup is a hard link
// to the replaced file where links work, so no file here may ever be rewritten in place.
// A SetInt that changes nothing already on disk writes nothing. The temp file is always
// created fresh (O_EXCL, O_NOFOLLOW): a link or a file left at its name is removed first,
// never written through.
//
// Two copies of the game on one folder: the first holds settings.lock for as long as it
// lives; a second one loads the store read-only, says so in the log and writes nothing.
// Where locks do not work, a write still re-reads the file first and puts only the keys
// this copy changed onto what is there, so newer values of another copy are kept.
//
// A settings.dat that is a symbolic link to a good store is written through: the new file
// replaces the link's target, in the target's folder (with its .tmp, .bak and kept-aside
// files there). A link to anything else is never followed: it is kept aside like an
// unreadable file and replaced by a plain one, and the log says so.
//
// Loading: a missing file means the backup is tried, then an empty store. A bad file is
// kept aside and the backup is used; if the backup is bad or missing too, the store starts
// empty and Log::Error says which file was bad and why. A bad file is moved aside even when
// the backup is good, so that the next write cannot turn it into the backup. A file that
// exists but cannot be opened or read (no permission, not a regular file) is treated like
// a bad one but left where it is until the first write, which keeps it aside first and
// refuses to write when it cannot. Files are read up to 64 MiB and never block (a FIFO).
//
// Errors never escape: a write that fails logs Log::Error with the path and the OS error,
// returns false and keeps the value in memory. Not thread-safe; the game uses it from
// its main thread.
class Settings {
public:
    // Scratch: a store in a throwaway folder (tools, tests) skips the waits for the
    // disk; files are written the same way, but a power cut may lose them.
    // MemoryOnly: values live in memory and nothing is read or written (a bot's
    // throwaway games, thousands of them).
    enum class Durability { Synced, Scratch, MemoryOnly };

    explicit Settings(std::string folder, Durability durability = Durability::Synced);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Stores in memory, then writes the file; false when the write failed.
    bool SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    const std::map<std::string, int>& All() const;
    std::string FilePath() const;
    // Writes what this copy changed now (also called when the app goes to the background);
    // true at once when nothing is waiting to be written.
    bool Save();
    // Another copy of the game holds the folder: values load, nothing is ever written.
    bool ReadOnly() const { return readOnly; }

    // The instance the engine installed; null before that.
    static Settings* Current();
    static void SetCurrent(Settings* settings);

private:
    void Lock();
    void Load();
    // Brings `values` up to the file on disk before a write: another copy's keys win
    // except those this copy changed. False when the file is there but must not be replaced.
    bool MergeWithDisk();
    // settings.dat, or the file it links to.
    std::string StorePath() const;
    // Unreadable: it exists but cannot be opened or read, so it is left where it is.
    enum class FileState { Good, Missing, Unreadable, Bad };
    // Reads and checks one file; fills `into` and `bytes` only when it is good, else `reason`.
    FileState ReadFile(const std::string& path, std::map<std::string, int>& into, std::string& bytes,
                       std::string& reason) const;
    // Renames a bad file to the first free <path>.corrupt-N; returns the new name, or an
    // empty string when it could not be moved.
    std::string KeepAside(const std::string& path) const;
    bool UpdateBackup();

    std::string folder;
    std::string storePath;
    Durability durability = Durability::Synced;
    int lockFd = -1;
    bool readOnly = false;
    bool refusalLogged = false;
    std::map<std::string, int> values;
    // Keys this copy set or deleted that are not on disk yet.
    std::set<std::string> changed;
    // The bytes settings.dat holds now, when it is known to be good; empty otherwise.
    std::string goodOnDisk;
    // False after a failed write, so that an unchanged SetInt still retries it.
    bool diskMatchesMemory = false;
};
