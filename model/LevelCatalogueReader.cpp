/*
 * Turns JSON catalogue text into one LevelEntry for each item of the levels array, adding problems
 * to the caller's result rather than stopping at the first bad field. Read checks the nesting,
 * parses while DuplicateKeyFinder listens to the parser's events, then gives each level object to
 * a new LevelReader. That reader finds the id and goal kind first, because its messages and its
 * choice between error and warning depend on them, and then passes each key to the method for its
 * value type. A failed field marks the entry unreadable, yet the remaining fields are still read.
 */
#include "model/LevelCatalogueReader.h"

#include "model/ColorType.h"
#include "model/SeashellType.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/PrintableText.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

using nlohmann::json;

namespace {

// Leaving one of these out is an error whatever the goal kind. Other fields may be absent as far
// as this reader is concerned, and then keep the model's defaults.
const std::vector<std::string> kRequiredKeys{"levelId", "type", "xDim", "yDim", "colorCount", "initialPieces"};

// Finds keys that an object repeats: the parser itself keeps the last value silently,
// which would hide a copy-and-paste slip in a hand-edited file.
class DuplicateKeyFinder {
public:
    // Both references are kept, so the source name and the result must outlive the parse.
    DuplicateKeyFinder(const std::string& source, LevelLoadResult& result) : source(source), result(result) {}

    // The parser calls this for each event. Every open object or array has one frame, pushed at
    // its start and popped at its end, so the last frame is the container now being filled.
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The new container is itself an element of its parent, so it must be counted before
            // its own frame covers the parent's.
            EnterValue();
            frames.push_back(Frame{event == json::parse_event_t::object_start, {}, {}, 0});
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!frames.empty()) frames.pop_back();
            break;
        case json::parse_event_t::key:
            if (!frames.empty() && parsed.is_string()) OnKey(parsed.get<std::string>());
            break;
        case json::parse_event_t::value:
            EnterValue();
            break;
        }
        // True tells the parser to keep the value; returning false would drop it from the
        // document.
        return true;
    }

private:
    // What is known of one open container: `keys` and `lastKey` are filled for objects, `elements`
    // for arrays.
    struct Frame {
        bool isObject;
        std::set<std::string> keys;
        std::string lastKey;
        int elements;
    };

    // Counts an array element as it begins, which makes `elements` the one-based position of the
    // element being read. Values inside objects are found by key and need no count.
    void EnterValue() {
        if (!frames.empty() && !frames.back().isObject) ++frames.back().elements;
    }

    // Records the key before testing it, so that Where() can name the field while deeper
    // containers are open. A repeat adds an error but parsing goes on, so further repeats are
    // found in the same run.
    void OnKey(const std::string& key) {
        Frame& frame = frames.back();
        frame.lastKey = key;
        if (frame.keys.insert(key).second) return;
        result.errors.push_back(source + ": " + Where() + "duplicate key \"" + PrintableText::Escape(key) + "\"");
    }

    // frames: [0] the top object, [1] the levels array, [2] a level, [3] a field's value ...
    std::string Where() const {
        // A repeated "type" in the second level has three frames open and gives "level entry 2: ".
        // A repeated "count" inside that level's bubbleCount list has five, and gives "level entry
        // 2: bubbleCount: ". Outside the levels array there is no place to name.
        if (frames.size() < 3 || frames[0].lastKey != "levels" || frames[1].isObject) return "";
        std::string where = "level entry " + std::to_string(frames[1].elements) + ": ";
        if (frames.size() > 3) where += frames[2].lastKey + ": ";
        return where;
    }

    const std::string& source;
    LevelLoadResult& result;
    std::vector<Frame> frames;
};

// Reads one level object, reporting problems under "<file>: level <id> (entry <n>)".
class LevelReader {
public:
    // `position` is one-based. The object and the source name are held by reference and must
    // outlive the reader.
    LevelReader(const json& object, int position, const std::string& source, LevelLoadResult& result)
        : object(object), position(position), source(source), result(result) {}

    // Id and kind are taken out ahead of the loop because items() yields the keys in sorted order:
    // bubbleCount comes before both levelId and type, yet a problem in it needs both.
    LevelEntry Read() {
        ReadId();
        // A kind that cannot be read stays empty here without a message; ReadLevelType reports it
        // when the loop reaches the key.
        if (auto type = object.find("type"); type != object.end()) kind = KindOf(*type);
        for (const auto& [key, value] : object.items()) {
            // The key is noted even if its value turns out bad or its name unknown, so a bad value
            // is not also reported as missing.
            entry.givenKeys.insert(key);
            ReadField(key, value);
        }
        for (const std::string& key : kRequiredKeys)
            if (!entry.givenKeys.count(key)) Fail(key, "missing (every level needs it)");
        return entry;
    }

private:
    // Finds the id for use in message prefixes. An unreadable id is passed over silently, since
    // ReadField meets the same key again and reports it there; until then messages name the level
    // by position alone.
    void ReadId() {
        auto id = object.find("levelId");
        if (id == object.end()) return;
        if (auto value = AsInt(*id)) {
            entry.model.levelId = *value;
            idKnown = true;
        }
    }

    // Chooses the reader by key. The names must match those in FieldNames(), so a new model field
    // has to be added in both places. An unknown key is just a warning and leaves the entry
    // readable.
    void ReadField(const std::string& key, const json& value) {
        LevelModel& m = entry.model;
        if (key == "levelId") ReadInt(key, value, m.levelId);
        else if (key == "type") ReadLevelType(value);
        else if (key == "score1Star") ReadInt(key, value, m.score1Star);
        else if (key == "score2Star") ReadInt(key, value, m.score2Star);
        else if (key == "score3Star") ReadInt(key, value, m.score3Star);
        else if (key == "numMoves") ReadInt(key, value, m.numMoves);
        else if (key == "targetScore") ReadInt(key, value, m.targetScore);
        else if (key == "obstacleTypes") ReadObstacleTypes(value);
        else if (key == "obstacleCount") ReadInt(key, value, m.obstacleCount);
        else if (key == "seashellCount") ReadSeashellCount(value);
        else if (key == "numSeashellCount") ReadInt(key, value, m.numSeashellCount);
        else if (key == "bubbleCount") ReadBubbleCount(value);
        else if (key == "numBubbleCount") ReadInt(key, value, m.numBubbleCount);
        else if (key == "timeInSeconds") ReadInt(key, value, m.timeInSeconds);
        else if (key == "colorCount") ReadInt(key, value, m.colorCount);
        else if (key == "yDim") ReadInt(key, value, m.yDim);
        else if (key == "xDim") ReadInt(key, value, m.xDim);
        else if (key == "yDimOld") ReadInt(key, value, m.yDimOld);
        else if (key == "xDimOld") ReadInt(key, value, m.xDimOld);
        else if (key == "initialPieces") ReadLayout(value);
        else result.warnings.push_back(Prefix() + PrintableText::Escape(key) + ": unknown field, ignored");
    }

    // Gives a value only for whole numbers that fit an int. Text, booleans and 3.0 are refused,
    // the last because the parser stores it as floating point.
    static std::optional<int> AsInt(const json& value) {
        if (!value.is_number_integer()) return std::nullopt;
        // The parser stores non-negative whole numbers as unsigned, so these are compared as
        // unsigned before narrowing: 3000000000 exceeds the int limit of 2147483647 and is refused
        // instead of wrapping to a negative number.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }

    // On failure `out` keeps the value it had, and the entry is marked through Fail.
    void ReadInt(const std::string& field, const json& value, int& out) {
        if (auto i = AsInt(value))
            out = *i;
        else
            Fail(field, "must be a whole number, found " + Show(value));
    }

    // Accepts a name or a known number. Read uses it silently and ReadLevelType with a message, so
    // both agree on which kinds are valid.
    static std::optional<LevelType> KindOf(const json& value) {
        if (value.is_string()) return ParseLevelType(value.get<std::string>());
        if (auto i = AsInt(value); i && IsKnownLevelType(*i)) return static_cast<LevelType>(*i);
        return std::nullopt;
    }

    void ReadLevelType(const json& value) {
        if (auto type = KindOf(value)) {
            entry.model.type = *type;
            return;
        }
        Fail("type", "unknown goal kind " + Show(value) + " (TIMER, OBSTACLE, MOVES, SEASHELL or BUBBLE, or 0 to 4)");
    }

    // Names are parsed by the enumeration's own helper; numbers must lie in [0, count).
    template <class E, class Parse>
    bool ReadEnum(const json& value, int count, Parse parse, E& out) {
        // Text goes wholly to the parse helper, so `count` limits only JSON numbers. With a count
        // of 3, the numbers 0, 1 and 2 pass while -1 and 3 fail.
        if (value.is_string()) return parse(value.get<std::string>(), out);
        auto i = AsInt(value);
        if (!i || *i < 0 || *i >= count) return false;
        out = static_cast<E>(*i);
        return true;
    }

    void ReadObstacleTypes(const json& value) {
        if (!value.is_array()) return Fail("obstacleTypes", "must be a list of piece kinds, found " + Show(value));
        // The list from the file replaces whatever the model held rather than adding to it.
        entry.model.obstacleTypes.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            PieceType type{};
            // A bad entry is left out of the list and reported by its one-based position; the loop
            // goes on so that later bad entries are reported too.
            if (ReadEnum(value[i], 11, ParsePieceType, type))
                entry.model.obstacleTypes.push_back(type);
            else
                Fail("obstacleTypes", "entry " + std::to_string(i + 1) + ": unknown piece kind " + Show(value[i]));
        }
    }

    // A list of {"<kindKey>": ..., "count": n}; `readKind` reads the kind into the item.
    template <class Item, class ReadKind>
    void ReadGoalList(const std::string& field, const json& value, const char* kindKey, std::vector<Item>& out,
                      ReadKind readKind) {
        if (!value.is_array())
            return Fail(field, std::string("must be a list of {\"") + kindKey + "\": ..., \"count\": n}, found " +
                                   Show(value));
        out.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string where = "entry " + std::to_string(i + 1) + ": ";
            const json& item = value[i];
            // Without an object there is no kind or count to look up, so this entry adds nothing
            // to the list.
            if (!item.is_object()) {
                Fail(field, where + "must be an object, found " + Show(item));
                continue;
            }
            // Starts from the item's defaults. The kind and the count are checked separately, so
            // an entry with both wrong yields two messages.
            Item goal;
            auto kind = item.find(kindKey);
            if (kind == item.end())
                Fail(field, where + kindKey + " missing");
            else if (!readKind(*kind, goal))
                Fail(field, where + kindKey + ": unknown value " + Show(*kind));
            auto count = item.find("count");
            if (count == item.end())
                Fail(field, where + "count missing");
            else if (auto n = AsInt(*count))
                goal.count = *n;
            else
                Fail(field, where + "count must be a whole number, found " + Show(*count));
            // Extra keys in a goal entry only warn, as unknown level fields do.
            for (const auto& [key, unused] : item.items())
                if (key != kindKey && key != "count")
                    result.warnings.push_back(Prefix() + field + ": " + where + PrintableText::Escape(key) +
                                              ": unknown field, ignored");
            // Added even when a part was bad, with the default left in that part; Fail has already
            // recorded the problem.
            out.push_back(goal);
        }
    }

    void ReadSeashellCount(const json& value) {
        ReadGoalList("seashellCount", value, "seashellType", entry.model.seashellCount,
                     [this](const json& kind, SeashellCount& goal) {
                         // Numbers 0 to 2 are accepted, besides the names ParseSeashellType knows.
                         return ReadEnum(kind, 3, ParseSeashellType, goal.seashellType);
                     });
    }

    void ReadBubbleCount(const json& value) {
        ReadGoalList("bubbleCount", value, "colorType", entry.model.bubbleCount,
                     [this](const json& kind, BubbleCount& goal) {
                         // The bound is 7, so numbers 0 to 6 pass, the same range as the seven
                         // names in the colour table.
                         return ReadEnum(kind, static_cast<int>(ColorType::Count) + 1, ParseColorType,
                                         goal.colorType);
                     });
    }

    // A row may be text with one character for each cell, such as "N.#", or a list of kind names
    // or numbers. Both forms can be mixed in one layout, since the choice is made row by row.
    void ReadLayout(const json& value) {
        if (!value.is_array())
            return Fail("initialPieces", "must be a list of rows (strings or lists of piece kinds), found " +
                                             Show(value));
        auto& rows = entry.model.initialPieces;
        rows.clear();
        for (std::size_t r = 0; r < value.size(); ++r) {
            InitialPieceColumnModel row;
            const json& cells = value[r];
            if (cells.is_string()) {
                const std::string text = cells.get<std::string>();
                for (std::size_t c = 0; c < text.size(); ++c) {
                    PieceType type{};
                    // A bad cell is reported but not stored, which leaves the row shorter than its
                    // text. The column in the message comes from the text, so it stays correct
                    // after an earlier bad cell.
                    if (InitialPieceColumnModel::FromChar(text[c], type))
                        row.row.push_back(type);
                    else
                        FailCell(r, c, std::string("unknown cell character '") + text[c] + "'");
                }
            } else if (cells.is_array()) {
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    PieceType type{};
                    if (ReadEnum(cells[c], 11, ParsePieceType, type))
                        row.row.push_back(type);
                    else
                        FailCell(r, c, "unknown piece kind " + Show(cells[c]));
                }
            } else {
                Fail("initialPieces", RowName(r) + ": must be a string or a list of piece kinds, found " +
                                          Show(cells));
            }
            // Pushed even if the row was of the wrong type and is empty, so that later rows keep
            // their index.
            rows.push_back(std::move(row));
        }
    }

    // Names a row both ways, because layout row 0 is a header above the board: index 3 becomes
    // "row 3 (board row 2)".
    static std::string RowName(std::size_t r) {
        if (r == 0) return "row 0 (header)";
        return "row " + std::to_string(r) + " (board row " + std::to_string(r - 1) + ")";
    }

    // Rows and columns count from 0 here, unlike list entries and level positions, which count
    // from 1.
    void FailCell(std::size_t r, std::size_t c, const std::string& what) {
        Fail("initialPieces", RowName(r) + ", column " + std::to_string(c) + ": " + what);
    }

    // Writes the value back as JSON, so text appears in quotes and "3" can be told from 3 in a
    // message.
    static std::string Show(const json& value) {
        std::string text = value.dump();
        // Longer text is cut to 37 bytes plus three dots, 40 in total, which keeps a misplaced
        // large list from flooding the message.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    }

    // Uses the id when ReadId could read it; the position is given in either case, which tells
    // apart two levels with the same id.
    std::string Prefix() const {
        std::string where = source + ": ";
        if (idKnown)
            where += "level " + std::to_string(entry.model.levelId) + " (entry " + std::to_string(position) + ")";
        else
            where += "level entry " + std::to_string(position);
        return where + ": ";
    }

    // The single place where a problem becomes an error or a warning. A warning leaves `readable`
    // as it is, so a slip in an unused goal list does not stop the level's rules from being
    // checked. Reading `*kind` is valid in that branch because UnusedByKind returns false when
    // there is no kind.
    void Fail(const std::string& field, const std::string& what) {
        if (UnusedByKind(field)) {
            result.warnings.push_back(Prefix() + field + ": " + what + " (a " + ToString(*kind) +
                                      " level does not use it: ignored)");
            return;
        }
        result.errors.push_back(Prefix() + field + ": " + what);
        entry.readable = false;
    }

    // The goal list of another kind is never read by play, so a slip in it only warns.
    bool UnusedByKind(const std::string& field) const {
        // With the kind unknown, no list can be ruled out, so problems in the goal lists count as
        // errors.
        if (!kind) return false;
        if (field == "obstacleTypes") return *kind != LevelType::OBSTACLE;
        if (field == "seashellCount") return *kind != LevelType::SEASHELL;
        if (field == "bubbleCount") return *kind != LevelType::BUBBLE;
        // Other fields are treated as used by every kind, including the plain numbers such as
        // numBubbleCount.
        return false;
    }

    const json& object;
    std::optional<LevelType> kind;
    int position;
    const std::string& source;
    LevelLoadResult& result;
    LevelEntry entry;
    bool idKnown = false;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
std::string WithoutExceptionTag(const std::string& what) {
    // Text without a leading tag, or without its closing "] ", is returned unchanged.
    if (!what.empty() && what.front() == '[') {
        const auto close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

}  // namespace

const std::vector<std::string>& LevelCatalogueReader::FieldNames() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{
        "levelId",     "type",         "score1Star",    "score2Star",       "score3Star",
        "numMoves",    "targetScore",  "obstacleTypes", "obstacleCount",    "seashellCount",
        "numSeashellCount", "bubbleCount", "numBubbleCount", "timeInSeconds", "colorCount",
        "yDim",        "xDim",         "yDimOld",       "xDimOld",          "initialPieces"};
    return names;
}

std::vector<LevelEntry> LevelCatalogueReader::Read(const std::string& text, const std::string& sourceName,
                                                   LevelLoadResult& result) {
    std::vector<LevelEntry> entries;
    // An empty answer means the nesting is acceptable; otherwise it is the message, and the text
    // is not parsed at all.
    if (const std::string tooDeep = JsonNesting::Check(text); !tooDeep.empty()) {
        result.errors.push_back(sourceName + ": " + tooDeep);
        return entries;
    }
    json document;
    try {
        DuplicateKeyFinder duplicates(sourceName, result);
        // std::ref makes the parser call this finder itself rather than a copy. Repeated keys
        // found before a syntax error are already in the result, so both kinds of problem are
        // reported.
        document = json::parse(text, std::ref(duplicates));
    } catch (const json::exception& error) {
        result.errors.push_back(sourceName + ": not valid JSON: " + WithoutExceptionTag(error.what()));
        return entries;
    }
    if (!document.is_object()) {
        result.errors.push_back(sourceName + ": must hold one object {\"levels\": [...]}");
        return entries;
    }
    for (const auto& [key, unused] : document.items())
        if (key != "levels")
            result.warnings.push_back(sourceName + ": " + PrintableText::Escape(key) + ": unknown field, ignored");
    auto levels = document.find("levels");
    // Iterating or indexing below needs an array, so anything else ends the read with no entries.
    if (levels == document.end() || !levels->is_array()) {
        result.errors.push_back(sourceName + ": levels: missing or not a list");
        return entries;
    }
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& level = (*levels)[i];
        const int position = static_cast<int>(i + 1);
        if (!level.is_object()) {
            result.errors.push_back(sourceName + ": level entry " + std::to_string(position) +
                                    ": must be an object");
            LevelEntry broken;
            broken.readable = false;
            entries.push_back(std::move(broken));
            continue;
        }
        entries.push_back(LevelReader(level, position, sourceName, result).Read());
    }
    return entries;
}
