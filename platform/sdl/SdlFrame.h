#pragma once

#include "platform/core/Color.h"
#include "platform/core/DrawList.h"
#include "platform/core/Material.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Camera;

// A rectangle of window pixels (origin top-left, y down).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool Empty() const { return w <= 0 || h <= 0; }
    bool Overlaps(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersection(const PixelRect& o) const;
    // What of this rectangle lies outside `o`, as at most four rectangles.
    std::vector<PixelRect> Minus(const PixelRect& o) const;
    // The same, added to `out`.
    void AddMinus(const PixelRect& o, std::vector<PixelRect>& out) const;
    bool operator==(const PixelRect&) const = default;
};

// One drawn thing in window pixels (origin top-left, y down), ready for the renderer.
struct SdlDrawCommand {
    enum class Kind { Picture, Label };
    Kind kind = Kind::Picture;
    // Which object drew it, and how: a frame is matched to the last one by this, so a
    // piece that comes or goes changes only its own place. 0: unknown.
    std::uint64_t identity = 0;
    std::string sprite;
    std::string text;
    Color color;
    bool grey = false;
    // Where it goes, before rotation (pictures rotate about the centre).
    float x = 0, y = 0, w = 0, h = 0;
    float angle = 0;  // degrees clockwise on the screen
    bool flipX = false, flipY = false;
    bool clipped = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    float fill = 1;
    bool preserveAspect = false;
    int textPixels = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    // Where a label's text lands, once the backend has laid it out with its font (empty:
    // not known, and Bounds reaches generously around its box).
    PixelRect textBox;

    bool operator==(const SdlDrawCommand&) const = default;
};

// What one frame shows. Built inside the engine's draw phase, while the items' objects
// are alive, and compared with the last frame shown: an unchanged frame is not redrawn.
// Each command's bounds and hash are worked out once and kept beside it, with a stamp
// that a copy of the frame shares: two commands with the same stamp are equal without a
// look at them. Commands are changed only through the frame, which forgets what it kept.
// What it keeps is worked out when first asked, even through const: one thread only.
struct SdlFrame {
    int width = 0;
    int height = 0;

    const std::vector<SdlDrawCommand>& Commands() const { return commands; }
    void Add(SdlDrawCommand c) { commands.push_back(std::move(c)); }
    void Set(std::size_t i, SdlDrawCommand c);
    // The command `i` of `from`, with what `from` knows of it (its stamp).
    void CopyCommand(std::size_t i, const SdlFrame& from);
    // For changes in place; what was kept of the commands is worked out again when next asked.
    std::vector<SdlDrawCommand>& EditAll();

    // Bounds(command i), and a hash of all it shows; kept until the command changes.
    PixelRect BoundsAt(std::size_t i) const { return Summary(i).bounds; }
    std::uint64_t HashAt(std::size_t i) const { return Summary(i).hash; }
    // Never 0; the same for two commands only when they are equal.
    std::uint64_t StampAt(std::size_t i) const { return Summary(i).stamp; }
    // Whether command `i` equals `other`'s command `j`: by stamp when that answers.
    bool SameAt(std::size_t i, const SdlFrame& other, std::size_t j) const;
    bool operator==(const SdlFrame& other) const;

    static std::uint64_t Hash(const SdlDrawCommand& c);

    // Turns the engine's draw list into commands for a screen of this many pixels;
    // `commandOf`, when given, gets each item's command index (-1: it draws nothing).
    static SdlFrame FromDrawList(const std::vector<DrawItem>& items, int width, int height,
                                 std::vector<int>* commandOf = nullptr);
    // The command for one item on a screen `height` pixels tall; false when it draws nothing.
    static bool CommandFor(const DrawItem& item, const Camera* camera, int height, SdlDrawCommand& out);

    // The pixels a command may cover; for a label not laid out yet, generously, since its
    // text may reach past its box (and a world text has none).
    static PixelRect Bounds(const SdlDrawCommand& c);
    // The areas to draw again to turn `before` into this frame, none overlapping another:
    // commands are matched by identity, so one that changed, came, went or moved in the
    // drawing order adds its old and new places. Nothing when it is cheaper or only safe
    // to draw the whole frame (a new size, a command without identity, most of the screen).
    std::optional<std::vector<PixelRect>> ChangedSince(const SdlFrame& before) const;
    // The same areas when this frame is `before` with only the commands at `changed`
    // made again (same identities, same order): no search through the rest. A pose's
    // overlapping areas may be split into the pixels they cover (a pulse's come back
    // from kept pictures, so fewer pixels pay; a cascade draws its areas layer by layer,
    // where each one more costs a walk through the frame).
    std::optional<std::vector<PixelRect>> ChangedAt(const SdlFrame& before, const std::vector<std::size_t>& changed) const;
    // Every command has an identity of its own, which ChangedSince needs to match them.
    bool MatchableByIdentity() const;

private:
    struct Kept {
        PixelRect bounds;
        std::uint64_t hash = 0;
        std::uint64_t stamp = 0;  // 0: not worked out yet
    };
    const Kept& Summary(std::size_t i) const;
    void AddArea(const SdlFrame& frame, std::size_t i, std::vector<PixelRect>& areas) const;
    // Makes overlapping areas disjoint: their bounding box, or, when `split`, the exact
    // pixels they cover where that is clearly fewer; nothing when a whole draw is cheaper.
    std::optional<std::vector<PixelRect>> Settle(std::vector<PixelRect> areas, bool split) const;

    std::vector<SdlDrawCommand> commands;
    mutable std::vector<Kept> kept;
};
