#pragma once

#include "platform/core/SharePlugin.h"

#include <functional>
#include <string>

// Sharing and web addresses on the desktop. A share puts the invitation on the
// clipboard and opens a mail draft (a mailto: address with the subject and the body
// percent-encoded); addresses go to the system through SDL_OpenURL, never a shell.
class DesktopShare {
public:
    DesktopShare();
    ~DesktopShare();
    DesktopShare(const DesktopShare&) = delete;
    DesktopShare& operator=(const DesktopShare&) = delete;

    void Share(const ShareRequest& request);
    static void OpenUrl(const std::string& url);

    // Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX.
    static std::string PercentEncode(const std::string& text);
    static std::string MailtoLink(const std::string& subject, const std::string& body);

private:
    std::function<void(const ShareRequest&)> previousShare;
    std::function<void(const std::string&)> previousOpenUrl;
};
