/*
 * Builds the level-selection dialog's object tree and hands its pieces to the dialog component.
 * The component and the animator go on an outer holder, while everything visible hangs under a
 * root that the clips show and hide. The texts, stars and button are made first, then the dialog's
 * fields are filled, then the animator gets its clips, and last the root is hidden. The caller
 * receives the dialog, the root and the Play button.
 */
#include "scenes/SelectionDialogLayout.h"

#include "front_end/LevelSelectionDialog.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "scenes/SharedObjects.h"
#include "scenes/UiFactory.h"

#include <string>

namespace {
constexpr Color kInk = Color::Rgb(40, 64, 110);
constexpr Color kLight = Color::Rgb(255, 255, 255);
constexpr Color kTip = Color::Rgb(22, 120, 150);
using UI = UiFactory;

// The goal line hangs under the target, the tip under the best score: wherever a
// layout puts those two, these follow.
void AddGoalLines(Text& target, Text& best, LevelSelectionDialog& dialog) {
    // Each line is a child of the text it follows, anchored to that text's bottom edge. The offset
    // of -56 equals the line's own height, so its top edge meets the bottom of the target text.
    dialog.goalText = UI::MakeText(target.Object().GetTransform(), "GoalText", "", 40, UI::kBottom, {780, 56},
                                   {0, -56}, kInk, TextAnchor::MiddleCenter, true);
    dialog.tipText = UI::MakeText(best.Object().GetTransform(), "TipText", "", 34, UI::kBottom, {800, 70},
                                  {0, -72}, kTip);
}
}  // namespace

SelectionDialogLayout::Parts SelectionDialogLayout::Build(Transform& canvas, LevelDatabasePtr db) {
    using UI = UiFactory;
    Parts parts;
    // The holder stays active while the root is hidden, so the component and the animator are not
    // switched off along with the dialog they have to open.
    GameObject* holder = UI::Fill(canvas, "LevelSelection");
    parts.dialog = holder->AddComponent<LevelSelectionDialog>();
    auto* animator = holder->AddComponent<Animator>();

    GameObject* root = UI::Fill(holder->GetTransform(), kRootName);
    parts.root = root;
    // ScreenFit::FitDialog finds this child by the name "Shade" directly under the root; renaming
    // or moving it would leave the shade shrunken with the dialog.
    UI::MakeShade(root->GetTransform(), "Shade");
    GameObject* box = UI::Node(root->GetTransform(), "Box", UI::kCenter, {860, 1120}, {0, 40});
    UI::AddImage(*box, "panel_dialog", Color::White(), true);
    Transform& b = box->GetTransform();

    UI::MakeImage(b, "Ribbon", "ribbon", UI::kTop, {760, 170}, {0, 40});
    Text* levelNumber = UI::MakeText(b, "LevelNumber", "Level : 1", 72, UI::kTop, {700, 120}, {0, 20}, kLight,
                                     TextAnchor::MiddleCenter, true);

    GameObject* starRow = UI::Node(b, "Stars", UI::kTop, {600, 190}, {0, -170});
    std::vector<Ref<Image>> stars;
    // The middle star is larger, 180 against 150 units, and sits 30 units higher than its
    // neighbours, which forms an arch.
    const float xs[3] = {-190, 0, 190};
    const float ys[3] = {-20, 10, -20};
    for (int i = 0; i < 3; ++i)
        stars.emplace_back(UI::MakeImage(starRow->GetTransform(), "Star" + std::to_string(i + 1), "star",
                                         UI::kCenter, {i == 1 ? 180.0f : 150.0f, i == 1 ? 180.0f : 150.0f},
                                         {xs[i], ys[i]}));

    Text* target = UI::MakeText(b, "TargetText", "Target : 0", 60, UI::kTop, {760, 90}, {0, -400}, kInk,
                                TextAnchor::MiddleCenter, true);
    Text* description = UI::MakeText(b, "TargetDescriptionText", "", 38, UI::kTop, {780, 200}, {0, -500}, kInk);
    Text* best = UI::MakeText(b, "YourBestText", "Your best : 0", 50, UI::kTop, {760, 80}, {0, -720}, kInk);

    // The null action makes UiFactory::Attach return early, so the button has no handler until the
    // screen attaches its own.
    Button* play = UI::MakeButton(b, "PlayButton", "btn_wide_green", UI::kBottom, {520, 170}, {0, 70}, nullptr);
    UI::MakeText(play->Object().GetTransform(), "Label", "Play", 72, UI::kCenter, {480, 150}, {}, kLight,
                 TextAnchor::MiddleCenter, true);
    parts.playButton = play->GetGameObject();
    // The action holds a Ref to the dialog, so the component has to exist before this button is
    // made.
    UI::MakeButton(b, "CloseButton", "btn_close", UI::kTopRight, {130, 130}, {-10, -10},
                   UI::Bind(parts.dialog, &LevelSelectionDialog::CloseClick, "LevelSelectionDialog.CloseClick"));

    LevelSelectionDialog* dialog = parts.dialog;
    AddGoalLines(*target, *best, *dialog);
    dialog->levelNumber = levelNumber;
    dialog->targetText = target;
    dialog->yourbestText = best;
    dialog->targetDescriptionText = description;
    dialog->stars = stars;
    dialog->dialogAnimation = animator;
    // Clip paths start below the holder, where the animator sits: "LevelSelectionRoot" for showing
    // and "LevelSelectionRoot/Box" for scaling. Renaming either object means changing these paths
    // as well.
    dialog->openDialog = SharedObjects::OpenClip(kOpenState, kRootName, std::string(kRootName) + "/Box");
    dialog->closeDialog = SharedObjects::CloseClip(kCloseState, kRootName, std::string(kRootName) + "/Box");
    dialog->levelDatabase = std::move(db);
    // The idle clip comes first, and the other two are made from the dialog's own clips, so those
    // fields have to be set before this line.
    animator->clips = {ShareClip(SharedObjects::IdleClip()), ShareClip(dialog->openDialog), ShareClip(dialog->closeDialog)};

    // Hidden last, once the tree is complete; the open clip's Shown track brings it back.
    root->SetActive(false);
    return parts;
}
