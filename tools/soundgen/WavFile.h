#pragma once
// Writes a sound as the game's clips are stored: 16-bit mono PCM WAV at 44.1 kHz.
#include <string>

#include "Signal.h"

namespace soundgen {

// False when the file cannot be written.
bool WriteWav16(const std::string& path, const Signal& sound);

}  // namespace soundgen
