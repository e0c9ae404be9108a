/*
 * Reads a whole file into a string: Read opens and checks it, ReadUpTo drains the descriptor, and
 * Read turns an errno or an oversized result into a message.
 */
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool TextFile::Read(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    struct stat info;
    // Asked of the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + (S_ISDIR(info.st_mode) ? ": is a folder, not a file" : ": is not a regular file");
        ::close(fd);
        return false;
    }
    const int readError = ReadUpTo(fd, maxBytes, text);
    ::close(fd);
    if (readError != 0) {
        error = path + ": reading failed: " + std::strerror(readError);
        return false;
    }
    if (text.size() > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        text.clear();
        return false;
    }
    return true;
}

int TextFile::ReadUpTo(int fd, std::size_t maxBytes, std::string& text) {
    char buffer[65536];
    // The test is <= so that a longer file can pass the limit, which is how Read notices it;
    // exactly maxBytes is accepted. The overshoot is at most one buffer.
    while (text.size() <= maxBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return 0;
}
