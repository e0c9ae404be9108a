#pragma once

#include "platform/sdl/SdlFrame.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

// Pictures of screen areas as they were drawn, for motions that come back to the same
// frame again and again: a pulse beats through the same few sizes over a board that
// does not move. An area whose draw commands equal ones drawn before is copied from its
// picture in one pass instead of being drawn layer by layer, which without a GPU costs
// a pass over memory per layer, memory that has gone cold while the game slept.
class SdlAreaCache {
public:
    // What an area shows: its place and the commands drawn in it, in order.
    struct Key {
        PixelRect area;
        std::vector<SdlDrawCommand> commands;
        bool operator==(const Key&) const = default;
    };
    // The same as seen in a frame, without a copy: the indices of the commands drawn in
    // it, and the hash a Key of them would have.
    struct Sight {
        PixelRect area;
        std::vector<std::uint32_t> at;
        std::uint64_t hash = 0;
    };
    // Fills `out` (its storage is reused) with what `area` of `frame` shows.
    static void Look(const SdlFrame& frame, const PixelRect& area, Sight& out);
    static Key KeyOf(const SdlFrame& frame, const Sight& sight);
    // Whether `key` is what `sight` saw in `frame`.
    static bool Matches(const Key& key, const SdlFrame& frame, const Sight& sight);

    // `format`: the pixel format the renderer draws in (its pictures are copied as they are).
    SdlAreaCache(SDL_Renderer* renderer, std::uint32_t format);
    ~SdlAreaCache();
    SdlAreaCache(const SdlAreaCache&) = delete;
    SdlAreaCache& operator=(const SdlAreaCache&) = delete;

    // The picture of the area `sight` saw in `frame`, or nullptr; counts the ask.
    SDL_Texture* Find(const SdlFrame& frame, const Sight& sight);
    // Whether the area just drawn comes back often enough to be kept; `beating`: it is
    // part of a motion known to repeat, kept when first seen.
    bool Wanted(const SdlFrame& frame, const Sight& sight, bool beating = false) const;
    // Keeps what the renderer shows now in sight.area as the picture of what it saw.
    void Keep(const SdlFrame& frame, const Sight& sight);
    void Clear();

    std::size_t Count() const { return pictures.size(); }
    std::size_t Bytes() const { return bytes; }

    static std::uint64_t Hash(const Key& key);
    // A copy of what the renderer shows in `area`, to be copied back as it is; nullptr on failure.
    static SDL_Texture* Capture(SDL_Renderer* renderer, std::uint32_t format, const PixelRect& area);

private:
    struct Picture {
        Key key;
        // The frame stamps its commands were last found equal to: a copy of the same
        // command needs no comparison.
        mutable std::vector<std::uint64_t> stamps;
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Seen {
        int count = 0;
        std::uint64_t last = 0;
    };
    // Whether `picture` shows what `sight` saw in `frame`; learns the stamps it matched.
    static bool Shows(const Picture& picture, const SdlFrame& frame, const Sight& sight);
    void Forget(std::unordered_map<std::uint64_t, Picture>::iterator it);
    // Whether a picture of `area` fits without pushing out one in use.
    bool FitsBesideRecent(const PixelRect& area) const;
    void MakeRoom(std::size_t needed);

    SDL_Renderer* renderer;
    std::uint32_t format;
    std::unordered_map<std::uint64_t, Picture> pictures;
    std::unordered_map<std::uint64_t, Seen> seen;
    std::size_t bytes = 0;
    std::uint64_t asks = 0;
};
