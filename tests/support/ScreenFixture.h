#pragma once

#include "model/Audio.h"
#include "model/Const.h"
#include "levels/Level.h"
#include "model/LevelDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Text.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/SceneList.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

constexpr Color kStarYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr Color kStarWhite = Color::White();

// A goal whose kind a test sets; it does nothing on its own.
class FakeGoal : public Level {
public:
    void SetKind(LevelType kind) { type = kind; }
    void Start() override {}
};

// `count` records with ids 1..count, thresholds 1000 / 2000 / 3000.
inline LevelDatabasePtr Catalogue(int count, LevelType type = LevelType::MOVES) {
    auto db = std::make_shared<LevelDatabase>();
    for (int id = 1; id <= count; ++id) {
        LevelModel record;
        record.levelId = id;
        record.type = type;
        record.score1Star = 1000;
        record.score2Star = 2000;
        record.score3Star = 3000;
        record.numMoves = 20;
        record.targetScore = 1000;
        db->levels.push_back(record);
    }
    return db;
}

// A headless game with its scene list, a fresh settings folder and the log captured.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { SceneList::Register(engine().Scenes()); }

    Engine& engine() { return backend.GetEngine(); }
    void Frames(int count = 1) { backend.StepFrames(count); }
    void Seconds(float seconds) { backend.StepSeconds(seconds); }

    // Loads a scene and runs its first frame.
    void Open(const std::string& scene) {
        engine().Scenes().LoadScene(scene);
        Frames(1);
    }

    // "Root/child/grandchild": the first name is a live root or any object of that name.
    GameObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* o : engine().LiveObjects()) {
            if (o->name != first) continue;
            if (slash == std::string::npos) return o;
            if (GameObject* child = o->FindChild(path.substr(slash + 1))) return child;
        }
        return nullptr;
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& path) {
        Text* t = Get<Text>(path);
        return t ? t->text : "<no label " + path + ">";
    }
    bool Shown(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Clicks through the real pointer path; fails the test when the button is covered.
    void Click(const std::string& path) {
        GameObject* button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(backend.ClickButton(button)) << path << " cannot be pressed";
    }

    int Stored(const std::string& key) { return backend.Store().GetInt(key, -1); }
    bool HasStored(const std::string& key) { return backend.Store().HasKey(key); }
    int Heard(const std::string& clip) { return backend.Audio().CountAudible(clip); }

    LogCapture log;
    HeadlessBackend backend;
};
