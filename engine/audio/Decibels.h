#pragma once

namespace engine {

// Mixer levels are in decibels. -80 dB and below is silence, 0 dB passes the sound unchanged,
// up to +20 dB amplifies.
constexpr float kSilentDecibels = -80.0f;
constexpr float kMaxDecibels = 20.0f;

float DecibelsToGain(float decibels);
// 0 and below gives -80 dB.
float GainToDecibels(float gain);

}  // namespace engine
