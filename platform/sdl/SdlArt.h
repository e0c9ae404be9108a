#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

// The game's SVG art as textures. Each picture is rasterised when first drawn, at the
// size the screen needs (in steps, so an animation that grows a piece a little does not
// rasterise it again), and again only when it is drawn bigger than its raster or the
// screen changes size a lot. Grey (locked) looks are separate rasters.
class SdlArt {
public:
    SdlArt(SDL_Renderer* renderer, std::string folder);
    ~SdlArt();
    SdlArt(const SdlArt&) = delete;
    SdlArt& operator=(const SdlArt&) = delete;

    // The picture rasterised to cover at least pixelWidth x pixelHeight; nullptr when the
    // file is missing or unreadable (logged once per name).
    SDL_Texture* Get(const std::string& name, float pixelWidth, float pixelHeight, bool grey);
    // A colour to multiply a picture by, 0xRRGGBBAA; kNoTint leaves it as drawn.
    static constexpr std::uint32_t kNoTint = 0xFFFFFFFF;

    // The picture at exactly width x height pixels, so that it is copied without scaling,
    // once that size has been asked for several times lately: a picture at rest asks for
    // one size every frame, a pulse for the same few sizes on every beat. Until then (and
    // for sizes passed through once, like a dialog opening) the scaled raster of Get.
    // A steady tint is put into the exact raster too (see Tinted); a picture seen lately
    // in more than a couple of tints fades or flashes, and its tint is left to the copy.
    SDL_Texture* GetExact(const std::string& name, int width, int height, bool grey, std::uint32_t tint = kNoTint);
    // While set, what is drawn is a pose that has beaten on for a while (a hint's pulse):
    // its sizes come back on every beat, so each is made exact when first asked.
    void SetBeating(bool value) { beating = value; }
    // The picture's own size in SVG units (its width and height attributes), {0, 0} if unknown.
    bool NaturalSize(const std::string& name, float& width, float& height);

    // Whether a raster has no transparent pixel, so it can be copied without blending.
    bool Opaque(SDL_Texture* texture) const { return opaque.count(texture) != 0; }
    // Whether a raster already holds the tint it was asked with: it is then copied as it
    // is, since SDL blends a colour- or alpha-modulated copy several times slower.
    bool Tinted(SDL_Texture* texture) const { return tinted.count(texture) != 0; }

    // Drops every raster; they are made again when next drawn (after a big resize).
    void Clear();
    // Drops rasters that were not drawn since the last call.
    void DropUnused();
    std::size_t RasterCount() const { return rasters.size() + exact.size(); }
    std::size_t RasterBytes() const;
    // Rasters let go while their screen still shows, kept for a while in case they are
    // asked again (see Retire).
    std::size_t SpareCount() const { return spares.size(); }
    std::size_t SpareBytes() const { return spareBytes; }

    // The raster scale for a needed scale: the next step of 2^(1/4) at or above it.
    static float ScaleStep(float needed);
    // Reads width and height (else the viewBox) from an SVG document's root element.
    static bool ParseSvgSize(const std::string& svgText, float& width, float& height);
    // Greys RGBA pixels in place, keeping alpha.
    static void Greyscale(std::uint8_t* rgba, int pixelCount);
    // Multiplies RGBA pixels by a tint (0xRRGGBBAA) in place, as SDL's colour and alpha
    // modulation would when copying them.
    static void Tint(std::uint8_t* rgba, int pixelCount, std::uint32_t tint);

private:
    struct Source {
        std::string text;
        float width = 0;
        float height = 0;
        bool ok = false;
    };
    struct Raster {
        SDL_Texture* texture = nullptr;
        float scale = 0;
        std::size_t bytes = 0;
        bool used = true;
    };

    struct ExactKey {
        std::string name;
        bool grey = false;
        int width = 0, height = 0;
        std::uint32_t tint = kNoTint;
        auto operator<=>(const ExactKey&) const = default;
    };
    struct ExactRaster {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastAsked = 0;
        bool used = true;
    };

    const Source& Load(const std::string& name);
    SDL_Texture* Rasterise(const Source& source, int width, int height, bool grey, std::size_t& bytes,
                           std::uint32_t tint = kNoTint);
    // Lets a big picture's scaled raster go once an exact one serves it.
    void DropBigScaledRaster(const std::string& name, bool grey);
    // Keeps at most a few exact sizes of one picture: the least recently asked goes.
    void TrimExact(const std::string& name, bool grey);
    void Forget(SDL_Texture* texture);
    // Keeps a raster let go (outgrown, or a size trimmed) among the spares: the same
    // sizes come back on the same screen (every cascade's droplets and glows pass through
    // them), and rasterising again costs far more than keeping a few. The oldest go
    // beyond kSpareBudget bytes, and big ones are not kept (the memory they would hold
    // weighs more than the rare rasterisation); all go with the screen (Clear, DropUnused).
    void Retire(const std::string& name, bool grey, std::uint32_t tint, SDL_Texture* texture, std::size_t bytes);
    // The spare raster of exactly this picture, size, look and tint, taken back; nullptr if none.
    SDL_Texture* TakeSpare(const std::string& name, bool grey, int width, int height, std::uint32_t tint,
                           std::size_t& bytes);
    void DropSpares();
    // Rasterises, or takes the same raster back from the spares.
    SDL_Texture* Make(const std::string& name, const Source& source, int width, int height, bool grey,
                      std::size_t& bytes, std::uint32_t tint = kNoTint);

    SDL_Renderer* renderer;
    std::string folder;
    std::map<std::string, Source> sources;
    std::map<std::pair<std::string, bool>, Raster> rasters;
    std::map<ExactKey, ExactRaster> exact;
    struct SizeAsks {
        int width = 0, height = 0, count = 0;
        std::uint32_t tint = kNoTint;
        std::uint64_t lastAsked = 0;  // in asks of this picture
    };
    struct TintAsks {
        std::uint32_t tint = kNoTint;
        std::uint64_t lastAsked = 0;  // in asks of this picture
    };
    struct PictureAsks {
        std::uint64_t asks = 0;
        std::vector<SizeAsks> sizes;  // the sizes asked lately, a few at most
        std::vector<TintAsks> tints;  // the tints asked lately, a few at most
    };
    // How many times of late this picture was asked for at this size, this ask included.
    int CountAsk(const std::string& name, bool grey, int width, int height, std::uint32_t tint);
    // Notes a tint asked for; whether the picture keeps to a couple of tints lately.
    bool SteadyTint(const std::string& name, bool grey, std::uint32_t tint);
    std::map<std::pair<std::string, bool>, PictureAsks> exactAsks;
    std::uint64_t asks = 0;
    bool beating = false;
    struct Spare {
        ExactKey key;
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
    };
    static constexpr std::size_t kSpareBudget = 512u << 10;
    static constexpr std::size_t kBiggestSpare = 64u << 10;
    std::vector<Spare> spares;  // oldest first
    std::size_t spareBytes = 0;
    std::set<std::string> reported;
    std::set<SDL_Texture*> opaque;
    std::set<SDL_Texture*> tinted;
};
