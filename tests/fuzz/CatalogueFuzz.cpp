// Any catalogue text: the loader reports what is wrong and never crashes, and a
// catalogue it accepts passes its own rules when checked again.
#include "model/LevelDatabase.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetSink([](LogLevel, const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelDatabase database;
    const LevelLoadResult result = LevelDatabase::Parse(text, "fuzz.json", database);
    if (!result.Ok() && !database.levels.empty()) std::abort();  // a broken catalogue never half-loads
    if (result.Ok() && !LevelDatabase::Validate(database.levels, "fuzz.json").Ok()) std::abort();
    for (const LevelModel& level : database.levels)
        if (database.Find(level.levelId) == nullptr) std::abort();
    return 0;
}
