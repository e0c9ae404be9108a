#include "platform/sdl/SdlFrame.h"

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <cmath>

namespace {

// A world text line is this many world units tall per unit of fontSize x characterSize.
constexpr float kWorldTextScale = 0.1f;

// How much the element's own chain of scales enlarges it (animated dialogs, 0.7 glasses).
float ChainScale(const DrawItem& item) {
    if (!item.object) return 1;
    const RectTransform* rt = item.object->GetComponent<RectTransform>();
    if (!rt) return 1;
    const Rect local = rt->GetRect();
    const Rect onCanvas = rt->CanvasRect();
    if (std::fabs(local.height) > 1e-4f) return std::fabs(onCanvas.height / local.height);
    if (std::fabs(local.width) > 1e-4f) return std::fabs(onCanvas.width / local.width);
    return 1;
}

float CanvasScale(const DrawItem& item) {
    if (item.object)
        if (const RectTransform* rt = item.object->GetComponent<RectTransform>())
            if (const Canvas* canvas = rt->RootCanvas()) return canvas->ScaleFactor();
    // No canvas found: the default canvas' rule, matching width and height halfway.
    const float w = static_cast<float>(Camera::ScreenWidth()) / 1080.0f;
    const float h = static_cast<float>(Camera::ScreenHeight()) / 1920.0f;
    return std::sqrt(w * h);
}

// Screen pixels per unit of font size. The canvas walk has worked out the element's
// chain of scales with the canvas' own already; looking them up again through the
// element's parents cost more than the rest of a map frame.
float TextScale(const DrawItem& item) {
    if (!item.object) return ChainScale(item) * CanvasScale(item);
    if (item.pixelScale.y == 0) return 0;
    // A box without height in its own units measures the chain by its width.
    return std::fabs(item.screenRect.height) > 1e-4f ? std::fabs(item.pixelScale.y) : std::fabs(item.pixelScale.x);
}

void SetClip(SdlDrawCommand& c, const Rect& clip, int height) {
    c.clipped = true;
    const int x0 = static_cast<int>(std::floor(clip.x));
    const int x1 = static_cast<int>(std::ceil(clip.xMax()));
    const int top = static_cast<int>(std::floor(static_cast<float>(height) - clip.yMax()));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(height) - clip.y));
    c.clipX = x0;
    c.clipY = top;
    c.clipW = std::max(0, x1 - x0);
    c.clipH = std::max(0, bottom - top);
}

bool AddWorld(const DrawItem& item, const Camera& camera, int height, SdlDrawCommand& c) {
    const float ppu = static_cast<float>(height) / (2 * camera.orthographicSize);
    const Vector3 centre = camera.WorldToScreenPoint(item.worldPosition);
    c.angle = -item.rotation;
    c.color = item.color;
    if (item.kind == DrawKind::Sprite) {
        c.kind = SdlDrawCommand::Kind::Picture;
        c.sprite = item.sprite;
        c.w = std::fabs(item.worldSize.x) * ppu;
        c.h = std::fabs(item.worldSize.y) * ppu;
        c.flipX = item.worldSize.x < 0;
        c.flipY = item.worldSize.y < 0;
        if (c.w < 0.01f || c.h < 0.01f) return false;
        // Whole pixels, as the renderer copies a picture anyway: a piece pulsing or
        // moving by less than a pixel since the last frame leaves the frame unchanged,
        // and an unchanged frame is not drawn.
        c.w = std::max(1.0f, std::round(c.w));
        c.h = std::max(1.0f, std::round(c.h));
        c.x = std::round(centre.x - c.w * 0.5f);
        c.y = std::round(static_cast<float>(height) - centre.y - c.h * 0.5f);
        return true;
    } else {
        c.kind = SdlDrawCommand::Kind::Label;
        c.text = item.text;
        const float lineHeight = item.characterSize * static_cast<float>(item.fontSize) * kWorldTextScale *
                                 std::fabs(item.worldSize.y) * ppu;
        c.textPixels = static_cast<int>(std::lround(lineHeight));
        c.bold = item.bold;
        if (c.textPixels < 1) return false;
        c.w = 0;
        c.h = 0;
    }
    c.x = centre.x - c.w * 0.5f;
    c.y = static_cast<float>(height) - centre.y - c.h * 0.5f;
    return true;
}

bool AddUi(const DrawItem& item, int height, SdlDrawCommand& c) {
    const Rect& r = item.screenRect;
    c.x = r.x;
    c.y = static_cast<float>(height) - r.yMax();
    c.w = r.width;
    c.h = r.height;
    c.color = item.color;
    c.grey = item.material == Material::Grey;
    SetClip(c, item.screenClip, height);
    if (c.clipW == 0 || c.clipH == 0) return false;
    if (item.kind == DrawKind::UiImage) {
        c.kind = SdlDrawCommand::Kind::Picture;
        c.sprite = item.sprite;
        c.fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
        c.preserveAspect = item.preserveAspect;
        // Scrolled out of its mask: nothing of it shows.
        const bool overlaps = c.x < static_cast<float>(c.clipX + c.clipW) && c.x + c.w > static_cast<float>(c.clipX) &&
                              c.y < static_cast<float>(c.clipY + c.clipH) && c.y + c.h > static_cast<float>(c.clipY);
        return overlaps && c.w >= 0.01f && c.h >= 0.01f && c.fill > 0;
    }
    c.kind = SdlDrawCommand::Kind::Label;
    c.text = item.text;
    c.textPixels = static_cast<int>(std::lround(static_cast<float>(item.fontSize) * TextScale(item)));
    c.alignment = item.alignment;
    c.bold = item.bold;
    c.wrap = true;
    return c.textPixels >= 1;
}

}  // namespace

bool SdlFrame::CommandFor(const DrawItem& item, const Camera* camera, int height, SdlDrawCommand& c) {
    if (item.color.a <= 0) return false;
    // A UI image without a sprite is a plain block of its colour.
    if (item.kind == DrawKind::Sprite && item.sprite.empty()) return false;
    if ((item.kind == DrawKind::WorldText || item.kind == DrawKind::UiText) && item.text.empty()) return false;
    c = SdlDrawCommand{};
    if (item.object) c.identity = item.object->Serial() * 4 + static_cast<std::uint64_t>(item.kind);
    const bool world = item.kind == DrawKind::Sprite || item.kind == DrawKind::WorldText;
    return world ? (camera && AddWorld(item, *camera, height, c)) : AddUi(item, height, c);
}

SdlFrame SdlFrame::FromDrawList(const std::vector<DrawItem>& items, int width, int height, std::vector<int>* commandOf) {
    SdlFrame frame;
    frame.width = width;
    frame.height = height;
    frame.commands.reserve(items.size());
    if (commandOf) commandOf->assign(items.size(), -1);
    const Camera* camera = Camera::Main();
    SdlDrawCommand c;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!CommandFor(items[i], camera, height, c)) continue;
        if (commandOf) (*commandOf)[i] = static_cast<int>(frame.commands.size());
        frame.commands.push_back(std::move(c));
    }
    return frame;
}

namespace {

// Stamps are never reused, so equal stamps mean one command copied.
std::uint64_t lastStamp = 0;

void Mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
// Its bits, as std::bit_cast would give them (the web build's library has none).
void Mix(std::uint64_t& h, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Mix(h, static_cast<std::uint64_t>(bits));
}
void Mix(std::uint64_t& h, int v) { Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
void Mix(std::uint64_t& h, const std::string& s) { Mix(h, static_cast<std::uint64_t>(std::hash<std::string>{}(s))); }

}  // namespace

std::uint64_t SdlFrame::Hash(const SdlDrawCommand& c) {
    std::uint64_t h = 0;
    Mix(h, c.identity);
    Mix(h, c.sprite);
    Mix(h, c.text);
    for (float v : {c.color.r, c.color.g, c.color.b, c.color.a, c.x, c.y, c.w, c.h, c.angle, c.fill}) Mix(h, v);
    for (int v : {c.clipX, c.clipY, c.clipW, c.clipH, c.textPixels, static_cast<int>(c.alignment)}) Mix(h, v);
    Mix(h, static_cast<int>(c.kind) | c.grey << 2 | c.flipX << 3 | c.flipY << 4 | c.clipped << 5 | c.preserveAspect << 6 |
               c.bold << 7 | c.wrap << 8);
    return h;
}

const SdlFrame::Kept& SdlFrame::Summary(std::size_t i) const {
    if (kept.size() != commands.size()) kept.resize(commands.size());
    Kept& k = kept[i];
    if (k.stamp == 0) {
        const SdlDrawCommand& c = commands[i];
        k.bounds = Bounds(c);
        k.hash = Hash(c);
        k.stamp = ++lastStamp;
    }
    return k;
}

void SdlFrame::Set(std::size_t i, SdlDrawCommand c) {
    commands[i] = std::move(c);
    if (i < kept.size()) kept[i].stamp = 0;
}

void SdlFrame::CopyCommand(std::size_t i, const SdlFrame& from) {
    commands[i] = from.commands[i];
    if (kept.size() != commands.size()) kept.resize(commands.size());
    kept[i] = from.Summary(i);
}

std::vector<SdlDrawCommand>& SdlFrame::EditAll() {
    kept.clear();
    return commands;
}

bool SdlFrame::SameAt(std::size_t i, const SdlFrame& other, std::size_t j) const {
    const bool knownHere = i < kept.size() && kept[i].stamp != 0;
    const bool knownThere = j < other.kept.size() && other.kept[j].stamp != 0;
    if (knownHere && knownThere && kept[i].stamp == other.kept[j].stamp) return true;
    return commands[i] == other.commands[j];
}

bool SdlFrame::operator==(const SdlFrame& other) const {
    if (width != other.width || height != other.height || commands.size() != other.commands.size()) return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!SameAt(i, other, i)) return false;
    return true;
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(x + w, o.x + o.w) - x0, std::max(y + h, o.y + o.h) - y0};
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::vector<PixelRect> PixelRect::Minus(const PixelRect& o) const {
    std::vector<PixelRect> parts;
    AddMinus(o, parts);
    return parts;
}

void PixelRect::AddMinus(const PixelRect& o, std::vector<PixelRect>& out) const {
    const PixelRect cut = Intersection(o);
    if (cut.Empty()) {
        if (!Empty()) out.push_back(*this);
        return;
    }
    // Bands above and below the cut, then the pieces beside it.
    const PixelRect bands[4] = {{x, y, w, cut.y - y},
                                {x, cut.y + cut.h, w, y + h - cut.y - cut.h},
                                {x, cut.y, cut.x - x, cut.h},
                                {cut.x + cut.w, cut.y, x + w - cut.x - cut.w, cut.h}};
    for (const PixelRect& r : bands)
        if (!r.Empty()) out.push_back(r);
}

PixelRect SdlFrame::Bounds(const SdlDrawCommand& c) {
    float x0 = std::min(c.x, c.x + c.w), x1 = std::max(c.x, c.x + c.w);
    float y0 = std::min(c.y, c.y + c.h), y1 = std::max(c.y, c.y + c.h);
    if (c.kind == SdlDrawCommand::Kind::Label && !c.textBox.Empty()) {
        x0 = static_cast<float>(c.textBox.x), x1 = static_cast<float>(c.textBox.x + c.textBox.w);
        y0 = static_cast<float>(c.textBox.y), y1 = static_cast<float>(c.textBox.y + c.textBox.h);
    } else if (c.kind == SdlDrawCommand::Kind::Label) {
        const float reach = std::max({std::fabs(c.w), std::fabs(c.h),
                                      static_cast<float>(c.textPixels) * static_cast<float>(c.text.size())});
        x0 -= reach, x1 += reach, y0 -= reach, y1 += reach;
    }
    const float turns = c.angle / 90;
    if (c.angle != 0 && turns == std::round(turns) && static_cast<long>(std::round(turns)) % 2 != 0) {
        // A quarter turn about its centre (a row's beam) swaps its sides; two pixels more
        // each way for where a renderer rounds the turned place to.
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        const float halfW = (y1 - y0) * 0.5f + 2, halfH = (x1 - x0) * 0.5f + 2;
        x0 = cx - halfW, x1 = cx + halfW, y0 = cy - halfH, y1 = cy + halfH;
    } else if (c.angle != 0) {
        // Turned about its centre: within the circle through its corners.
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        const float r = 0.5f * std::hypot(x1 - x0, y1 - y0);
        x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
    }
    // One pixel more on each side for the filtering of scaled pictures.
    PixelRect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) + 1 - r.x;
    r.h = static_cast<int>(std::ceil(y1)) + 1 - r.y;
    if (c.clipped) r = r.Intersection({c.clipX, c.clipY, c.clipW, c.clipH});
    return r;
}

bool SdlFrame::MatchableByIdentity() const {
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(commands.size());
    for (const SdlDrawCommand& c : commands)
        if (c.identity == 0 || !seen.insert(c.identity).second) return false;
    return true;
}

void SdlFrame::AddArea(const SdlFrame& frame, std::size_t i, std::vector<PixelRect>& areas) const {
    const PixelRect shown = frame.BoundsAt(i).Intersection({0, 0, width, height});
    if (!shown.Empty()) areas.push_back(shown);
}

std::optional<std::vector<PixelRect>> SdlFrame::ChangedAt(const SdlFrame& before, const std::vector<std::size_t>& changed) const {
    if (width != before.width || height != before.height || commands.size() != before.commands.size())
        return std::nullopt;
    // A pose lists its commands in drawing order, once each: most frames need no copy.
    if (!std::is_sorted(changed.begin(), changed.end()) || std::adjacent_find(changed.begin(), changed.end()) != changed.end()) {
        std::vector<std::size_t> ordered = changed;
        std::sort(ordered.begin(), ordered.end());
        ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
        return ChangedAt(before, ordered);
    }
    std::vector<PixelRect> areas;
    areas.reserve(2 * changed.size());
    for (const std::size_t i : changed) {
        if (i >= commands.size() || commands[i].identity != before.commands[i].identity) return std::nullopt;
        if (SameAt(i, before, i)) continue;
        AddArea(before, i, areas);
        AddArea(*this, i, areas);
    }
    return Settle(std::move(areas), true);
}

std::optional<std::vector<PixelRect>> SdlFrame::ChangedSince(const SdlFrame& before) const {
    if (width != before.width || height != before.height) return std::nullopt;
    std::vector<PixelRect> areas;
    std::unordered_map<std::uint64_t, std::size_t> wasAt;
    wasAt.reserve(before.commands.size());
    for (std::size_t i = 0; i < before.commands.size(); ++i)
        if (before.commands[i].identity == 0 || !wasAt.emplace(before.commands[i].identity, i).second) return std::nullopt;
    std::vector<bool> matched(before.commands.size(), false);
    // Matched commands must keep their order; one that comes before a command it used to
    // follow is drawn again, which redraws wherever the two overlap.
    std::size_t lastInOrder = 0;
    bool anyInOrder = false;
    for (std::size_t n = 0; n < commands.size(); ++n) {
        const SdlDrawCommand& now = commands[n];
        const auto found = now.identity ? wasAt.find(now.identity) : wasAt.end();
        if (now.identity == 0) return std::nullopt;
        if (found == wasAt.end()) {
            AddArea(*this, n, areas);
            continue;
        }
        const std::size_t at = found->second;
        if (matched[at]) return std::nullopt;  // one identity twice
        matched[at] = true;
        const bool inOrder = !anyInOrder || at > lastInOrder;
        if (inOrder) {
            lastInOrder = at;
            anyInOrder = true;
        }
        if (inOrder && SameAt(n, before, at)) continue;
        AddArea(before, at, areas);
        AddArea(*this, n, areas);
    }
    for (std::size_t i = 0; i < before.commands.size(); ++i)
        if (!matched[i]) AddArea(before, i, areas);
    return Settle(std::move(areas), false);
}

namespace {

double Pixels(const PixelRect& r) { return static_cast<double>(r.w) * r.h; }

double Pixels(const std::vector<PixelRect>& rs) {
    double sum = 0;
    for (const PixelRect& r : rs) sum += Pixels(r);
    return sum;
}

// Overlapping areas become their bounding box until none overlaps another.
std::vector<PixelRect> MergedBoxes(std::vector<PixelRect> areas) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j)
                if (areas[i].Overlaps(areas[j])) {
                    areas[i] = areas[i].Union(areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    return areas;
}

// The same pixels as `areas`, in rectangles none of which overlaps another. Pairs whose
// bounding box is hardly more than they cover (a piece's old and new place, two pieces
// in one column) become that box first: each rectangle costs a pass of its own.
std::vector<PixelRect> ExactUnion(std::vector<PixelRect> areas) {
    constexpr double kSlack = 1.05;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j) {
                if (!areas[i].Overlaps(areas[j])) continue;
                const PixelRect box = areas[i].Union(areas[j]);
                const double covers = Pixels(areas[i]) + Pixels(areas[j]) - Pixels(areas[i].Intersection(areas[j]));
                if (Pixels(box) > kSlack * covers) continue;
                areas[i] = box;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    // The biggest stay whole; the rest lose what the ones before them cover.
    // In place and stable: a pose has a handful, and std::stable_sort would take a buffer.
    for (std::size_t i = 1; i < areas.size(); ++i)
        for (std::size_t j = i; j > 0 && Pixels(areas[j]) > Pixels(areas[j - 1]); --j) std::swap(areas[j], areas[j - 1]);
    std::vector<PixelRect> pieces, left, next;
    pieces.reserve(4 * areas.size());
    for (const PixelRect& area : areas) {
        left.assign(1, area);
        // Only the pieces of the areas before this one.
        const std::size_t taken = pieces.size();
        for (std::size_t t = 0; t < taken; ++t) {
            next.clear();
            for (const PixelRect& part : left) part.AddMinus(pieces[t], next);
            left.swap(next);
        }
        pieces.insert(pieces.end(), left.begin(), left.end());
    }
    return pieces;
}

}  // namespace

std::optional<std::vector<PixelRect>> SdlFrame::Settle(std::vector<PixelRect> areas, bool split) const {
    // Past this share of the screen, one full draw costs less than the pieces of it.
    constexpr double kMostOfTheScreen = 0.6;
    constexpr std::size_t kMaxAreas = 16;
    // A group of overlapping areas is drawn as the exact pixels it covers only when that
    // spares this share of its bounding box: each rectangle costs a pass of its own.
    constexpr double kWorthSplitting = 0.75;
    const std::vector<PixelRect> boxes = MergedBoxes(areas);
    if (boxes.size() > kMaxAreas || Pixels(boxes) > kMostOfTheScreen * width * height) return std::nullopt;
    if (!split || boxes.size() == areas.size()) return boxes;
    std::vector<PixelRect> settled, group;
    settled.reserve(boxes.size());
    group.reserve(areas.size());
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const PixelRect& box = boxes[b];
        // Each area lies wholly within the one box it went into.
        group.clear();
        for (const PixelRect& a : areas)
            if (box.Intersection(a) == a) group.push_back(a);
        std::vector<PixelRect> exact = group.size() > 1 ? ExactUnion(group) : std::vector<PixelRect>{};
        const std::size_t stillToCome = boxes.size() - b - 1;
        if (exact.size() > 1 && Pixels(exact) <= kWorthSplitting * Pixels(box) &&
            settled.size() + exact.size() + stillToCome <= kMaxAreas) {
            settled.insert(settled.end(), exact.begin(), exact.end());
        } else {
            settled.push_back(box);
        }
    }
    return settled;
}
