#include "platform/sdl/SdlPainter.h"

#include "platform/sdl/SdlArt.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTintedCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kW = 240, kH = 240;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A renderer over a plain surface in the window's usual format, with its own art and text.
struct Screen {
    explicit Screen(bool keepsPicture) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        art = std::make_unique<SdlArt>(renderer, TIDEWELL_ART_DIR);
        text = std::make_unique<SdlText>(renderer, kFont);
        // Drawing in part, it blends tinted pictures itself; whole, SDL does it all.
        std::function<SDL_Surface*()> target;
        if (keepsPicture) target = [s = surface] { return s; };
        painter = std::make_unique<SdlPainter>(renderer, *art, *text, SDL_PIXELFORMAT_RGB888, keepsPicture, target);
    }
    ~Screen() {
        painter.reset();
        text.reset();
        art.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SdlFrame LaidOut(SdlFrame frame) const {
        for (SdlDrawCommand& c : frame.EditAll()) painter->LayOutLabel(c);
        return frame;
    }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> out(static_cast<std::size_t>(kW * kH));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), kW * 4);
        return out;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlArt> art;
    std::unique_ptr<SdlText> text;
    std::unique_ptr<SdlPainter> painter;
};

SdlDrawCommand Picture(std::uint64_t id, const char* sprite, float x, float y, float size, float alpha = 1) {
    SdlDrawCommand c;
    c.identity = id;
    c.sprite = sprite;
    c.x = x, c.y = y, c.w = c.h = size;
    c.color.a = alpha;
    return c;
}

SdlDrawCommand Label(std::uint64_t id, const char* words, float x, float y) {
    SdlDrawCommand c;
    c.kind = SdlDrawCommand::Kind::Label;
    c.identity = id;
    c.text = words;
    c.textPixels = 18;
    c.x = x, c.y = y, c.w = 80, c.h = 24;
    c.color = Color::Rgb(40, 20, 90);
    return c;
}

// A board at rest: an opaque background, translucent tiles, pieces over them, a score.
SdlFrame Board() {
    SdlFrame f;
    f.width = kW;
    f.height = kH;
    f.Add(Picture(1, "bg_level", -20, -20, 280));
    for (int i = 0; i < 9; ++i)
        f.Add(Picture(10 + i, "tile_background", 40 + 52.0f * (i % 3), 60 + 52.0f * (i / 3), 52));
    for (int i = 0; i < 9; ++i)
        f.Add(Picture(100 + i, i % 2 ? "piece_blue_1" : "piece_pink_1", 44 + 52.0f * (i % 3), 64 + 52.0f * (i / 3), 44));
    f.Add(Label(500, "120", 80, 10));
    return f;
}

SdlDrawCommand& Find(SdlFrame& f, std::uint64_t id) {
    for (SdlDrawCommand& c : f.EditAll())
        if (c.identity == id) return c;
    throw std::runtime_error("no command " + std::to_string(id));
}

// How many pixels of two screens' pictures differ.
std::size_t DifferingPixels(const std::vector<Uint32>& got, const std::vector<Uint32>& want) {
    std::size_t differing = 0;
    for (std::size_t p = 0; p < got.size(); ++p) differing += got[p] != want[p];
    return differing;
}

}  // namespace

class SdlPainterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(SdlPainterTest, DrawingOnlyWhatChangedGivesTheWholeFramePixelForPixel) {
    if (!std::ifstream(kFont)) GTEST_SKIP() << "no DejaVu font to draw the labels with";
    Screen partial(true), whole(false);
    // Each step turns the last frame into the next; the first ones rest long enough for
    // the background and tiles to be kept as one picture.
    struct Step {
        const char* what;
        std::function<void(SdlFrame&)> change;
        // A pose whose areas overlap: drawn as the pixels they cover, in several pieces.
        bool split = false;
    };
    // A piece swollen about its centre to `size`, over its neighbours' places.
    const auto swell = [](SdlFrame& f, std::uint64_t id, float size) {
        SdlDrawCommand& c = Find(f, id);
        c.x -= (size - c.w) * 0.5f, c.y -= (size - c.h) * 0.5f;
        c.w = c.h = size;
    };
    const std::vector<Step> steps = {
        {"a piece falls a little", [](SdlFrame& f) { Find(f, 104).y += 7; }},
        {"the score changes", [](SdlFrame& f) { Find(f, 500).text = "1450"; }},
        {"the score fades", [](SdlFrame& f) { Find(f, 500).color.a = 0.6f; }},
        {"pieces fade, each to its own alpha", [](SdlFrame& f) {
             Find(f, 106).color.a = 0.7f;
             Find(f, 108).color.a = 0.5f;
             Find(f, 102).color.a = 0.3f;
         }},
        {"a piece grows", [](SdlFrame& f) { Find(f, 101).w = Find(f, 101).h = 50; }},
        {"a piece goes", [](SdlFrame& f) { f.EditAll().erase(f.EditAll().begin() + 12); }},
        {"a burst over several tiles", [](SdlFrame& f) { f.Add(Picture(901, "effect_burst", 70, 90, 90, 0.6f)); }},
        {"the burst goes", [](SdlFrame& f) { f.EditAll().pop_back(); }},
        // Its long side across the screen: only the band it covers is drawn again.
        {"a row's beam fires", [](SdlFrame& f) {
             SdlDrawCommand beam = Picture(902, "effect_line", 113.4f, 18.7f, 0, 0.8f);
             beam.w = 12.6f, beam.h = 205.3f, beam.angle = -90;
             f.Add(beam);
         }},
        {"the beam narrows", [](SdlFrame& f) { Find(f, 902).w = 5.2f, Find(f, 902).x += 3.7f; }},
        {"the beam goes", [](SdlFrame& f) { f.EditAll().pop_back(); }},
        {"a piece comes over the board's edge", [](SdlFrame& f) { f.Add(Picture(900, "piece_blue_1", 10, 40, 44)); }},
        {"a tile under the kept picture changes", [](SdlFrame& f) { Find(f, 14).color.a = 0.3f; }},
        {"a piece falls again", [](SdlFrame& f) { Find(f, 107).y += 11; }},
        {"three pieces in an L swell over their neighbours", [&](SdlFrame& f) {
             for (std::uint64_t id : {100, 103, 104}) swell(f, id, 58);
         }, true},
        {"and shrink back a little", [&](SdlFrame& f) {
             for (std::uint64_t id : {100, 103, 104}) swell(f, id, 54);
         }, true},
        {"two bars cross over the board", [](SdlFrame& f) {
             SdlDrawCommand across = Picture(903, "effect_line", 30, 120, 0, 0.8f);
             across.w = 180, across.h = 10;
             SdlDrawCommand down = Picture(904, "effect_line", 115, 40, 0, 0.8f);
             down.w = 10, down.h = 170;
             f.Add(across);
             f.Add(down);
         }},
        {"the bars fade", [](SdlFrame& f) { Find(f, 903).color.a = Find(f, 904).color.a = 0.5f; }, true},
        {"the bars go", [](SdlFrame& f) { f.EditAll().resize(f.EditAll().size() - 2); }},
        {"a piece shrinks within its place", [&](SdlFrame& f) { swell(f, 105, 40); }},
    };
    // Every picture at its exact size first, as a board at rest has them.
    SdlFrame shown = partial.LaidOut(Board());
    for (int i = 0; i < 12; ++i) {
        partial.painter->Render(shown, shown, nullptr);
        whole.painter->Render(shown, shown, nullptr);
    }
    bool keptLayers = false;
    for (int rest = 0; rest < 16; ++rest) {
        std::optional<std::vector<PixelRect>> areas = shown.ChangedSince(shown);
        ASSERT_TRUE(areas);
        const std::size_t asked = areas->size();
        partial.painter->Render(shown, shown, &*areas);
        keptLayers = keptLayers || areas->size() > asked;
    }
    EXPECT_TRUE(keptLayers) << "resting layers are kept once, drawing their area whole";
    ASSERT_EQ(partial.Pixels(), whole.Pixels());
    for (const Step& step : steps) {
        SdlFrame next = shown;
        step.change(next);
        next = partial.LaidOut(next);
        std::vector<std::size_t> all(next.Commands().size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        std::optional<std::vector<PixelRect>> areas = step.split ? next.ChangedAt(shown, all) : next.ChangedSince(shown);
        ASSERT_TRUE(areas) << step.what << ": a small change is drawn in part";
        if (step.split) {
            const PixelRect box = std::accumulate(areas->begin(), areas->end(), PixelRect{},
                                                  [](PixelRect b, const PixelRect& a) { return b.Union(a); });
            double covered = 0;
            for (const PixelRect& a : *areas) covered += static_cast<double>(a.w) * a.h;
            EXPECT_GT(areas->size(), 1u) << step.what;
            EXPECT_LT(covered, 0.8 * box.w * box.h) << step.what;
        }
        partial.painter->Render(next, shown, &*areas);
        // A frame at rest after it, in which pictures first drawn from scaled rasters get
        // their exact ones, as the whole painter's do after a few frames.
        std::optional<std::vector<PixelRect>> rest = next.ChangedSince(next);
        partial.painter->Render(next, next, &*rest);
        const SdlFrame laidOut = whole.LaidOut(next);
        for (int i = 0; i < 12; ++i) whole.painter->Render(laidOut, shown, nullptr);
        EXPECT_EQ(partial.Pixels(), whole.Pixels()) << step.what;
        shown = next;
    }
}

// As the desktop loop draws a pulse: only the posed commands are made again, and the
// shown frame takes them over one by one, so the rest keep what the frame knew of them.
TEST_F(SdlPainterTest, APulseDrawnFromKeptAreasGivesTheWholeFramePixelForPixel) {
    Screen partial(true), whole(false);
    SdlFrame shown = partial.LaidOut(Board());
    for (int i = 0; i < 12; ++i) {
        partial.painter->Render(shown, shown, nullptr);
        whole.painter->Render(shown, shown, nullptr);
    }
    SdlFrame pending = shown;
    const std::vector<std::size_t> posed = {10, 13, 14};  // three pieces in an L
    for (int beat = 0; beat < 3; ++beat)
        for (const float size : {44.0f, 48.0f, 52.0f, 48.0f}) {
            std::vector<std::size_t> changed;
            for (const std::size_t i : posed) {
                SdlDrawCommand c = shown.Commands()[i];
                const PixelRect rest = Board().BoundsAt(i);
                const float centreX = rest.x + rest.w * 0.5f, centreY = rest.y + rest.h * 0.5f;
                c.x = centreX - size * 0.5f, c.y = centreY - size * 0.5f, c.w = c.h = size;
                if (c == pending.Commands()[i]) continue;
                pending.Set(i, c);
                changed.push_back(i);
            }
            std::optional<std::vector<PixelRect>> areas = pending.ChangedAt(shown, changed);
            ASSERT_TRUE(areas);
            partial.painter->SetBeating(true);
            partial.painter->Render(pending, shown, &*areas);
            for (const std::size_t i : changed) shown.CopyCommand(i, pending);
            for (int i = 0; i < 12; ++i) whole.painter->Render(pending, pending, nullptr);
            EXPECT_EQ(DifferingPixels(partial.Pixels(), whole.Pixels()), 0u) << "beat " << beat << ", size " << size;
        }
}

TEST_F(SdlPainterTest, ALaidOutLabelDirtiesOnlyTheBoxItsTextCovers) {
    if (!std::ifstream(kFont)) GTEST_SKIP() << "no DejaVu font to lay the label out with";
    Screen screen(true);
    SdlFrame before = Board();
    const PixelRect guessed = SdlFrame::Bounds(Find(before, 500));
    before = screen.LaidOut(before);
    SdlDrawCommand& label = Find(before, 500);
    ASSERT_FALSE(label.textBox.Empty());
    // The text's own box, a pixel around it, inside the generous guess.
    const PixelRect bounds = SdlFrame::Bounds(label);
    EXPECT_EQ(bounds, (PixelRect{label.textBox.x - 1, label.textBox.y - 1, label.textBox.w + 2, label.textBox.h + 2}));
    EXPECT_EQ(bounds.Intersection(guessed), bounds);
    EXPECT_LT(bounds.w * bounds.h * 4, guessed.w * guessed.h);
    EXPECT_LE(label.textBox.h, 30) << "one line of 18-pixel text";

    SdlFrame after = before;
    Find(after, 500).text = "9";
    after = screen.LaidOut(after);
    const auto areas = after.ChangedSince(before);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ((*areas)[0], bounds) << "the shorter text lies within the longer one's box";
}

TEST_F(SdlPainterTest, TintedCopiesBlendExactlyAsSdlDoes) {
    // The probe that lets the painter blend them itself passes with the SDL built against.
    EXPECT_TRUE(SdlTintedCopy::MatchesSdl());
}

TEST_F(SdlPainterTest, APictureDrawnFromAScaledRasterIsDrawnAgainExactlyOnceItRests) {
    Screen partial(true), settledWhole(false);
    SdlFrame shown = Board();
    for (int i = 0; i < 12; ++i) partial.painter->Render(shown, shown, nullptr);
    // A piece grows to a size of its own: drawn from the scaled raster for now.
    SdlFrame grown = shown;
    Find(grown, 101).w = Find(grown, 101).h = 50;
    std::optional<std::vector<PixelRect>> areas = grown.ChangedSince(shown);
    ASSERT_TRUE(areas);
    partial.painter->Render(grown, shown, &*areas);
    const std::vector<Uint32> provisional = partial.Pixels();
    // The next frame, with the piece at rest: its place is drawn again, and then shows
    // what a painter that has long had the exact raster draws.
    areas = grown.ChangedSince(grown);
    ASSERT_TRUE(areas);
    partial.painter->Render(grown, grown, &*areas);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ((*areas)[0], SdlFrame::Bounds(Find(grown, 101)));
    for (int i = 0; i < 12; ++i) settledWhole.painter->Render(grown, grown, nullptr);
    EXPECT_NE(partial.Pixels(), provisional);
    EXPECT_EQ(partial.Pixels(), settledWhole.Pixels());
    // Once is enough.
    areas = grown.ChangedSince(grown);
    partial.painter->Render(grown, grown, &*areas);
    EXPECT_TRUE(areas->empty());
}

TEST_F(SdlPainterTest, APictureTurnedAQuarterLandsOnSdlsOwnTurnedCopyPixelForPixel) {
    // The game smooths scaled pictures; the turned copy is drawn by the painter only then.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    struct Case {
        float x, y, w, h, angle;
        Color color;
        bool clipped;
    };
    const Color beam = Color::Rgb(150, 235, 255);
    Color faded = beam;
    faded.a = 0.6f;
    Color faint = Color::Rgb(255, 255, 255);
    faint.a = 0.25f;
    const std::vector<Case> cases = {
        {100, 20, 12, 180, 90, Color::Rgb(255, 255, 255), false},
        {100.6f, 20.3f, 13.5f, 181.7f, 90, faded, false},
        {60.25f, -30.5f, 40.5f, 300, 270, beam, false},
        {120.5f, -130.2f, 19.8f, 500, 90, faded, false},
        {-50.75f, -150.5f, 7.3f, 500, 270, faint, false},
        {110, -80.4f, 33.3f, 420, 90, faded, true},
        {30.9f, 60.1f, 25, 99, 270, Color::Rgb(255, 255, 255), true},
        // A row's beam, as the game turns it.
        {100.6f, -540.3f, 119.4f, 1316.2f, -90, faded, false},
        {95.2f, -520.8f, 11.7f, 1316.2f, -90, faded, true},
        {40.5f, 20.25f, 30, 150, 450, beam, false},
    };
    for (const Case& k : cases) {
        Screen mine(true), sdls(false);
        SdlFrame f;
        f.width = kW;
        f.height = kH;
        f.Add(Picture(1, "bg_level", -20, -20, 280));
        SdlDrawCommand line = Picture(2, "effect_line", k.x, k.y, 0);
        line.w = k.w, line.h = k.h, line.angle = k.angle, line.color = k.color;
        if (k.clipped) line.clipped = true, line.clipX = 50, line.clipY = 100, line.clipW = 130, line.clipH = 41;
        f.Add(line);
        // Drawn first from the picture's scaled raster, then from one of its exact size.
        for (int i = 0; i < 12; ++i) {
            mine.painter->Render(f, f, nullptr);
            sdls.painter->Render(f, f, nullptr);
            if (i != 0 && i != 11) continue;
            EXPECT_EQ(DifferingPixels(mine.Pixels(), sdls.Pixels()), 0u)
                << "pixels differ at " << k.x << "," << k.y << " " << k.w << "x" << k.h << " turned " << k.angle
                << (i ? ", exact" : ", scaled");
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

TEST_F(SdlPainterTest, AScaledFadingPictureLandsOnSdlsOwnScaledCopyPixelForPixel) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    struct Case {
        const char* sprite;
        float x, y, size, fill;
        Color color;
        bool clipped;
    };
    Color half = Color::Rgb(255, 255, 255);
    half.a = 0.5f;
    Color flash = Color::Rgb(255, 240, 180);
    flash.a = 0.83f;
    const std::vector<Case> cases = {
        {"particle_glow", 60.4f, 70.7f, 97.3f, 1, half, false},
        {"effect_burst", 20.5f, 30.5f, 150.2f, 1, flash, false},
        // Off the window's edges: SDL stretches it whole, then cuts it.
        {"particle_glow", -40.2f, 150.6f, 133.7f, 1, flash, false},
        {"effect_burst", 180.1f, -60.9f, 101.4f, 1, half, false},
        // Inside the window but clipped: SDL cuts the source with the place first.
        {"particle_glow", 35.3f, 80.2f, 120.9f, 1, half, true},
        {"effect_burst", 100.6f, 90.4f, 77.7f, 1, flash, true},
        // A bar's fill: the left part of the picture.
        {"particle_glow", 30.2f, 40.6f, 111.1f, 0.62f, flash, false},
    };
    for (const Case& k : cases) {
        Screen mine(true), sdls(false);
        SdlFrame f;
        f.width = kW;
        f.height = kH;
        f.Add(Picture(1, "bg_level", -20, -20, 280));
        SdlDrawCommand glow = Picture(2, k.sprite, k.x, k.y, k.size);
        glow.color = k.color;
        glow.fill = k.fill;
        if (k.clipped) glow.clipped = true, glow.clipX = 50, glow.clipY = 100, glow.clipW = 130, glow.clipH = 41;
        f.Add(glow);
        // The first frames draw it from its scaled raster, as a fading effect's passing sizes are.
        mine.painter->Render(f, f, nullptr);
        sdls.painter->Render(f, f, nullptr);
        const std::vector<Uint32> got = mine.Pixels();
        EXPECT_EQ(DifferingPixels(got, sdls.Pixels()), 0u)
            << k.sprite << " at " << k.x << "," << k.y << " size " << k.size;
        EXPECT_NE(got, Screen(true).Pixels()) << "something was drawn";
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}
