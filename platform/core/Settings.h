#pragma once

#include <map>
#include <string>

// The persistent key-value store: 32-bit integers under text keys, kept in one file
// in the user's data folder. Keys are compared byte for byte and may hold any bytes.
//
// Files in the folder:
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
// A SetInt that changes nothing already on disk writes nothing.
//
// Loading: a missing file means the backup is tried, then an empty store. A bad file is
// kept aside and the backup is used; if the backup is bad or missing too, the store starts
// empty and Log::Error says which file was bad and why. A bad file is moved aside even when
// the backup is good, so that the next write cannot turn it into the backup. A file that
// exists but cannot be opened or read is treated like a bad one but left where it is.
//
// Errors never escape: a write that fails logs Log::Error with the path and the OS error,
// returns false and keeps the value in memory. Not thread-safe; the game uses it from
// its main thread.
class Settings {
public:
    // Scratch: a store in a throwaway folder (tools, tests) skips the waits for the
    // disk; files are written the same way, but a power cut may lose them.
    enum class Durability { Synced, Scratch };

    explicit Settings(std::string folder, Durability durability = Durability::Synced);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Stores in memory, then writes the file; false when the write failed.
    bool SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    const std::map<std::string, int>& All() const;
    std::string FilePath() const;
    // Writes the whole store now (also called when the app goes to the background).
    bool Save();

    // The instance the engine installed; null before that.
    static Settings* Current();
    static void SetCurrent(Settings* settings);

private:
    void Load();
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
    Durability durability = Durability::Synced;
    std::map<std::string, int> values;
    // The bytes settings.dat holds now, when it is known to be good; empty otherwise.
    std::string goodOnDisk;
    // False after a failed write, so that an unchanged SetInt still retries it.
    bool diskMatchesMemory = false;
};
