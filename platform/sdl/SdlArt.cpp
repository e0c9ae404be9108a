/*
 * Turns SVG pictures into textures and decides which sizes are worth keeping. Get keeps one raster
 * per picture and grey flag, normally at least as large as asked, for the renderer to scale down.
 * GetExact adds rasters of the very pixel size, with a tint mixed in if it is steady, once a size
 * has been asked for often enough, and falls back on Get until then. Both obtain textures through
 * Make, which looks among the spares before it rasterises, and give up replaced ones through
 * Retire, which fills the spares.
 */
#include "platform/sdl/SdlArt.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlTintedCopy.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The longest side of a raster in pixels. TrimExact also builds its upper key from it, so no exact
// raster may be larger.
constexpr int kMaxRaster = 4096;

// An empty file still counts as read; Load then turns it down because ParseSvgSize finds no tag in
// it.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The value of attr="..." inside `tag`, or empty.
std::string Attribute(const std::string& tag, const std::string& attr) {
    std::size_t at = 0;
    while ((at = tag.find(attr + "=", at)) != std::string::npos) {
        // Only whole attribute names: "width" must not match "stroke-width".
        if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t') {
            at += attr.size();
            continue;
        }
        const std::size_t open = at + attr.size() + 1;
        if (open >= tag.size()) return {};
        // The quote is taken from the text itself, so width='30' reads as well as width="30".
        // Without a matching closing quote the result is empty.
        const char quote = tag[open];
        const std::size_t close = tag.find(quote, open + 1);
        if (close == std::string::npos) return {};
        return tag.substr(open + 1, close - open - 1);
    }
    return {};
}

}  // namespace

SdlArt::SdlArt(SDL_Renderer* renderer_, std::string folder_) : renderer(renderer_), folder(std::move(folder_)) {}

// The textures belong to the renderer, which must therefore still exist here.
SdlArt::~SdlArt() { Clear(); }

float SdlArt::ScaleStep(float needed) {
    if (!(needed > 0)) return 0;
    const float step = std::pow(2.0f, 0.25f);
    const float exponent = std::ceil(std::log(needed) / std::log(step) - 1e-4f);
    return std::pow(step, exponent);
}

// The outputs are written only on success. A missing width or height reads as 0 and sends the
// search on to the viewBox: "0 0 64 32" gives 64 by 32.
bool SdlArt::ParseSvgSize(const std::string& svgText, float& width, float& height) {
    const std::size_t start = svgText.find("<svg");
    if (start == std::string::npos) return false;
    const std::size_t end = svgText.find('>', start);
    if (end == std::string::npos) return false;
    const std::string tag = svgText.substr(start, end - start);
    // strtof stops at the first character that is not part of the number, so "120px" reads as 120.
    const float w = std::strtof(Attribute(tag, "width").c_str(), nullptr);
    const float h = std::strtof(Attribute(tag, "height").c_str(), nullptr);
    if (w > 0 && h > 0) {
        width = w;
        height = h;
        return true;
    }
    std::istringstream box(Attribute(tag, "viewBox"));
    float x = 0, y = 0, bw = 0, bh = 0;
    if (box >> x >> y >> bw >> bh && bw > 0 && bh > 0) {
        width = bw;
        height = bh;
        return true;
    }
    return false;
}

void SdlArt::Greyscale(std::uint8_t* rgba, int pixelCount) {
    for (int i = 0; i < pixelCount; ++i) {
        std::uint8_t* p = rgba + 4 * i;
        // The weights add up to 256, so the shift brings the sum back to 0..255: white stays 255
        // and pure green becomes 149. Alpha is left alone.
        const int lum = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(lum);
    }
}

// The tint is packed with red in the top byte and alpha in the lowest, and each channel is
// multiplied by its own factor: 200 under a factor of 128 becomes 100, and 255 leaves a channel
// unchanged.
void SdlArt::Tint(std::uint8_t* rgba, int pixelCount, std::uint32_t tint) {
    const int factor[4] = {static_cast<int>(tint >> 24), static_cast<int>((tint >> 16) & 0xFF),
                           static_cast<int>((tint >> 8) & 0xFF), static_cast<int>(tint & 0xFF)};
    for (int i = 0; i < 4 * pixelCount; ++i) rgba[i] = static_cast<std::uint8_t>(rgba[i] * factor[i % 4] / 255);
}

// Failures are cached as well, with ok left false, so a missing or sizeless picture is read and
// warned about once. Callers must check ok before dividing by the size.
const SdlArt::Source& SdlArt::Load(const std::string& name) {
    auto it = sources.find(name);
    if (it != sources.end()) return it->second;
    Source source;
    const std::string path = folder + "/" + name + ".svg";
    if (!ReadText(path, source.text)) {
        Log::Warning("art: no picture " + path);
    } else if (!ParseSvgSize(source.text, source.width, source.height)) {
        Log::Warning("art: " + path + " has no width and height");
    } else {
        source.ok = true;
    }
    return sources.emplace(name, std::move(source)).first->second;
}

bool SdlArt::NaturalSize(const std::string& name, float& width, float& height) {
    const Source& source = Load(name);
    if (!source.ok) return false;
    width = source.width;
    height = source.height;
    return true;
}

// Makes a texture of w by h, or returns nullptr. `bytes` is set only once the pixels are ready, at
// four bytes a pixel.
SDL_Texture* SdlArt::Rasterise(const Source& source, int w, int h, bool grey, std::size_t& bytes, std::uint32_t tint) {
    // The stream reads the cached text in place without copying it, so it is closed here before
    // anything else can touch the source.
    SDL_RWops* rw = SDL_RWFromConstMem(source.text.data(), static_cast<int>(source.text.size()));
    SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = loaded;
    // Greyscale, Tint and the alpha check below index bytes as red, green, blue, alpha, the memory
    // order RGBA32 has on every machine.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return nullptr;
    }
    if (rgba->w != w || rgba->h != h) {
        // The rasteriser keeps the picture's proportions; a box of others is stretched
        // to, once, here rather than at every copy.
        SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // If the stretch fails, the unstretched surface is used, and `bytes` then counts its real
        // size.
        if (fitted && SDL_SoftStretchLinear(rgba, nullptr, fitted, nullptr) == 0) {
            SDL_FreeSurface(rgba);
            rgba = fitted;
        } else if (fitted) {
            SDL_FreeSurface(fitted);
        }
    }
    bool solid = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::uint8_t* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Grey must come before the tint, or the tint's own colour would be turned to grey too.
        if (grey) Greyscale(row, rgba->w);
        if (tint != kNoTint) Tint(row, rgba->w, tint);
        // Checked after the tint, so a translucent tint makes the picture count as not opaque. The
        // scan ends at the first pixel whose alpha is below 255.
        for (int x = 0; solid && x < rgba->w; ++x) solid = row[4 * x + 3] == 255;
    }
    SDL_UnlockSurface(rgba);
    // In the window's own channel order SDL blends with its fast copy loops; any other
    // order goes through a per-pixel path several times slower.
    SDL_Texture* texture = SdlTintedCopy::TextureFrom(renderer, rgba);
    if (texture && solid) opaque.insert(texture);
    if (texture && tint != kNoTint) tinted.insert(texture);
    bytes = static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4;
    SDL_FreeSurface(rgba);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The pointer stays owned here, and a later call may replace and destroy the texture, so callers
// should ask again rather than keep it.
SDL_Texture* SdlArt::Get(const std::string& name, float pixelWidth, float pixelHeight, bool grey) {
    const Source& source = Load(name);
    if (!source.ok) return nullptr;
    // The more demanding side decides. A 100 by 50 picture asked for at 150 by 60 needs 1.5, is
    // rounded to 1.68 and rasterised at 169 by 85. Sizes may be negative, hence the absolute
    // values.
    const float needed = std::max(std::fabs(pixelWidth) / source.width, std::fabs(pixelHeight) / source.height);
    const auto key = std::make_pair(name, grey);
    auto it = rasters.find(key);
    if (it != rasters.end() && it->second.texture && it->second.scale >= needed * 0.999f) {
        it->second.used = true;
        return it->second.texture;
    }
    const float limit = kMaxRaster / std::max(source.width, source.height);
    // The floor of 1/64 keeps a size of zero from giving a scale of zero. The limit holds the
    // longer side to kMaxRaster: a picture 1024 wide and 512 high stops at a scale of 4.
    const float scale = std::min(ScaleStep(std::max(needed, 1.0f / 64)), limit);
    if (it != rasters.end() && it->second.texture && it->second.scale >= scale) {
        it->second.used = true;  // as big as it may get
        return it->second.texture;
    }
    std::size_t bytes = 0;
    const int w = std::clamp(static_cast<int>(std::ceil(source.width * scale)), 1, kMaxRaster);
    const int h = std::clamp(static_cast<int>(std::ceil(source.height * scale)), 1, kMaxRaster);
    SDL_Texture* texture = Make(name, source, w, h, grey, bytes);
    if (!texture) {
        if (reported.insert(name).second) Log::Warning("art: cannot draw " + name + ": " + IMG_GetError());
        // A smaller raster from before is better than no picture, so it stays in place when a
        // larger one cannot be made.
        return it != rasters.end() ? it->second.texture : nullptr;
    }
    if (it != rasters.end()) {
        // The old texture is handed over only after the new one exists, and before its entry is
        // overwritten.
        Retire(name, grey, kNoTint, it->second.texture, it->second.bytes);
        it->second = {texture, scale, bytes, true};
    } else {
        rasters.emplace(key, Raster{texture, scale, bytes, true});
    }
    return texture;
}

// The result may lack the tint: an unsteady tint, or a size not yet steady, gets an untinted
// texture. The `tinted` set records which textures have their colour mixed in.
SDL_Texture* SdlArt::GetExact(const std::string& name, int width, int height, bool grey, std::uint32_t tint) {
    ++asks;
    if (width < 1 || height < 1 || width > kMaxRaster || height > kMaxRaster) return Get(name, width, height, grey);
    // Settled before the key is built, so that all the passing tints of a fade share one untinted
    // raster.
    if (tint != kNoTint && !SteadyTint(name, grey, tint)) tint = kNoTint;
    const ExactKey key{name, grey, width, height, tint};
    if (auto it = exact.find(key); it != exact.end()) {
        it->second.used = true;
        it->second.lastAsked = asks;
        return it->second.texture;
    }
    // Sizes asked this often are at rest or part of a repeating motion; a size passed
    // through once would only cost a rasterisation.
    constexpr int kSteadyAsks = 10;
    // CountAsk stands first so that asks are counted during a beat too. Otherwise the tenth ask is
    // the first to get an exact raster.
    const bool steady = CountAsk(name, grey, width, height, tint) >= kSteadyAsks || beating;
    const Source& source = Load(name);
    if (!steady || !source.ok) return Get(name, static_cast<float>(width), static_cast<float>(height), grey);
    std::size_t bytes = 0;
    SDL_Texture* texture = Make(name, source, width, height, grey, bytes, tint);
    if (!texture) return Get(name, static_cast<float>(width), static_cast<float>(height), grey);
    exact.emplace(key, ExactRaster{texture, bytes, asks, true});
    // Trimmed after the insertion: the new raster carries the latest ask number, so it is never
    // the one removed.
    TrimExact(name, grey);
    DropBigScaledRaster(name, grey);
    return texture;
}

// Returns how often this size and tint have been asked for lately, this ask included. It alone
// advances the picture's own clock, and GetExact does not come here when it finds a ready raster.
int SdlArt::CountAsk(const std::string& name, bool grey, int width, int height, std::uint32_t tint) {
    // A size not asked again within this many asks of the picture starts counting anew:
    // a one-second pulse of three pieces asks about 180 times a beat.
    constexpr std::uint64_t kLately = 400;
    constexpr std::size_t kSizesTracked = 24;
    PictureAsks& picture = exactAsks[{name, grey}];
    const std::uint64_t now = ++picture.asks;
    auto it = std::find_if(picture.sizes.begin(), picture.sizes.end(),
                           [&](const SizeAsks& s) { return s.width == width && s.height == height && s.tint == tint; });
    if (it == picture.sizes.end()) {
        if (picture.sizes.size() < kSizesTracked) {
            it = picture.sizes.insert(picture.sizes.end(), SizeAsks{width, height, 0, tint, now});
        } else {
            // With the table full, the size left unasked for longest gives up its place.
            it = std::min_element(picture.sizes.begin(), picture.sizes.end(),
                                  [](const SizeAsks& a, const SizeAsks& b) { return a.lastAsked < b.lastAsked; });
            *it = {width, height, 0, tint, now};
        }
    }
    // Last asked at 100 and again at 500, a size goes on counting; at 501 it starts again from 1.
    // A new entry carries the present time and passes through untouched.
    if (now - it->lastAsked > kLately) it->count = 0;
    it->lastAsked = now;
    return ++it->count;
}

// Notes the tint and tells whether at most two different ones were seen lately. A third makes the
// answer false for all the picture's tints, the two regular ones included, until enough of them
// have aged. It reads the picture's clock without advancing it.
bool SdlArt::SteadyTint(const std::string& name, bool grey, std::uint32_t tint) {
    // A fading particle passes through a new alpha every frame; a raster for each would
    // only cost rasterisations. Two tints: a glow in its two colours.
    constexpr std::size_t kSteadyTints = 2;
    constexpr std::uint64_t kLately = 400;
    constexpr std::size_t kTintsTracked = 8;
    PictureAsks& picture = exactAsks[{name, grey}];
    const std::uint64_t now = picture.asks;
    auto it = std::find_if(picture.tints.begin(), picture.tints.end(), [&](const TintAsks& t) { return t.tint == tint; });
    if (it != picture.tints.end()) {
        it->lastAsked = now;
    } else if (picture.tints.size() < kTintsTracked) {
        picture.tints.push_back({tint, now});
    } else {
        *std::min_element(picture.tints.begin(), picture.tints.end(), [](const TintAsks& a, const TintAsks& b) {
            return a.lastAsked < b.lastAsked;
        }) = {tint, now};
    }
    const auto recent = std::count_if(picture.tints.begin(), picture.tints.end(),
                                      [&](const TintAsks& t) { return now - t.lastAsked <= kLately; });
    return static_cast<std::size_t>(recent) <= kSteadyTints;
}

void SdlArt::DropBigScaledRaster(const std::string& name, bool grey) {
    // Backgrounds, panels and overlays rest at one size: their exact raster serves, and a
    // second, scaled copy of a few megabytes would only wait for a size change.
    constexpr std::size_t kBig = 256 * 1024;
    const auto it = rasters.find(std::make_pair(name, grey));
    // The limit equals a raster of 256 by 256 pixels; from that size up the scaled copy goes.
    if (it == rasters.end() || it->second.bytes < kBig) return;
    Retire(name, grey, kNoTint, it->second.texture, it->second.bytes);
    rasters.erase(it);
}

void SdlArt::TrimExact(const std::string& name, bool grey) {
    // Enough for the sizes a pulse passes through, with the size at rest.
    constexpr std::size_t kSizesPerPicture = 16;
    // The two bounds enclose all sizes and tints of one picture, which requires keys to sort by
    // name and grey flag first and then by width.
    const auto first = exact.lower_bound(ExactKey{name, grey, 0, 0, 0});
    const auto end = exact.upper_bound(ExactKey{name, grey, kMaxRaster + 1, kMaxRaster + 1, 0});
    if (static_cast<std::size_t>(std::distance(first, end)) <= kSizesPerPicture) return;
    auto oldest = first;
    for (auto it = first; it != end; ++it)
        if (it->second.lastAsked < oldest->second.lastAsked) oldest = it;
    // The key's tint is read here, so the entry may be erased only afterwards.
    Retire(name, grey, oldest->first.tint, oldest->second.texture, oldest->second.bytes);
    exact.erase(oldest);
}

// The loaded SVG texts stay, so pictures can be rasterised again without reading files. The ask
// counts go, so each size has to prove itself steady anew.
void SdlArt::Clear() {
    DropSpares();
    for (auto& [key, raster] : rasters) Forget(raster.texture);
    rasters.clear();
    for (auto& [key, raster] : exact) Forget(raster.texture);
    exact.clear();
    exactAsks.clear();
}

// Keeps the rasters asked for since the previous call and clears their marks for the next round.
// Two calls with no asks between them therefore drop everything, and spares go at each call.
void SdlArt::DropUnused() {
    DropSpares();
    for (auto it = exact.begin(); it != exact.end();) {
        if (!it->second.used) {
            Forget(it->second.texture);
            it = exact.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = rasters.begin(); it != rasters.end();) {
        if (!it->second.used) {
            Forget(it->second.texture);
            it = rasters.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void SdlArt::Forget(SDL_Texture* texture) {
    if (!texture) return;
    // Removed from both sets before it is destroyed, because a later texture may get the same
    // address and would inherit the marks.
    opaque.erase(texture);
    tinted.erase(texture);
    SDL_DestroyTexture(texture);
}

SDL_Texture* SdlArt::Make(const std::string& name, const Source& source, int width, int height, bool grey,
                          std::size_t& bytes, std::uint32_t tint) {
    if (SDL_Texture* spare = TakeSpare(name, grey, width, height, tint, bytes)) return spare;
    return Rasterise(source, width, height, grey, bytes, tint);
}

// Takes ownership of a texture no longer in the tables and either keeps it as a spare or destroys
// it. The caller must remove or overwrite its own entry.
void SdlArt::Retire(const std::string& name, bool grey, std::uint32_t tint, SDL_Texture* texture, std::size_t bytes) {
    if (!texture) return;
    int w = 0, h = 0;
    // The size is read from the texture because a scaled raster's entry holds only its scale. The
    // key has the same form for scaled and exact rasters, so either kind can later be reused as
    // the other.
    if (bytes > kBiggestSpare || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) {
        Forget(texture);
        return;
    }
    spares.push_back({ExactKey{name, grey, w, h, tint}, texture, bytes});
    spareBytes += bytes;
    std::size_t gone = 0;
    // Spares are in order of arrival, so the oldest go first. spareBytes is the sum of their sizes
    // and reaches zero with the last one, which keeps the index inside the list.
    while (spareBytes > kSpareBudget) {
        spareBytes -= spares[gone].bytes;
        Forget(spares[gone++].texture);
    }
    spares.erase(spares.begin(), spares.begin() + static_cast<std::ptrdiff_t>(gone));
}

// Passes the texture on to the caller along with its size. Its opaque and tinted marks were never
// removed, so they still hold.
SDL_Texture* SdlArt::TakeSpare(const std::string& name, bool grey, int width, int height, std::uint32_t tint,
                               std::size_t& bytes) {
    const ExactKey key{name, grey, width, height, tint};
    const auto it = std::find_if(spares.rbegin(), spares.rend(), [&](const Spare& s) { return s.key == key; });
    if (it == spares.rend()) return nullptr;
    SDL_Texture* texture = it->texture;
    bytes = it->bytes;
    spareBytes -= it->bytes;
    // A reverse iterator's base lies one element further on, so the next one's base is the spare
    // that was found.
    spares.erase(std::next(it).base());
    return texture;
}

void SdlArt::DropSpares() {
    for (const Spare& s : spares) Forget(s.texture);
    spares.clear();
    spareBytes = 0;
}

// Spares are left out of the total; spareBytes counts them.
std::size_t SdlArt::RasterBytes() const {
    std::size_t total = 0;
    for (const auto& [key, raster] : rasters) total += raster.bytes;
    for (const auto& [key, raster] : exact) total += raster.bytes;
    return total;
}
