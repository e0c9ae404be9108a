/*
 * Holds the share and open-address hooks while an object lives and hands them back to the previous
 * owners when it goes. A share request is copied to the clipboard and then, whether or not that
 * worked, opened as a mail link through the same call that serves plain web addresses. SDL
 * failures are only logged.
 */
#include "platform/sdl/DesktopShare.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

#include <SDL.h>

DesktopShare::DesktopShare() {
    // The hook keeps `this`, so the object must stay put until its destructor has replaced the
    // hook.
    previousShare = SharePlugin::SetHook([this](const ShareRequest& request) { Share(request); });
    previousOpenUrl = Application::SetOpenUrlHook([](const std::string& url) { OpenUrl(url); });
}

DesktopShare::~DesktopShare() {
    SharePlugin::SetHook(std::move(previousShare));
    Application::SetOpenUrlHook(std::move(previousOpenUrl));
}

std::string DesktopShare::PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 127 give hex indices from 0 to 15: é in UTF-8 is C3 A9 and
    // becomes %C3%A9.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string DesktopShare::MailtoLink(const std::string& subject, const std::string& body) {
    return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void DesktopShare::Share(const ShareRequest& request) {
    if (SDL_SetClipboardText(request.text.c_str()) == 0)
        Log::Info("share: the invitation is on the clipboard");
    else
        Log::Warning(std::string("share: cannot use the clipboard: ") + SDL_GetError());
    OpenUrl(MailtoLink(request.subject, request.text));
}

void DesktopShare::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
}
