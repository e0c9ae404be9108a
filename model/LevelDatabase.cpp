/*
 * Loads the level catalogue and publishes it as a whole or not at all. Load reads the file and
 * passes its text to Parse, which runs LevelCatalogueReader and then LevelValidator, both adding
 * to one result. The shared catalogue goes through the same path once, on first use, and is then
 * handed out as a read-only pointer.
 */
#include "model/LevelDatabase.h"

#include "platform/core/AssetPaths.h"
#include "model/LevelCatalogueReader.h"
#include "model/LevelValidator.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

std::string LevelLoadResult::Describe() const {
    std::string text;
    for (const std::string& error : errors) text += error + "\n";
    return text;
}

const LevelModel* LevelDatabase::Find(int levelId) const {
    for (const LevelModel& level : levels)
        if (level.levelId == levelId) return &level;
    return nullptr;
}

LevelLoadResult LevelDatabase::Load(const std::string& path, LevelDatabase& into) {
    // Cleared here as well as in Parse, because a failed file read returns before Parse is
    // reached.
    into.levels.clear();
    std::string text, error;
    if (!TextFile::Read(path, text, error)) {
        LevelLoadResult result;
        result.errors.push_back(error);
        return result;
    }
    return Parse(text, path, into);
}

LevelLoadResult LevelDatabase::Parse(const std::string& text, const std::string& sourceName, LevelDatabase& into) {
    into.levels.clear();
    LevelLoadResult result;
    std::vector<LevelEntry> entries = LevelCatalogueReader::Read(text, sourceName, result);
    // Stops only if there is nothing to check. When some entries were read, validation still runs
    // despite errors, so one load can report reading and rule problems together.
    if (!result.Ok() && entries.empty()) return result;

    // Three parallel lists: index i in each belongs to the same level, which is how the validator
    // pairs a level with its keys and its readable flag.
    std::vector<LevelModel> levels;
    std::vector<std::set<std::string>> keys;
    std::vector<bool> readable;
    for (LevelEntry& entry : entries) {
        levels.push_back(std::move(entry.model));
        keys.push_back(std::move(entry.givenKeys));
        readable.push_back(entry.readable);
    }
    LevelValidator::Check(levels, &keys, &readable, sourceName, result);
    // Errors from either stage leave `into` empty; warnings alone do not hold the levels back.
    if (result.Ok()) into.levels = std::move(levels);
    return result;
}

LevelLoadResult LevelDatabase::Validate(const std::vector<LevelModel>& levels, const std::string& sourceName) {
    LevelLoadResult result;
    // Levels built in code have no file keys or readable flags, so null is passed for both.
    LevelValidator::Check(levels, nullptr, nullptr, sourceName, result);
    return result;
}

namespace {
struct SharedCatalogue {
    std::shared_ptr<const LevelDatabase> database;
    LevelLoadResult result;
};

const SharedCatalogue& LoadShared() {
    // A local static is initialised once, even with several threads calling. A failed load is kept
    // too: later calls return the same empty catalogue and errors without trying again or logging
    // twice.
    static const SharedCatalogue shared = [] {
        SharedCatalogue loaded;
        auto database = std::make_shared<LevelDatabase>();
        loaded.result = LevelDatabase::Load(AssetPaths::LevelCatalogue(), *database);
        for (const std::string& warning : loaded.result.warnings) Log::Warning(warning);
        for (const std::string& error : loaded.result.errors) Log::Error(error);
        loaded.database = std::move(database);
        return loaded;
    }();
    return shared;
}
}  // namespace

std::shared_ptr<const LevelDatabase> LevelDatabase::Shared() { return LoadShared().database; }

const LevelLoadResult& LevelDatabase::SharedLoadResult() { return LoadShared().result; }
