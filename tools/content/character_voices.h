#pragma once
#include "content/pack_output.h"
#include "content/synth_kit.h"

#include <string>

namespace z3::content {

// The laugh and the sigh of every character (SON/LAUGH_KORVA.WAV, SON/SAD_KORVA.WAV, ...), made
// by a small formant voice: a pitched buzz and breath noise through the resonances of a vowel,
// shaped per character (a stone's slow rumble, a robot's square beeps, a ghost's whisper).
// false, with the sound named in `error`, when one cannot be made.
bool AddCharacterVoices(PackOutput& out, std::string& error);

// One character's laugh or sigh before levelling (tests listen to these).
Signal CharacterLaugh(const std::string& key, double rate);
Signal CharacterSigh(const std::string& key, double rate);

} // namespace z3::content
