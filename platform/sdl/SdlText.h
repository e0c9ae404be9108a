#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

enum class TextAlign { Left, Center, Right };

// Labels drawn through SDL_ttf: white text textures (coloured when drawn), cached by
// text, pixel size, weight and wrap width, and dropped when a few frames pass unused.
// A label that grows (a call-out) makes a texture per size, one a frame: once the cache
// holds more than half a window's worth of pixels, such sizes go when passed.
class SdlText {
public:
    // `fontPath` is the regular face; the bold face is looked for beside it.
    SdlText(SDL_Renderer* renderer, std::string fontPath);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool Ready() const { return ready; }

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // wrapWidth > 0 breaks lines that do not fit; empty result when nothing can be drawn.
    Rendered Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // The size of the text on one line; false when it cannot be measured. Remembered like
    // the textures: a label is measured every time it is drawn.
    bool Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height);
    // Call once a drawn frame: forgets textures unused for a while, and more while the
    // cache holds more than half a window's worth of pixels.
    void EndFrame();
    std::size_t CachedCount() const { return cache.size(); }
    std::size_t CachedBytes() const { return bytes; }

    // "DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf" in the same folder.
    static std::string BoldPathFor(const std::string& regularPath);

private:
    TTF_Font* Font(int pixelSize, bool bold);
    std::size_t WindowBytes() const;
    void DropForRoom();

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t framesUsed = 1;
    };
    using Cache = std::map<std::tuple<std::string, int, bool, int, int>, Entry>;
    void Forget(Cache::iterator it);

    SDL_Renderer* renderer;
    std::string regularPath;
    std::string boldPath;
    bool ready = false;
    bool boldMissing = false;
    std::uint64_t frame = 0;
    // No entry was last used before this frame.
    std::uint64_t oldestUse = 0;
    struct FontFace {
        TTF_Font* font = nullptr;
        int size = 0;  // the pixel size it is set to
    };
    std::map<bool, FontFace> fonts;  // by bold
    Cache cache;
    std::size_t bytes = 0;  // of the cached textures, 4 a pixel
    struct Measured {
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, bool>, Measured> measured;
};
