/*
 * Checks how level catalogues are read: what loads, what is refused with which message, and what
 * loads with a warning. Most tests take the small valid catalogue, change one thing in its JSON,
 * turn it back into text and parse that, then search the reported lines for an expected fragment.
 * Errors leave the database empty, whereas warnings leave the levels loaded. Cases that a JSON
 * object cannot express use raw text, and the file-level ones go through Load with real paths. The
 * last test loads the catalogue the game ships with.
 */
#include "platform/core/AssetPaths.h"
#include "model/LevelDatabase.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Two small legal levels that every malformed case starts from.
json BaseCatalogue() {
    // A layout has yDim + 1 rows, the header first: level 1 has yDim 3 and four rows, level 2 has
    // yDim 4 and five. Both load without a warning, which the later tests rely on when they put a
    // message down to their own change. Every call parses afresh, so a caller may edit its copy
    // freely.
    return json::parse(R"({"levels": [
        {"levelId": 1, "type": "MOVES", "numMoves": 10, "targetScore": 100,
         "score1Star": 100, "score2Star": 200, "score3Star": 300,
         "colorCount": 3, "xDim": 4, "yDim": 3,
         "initialPieces": ["SSSS", "....", ".#..", "...."]},
        {"levelId": 2, "type": "SEASHELL", "numMoves": 20,
         "seashellCount": [{"seashellType": "StarFish", "count": 2}],
         "score1Star": 100, "score2Star": 200, "score3Star": 300,
         "colorCount": 4, "xDim": 3, "yDim": 4,
         "initialPieces": ["SSS", "...", "...", "...", "EEE"]}
    ]})");
}

LevelLoadResult ParseText(const std::string& text, LevelDatabase& db) {
    // "cat.json" is only the name the messages carry; no such file is opened.
    return LevelDatabase::Parse(text, "cat.json", db);
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    // The whole fragment must lie within one line. Other lines and their order do not matter, so a
    // case may produce further errors without failing.
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(LevelCatalogueTest, BaseCatalogueLoadsInOrder) {
    LevelDatabase db;
    LevelLoadResult result = ParseText(BaseCatalogue().dump(), db);
    // An assertion rather than an expectation, because the lines below index into the loaded
    // levels.
    ASSERT_TRUE(result.Ok()) << result.Describe();
    EXPECT_TRUE(result.warnings.empty());
    ASSERT_EQ(db.levels.size(), 2u);
    const LevelModel& shells = db.levels[1];
    EXPECT_EQ(shells.type, LevelType::SEASHELL);
    EXPECT_EQ(shells.seashellCount, (std::vector<SeashellCount>{{SeashellType::StarFish, 2}}));
    // CellAt takes x, then y, with y = -1 for the header, so board row y is layout row y + 1. Here
    // (1,3) is the middle of "EEE", (0,-1) is the first header cell, and in level 1 (1,1) is the
    // '#' of ".#..".
    EXPECT_EQ(shells.CellAt(1, 3), PieceType::EXIT);
    EXPECT_EQ(shells.CellAt(0, -1), PieceType::SPAWN);
    EXPECT_EQ(db.levels[0].CellAt(1, 1), PieceType::SPACE);
}

TEST(LevelCatalogueTest, EnumerationsReadByNameOrByNumber) {
    json named = json::parse(R"({"levels": [{"levelId": 1, "type": "BUBBLE", "numMoves": 9,
        "bubbleCount": [{"colorType": "Blue", "count": 4}], "obstacleTypes": ["BUBBLE"],
        "score1Star": 1, "score2Star": 2, "score3Star": 3, "colorCount": 3, "xDim": 3, "yDim": 2,
        "initialPieces": ["S#S", "B.H", "RCW"]}]})");
    // The same level with numbers for names and lists for row strings: "B.H" becomes [3, 0, 10].
    // One cell keeps its name, COLUMN_CLEAR, to show that a list may mix both forms.
    json numbered = json::parse(R"({"levels": [{"levelId": 1, "type": 4, "numMoves": 9,
        "bubbleCount": [{"colorType": 2, "count": 4}], "obstacleTypes": [3],
        "score1Star": 1, "score2Star": 2, "score3Star": 3, "colorCount": 3, "xDim": 3, "yDim": 2,
        "initialPieces": [[8, 1, 8], [3, 0, 10], [4, "COLUMN_CLEAR", 6]]}]})");
    LevelDatabase a, b;
    ASSERT_TRUE(ParseText(named.dump(), a).Ok());
    ASSERT_TRUE(ParseText(numbered.dump(), b).Ok());
    const LevelModel& m = a.levels.at(0);
    EXPECT_EQ(m.type, LevelType::BUBBLE);
    EXPECT_EQ(m.bubbleCount, (std::vector<BubbleCount>{{ColorType::Blue, 4}}));
    EXPECT_EQ(m.obstacleTypes, (std::vector<PieceType>{PieceType::BUBBLE}));
    // Comparing the two results with each other ties each layout character to its number, so
    // renumbering a piece kind on one side only breaks this test.
    EXPECT_EQ(m.initialPieces, b.levels.at(0).initialPieces);
    EXPECT_EQ(m.bubbleCount, b.levels.at(0).bubbleCount);
    EXPECT_EQ(m.obstacleTypes, b.levels.at(0).obstacleTypes);
    EXPECT_EQ(b.levels.at(0).type, LevelType::BUBBLE);
}

struct Broken {
    const char* name;
    // Receives the whole catalogue in the malformed cases, but only the first level in the warning
    // cases.
    std::function<void(json&)> breakIt;
    // The malformed cases need every fragment to be found; the warning cases read just the first.
    std::vector<std::string> expected;  // fragments of one or more error lines
};

TEST(LevelCatalogueTest, MalformedCataloguesAreRejectedWithWhereAndWhat) {
    // The index counts from zero while messages count entries from one, so level(c, 1) is "entry
    // 2". The explicit json& return type matters: without it the lambda would return a copy and
    // the edits would be lost.
    auto level = [](json& c, int i) -> json& { return c["levels"][static_cast<std::size_t>(i)]; };
    // Cell messages give both counts, as "row 2 (board row 1)", because the header is row 0. The
    // two "no swap" cases show what a line needs: a 2 x 2 board has runs of two at most, and the
    // chequered 3 x 3 board has five usable cells, no two of them side by side.
    const std::vector<Broken> cases{
        {"no levels list", [](json& c) { c.erase("levels"); }, {"cat.json: levels: missing or not a list"}},
        {"empty list", [](json& c) { c["levels"] = json::array(); }, {"cat.json: levels: holds no level"}},
        {"level not an object", [](json& c) { c["levels"].push_back(3); }, {"level entry 3: must be an object"}},
        {"duplicate id", [&](json& c) { level(c, 1)["levelId"] = 1; },
         {"cat.json: level 1 (entry 2): levelId: used twice (first at entry 1)"}},
        {"gap in ids", [&](json& c) { level(c, 1)["levelId"] = 3; },
         {"level 3 (entry 2): levelId: ids must run 1, 2, 3 ... in order without gaps; expected 2"}},
        {"ids out of order", [&](json& c) { level(c, 0)["levelId"] = 2; level(c, 1)["levelId"] = 1; },
         {"level 2 (entry 1): levelId:", "level 1 (entry 2): levelId:"}},
        {"unknown kind name", [&](json& c) { level(c, 0)["type"] = "SCORE"; },
         {"level 1 (entry 1): type: unknown goal kind \"SCORE\""}},
        {"unknown kind number", [&](json& c) { level(c, 0)["type"] = 5; }, {"type: unknown goal kind 5"}},
        {"required field missing", [&](json& c) { level(c, 0).erase("initialPieces"); },
         {"level 1 (entry 1): initialPieces: missing (every level needs it)"}},
        {"moves without numMoves", [&](json& c) { level(c, 0).erase("numMoves"); },
         {"level 1 (entry 1): numMoves: missing (a MOVES level needs it)"}},
        {"timer with no time", [&](json& c) { level(c, 0)["type"] = "TIMER"; level(c, 0)["timeInSeconds"] = 0; },
         {"timeInSeconds: must be above 0 for a TIMER level, found 0"}},
        {"obstacle kind without list", [&](json& c) { level(c, 0)["type"] = "OBSTACLE"; },
         {"obstacleTypes: missing (a OBSTACLE level needs it)"}},
        {"text for a number", [&](json& c) { level(c, 0)["numMoves"] = "ten"; },
         {"numMoves: must be a whole number, found \"ten\""}},
        {"fraction for a number", [&](json& c) { level(c, 0)["targetScore"] = 99.5; },
         {"targetScore: must be a whole number, found 99.5"}},
        {"board too wide", [&](json& c) { level(c, 0)["xDim"] = 10; }, {"xDim: must be from 1 to 9, found 10"}},
        {"board without rows", [&](json& c) { level(c, 0)["yDim"] = 0; }, {"yDim: must be from 1 to 9, found 0"}},
        {"too few colours", [&](json& c) { level(c, 0)["colorCount"] = 0; }, {"colorCount: must be from 2 to 5"}},
        {"one colour", [&](json& c) { level(c, 0)["colorCount"] = 1; },
         {"colorCount: must be from 2 to 5 (one colour matches itself forever), found 1"}},
        {"too many colours", [&](json& c) { level(c, 0)["colorCount"] = 6; }, {"colorCount: must be from 2 to 5"}},
        {"1 x 1 board",
         [&](json& c) {
             level(c, 0)["xDim"] = 1;
             level(c, 0)["yDim"] = 1;
             // The layout shrinks with the dimensions to a header and one row, so its size is
             // right and the refusal has to come from the board being 1 x 1.
             level(c, 0)["initialPieces"] = json::array({"S", "."});
         },
         {"xDim: a 1 x 1 board has nothing to swap with and never settles"}},
        {"moves past the bonus", [&](json& c) { level(c, 0)["numMoves"] = 2147483647; },
         {"numMoves: must be at most 100000 (the bonus for moves left must fit the score), found 2147483647"}},
        {"layout one row short", [&](json& c) { level(c, 0)["initialPieces"].erase(3); },
         {"initialPieces: needs yDim + 1 = 4 rows (a header row, then one per board row), found 3"}},
        {"layout row too long", [&](json& c) { level(c, 0)["initialPieces"][2] = "....."; },
         {"level 1 (entry 1): initialPieces: row 2 (board row 1): needs xDim = 4 cells, found 5"}},
        {"unknown cell character", [&](json& c) { level(c, 0)["initialPieces"][2] = ".x.."; },
         {"level 1 (entry 1): initialPieces: row 2 (board row 1), column 1: unknown cell character 'x'"}},
        {"unknown cell number", [&](json& c) { level(c, 0)["initialPieces"][3] = json::array({0, 0, 11, 0}); },
         {"initialPieces: row 3 (board row 2), column 2: unknown piece kind 11"}},
        {"row neither text nor list", [&](json& c) { level(c, 0)["initialPieces"][1] = 7; },
         {"initialPieces: row 1 (board row 0): must be a string or a list of piece kinds"}},
        {"particle kind on the board", [&](json& c) { level(c, 0)["initialPieces"][1] = json::array({0, 7, 0, 0}); },
         {"row 1 (board row 0), column 1: COUNT cannot be placed on a board"}},
        {"stars not rising", [&](json& c) { level(c, 1)["score2Star"] = 100; },
         {"level 2 (entry 2): score2Star: must be above score1Star (100), found 100"}},
        {"star not positive", [&](json& c) { level(c, 0)["score1Star"] = 0; }, {"score1Star: must be above 0, found 0"}},
        {"no room for a line",
         [&](json& c) { level(c, 0)["xDim"] = 2; level(c, 0)["yDim"] = 2; level(c, 0)["initialPieces"] = {"SS", "..", ".."}; },
         {"level 1 (entry 1): initialPieces: no three cells in a row or column can hold pieces, so no swap can ever "
          "make a line; the cells that hold pieces, at (x,y): (0,0) (1,0) (0,1) (1,1)"}},
        {"holes break every line",
         [&](json& c) { level(c, 0)["xDim"] = 3; level(c, 0)["initialPieces"] = {"SSS", ".#.", "#.#", ".#."}; },
         {"no swap can ever make a line; the cells that hold pieces, at (x,y): (0,0) (2,0) (1,1) (0,2) (2,2)"}},
        {"star missing", [&](json& c) { level(c, 0).erase("score3Star"); }, {"score3Star: missing"}},
        {"glass colour not dealt",
         [&](json& c) {
             level(c, 0)["type"] = "BUBBLE";
             // With colorCount 3, Blue is dealt and Purple is not, so the message must name entry
             // 2.
             level(c, 0)["bubbleCount"] = json::parse(R"([{"colorType": "Blue", "count": 2},
                                                          {"colorType": "Purple", "count": 2}])");
         },
         {"bubbleCount: entry 2: colour Purple is not dealt on this board (colorCount 3"}},
        {"glass count zero",
         [&](json& c) {
             // The kind is switched because a faulty glass list is an error only where the goal
             // uses it; in a MOVES level an unknown colour there earns just a warning.
             level(c, 0)["type"] = "BUBBLE";
             level(c, 0)["bubbleCount"] = json::parse(R"([{"colorType": "Pink", "count": 0}])");
         },
         {"bubbleCount: entry 1: count must be above 0, found 0"}},
        {"glass colour unknown",
         [&](json& c) {
             level(c, 0)["type"] = "BUBBLE";
             level(c, 0)["bubbleCount"] = json::parse(R"([{"colorType": "Red", "count": 2}])");
         },
         {"bubbleCount: entry 1: colorType: unknown value \"Red\""}},
        {"glass without count",
         [&](json& c) {
             level(c, 0)["type"] = "BUBBLE";
             // A missing count has its own message, distinct from the one for a count of 0.
             level(c, 0)["bubbleCount"] = json::parse(R"([{"colorType": "Pink"}])");
         },
         {"bubbleCount: entry 1: count missing"}},
        {"seashell count negative", [&](json& c) { level(c, 1)["seashellCount"][0]["count"] = -1; },
         {"seashellCount: entry 1: count must be above 0, found -1"}},
        {"seashells without exit", [&](json& c) { level(c, 1)["initialPieces"][4] = "..."; },
         {"level 2 (entry 2): initialPieces: a SEASHELL level needs a spawner whose pieces can reach a cell above an exit"}},
        {"seashells no spawner reaches the exit",
         [&](json& c) { level(c, 1)["initialPieces"] = json::array({"...", "...", "###", "...", "EEE"}); },
         {"initialPieces: a SEASHELL level needs a spawner"}},
        {"ice ball goal without ice balls",
         [&](json& c) {
             level(c, 0)["type"] = "OBSTACLE";
             // The listed kind is valid but the base board holds no BUBBLE cell, so the message
             // names initialPieces and not obstacleTypes.
             level(c, 0)["obstacleTypes"] = json::array({"BUBBLE"});
         },
         {"initialPieces: an OBSTACLE level needs at least one obstacle of the listed kinds on the board"}},
        {"obstacle kind that cannot be cleared",
         [&](json& c) {
             level(c, 0)["type"] = "OBSTACLE";
             // SPACE is a known kind and still refused, since a hole cannot be cleared; the next
             // case has a name that is not known at all.
             level(c, 0)["obstacleTypes"] = json::array({"SPACE"});
         },
         {"obstacleTypes: entry 1: SPACE can never be cleared"}},
        {"obstacle kind unknown",
         [&](json& c) {
             level(c, 0)["type"] = "OBSTACLE";
             level(c, 0)["obstacleTypes"] = json::array({"ICE"});
         },
         {"obstacleTypes: entry 1: unknown piece kind \"ICE\""}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's damage never reaches the next.
        json catalogue = BaseCatalogue();
        c.breakIt(catalogue);
        LevelDatabase db;
        db.levels.resize(1);  // whatever was there goes: nothing half-loads
        LevelLoadResult result = ParseText(catalogue.dump(), db);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(db.levels.empty());
        // The fragments may sit in different error lines: the swapped ids must produce one
        // complaint for each of the two entries.
        for (const std::string& fragment : c.expected)
            EXPECT_TRUE(AnyContains(result.errors, fragment)) << "wanted: " << fragment << "\ngot:\n"
                                                             << result.Describe();
        // rfind with start position 0 can match only at the beginning, so this is a "starts with"
        // test: every error must lead with the file name.
        for (const std::string& error : result.errors) EXPECT_EQ(error.rfind("cat.json: ", 0), 0u) << error;
    }
}

TEST(LevelCatalogueTest, TextThatIsNotACatalogueNamesFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"levels\": [\n  {\"levelId\": 1,,}\n]}", "cat.json: not valid JSON: parse error at line 2, column 17"},
        {"", "cat.json: not valid JSON"},
        {"[1, 2]", "cat.json: must hold one object {\"levels\": [...]}"},
        {"{\"levels\": [{\"levelId\": 1, \"levelId\": 2}]}", "cat.json: level entry 1: duplicate key \"levelId\""},
        {"{\"levels\": [{\"levelId\": 1, \"bubbleCount\": [{\"count\": 1, \"count\": 2}]}]}",
         "cat.json: level entry 1: bubbleCount: duplicate key \"count\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelDatabase db;
        LevelLoadResult result = ParseText(c.text, db);
        EXPECT_TRUE(AnyContains(result.errors, c.expected)) << result.Describe();
        EXPECT_TRUE(db.levels.empty());
    }
}

TEST(LevelCatalogueTest, LoadReportsTheFileItCouldNotRead) {
    LevelDatabase db;
    const std::string missing = testing::TempDir() + "no-such-catalogue.json";
    LevelLoadResult result = LevelDatabase::Load(missing, db);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].rfind(missing + ": cannot be read", 0), 0u) << result.errors[0];

    const std::string broken = testing::TempDir() + "broken-catalogue.json";
    std::ofstream(broken) << "{\"levels\": [\n\n  oops\n]}";
    result = LevelDatabase::Load(broken, db);
    EXPECT_TRUE(AnyContains(result.errors, broken + ": not valid JSON: parse error at line 3, column 3"))
        << result.Describe();
    std::remove(broken.c_str());
}

// Files no designer meant as a catalogue: each is refused with its reason, and none may
// hang the game (a FIFO), exhaust it or overflow its stack (deep nesting).
TEST(LevelCatalogueTest, HostileFilesAreRefusedWithTheirReason) {
    LevelDatabase db;
    LevelLoadResult result = LevelDatabase::Load(testing::TempDir(), db);
    EXPECT_TRUE(AnyContains(result.errors, ": is a folder, not a file")) << result.Describe();
    const std::string fifo = testing::TempDir() + "fifo-catalogue.json";
    // Removes a leftover from an interrupted run, as mkfifo fails when the name already exists.
    std::remove(fifo.c_str());
    // Opening a FIFO for reading normally waits until a writer appears, and none does here. Load
    // therefore has to look at the kind of file before it reads, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    result = LevelDatabase::Load(fifo, db);
    EXPECT_TRUE(AnyContains(result.errors, fifo + ": is not a regular file")) << result.Describe();
    std::remove(fifo.c_str());

    // The brackets are never closed, so the text is also invalid JSON. Expecting the depth message
    // means the nesting limit has to stop the reading before the end of the text is reached.
    const std::string deep = "{\"levels\": [{\"levelId\": 1, \"type\": " + std::string(66000, '[') + "}]}";
    result = ParseText(deep, db);
    EXPECT_TRUE(AnyContains(result.errors, "cat.json: line 1: nested deeper than 64 levels")) << result.Describe();
    EXPECT_TRUE(db.levels.empty());
}

// The points a goal scores by itself are worked out from the file's counts: huge counts
// must not overflow (the sanitizer build catches that), and earn no starless warning.
TEST(LevelCatalogueTest, HugeGoalCountsDoNotOverflowThePointsTheGoalScores) {
    json catalogue = BaseCatalogue();
    // A reference into the catalogue, so the edits below are part of the text that dump()
    // produces.
    json& level = catalogue["levels"][0];
    level["type"] = "BUBBLE";
    // A glass count of 5 is worth 50 points in the warning cases further down. At that rate these
    // two counts come to 42949672940, far beyond a 32-bit int, and even their plain sum does not
    // fit.
    level["bubbleCount"] = json::parse(R"([{"colorType": "Blue", "count": 2147483647}, {"colorType": "Pink", "count": 2147483647}])");
    LevelDatabase db;
    const LevelLoadResult result = ParseText(catalogue.dump(), db);
    EXPECT_TRUE(result.Ok()) << result.Describe();
    // A total that wrapped round to a small or negative number would fall below score1Star, which
    // is 100, and bring up the starless warning.
    for (const std::string& warning : result.warnings) EXPECT_EQ(warning.find("score1Star"), std::string::npos) << warning;
}

// A key is printed in a warning; escape codes in it must not reach the terminal.
TEST(LevelCatalogueTest, UnknownKeysArePrintedEscaped) {
    json catalogue = BaseCatalogue();
    // Real control bytes go into the key here. The expected text below doubles its backslashes, so
    // it looks for the visible characters \x1b and not for the byte itself.
    catalogue["levels"][0]["\x1b]0;owned\x07\x1b[2J"] = 1;
    LevelDatabase db;
    const LevelLoadResult result = ParseText(catalogue.dump(), db);
    EXPECT_TRUE(AnyContains(result.warnings, "level 1 (entry 1): \\x1b]0;owned\\x07\\x1b[2J: unknown field, ignored"))
        << testing::PrintToString(result.warnings);
    // Finding the escaped form is not enough, as the raw byte could still stand elsewhere in the
    // output.
    for (const std::string& warning : result.warnings) EXPECT_EQ(warning.find('\x1b'), std::string::npos);
}

// Boards that never refill, or refill only in part, and other doubtful but playable
// choices are legal: they only earn a warning.
TEST(LevelCatalogueTest, DoubtfulButPlayableLevelsLoadWithAWarning) {
    // Returns an edit that swaps in the given rows. The rows are captured by value because the
    // edit runs long after this call has returned.
    auto layout = [](json rows) { return [rows](json& level) { level["initialPieces"] = rows; }; };
    // The layouts are arranged to raise one warning each. In the pocket, "###." closes columns 0
    // to 2 of board row 1, yet only (0,2) and (1,2) are listed: (2,2) lies diagonally below the
    // open cell (3,1). In the header case the cell under the stray entry is a hole, so no playable
    // cell there goes without a spawner and a second warning is avoided.
    const std::vector<Broken> cases{
        {"no spawner", layout(json::array({"....", "....", "....", "...."})), {"initialPieces: no spawner"}},
        {"a walled-off pocket", layout(json::array({"SSSS", "....", "###.", "...."})),
         {"initialPieces: 2 board cell(s) no spawner reaches, at (x,y): (0,2) (1,2)"}},
        {"stray header entry", layout(json::array({"SSBS", "..#.", "....", "...."})),
         {"initialPieces: row 0 (header), column 2: BUBBLE has no effect in the header row"}},
        {"win without a star", [](json& level) { level["score1Star"] = 150; level["score2Star"] = 250; },
         {"score1Star: above targetScore (100): a win below it earns no star and unlocks nothing"}},
        {"unknown field", [](json& level) { level["comment"] = "hand note"; },
         {"comment: unknown field, ignored"}},
        {"another kind's goal list with an unknown name",
         [](json& level) { level["bubbleCount"] = json::parse(R"([{"colorType": "Teal", "count": 2}])"); },
         {"bubbleCount: entry 1: colorType: unknown value \"Teal\" (a MOVES level does not use it: ignored)"}},
        {"collection win without a star",
         [](json& level) {
             level["type"] = "BUBBLE";
             // Five glasses score 50 points and score1Star is 100, so winning on the last move
             // could leave the player without a star.
             level["bubbleCount"] = json::parse(R"([{"colorType": "Blue", "count": 5}])");
         },
         {"score1Star: above the 50 points the goal itself scores: a win on the last move with no more earns no "
          "star and unlocks nothing"}},
        {"one colour in two glasses",
         [](json& level) {
             level["type"] = "BUBBLE";
             level["bubbleCount"] = json::parse(R"([{"colorType": "Pink", "count": 3}, {"colorType": "Pink", "count": 2}])");
             // The counts 3 and 2 score 50 points together. Lowering the first star to 50 keeps
             // the starless warning quiet, so only the repeated colour is reported.
             level["score1Star"] = 50;
         },
         {"bubbleCount: entry 2: Pink is listed already (entry 1): its glasses fill one after the other"}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        json catalogue = BaseCatalogue();
        c.breakIt(catalogue["levels"][0]);
        LevelDatabase db;
        LevelLoadResult result = ParseText(catalogue.dump(), db);
        EXPECT_TRUE(result.Ok()) << result.Describe();
        EXPECT_EQ(db.levels.size(), 2u);
        // Exactly one: a new warning rule that also fires on one of these levels, or on the
        // unchanged second level, will fail here.
        EXPECT_EQ(result.warnings.size(), 1u) << testing::PrintToString(result.warnings);
        // Joining the prefix to the fragment requires the message to follow the level's label
        // directly.
        EXPECT_TRUE(AnyContains(result.warnings, "cat.json: level 1 (entry 1): " + c.expected.at(0)))
            << testing::PrintToString(result.warnings);
    }
}

TEST(LevelCatalogueTest, SeashellsThatCanComeToRestAwayFromAnExitAreWarnedAbout) {
    json catalogue = BaseCatalogue();
    // A shell falling in the middle column stops on the hole, with nothing to slide past.
    catalogue["levels"][1]["initialPieces"] = json::array({"SSS", "...", "...", ".#.", "EEE"});
    LevelDatabase db;
    LevelLoadResult result = ParseText(catalogue.dump(), db);
    EXPECT_TRUE(result.Ok()) << result.Describe();
    EXPECT_TRUE(AnyContains(result.warnings, "level 2 (entry 2): initialPieces: seashells can get stuck at (x,y): (1,1)"))
        << testing::PrintToString(result.warnings);
}

TEST(LevelCatalogueTest, ShippedCatalogueLoadsCleanAndIntroducesEachKindInTurn) {
    LevelDatabase db;
    LevelLoadResult result = LevelDatabase::Load(AssetPaths::LevelCatalogue(), db);
    ASSERT_TRUE(result.Ok()) << result.Describe();
    EXPECT_TRUE(result.warnings.empty()) << testing::PrintToString(result.warnings);
    // Must be changed together with the shipped catalogue whenever levels are added or removed.
    ASSERT_EQ(db.levels.size(), 40u);

    std::vector<LevelType> introduced;
    // Keeps the first appearance of each kind in catalogue order. The comparison below therefore
    // fails both when kinds are introduced in another order and when one of the five is missing
    // altogether.
    for (const LevelModel& level : db.levels)
        if (std::find(introduced.begin(), introduced.end(), level.type) == introduced.end())
            introduced.push_back(level.type);
    EXPECT_EQ(introduced, (std::vector<LevelType>{LevelType::MOVES, LevelType::OBSTACLE, LevelType::BUBBLE,
                                                  LevelType::SEASHELL, LevelType::TIMER}));
}

}  // namespace
