#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GamePiece;
class SimSession;

// Checks a running game after every frame: every cell of the board holds exactly one
// live piece, no live piece stands in two cells, each piece knows its cell; and at every
// scene load, that nothing of the scene before is still alive but trees kept across loads.
class GameWatch {
public:
    explicit GameWatch(SimSession& session);
    ~GameWatch();
    GameWatch(const GameWatch&) = delete;
    GameWatch& operator=(const GameWatch&) = delete;

    bool Ok() const { return violationCount == 0; }
    int ViolationCount() const { return violationCount; }
    // The first few violations, each naming the frame.
    std::string Describe() const;
    std::uint64_t FramesChecked() const { return framesChecked; }
    int LoadsChecked() const { return loadsChecked; }

private:
    void AfterFrame();
    void AfterLoad(int position);
    void Report(const std::string& what);

    SimSession& session;
    int listener = 0;
    // The newest object that existed before the frame being stepped.
    std::uint64_t newestSerial = 0;
    std::uint64_t framesChecked = 0;
    int loadsChecked = 0;
    int violationCount = 0;
    std::vector<std::string> violations;
    std::vector<const GamePiece*> scratch;
};
