#pragma once
#include "content/pack_output.h"

#include <string>

namespace z3::content {

// The characters' spoken names (SON/NAME_KORVA.MP3, ...): each said by espeak-ng in a voice of
// its own, trimmed and levelled, and encoded by lame as MPEG audio at rates that cover MPEG 1, 2
// and 2.5. Both programs run as child processes with fixed arguments. False with a message when
// either is missing or fails.
bool AddSpokenNames(PackOutput& out, std::string& error);

} // namespace z3::content
