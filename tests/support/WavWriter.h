// Writes a clip as a 16-bit mono PCM WAV file, for listening to synthesised sounds and inspecting them.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "common/Audio.h"

namespace Ostrelle::Testing {

inline bool WriteWav(const Common::AudioClip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(char(v & 0xFF));
        out.put(char(v >> 8));
    };
    const auto data = std::uint32_t(clip.samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(std::uint32_t(clip.sampleRate));
    u32(std::uint32_t(clip.sampleRate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    for (std::int16_t s : clip.samples) u16(std::uint16_t(s));
    return bool(out);
}

}  // namespace Ostrelle::Testing
