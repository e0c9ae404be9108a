#include "platform/sdl/SdlArt.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int kMaxRaster = 4096;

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
        const char quote = tag[open];
        const std::size_t close = tag.find(quote, open + 1);
        if (close == std::string::npos) return {};
        return tag.substr(open + 1, close - open - 1);
    }
    return {};
}

}  // namespace

SdlArt::SdlArt(SDL_Renderer* renderer_, std::string folder_) : renderer(renderer_), folder(std::move(folder_)) {}

SdlArt::~SdlArt() { Clear(); }

float SdlArt::ScaleStep(float needed) {
    if (!(needed > 0)) return 0;
    const float step = std::pow(2.0f, 0.25f);
    const float exponent = std::ceil(std::log(needed) / std::log(step) - 1e-4f);
    return std::pow(step, exponent);
}

bool SdlArt::ParseSvgSize(const std::string& svgText, float& width, float& height) {
    const std::size_t start = svgText.find("<svg");
    if (start == std::string::npos) return false;
    const std::size_t end = svgText.find('>', start);
    if (end == std::string::npos) return false;
    const std::string tag = svgText.substr(start, end - start);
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
        const int lum = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(lum);
    }
}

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

SDL_Texture* SdlArt::Rasterise(const Source& source, float scale, bool grey, std::size_t& bytes) {
    const int w = std::clamp(static_cast<int>(std::ceil(source.width * scale)), 1, kMaxRaster);
    const int h = std::clamp(static_cast<int>(std::ceil(source.height * scale)), 1, kMaxRaster);
    SDL_RWops* rw = SDL_RWFromConstMem(source.text.data(), static_cast<int>(source.text.size()));
    SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    bool solid = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::uint8_t* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        if (grey) Greyscale(row, rgba->w);
        for (int x = 0; solid && x < rgba->w; ++x) solid = row[4 * x + 3] == 255;
    }
    SDL_UnlockSurface(rgba);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rgba);
    if (texture && solid) opaque.insert(texture);
    bytes = static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4;
    SDL_FreeSurface(rgba);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* SdlArt::Get(const std::string& name, float pixelWidth, float pixelHeight, bool grey) {
    const Source& source = Load(name);
    if (!source.ok) return nullptr;
    const float needed = std::max(std::fabs(pixelWidth) / source.width, std::fabs(pixelHeight) / source.height);
    const auto key = std::make_pair(name, grey);
    auto it = rasters.find(key);
    if (it != rasters.end() && it->second.texture && it->second.scale >= needed * 0.999f) {
        it->second.used = true;
        return it->second.texture;
    }
    const float limit = kMaxRaster / std::max(source.width, source.height);
    const float scale = std::min(ScaleStep(std::max(needed, 1.0f / 64)), limit);
    if (it != rasters.end() && it->second.texture && it->second.scale >= scale) {
        it->second.used = true;  // as big as it may get
        return it->second.texture;
    }
    std::size_t bytes = 0;
    SDL_Texture* texture = Rasterise(source, scale, grey, bytes);
    if (!texture) {
        if (reported.insert(name).second) Log::Warning("art: cannot draw " + name + ": " + IMG_GetError());
        return it != rasters.end() ? it->second.texture : nullptr;
    }
    if (it != rasters.end()) {
        Forget(it->second.texture);
        it->second = {texture, scale, bytes, true};
    } else {
        rasters.emplace(key, Raster{texture, scale, bytes, true});
    }
    return texture;
}

void SdlArt::Clear() {
    for (auto& [key, raster] : rasters) Forget(raster.texture);
    rasters.clear();
}

void SdlArt::DropUnused() {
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
    opaque.erase(texture);
    SDL_DestroyTexture(texture);
}

std::size_t SdlArt::RasterBytes() const {
    std::size_t total = 0;
    for (const auto& [key, raster] : rasters) total += raster.bytes;
    return total;
}
