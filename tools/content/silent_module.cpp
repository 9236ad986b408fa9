/*
 * Builds the module in memory: describes a one-pattern song with no notes, then serialises it
 * through XmFileBytes.
 */
#include "content/silent_module.h"

#include "content/xm_writer.h"

namespace z3::content {

std::vector<std::uint8_t> SilentModuleBytes() {
    XmSong song;
    song.name = "SILENCE";
    song.channels = 2;
    song.order = {0};
    song.patterns.push_back(XmPatternData{64, {}}); // every cell empty
    return XmFileBytes(song);
}

} // namespace z3::content
