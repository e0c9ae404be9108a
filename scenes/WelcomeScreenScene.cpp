/*
 * Builds the welcome screen: camera and sound first, then the canvas with its background, the
 * manager component, and the title and buttons that call it. Each button is bound to a manager
 * method through a Ref, so the manager is created before them. A ScreenFit on the canvas then
 * takes over the positions and calls FitWelcome with the canvas shape whenever a fit is needed.
 * The back action and the advertising object come last.
 */
#include "scenes/WelcomeScreenScene.h"

#include "front_end/GentleSway.h"
#include "front_end/WelcomScreenUiManager.h"
#include "platform/core/Application.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "scenes/BackNavigation.h"
#include "scenes/ScreenFit.h"
#include "scenes/SharedObjects.h"
#include "scenes/UiFactory.h"

namespace {
constexpr Color kLight = Color::Rgb(255, 255, 255);
constexpr Color kTitle = Color::Rgb(255, 235, 4);

// The layout function holds these for as long as the canvas component lives, so they are Refs
// rather than raw pointers; UiFactory::Place skips one that yields null.
struct WelcomeParts {
    Ref<GameObject> title, play, share, rate, sound;
};

// Portrait keeps the authored column; landscape has 1080 units of height for the title,
// Play and the round buttons, so the title and Play shrink a little and move up.
void FitWelcome(const WelcomeParts& parts, const ScreenFit::Shape& shape) {
    using UI = UiFactory;
    const bool wide = shape.landscape;
    // In landscape the title is 420 x 0.72, about 302 units high, and ends about 342 below the top
    // edge. Play starts at 365 and, at 360 x 0.78, ends near 646. The round buttons reach 240 +
    // 180 = 420 above the bottom, which is 660 below the top at a height of 1080, so the rows
    // clear each other by about 14 units.
    UI::Place(parts.title.Get(), UI::kTop, {0, wide ? -40.0f : -220.0f}, wide ? 0.72f : 1.0f);
    // Play hangs from the top edge in landscape, which ties it to the title above it; in portrait
    // it is placed from the centre. Place resets the scale to 1 there, so turning back to portrait
    // restores the full size.
    if (wide)
        UI::Place(parts.play.Get(), UI::kTop, {0, -365}, 0.78f);
    else
        UI::Place(parts.play.Get(), UI::kCenter, {0, 60});
    // The three round buttons share one height and stand 260 units apart; with a width of 180 that
    // leaves 80 units between neighbours.
    const float buttonsY = wide ? 240.0f : 300.0f;
    UI::Place(parts.share.Get(), UI::kBottom, {-260, buttonsY});
    UI::Place(parts.rate.Get(), UI::kBottom, {0, buttonsY});
    UI::Place(parts.sound.Get(), UI::kBottom, {260, buttonsY});
}
}  // namespace

namespace {
// The title floats and the Play button breathes as the screen opens, then both rest.
void AddSway(GameObject& title, Button& play) {
    auto* floating = title.AddComponent<GentleSway>();
    floating->period = 3.2f;
    floating->swell = 0.01f;
    floating->bob = 12;
    floating->breaths = 2;
    // Fifteen poses per second are enough for so slow a movement; at a period of 3.2 seconds that
    // is 48 poses per cycle.
    floating->poseInterval = 1.0f / 15;  // it drifts a few pixels over seconds
    // Play sets just a period and a swell; its other fields keep the component's defaults, so a
    // change to those defaults shows here but not in the title's four other settings.
    auto* breathing = play.Object().AddComponent<GentleSway>();
    breathing->period = 1.8f;
    breathing->swell = 0.045f;
}
}  // namespace

void WelcomeScreenScene::Build(Engine&) {
    using UI = UiFactory;
    SharedObjects::MainCamera();
    SharedObjects::AudioObject();

    GameObject* canvas = UI::MakeCanvas("Canvas");
    Transform& c = canvas->GetTransform();
    UI::AddImage(*UI::Fill(c, "Background"), "bg_welcome");

    GameObject* managerObject = UI::Fill(c, "WelcomeScreen");
    auto* manager = managerObject->AddComponent<WelcomScreenUiManager>();
    Transform& m = managerObject->GetTransform();

    // The positions given here and for the buttons below are the portrait values of FitWelcome.
    // ScreenFit overwrites them at its first fit, so a move has to be made in FitWelcome to last.
    GameObject* title = UI::Node(m, "Title", UI::kTop, {900, 420}, {0, -220});
    UI::AddImage(*title, "title_plate");
    UI::MakeText(title->GetTransform(), "TitleText", "Tidewell Pop", 120, UI::kCenter, {840, 200}, {0, 10}, kTitle,
                 TextAnchor::MiddleCenter, true);

    Button* play = UI::MakeButton(m, "PlayButton", "btn_play", UI::kCenter, {360, 360}, {0, 60},
                                  UI::Bind(manager, &WelcomScreenUiManager::PlayClick, "WelcomScreenUiManager.PlayClick"));
    AddSway(*title, *play);
    Button* share = UI::MakeButton(m, "ShareButton", "btn_share", UI::kBottom, {180, 180}, {-260, 300},
                                   UI::Bind(manager, &WelcomScreenUiManager::ShareClick, "WelcomScreenUiManager.ShareClick"));
    // The label is a child of its button and hangs below it, so it moves along when FitWelcome
    // places the button.
    UI::MakeText(share->Object().GetTransform(), "Label", "Share", 40, UI::kBottom, {220, 60}, {0, -70}, kLight);
    Button* rate = UI::MakeButton(m, "RateButton", "btn_rate", UI::kBottom, {180, 180}, {0, 300},
                                  UI::Bind(manager, &WelcomScreenUiManager::RateUsClick, "WelcomScreenUiManager.RateUsClick"));
    UI::MakeText(rate->Object().GetTransform(), "Label", "Rate us", 40, UI::kBottom, {220, 60}, {0, -70}, kLight);
    Button* sound = UI::MakeButton(m, "SoundButton", "btn_sound_on", UI::kBottom, {180, 180}, {260, 300},
                                   UI::Bind(manager, &WelcomScreenUiManager::SoundClick, "WelcomScreenUiManager.SoundClick"));
    UI::MakeText(sound->Object().GetTransform(), "Label", "Sound", 40, UI::kBottom, {220, 60}, {0, -70}, kLight);

    // The manager gets the image MakeButton put on the sound button, along with an on and an off
    // sprite at the button's own size of 180 x 180. The on sprite is the one the button is built
    // with.
    manager->soundButton = sound->Object().GetComponent<Image>();
    manager->soundOn = Sprite{"btn_sound_on", {180, 180}};
    manager->soundOff = Sprite{"btn_sound_off", {180, 180}};

    WelcomeParts parts{title, play->GetGameObject(), share->GetGameObject(), rate->GetGameObject(),
                       sound->GetGameObject()};
    auto* fit = canvas->AddComponent<ScreenFit>();
    fit->canvas = canvas->GetComponent<Canvas>();
    // The parts are captured by value, because the local variable is gone by the time ScreenFit
    // calls the function.
    fit->layout = [parts](const ScreenFit::Shape& shape) { FitWelcome(parts, shape); };
    // Back from the first screen leaves the game, as a phone's home screen expects.
    canvas->AddComponent<BackNavigation>()->steps = {{{}, true, [] { Application::Quit(); }}};

    // The banner sits below the buttons, in the bottom 200 units kept free for it.
    SharedObjects::AdMobObject();
}
