#pragma once

#include <functional>
#include <string>

struct ShareRequest {
    std::string text;
    std::string subject;
    std::string chooserTitle;

    bool operator==(const ShareRequest&) const = default;
};

// Hands a text to the system's share chooser. On Android: a "text/plain" send intent
// with the subject and the text, in a chooser with the given title. Nothing comes back.
class SharePlugin {
public:
    // The chooser is titled with the subject.
    static void Share(const std::string& text, const std::string& subject);
    static void Share(const std::string& text, const std::string& subject, const std::string& chooserTitle);

    // The backend's hook; without one a share is only logged. Returns the previous hook.
    static std::function<void(const ShareRequest&)> SetHook(std::function<void(const ShareRequest&)> hook);
};
