/*
 * Sums music and effects into a 16-bit sample buffer. Each voice is a read position in samples it
 * does not own; Start sets it, and Mix advances it through MixInto, which wraps a looping clip. A
 * bit mask records which effect channels sound: PlayEffect sets the bit of the lowest free
 * channel, Mix clears it when the clip runs out, and StopEffects clears them all.
 */
#include "platform/sdl/SoundMixer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

SoundMixer::SoundMixer(int effectChannels) {
    // soundingEffects has 64 bits, one per channel, so a larger count could not be tracked.
    if (effectChannels < 0 || effectChannels > kMaxEffects)
        throw std::invalid_argument("SoundMixer: " + std::to_string(effectChannels) + " effect channels, at most " +
                                    std::to_string(kMaxEffects));
    effects.resize(static_cast<std::size_t>(effectChannels));
}

void SoundMixer::Voice::Start(std::span<const std::int16_t> clip, bool loops, int level) {
    samples = clip.data();
    length = clip.size();
    at = 0;
    loop = loops;
    // WriteScaled does not clip, so it relies on this clamp to stay within 16 bits.
    volume = std::clamp(level, 0, kMaxVolume);
}

std::size_t SoundMixer::Voice::MixInto(std::int16_t* out, std::size_t count, bool first) {
    std::size_t done = 0;
    while (done < count && at < length) {
        const std::size_t take = std::min(count - done, length - at);
        if (first) {
            WriteScaled(out + done, samples + at, take, volume);
        } else {
            AddScaled(out + done, samples + at, take, volume);
        }
        done += take;
        at += take;
        // Wrapping here lets one call span several passes: 4 looping samples at position 3, asked
        // for 10, are taken as 1, 4, 4 and 1. An empty clip never enters the loop.
        if (at == length && loop) at = 0;
    }
    return done;
}

void SoundMixer::PlayMusic(std::span<const std::int16_t> samples, bool loop, int volume) {
    music.Start(samples, loop, volume);
}

void SoundMixer::StopMusic() { music = Voice{}; }

bool SoundMixer::PlayEffect(std::span<const std::int16_t> samples, int volume) {
    if (samples.empty()) return false;
    // Counting the trailing ones gives the lowest clear bit: mask 1011 gives channel 2. With all
    // 64 set it gives 64, which the next test refuses.
    const int free = std::countr_one(soundingEffects);
    if (free >= static_cast<int>(effects.size())) return false;
    effects[static_cast<std::size_t>(free)].Start(samples, false, volume);
    soundingEffects |= std::uint64_t{1} << free;
    return true;
}

void SoundMixer::StopEffects() {
    for (Voice& voice : effects) voice = Voice{};
    soundingEffects = 0;
}

int SoundMixer::EffectsPlaying() const { return std::popcount(soundingEffects); }

void SoundMixer::Mix(std::span<std::int16_t> out) {
    // The first voice writes its samples, so the buffer is not cleared only to be added to.
    bool first = true;
    auto mix = [&](Voice& voice) {
        const std::size_t written = voice.MixInto(out.data(), out.size(), first);
        // Later voices add to the buffer, so what a clip that ends early leaves unwritten must be
        // silence.
        if (first) std::fill(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(), std::int16_t{0});
        first = false;
    };
    if (!paused) {
        if (music.Sounding()) mix(music);
        // Walks a copy of the mask, dropping its lowest bit each round, so clearing a finished
        // effect does not disturb the walk.
        for (std::uint64_t left = soundingEffects; left != 0; left &= left - 1) {
            const int i = std::countr_zero(left);
            Voice& effect = effects[static_cast<std::size_t>(i)];
            mix(effect);
            if (!effect.Sounding()) soundingEffects &= ~(std::uint64_t{1} << i);
        }
    }
    if (first) std::fill(out.begin(), out.end(), std::int16_t{0});
}

namespace {

int16_t ScaledSum(std::int16_t out, std::int16_t in, int volume) {
    return static_cast<std::int16_t>(std::clamp(out + in * volume / SoundMixer::kMaxVolume, -32768, 32767));
}

}  // namespace

void SoundMixer::AddScaled(std::int16_t* __restrict out, const std::int16_t* __restrict in, std::size_t count,
                           int volume) {
    // Adding nothing may be skipped; WriteScaled has no such exit because it must overwrite the
    // buffer.
    if (volume == 0) return;
    // Whole blocks of a fixed size, which the compiler turns into vector code at -O2.
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (std::size_t k = 0; k < kBlock; ++k) out[i + k] = ScaledSum(out[i + k], in[i + k], volume);
    for (; i < count; ++i) out[i] = ScaledSum(out[i], in[i], volume);
}

void SoundMixer::WriteScaled(std::int16_t* __restrict out, const std::int16_t* __restrict in, std::size_t count,
                             int volume) {
    // Over silence the sum needs no clipping: in * volume / kMaxVolume stays in 16 bits.
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (std::size_t k = 0; k < kBlock; ++k)
            out[i + k] = static_cast<std::int16_t>(in[i + k] * volume / SoundMixer::kMaxVolume);
    for (; i < count; ++i) out[i] = static_cast<std::int16_t>(in[i] * volume / SoundMixer::kMaxVolume);
}
