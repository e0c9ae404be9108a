#pragma once

#include <string>
#include <string_view>

// Text from a file or a store, made safe to print or to put in JSON: control characters
// (terminal escape codes) and bytes that are not UTF-8 become \xNN; the rest stays.
class PrintableText {
public:
    static std::string Escape(std::string_view text);
};
