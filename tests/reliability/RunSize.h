#pragma once

#include <cstdlib>
#include <string>

// How long a reliability run goes: the default is what CI runs in both passes, a longer
// run sets the variable (see docs/RELIABILITY.md). A value that is not a positive number
// keeps the default.
inline int RunSize(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    if (!text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 100000000 ? static_cast<int>(value) : fallback;
}
