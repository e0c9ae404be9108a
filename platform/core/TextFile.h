#pragma once

#include <cstddef>
#include <string>

// Reads a whole text file the game was handed (a catalogue, a recording, a script) with
// limits, so that no path can hang or exhaust the game: only regular files, opened
// without blocking (a FIFO), and at most `maxBytes` (/dev/zero never ends).
class TextFile {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    // False with `error` naming the path and what was wrong.
    static bool Read(const std::string& path, std::string& text, std::string& error,
                     std::size_t maxBytes = kDefaultMaxBytes);
    // Appends what `fd` holds to `text`, stopping once it is past `maxBytes`; 0, or the
    // errno of a failed read.
    static int ReadUpTo(int fd, std::size_t maxBytes, std::string& text);
};
