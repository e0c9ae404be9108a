#pragma once

#include "model/LevelModel.h"

#include <memory>
#include <string>
#include <vector>

// What loading a catalogue found. `errors` make the catalogue unusable; `warnings`
// are legal but probably unintended layouts. Each line names the file and, where it
// applies, the level, the field and the layout row and column.
struct LevelLoadResult {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    bool Ok() const { return errors.empty(); }
    // Every error on its own line.
    std::string Describe() const;
};

// The level catalogue: every level, in catalogue order. Read-only while playing.
class LevelDatabase {
public:
    std::vector<LevelModel> levels;

    // The first record with this id, or null.
    const LevelModel* Find(int levelId) const;

    // Reads and checks a catalogue file (see docs/LEVELS.md). On any error `into`
    // is left empty: a broken catalogue never half-loads.
    static LevelLoadResult Load(const std::string& path, LevelDatabase& into);
    // The same for catalogue text; `sourceName` stands for the file in messages.
    static LevelLoadResult Parse(const std::string& text, const std::string& sourceName, LevelDatabase& into);
    // The rules the loader checks, for catalogues built in code.
    static LevelLoadResult Validate(const std::vector<LevelModel>& levels, const std::string& sourceName);

    // The shipped catalogue, loaded once from AssetPaths on first use. Empty (and the
    // errors logged) when it is broken.
    static std::shared_ptr<const LevelDatabase> Shared();
    static const LevelLoadResult& SharedLoadResult();
};

using LevelDatabasePtr = std::shared_ptr<const LevelDatabase>;
