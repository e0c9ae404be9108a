#include "platform/core/Settings.h"

#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kMagic = "TWSETTINGS";
constexpr std::string_view kVersion = "1";
constexpr const char* kFileName = "settings.dat";
constexpr const char* kLockName = "settings.lock";
// A settings file is a few kilobytes; anything this big is not one of ours.
constexpr std::size_t kMaxFileBytes = 64u << 20;

Settings*& CurrentInstance() {
    static Settings* instance = nullptr;
    return instance;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

std::uint32_t Crc32(std::string_view data) {
    static constexpr auto table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

std::string Serialize(const std::map<std::string, int>& values) {
    std::string payload;
    for (const auto& [key, value] : values) {
        payload += std::to_string(key.size());
        payload += ':';
        payload += key;
        payload += '=';
        payload += std::to_string(value);
        payload += '\n';
    }
    std::string out(kMagic);
    out += ' ';
    out += kVersion;
    out += ' ' + std::to_string(values.size()) + ' ' + std::to_string(payload.size()) + ' ' +
           Hex8(Crc32(payload)) + '\n';
    return out + payload;
}

// Parses a whole decimal token; from_chars refuses signs on unsigned types and '+'.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool Parse(std::string_view bytes, std::map<std::string, int>& into, std::string& reason) {
    if (bytes.empty()) {
        reason = "the file is empty";
        return false;
    }
    const std::size_t headerEnd = bytes.find('\n');
    if (bytes.substr(0, kMagic.size() + 1) != std::string(kMagic) + ' ' || headerEnd == std::string_view::npos) {
        reason = "not a settings file (bad header)";
        return false;
    }
    std::array<std::string_view, 5> fields;
    std::string_view header = bytes.substr(0, headerEnd);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t space = header.find(' ');
        if ((space == std::string_view::npos) != (i + 1 == fields.size())) {
            reason = "malformed header";
            return false;
        }
        fields[i] = header.substr(0, space);
        header = space == std::string_view::npos ? std::string_view() : header.substr(space + 1);
    }
    if (fields[1] != kVersion) {
        reason = "unsupported format version " + std::string(fields[1]);
        return false;
    }
    std::size_t count = 0, payloadSize = 0;
    std::uint32_t crc = 0;
    if (!ParseNumber(fields[2], count) || !ParseNumber(fields[3], payloadSize) || fields[4].size() != 8 ||
        std::from_chars(fields[4].data(), fields[4].data() + 8, crc, 16).ptr != fields[4].data() + 8) {
        reason = "malformed header";
        return false;
    }
    const std::string_view payload = bytes.substr(headerEnd + 1);
    if (payload.size() != payloadSize) {
        reason = payload.size() < payloadSize
                     ? "truncated: " + std::to_string(payload.size()) + " of " + std::to_string(payloadSize) +
                           " payload bytes"
                     : std::to_string(payload.size() - payloadSize) + " bytes past the end of the payload";
        return false;
    }
    if (Crc32(payload) != crc) {
        reason = "checksum mismatch";
        return false;
    }
    std::map<std::string, int> parsed;
    std::size_t pos = 0;
    while (pos < payload.size()) {
        const std::string at = " in record " + std::to_string(parsed.size() + 1);
        const std::size_t colon = payload.find(':', pos);
        std::size_t keySize = 0;
        if (colon == std::string_view::npos || !ParseNumber(payload.substr(pos, colon - pos), keySize) ||
            keySize >= payload.size() - colon - 1) {
            reason = "bad key length" + at;
            return false;
        }
        const std::size_t keyStart = colon + 1;
        const std::size_t equals = keyStart + keySize;
        const std::size_t lineEnd = payload.find('\n', equals);
        int value = 0;
        if (payload[equals] != '=' || lineEnd == std::string_view::npos ||
            !ParseNumber(payload.substr(equals + 1, lineEnd - equals - 1), value)) {
            reason = "bad value" + at;
            return false;
        }
        if (!parsed.emplace(std::string(payload.substr(keyStart, keySize)), value).second) {
            reason = "duplicate key" + at;
            return false;
        }
        pos = lineEnd + 1;
    }
    if (parsed.size() != count) {
        reason = "holds " + std::to_string(parsed.size()) + " records, header says " + std::to_string(count);
        return false;
    }
    into = std::move(parsed);
    return true;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes a fresh file and waits until its bytes are on the disk. On failure the partial
// file is removed (it may be what filled the disk) and `error` holds the OS error.
// Whatever is at `path` already (a stale temp file, a planted link) is unlinked, never
// opened: unlink removes a link itself, and O_EXCL | O_NOFOLLOW refuse any name that is
// still there.
bool WriteDurably(const std::string& path, std::string_view data, bool sync, int& error) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = WriteAll(fd, data) && (!sync || ::fsync(fd) == 0);
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Makes renames in the folder durable. Some file systems cannot sync a folder at all;
// that is no reason to call the write failed.
bool SyncFolder(const std::string& folder, int& error) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok) error = errno;
    ::close(fd);
    return ok;
}

}  // namespace

Settings::Settings(std::string folder_, Durability durability_)
    : folder(std::move(folder_)), durability(durability_) {
    if (durability == Durability::MemoryOnly) return;
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("settings: cannot create folder " + folder + ": " + ec.message());
    storePath = StorePath();
    if (storePath != FilePath()) Log::Info("settings: " + FilePath() + " is a link; writing through to " + storePath);
    Lock();
    Load();
}

Settings::~Settings() {
    if (lockFd >= 0) ::close(lockFd);
}

void Settings::Lock() {
    const std::string lockPath = (std::filesystem::path(folder) / kLockName).string();
    lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A folder we may not write to: writes fail and say so anyway.
    if (lockFd < 0) lockFd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lockFd < 0) return;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EWOULDBLOCK) {
        readOnly = true;
        Log::Warning("settings: another copy of the game is using " + folder + " (it holds " + lockPath +
                     "); this copy loads the store read-only and stores nothing");
        return;
    }
    // No locks on this file system: writes still merge with what is on disk.
    ::close(lockFd);
    lockFd = -1;
}

std::string Settings::StorePath() const {
    namespace fs = std::filesystem;
    const fs::path path = FilePath();
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path.string();
    fs::path target = fs::read_symlink(path, ec);
    if (ec) return path.string();
    if (target.is_relative()) target = path.parent_path() / target;
    // A chain of links ends at one real file.
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
    // Only a store is written through: a link to anything else (a device, another
    // program's file) is replaced in the data folder, never the file it names.
    std::map<std::string, int> ignored;
    std::string bytes, reason;
    if (ReadFile(target.string(), ignored, bytes, reason) == FileState::Good) return target.string();
    Log::Warning("settings: " + path.string() + " is a link to " + target.string() +
                 ", which holds no settings store; the link will be kept aside and replaced, the file it names left alone");
    return path.string();
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

bool Settings::SetInt(const std::string& key, int value) {
    const auto [it, inserted] = values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value && diskMatchesMemory) return true;
        if (it->second != value) changed.insert(key);
        it->second = value;
    } else {
        changed.insert(key);
    }
    return Save();
}

bool Settings::HasKey(const std::string& key) const { return values.count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
    if (values.erase(key) == 0) {
        if (diskMatchesMemory) return;
    } else {
        changed.insert(key);
    }
    Save();
}

const std::map<std::string, int>& Settings::All() const { return values; }

std::string Settings::FilePath() const { return (std::filesystem::path(folder) / kFileName).string(); }

Settings* Settings::Current() { return CurrentInstance(); }

void Settings::SetCurrent(Settings* settings) { CurrentInstance() = settings; }

bool Settings::Save() {
    if (durability == Durability::MemoryOnly) {
        changed.clear();
        diskMatchesMemory = true;
        return true;
    }
    if (diskMatchesMemory && changed.empty()) return true;
    if (readOnly) {
        if (!refusalLogged) Log::Warning("settings: not writing " + storePath + ": another copy of the game holds " + folder);
        refusalLogged = true;
        return false;
    }
    if (!MergeWithDisk()) return false;
    diskMatchesMemory = false;
    const std::string& path = storePath;
    const std::string temp = path + ".tmp";
    const std::string bytes = Serialize(values);
    int error = 0;
    if (!WriteDurably(temp, bytes, durability == Durability::Synced, error)) {
        Log::Error("settings: cannot write " + temp + ": " + ErrorText(error));
        return false;
    }
    if (!goodOnDisk.empty() && !UpdateBackup())
        Log::Warning("settings: could not refresh the backup of " + path + "; the older backup stays");
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        Log::Error("settings: cannot replace " + path + ": " + ErrorText(error));
        return false;
    }
    goodOnDisk = bytes;
    const std::string written = std::filesystem::path(path).parent_path().string();
    if (durability == Durability::Synced && !SyncFolder(written, error)) {
        Log::Error("settings: cannot sync folder " + written + " after writing " + path + ": " + ErrorText(error));
        return false;
    }
    changed.clear();
    diskMatchesMemory = true;
    return true;
}

bool Settings::MergeWithDisk() {
    std::map<std::string, int> disk;
    std::string bytes, reason;
    const FileState state = ReadFile(storePath, disk, bytes, reason);
    if (state == FileState::Missing) {
        goodOnDisk.clear();
        return true;
    }
    if (state != FileState::Good) {
        // Never rename over a file we could not read: it may hold the player's progress.
        const std::string keptAs = KeepAside(storePath);
        const std::string what = storePath + (state == FileState::Bad ? " is bad (" : " cannot be read (") + reason + ")";
        if (keptAs.empty()) {
            Log::Error("settings: not writing: " + what + " and cannot be moved aside");
            return false;
        }
        Log::Warning("settings: " + what + "; kept aside as " + keptAs + " before writing");
        goodOnDisk.clear();
        return true;
    }
    if (bytes == goodOnDisk) return true;
    // Another copy wrote since we read: its values stay, only our own changes go on top.
    for (const std::string& key : changed) {
        const auto mine = values.find(key);
        if (mine == values.end()) disk.erase(key);
        else disk[key] = mine->second;
    }
    if (!goodOnDisk.empty())
        Log::Info("settings: " + storePath + " changed on disk since it was read; keeping its values, writing only the " +
                  std::to_string(changed.size()) + " keys changed here");
    values = std::move(disk);
    goodOnDisk = std::move(bytes);
    return true;
}

// The current file becomes the backup. A hard link costs nothing and keeps the exact bytes;
// where links are not allowed we write the bytes we know the file holds.
bool Settings::UpdateBackup() {
    const std::string& path = storePath;
    const std::string backup = path + ".bak";
    const std::string temp = backup + ".tmp";
    ::unlink(temp.c_str());
    int error = 0;
    if (::link(path.c_str(), temp.c_str()) != 0 && !WriteDurably(temp, goodOnDisk, durability == Durability::Synced, error)) return false;
    const bool ok = ::rename(temp.c_str(), backup.c_str()) == 0;
    // rename() does nothing when both names are already the same file.
    ::unlink(temp.c_str());
    return ok;
}

void Settings::Load() {
    const std::string& path = storePath;
    const std::string backup = path + ".bak";
    std::string bytes, reason, backupReason;
    const FileState mainState = ReadFile(path, values, bytes, reason);
    if (mainState == FileState::Good) {
        goodOnDisk = std::move(bytes);
        diskMatchesMemory = true;
        return;
    }
    const FileState backupState = ReadFile(backup, values, bytes, backupReason);
    // Bad files are moved aside before anything is written, so no later write can make
    // one of them the backup.
    const auto describe = [this](const std::string& file, FileState state, const std::string& why) {
        switch (state) {
        case FileState::Missing: return std::string("is missing");
        case FileState::Unreadable: return "cannot be read (" + why + ")";
        default: break;
        }
        // A read-only copy moves nothing: the copy that owns the folder does.
        const std::string keptAs = readOnly ? std::string() : KeepAside(file);
        return "is bad (" + why + ")" + (keptAs.empty() ? "" : ", kept aside as " + keptAs);
    };
    const std::string mainText = describe(path, mainState, reason);
    if (backupState == FileState::Good) {
        Log::Warning("settings: " + path + " " + mainText + "; using the backup " + backup);
        return;
    }
    values.clear();
    if (mainState == FileState::Missing && backupState == FileState::Missing) return;
    Log::Error("settings: " + path + " " + mainText + " and the backup " + backup + " " +
               describe(backup, backupState, backupReason) + "; starting with empty settings");
}

Settings::FileState Settings::ReadFile(const std::string& path, std::map<std::string, int>& into,
                                       std::string& bytes, std::string& reason) const {
    bytes.clear();
    // Non-blocking, so that a FIFO at the name cannot hang the game; never through a link
    // (a store worth following was resolved to its target already).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        reason = error == ELOOP ? "a symbolic link, not followed" : ErrorText(error);
        // ENOTDIR: the folder itself could not be made, so there is no file either.
        return error == ENOENT || error == ENOTDIR ? FileState::Missing : FileState::Unreadable;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return FileState::Unreadable;
    }
    const int error = TextFile::ReadUpTo(fd, kMaxFileBytes, bytes);
    ::close(fd);
    if (error != 0) {
        reason = ErrorText(error);
        return FileState::Unreadable;
    }
    if (bytes.size() > kMaxFileBytes) {
        reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return FileState::Bad;
    }
    return Parse(bytes, into, reason) ? FileState::Good : FileState::Bad;
}

std::string Settings::KeepAside(const std::string& path) const {
    for (int n = 1; n < 100000; ++n) {
        const std::string kept = path + ".corrupt-" + std::to_string(n);
        // link() refuses to replace an existing name, so an earlier kept file is safe.
        if (::link(path.c_str(), kept.c_str()) == 0) {
            ::unlink(path.c_str());
            return kept;
        }
        if (errno == EEXIST) continue;
        // No hard links here: check the name, then rename.
        struct stat info;
        if (::lstat(kept.c_str(), &info) == 0) continue;
        if (errno == ENOENT && ::rename(path.c_str(), kept.c_str()) == 0) return kept;
        Log::Error("settings: cannot move bad file " + path + " aside: " + ErrorText(errno));
        return {};
    }
    Log::Error("settings: no free name to keep bad file " + path + " aside");
    return {};
}
