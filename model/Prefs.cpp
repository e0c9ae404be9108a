#include "model/Prefs.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

int Prefs::GetInt(const std::string& key, int defaultValue) {
    Settings* settings = Settings::Current();
    return settings ? settings->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    Settings* settings = Settings::Current();
    if (!settings) {
        Log::Warning("No settings store: " + key + " not saved");
        return;
    }
    settings->SetInt(key, value);
}
