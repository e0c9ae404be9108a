#pragma once

#include "platform/core/SharePlugin.h"

#include <functional>
#include <string>

// Sharing and web addresses in the browser: the system's share sheet where the browser
// has one, else a mail draft; addresses open in a new tab.
class WebShare {
public:
    WebShare();
    ~WebShare();
    WebShare(const WebShare&) = delete;
    WebShare& operator=(const WebShare&) = delete;

private:
    std::function<void(const ShareRequest&)> previousShare;
    std::function<void(const std::string&)> previousOpenUrl;
};
