/*
 * Writes a pointer session to a file of JSON lines and reads it back, checking that a good
 * recording survives the trip and that a bad one is refused. The start line with the seed, screen
 * size and settings has to come before the events, whose frames may not go backwards. Load reports
 * failure through its return value and an error text, and must leave the caller's seed as it was.
 */
#include "platform/core/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "tidewell-" + name; }

TEST(InputRecordingTest, ReplayReadsBackWhatWasRecorded) {
    using Kind = RecordedPointerEvent::Kind;
    const std::string path = TempPath("record.jsonl");
    RecordedSession start;
    // Above the signed 32-bit maximum of 2147483647, so a seed stored or parsed as signed would
    // come back changed.
    start.seed = 4000000000u;
    start.pixelWidth = 1080;
    start.pixelHeight = 1920;
    start.levels = "/data/levels.json";
    start.currentLevelId = 3;
    // The quote and line break in the last key have to be escaped, or they would end the string
    // early and split the start line in two.
    start.settings = {{"current_level_id", 3}, {"LevelStar2", 2}, {"odd\"key\n", -5}};
    // Two events share frame 5: equal frames are allowed, and the press must stay ahead of the
    // drag to 60, 20.
    const std::vector<RecordedPointerEvent> events = {
        {1, Kind::Move, 10.5f, 20.25f, 0}, {5, Kind::Press, 10.5f, 20.25f, 0},
        {5, Kind::Move, 60, 20, 0},        {7, Kind::Release, 60, 20, 0},
        {90, Kind::Scroll, 300, 400, -2}, {95, Kind::Back, 0, 0, 0},
    };
    {
        InputRecording recording;
        ASSERT_TRUE(recording.Open(path, start, "1.2.3"));
        recording.Pointer(events[0]);
        // A scene line among the events must not be taken for one: back.events is compared with
        // the pointer events alone.
        recording.Scene(2, "LevelScreen", 3);
        for (std::size_t i = 1; i < events.size(); ++i) recording.Pointer(events[i]);
        recording.Close(100);
    }
    RecordedSession back;
    std::string error;
    ASSERT_TRUE(InputRecording::Load(path, back, error)) << error;
    EXPECT_EQ(back.seed, start.seed);
    EXPECT_EQ(back.pixelWidth, 1080);
    EXPECT_EQ(back.pixelHeight, 1920);
    EXPECT_EQ(back.levels, start.levels);
    EXPECT_EQ(back.currentLevelId, 3);
    EXPECT_EQ(back.settings, start.settings);
    EXPECT_EQ(back.events, events);
    std::remove(path.c_str());
}

TEST(InputRecordingTest, BrokenRecordingsAreRefusedWithTheLine) {
    // The number between the colons is the line at fault, so a bad second line reports :2:. The
    // 70000 open brackets need a depth limit, as a parser that recurses for each level could run
    // out of stack.
    const std::pair<std::string, std::string> cases[] = {
        {"", "no start line"},
        {"{\"type\":\"press\",\"frame\":1,\"x\":1,\"y\":1}\n", ":1: a pointer event before the start line"},
        {"{\"type\":\"start\",\"pixels\":[1,2]}\n", ":1: the start line: \"seed\" must be"},
        // Damaged fields: each is refused with its line and name, never thrown.
        {"{\"type\":\"start\",\"seed\":4294967296,\"pixels\":[1,2]}\n", ":1: the start line: \"seed\" must be"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[16000,16000]}\n", ":1: the start line: \"pixels\" must be"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2],\"current_level_id\":\"2\"}\n",
         ":1: the start line: \"current_level_id\" must be a whole number"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2],\"levels\":5}\n", ":1: the start line: \"levels\" must be text"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2],\"settings\":{\"a\":\"x\"}}\n", "\"settings.a\" must be"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2],\"settings\":{\"a\":4294967296}}\n", "\"settings.a\" must be"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2]}\n{\"type\":\"scroll\",\"frame\":1,\"x\":1,\"y\":1,\"steps\":\"x\"}\n",
         ":2: \"steps\" must be a number"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2]}\n{\"type\":\"end\",\"frame\":1000000000000}\n",
         ":2: the end line: \"frame\" must be"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2]}\n{\"type\":\"move\",\"frame\":1,\"x\":" +
             std::string(70000, '[') + "}\n",
         ":2: nested deeper than 64 levels"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2]}\nnot json\n", ":2: not a recording line"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2]}\n{\"type\":\"move\",\"frame\":1}\n", ":2: a pointer event needs"},
        {"{\"type\":\"start\",\"seed\":1,\"pixels\":[1,2]}\n{\"type\":\"move\",\"frame\":5,\"x\":1,\"y\":1}\n"
         "{\"type\":\"move\",\"frame\":4,\"x\":1,\"y\":1}\n",
         ":3: frames go backwards"},
    };
    const std::string path = TempPath("broken.jsonl");
    for (const auto& [text, fragment] : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path, std::ios::trunc) << text;
        RecordedSession session;
        session.seed = 77;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(path, session, error)) << text;
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
        EXPECT_EQ(session.seed, 77u);
    }
    RecordedSession session;
    std::string error;
    EXPECT_FALSE(InputRecording::Load(TempPath("missing.jsonl"), session, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    // A folder or a FIFO is no recording; neither may hang or pass as an empty one.
    EXPECT_FALSE(InputRecording::Load(::testing::TempDir(), session, error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    const std::string fifo = TempPath("fifo.jsonl");
    // mkfifo fails when the path exists, so a pipe left by an interrupted run has to go first.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer comes, and there is none here, so
    // a plain open would hang the test.
    EXPECT_FALSE(InputRecording::Load(fifo, session, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    std::remove(fifo.c_str());
    std::remove(path.c_str());
}

}  // namespace
