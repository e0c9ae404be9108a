/*
 * Counts open brackets in one pass over the raw text, without parsing it or matching one kind of
 * bracket to the other.
 */
#include "platform/core/JsonNesting.h"

std::string JsonNesting::Check(std::string_view text, int limit) {
    int depth = 0, line = 1;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            // Brackets inside a string are plain text and add no depth.
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit)
                return "line " + std::to_string(line) + ": nested deeper than " + std::to_string(limit) + " levels";
        } else if (c == ']' || c == '}') {
            // A stray closer must not take the count below zero, where it would hide a later
            // level.
            if (depth > 0) --depth;
        }
    }
    return {};
}
