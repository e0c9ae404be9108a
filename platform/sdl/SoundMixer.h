#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Mixes what sounds into the 16-bit buffer the sound device asks for: the music first,
// then each effect channel in turn, every sample scaled by its voice's volume (of 128,
// truncated toward zero) and added with clipping to 16 bits: SDL's own 16-bit mixing,
// in SDL_mixer's order, so every clip reaches the device as it did through SDL_mixer.
// A voice reads its samples where they are; whoever owns them stops the voice before
// letting them go. Not thread-safe: SdlAudio calls it under the device's lock.
class SoundMixer {
public:
    static constexpr int kMaxVolume = 128;
    static constexpr int kMaxEffects = 64;

    explicit SoundMixer(int effectChannels);

    void PlayMusic(std::span<const std::int16_t> samples, bool loop, int volume);
    void StopMusic();
    bool MusicPlaying() const { return music.Sounding(); }

    // On the first free effect channel; false when every one sounds (the effect is dropped).
    bool PlayEffect(std::span<const std::int16_t> samples, int volume);
    void StopEffects();
    int EffectsPlaying() const;

    // Paused, nothing is mixed and every voice holds its place.
    void SetPaused(bool pause) { paused = pause; }
    bool Paused() const { return paused; }

    // Fills `out` whole: silence where nothing sounds.
    void Mix(std::span<std::int16_t> out);

    // out[i] + in[i] * volume / kMaxVolume, clipped to 16 bits.
    static void AddScaled(std::int16_t* out, const std::int16_t* in, std::size_t count, int volume);
    // The same over silence: out[i] = in[i] * volume / kMaxVolume.
    static void WriteScaled(std::int16_t* out, const std::int16_t* in, std::size_t count, int volume);

private:
    struct Voice {
        const std::int16_t* samples = nullptr;
        std::size_t length = 0;
        std::size_t at = 0;
        int volume = kMaxVolume;
        bool loop = false;
        bool Sounding() const { return at < length; }
        void Start(std::span<const std::int16_t> clip, bool loops, int level);
        // Adds what follows to `out` (writes it, if `first`); how many samples it covered,
        // fewer than `count` when a clip that does not loop ends.
        std::size_t MixInto(std::int16_t* out, std::size_t count, bool first);
    };

    Voice music;
    std::vector<Voice> effects;
    std::uint64_t soundingEffects = 0;  // bit i: effects[i] sounds, so silence costs no walk
    bool paused = false;
};
