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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + (S_ISDIR(info.st_mode) ? ": is a folder, not a file" : ": is not a regular file");
        ::close(fd);
        return false;
    }
    char buffer[65536];
    ssize_t got = 0;
    while (text.size() <= maxBytes && ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    const int readError = errno;
    ::close(fd);
    if (got < 0) {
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
