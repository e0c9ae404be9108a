/*
 * Bundles a share's strings into one request for a single process-wide hook, unlocked shared state
 * that setting and sharing both touch.
 */
#include "platform/core/SharePlugin.h"

#include "platform/core/Log.h"

#include <utility>

namespace {
std::function<void(const ShareRequest&)> shareHook;
}  // namespace

void SharePlugin::Share(const std::string& text, const std::string& subject) { Share(text, subject, subject); }

void SharePlugin::Share(const std::string& text, const std::string& subject, const std::string& chooserTitle) {
    const ShareRequest request{text, subject, chooserTitle};
    if (shareHook)
        shareHook(request);
    else
        Log::Info("share '" + subject + "': " + text);
}

std::function<void(const ShareRequest&)> SharePlugin::SetHook(std::function<void(const ShareRequest&)> hook) {
    // The old hook is moved out to the caller, so a temporary one can be undone.
    return std::exchange(shareHook, std::move(hook));
}
