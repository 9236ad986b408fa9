/*
 * Describes the silent device, which reports 16-bit and stereo as supported.
 */
#include "sound/silent_driver.h"

namespace z3 {

int SilentDriver::getCaps(AudioCaps& caps) {
    caps.name = "No Sound";
    caps.productCode = 0;
    caps.formats = kFormat16Bit | kFormatStereo;
    return 0;
}

} // namespace z3
