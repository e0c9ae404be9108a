#pragma once

#include <string>
#include <string_view>

// JSON nested deeper than any file of ours ever is gets refused before it is parsed: a
// value thousands of brackets deep would overflow the stack in code that walks it
// recursively (printing it in an error message, say).
class JsonNesting {
public:
    static constexpr int kMaxDepth = 64;

    // Empty when `text` nests at most `limit` arrays and objects deep; else the reason,
    // with the line where the limit is passed.
    static std::string Check(std::string_view text, int limit = kMaxDepth);
};
