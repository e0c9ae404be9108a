#pragma once

#include "model/LevelDatabase.h"
#include "model/LevelModel.h"

#include <set>
#include <string>
#include <vector>

// One level as read from the catalogue file, with what the file said about it.
struct LevelEntry {
    LevelModel model;
    // The keys the file gave for this level.
    std::set<std::string> givenKeys;
    // False when some field could not be read; its rules are then not checked.
    bool readable = true;
};

// Turns catalogue text (the format of docs/LEVELS.md) into level records, reporting
// every value it cannot read into `result`. Never throws.
class LevelCatalogueReader {
public:
    static std::vector<LevelEntry> Read(const std::string& text, const std::string& sourceName,
                                        LevelLoadResult& result);

    // The field names of LevelModel, in declaration order: the keys a level may hold.
    static const std::vector<std::string>& FieldNames();
};
