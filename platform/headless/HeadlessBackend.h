#pragma once

#include "platform/core/DrawList.h"
#include "platform/core/PointerInput.h"
#include "platform/core/Settings.h"
#include "platform/core/SharePlugin.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/headless/AdsRecorder.h"
#include "platform/headless/AudioRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;
class GameObject;

// No window and no sound device: frames are stepped with a chosen frame time and
// what would have been drawn, heard, opened, shared and advertised is recorded.
// It installs, for as long as it lives: the engine's pointer and draw hooks, the
// pointer input, the audio recorder, the ads recorder, the URL, quit and share hooks,
// the screen size (1080 x 1920 unless given), and a settings store (also the persistent
// data path) in the caller's folder, or else in a fresh temporary folder removed at the end.
//
// Pointer helpers queue events for the next frame's pointer phase; the Click/Tap
// helpers step the frames themselves (one frame for the press, one for the release).
class HeadlessBackend {
public:
    // Owns a fresh engine. A `dataFolder` given is used as it is and left in place; none
    // is made then, so a process killed mid-game leaves nothing behind.
    explicit HeadlessBackend(int screenWidth = 1080, int screenHeight = 1920,
                             Settings::Durability settingsDurability = Settings::Durability::Scratch,
                             std::string dataFolder = {});
    // Drives an engine the caller owns; it must outlive the backend.
    explicit HeadlessBackend(Engine& engine, int screenWidth = 1080, int screenHeight = 1920);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    Engine& GetEngine() { return *engine; }
    void SetScreenSize(int width, int height);

    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps whole frames until at least this much unscaled time has passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    // Pointer, in screen pixels (origin bottom-left); queued for the next frame.
    void PressAt(Vector2 screen);
    void MoveTo(Vector2 screen);
    void ReleaseAt(Vector2 screen);
    void ScrollAt(Vector2 screen, float steps);
    // The back key (Escape, a phone's back action), seen by the next frame.
    void PressBack();
    // The same at world points, through Camera::Main().
    void PressWorld(Vector3 world);
    void MoveWorld(Vector3 world);
    void ReleaseWorld(Vector3 world);
    Vector2 WorldToScreen(Vector3 world) const;

    // Press, one frame, release, one frame.
    void Tap(Vector2 screen);
    void ClickWorld(Vector3 world);
    // Press at `from`, move to `to` in one move, release there; a frame after each.
    void DragWorld(Vector3 from, Vector3 to);
    // Taps the centre of the object's rect. Returns whether a press there reaches the
    // object's Button (false: no button, inactive, or covered by other UI); taps anyway.
    bool ClickButton(GameObject* buttonObject);

    // Called after each frame StepFrames runs; tests that check every frame install it.
    std::function<void()> afterFrame;

    PointerInput& Pointer() { return pointer; }
    AudioRecorder& Audio() { return audio; }
    AdsRecorder& Ads() { return ads; }
    Settings& Store() { return *settings; }
    const std::string& DataFolder() const { return dataFolder; }

    // Tools that never look at the picture skip collecting it; layouts still run.
    void SetRecordDrawing(bool record) { recordDrawing = record; }

    // The draw list of the last frame stepped.
    const std::vector<DrawItem>& Drawn() const { return drawn; }
    // The first item of the last frame drawn for an object of that name; nullptr if none.
    const DrawItem* FindDrawn(const std::string& objectName) const;
    bool IsDrawn(const std::string& objectName) const { return FindDrawn(objectName) != nullptr; }

    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
    const std::vector<ShareRequest>& Shares() const { return shares; }
    int QuitRequests() const { return quitRequests; }

private:
    void Install(int width, int height, Settings::Durability settingsDurability, std::string givenFolder);
    void Draw();

    std::unique_ptr<Engine> ownedEngine;
    Engine* engine = nullptr;
    PointerInput pointer;
    AudioRecorder audio;
    AdsRecorder ads;
    std::unique_ptr<Settings> settings;
    Settings* previousSettings = nullptr;
    std::string dataFolder;
    bool ownsDataFolder = false;
    std::string previousDataPath;
    AudioOutput* previousOutput = nullptr;
    std::function<void(const std::string&)> previousOpenUrl;
    std::function<void()> previousQuit;
    std::function<void(const ShareRequest&)> previousShare;
    std::vector<DrawItem> drawn;
    std::vector<std::string> openedUrls;
    std::vector<ShareRequest> shares;
    int quitRequests = 0;
    bool recordDrawing = true;
};
