/*
 * Routes share requests and opened addresses to the page's script while a WebShare lives; its
 * destructor puts back the hooks that its constructor displaced.
 */
#include "platform/web/WebShare.h"

#include "platform/core/Application.h"
#include "platform/web/WebPage.h"

WebShare::WebShare() {
    previousShare = SharePlugin::SetHook([](const ShareRequest& request) {
        tw_share(request.text.c_str(), request.subject.c_str(), request.chooserTitle.c_str());
    });
    previousOpenUrl = Application::SetOpenUrlHook([](const std::string& url) { tw_open_url(url.c_str()); });
}

WebShare::~WebShare() {
    SharePlugin::SetHook(std::move(previousShare));
    Application::SetOpenUrlHook(std::move(previousOpenUrl));
}
