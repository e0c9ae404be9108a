#include "platform/sdl/SdlAreaCache.h"

#include <SDL.h>


namespace {

// A pulse of three pieces over a dozen poses needs about 1.4 MB.
constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
// An area is kept once it has been drawn this many times lately; cascades seldom repeat.
constexpr int kSightingsToKeep = 2;
// Sightings older than this many asks are forgotten, looked for once in so many asks.
constexpr std::uint64_t kSightingLife = 2048;
constexpr std::uint64_t kSightingsPrunedEvery = 1024;
// A picture asked for within this many asks is in use: a pulse's beat asks about twenty.
constexpr std::uint64_t kRecentAsks = 64;

void Mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

std::uint64_t AreaHash(const PixelRect& a) {
    std::uint64_t h = 0;
    for (int v : {a.x, a.y, a.w, a.h}) Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)));
    return h;
}

}  // namespace

SdlAreaCache::SdlAreaCache(SDL_Renderer* renderer_, std::uint32_t format_) : renderer(renderer_), format(format_) {}

SdlAreaCache::~SdlAreaCache() { Clear(); }

std::uint64_t SdlAreaCache::Hash(const Key& key) {
    std::uint64_t h = AreaHash(key.area);
    for (const SdlDrawCommand& c : key.commands) Mix(h, SdlFrame::Hash(c));
    return h;
}

void SdlAreaCache::Look(const SdlFrame& frame, const PixelRect& area, Sight& out) {
    out.area = area;
    out.at.clear();
    out.hash = AreaHash(area);
    const std::size_t count = frame.Commands().size();
    for (std::size_t i = 0; i < count; ++i)
        if (frame.BoundsAt(i).Overlaps(area)) {
            out.at.push_back(static_cast<std::uint32_t>(i));
            Mix(out.hash, frame.HashAt(i));
        }
}

SdlAreaCache::Key SdlAreaCache::KeyOf(const SdlFrame& frame, const Sight& sight) {
    Key key{sight.area, {}};
    key.commands.reserve(sight.at.size());
    for (const std::uint32_t i : sight.at) key.commands.push_back(frame.Commands()[i]);
    return key;
}

bool SdlAreaCache::Matches(const Key& key, const SdlFrame& frame, const Sight& sight) {
    if (!(key.area == sight.area) || key.commands.size() != sight.at.size()) return false;
    for (std::size_t j = 0; j < sight.at.size(); ++j)
        if (!(key.commands[j] == frame.Commands()[sight.at[j]])) return false;
    return true;
}

bool SdlAreaCache::Shows(const Picture& picture, const SdlFrame& frame, const Sight& sight) {
    const Key& key = picture.key;
    if (!(key.area == sight.area) || key.commands.size() != sight.at.size()) return false;
    for (std::size_t j = 0; j < sight.at.size(); ++j) {
        const std::uint64_t stamp = frame.StampAt(sight.at[j]);
        if (picture.stamps[j] == stamp) continue;
        if (!(key.commands[j] == frame.Commands()[sight.at[j]])) return false;
        picture.stamps[j] = stamp;
    }
    return true;
}

SDL_Texture* SdlAreaCache::Find(const SdlFrame& frame, const Sight& sight) {
    ++asks;
    const std::uint64_t h = sight.hash;
    Seen& sighting = seen[h];
    ++sighting.count;
    sighting.last = asks;
    if (asks % kSightingsPrunedEvery == 0)
        std::erase_if(seen, [&](const auto& s) { return asks - s.second.last > kSightingLife; });
    const auto it = pictures.find(h);
    if (it == pictures.end() || !Shows(it->second, frame, sight)) return nullptr;
    it->second.lastUsed = asks;
    return it->second.texture;
}

bool SdlAreaCache::Wanted(const SdlFrame& frame, const Sight& sight, bool beating) const {
    const std::uint64_t h = sight.hash;
    const auto s = seen.find(h);
    if (s == seen.end() || s->second.count < (beating ? 1 : kSightingsToKeep)) return false;
    const auto it = pictures.find(h);
    if (it != pictures.end() && Shows(it->second, frame, sight)) return false;
    return FitsBesideRecent(sight.area);
}

bool SdlAreaCache::FitsBesideRecent(const PixelRect& area) const {
    // A pulse that beats through more areas than the budget holds (a bigger window) would
    // otherwise push out, on every frame, the very picture the next frame asks for, and
    // pay a capture per frame for no copy: the pictures in use stay, the rest is drawn.
    const std::size_t size = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4;
    if (bytes + size <= kMaxBytes) return true;
    std::size_t recent = 0;
    for (const auto& [h, picture] : pictures)
        if (asks - picture.lastUsed <= kRecentAsks) recent += picture.bytes;
    return recent + size <= kMaxBytes;
}

SDL_Texture* SdlAreaCache::Capture(SDL_Renderer* renderer, std::uint32_t format, const PixelRect& a) {
    // Read straight into the texture's own pixels: a scratch copy of a pulse's area is a
    // fresh mapping of a few hundred kilobytes to fault in, clear and copy again.
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, a.w, a.h);
    if (!texture) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect rect{a.x, a.y, a.w, a.h};
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    const bool read = SDL_RenderReadPixels(renderer, &rect, format, pixels, pitch) == 0;
    SDL_UnlockTexture(texture);
    if (!read) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

void SdlAreaCache::Keep(const SdlFrame& frame, const Sight& sight) {
    const PixelRect& a = sight.area;
    if (a.Empty()) return;
    const std::size_t size = static_cast<std::size_t>(a.w) * static_cast<std::size_t>(a.h) * 4;
    if (size > kMaxBytes / 4) return;
    SDL_Texture* texture = Capture(renderer, format, a);
    if (!texture) return;
    const std::uint64_t h = sight.hash;
    if (auto old = pictures.find(h); old != pictures.end()) Forget(old);
    MakeRoom(size);
    std::vector<std::uint64_t> stamps;
    stamps.reserve(sight.at.size());
    for (const std::uint32_t i : sight.at) stamps.push_back(frame.StampAt(i));
    pictures.emplace(h, Picture{KeyOf(frame, sight), std::move(stamps), texture, size, asks});
    bytes += size;
}

void SdlAreaCache::MakeRoom(std::size_t needed) {
    while (!pictures.empty() && bytes + needed > kMaxBytes) {
        auto oldest = pictures.begin();
        for (auto it = pictures.begin(); it != pictures.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        Forget(oldest);
    }
}

void SdlAreaCache::Forget(std::unordered_map<std::uint64_t, Picture>::iterator it) {
    bytes -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    pictures.erase(it);
}

void SdlAreaCache::Clear() {
    for (auto& [h, picture] : pictures) SDL_DestroyTexture(picture.texture);
    pictures.clear();
    seen.clear();
    bytes = 0;
}
