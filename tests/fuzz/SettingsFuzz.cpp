// Any bytes in settings.dat: loading never crashes, a file that loads survives a
// write and a reload unchanged, and a file that does not load is kept aside.
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("tw-settings-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void Empty(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetSink([](LogLevel, const std::string&) {}), true);
    (void)quiet;
    const fs::path& folder = Folder();
    Empty(folder);
    const fs::path file = folder / "settings.dat";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::map<std::string, int> loaded;
    {
        Settings settings(folder.string());
        loaded = settings.All();
        const bool keptAside = fs::exists(folder / "settings.dat.corrupt-1");
        // Either the file loaded (and stays), or it was bad and moved out of the way.
        if (keptAside == fs::exists(file)) std::abort();
        if (keptAside && !loaded.empty()) std::abort();
        if (!settings.Save()) std::abort();
    }
    Settings reread(folder.string());
    if (reread.All() != loaded) std::abort();
    return 0;
}
