#pragma once
#include <cstdint>

namespace z3 {

// Every audio operation answers with one of these codes; 0 is success. The codes double as
// indexes into the error texts that the sound system keeps for its last failure.
enum AudioCode : int {
    kAudioOk = 0,
    kAudioBadHandle = 1,
    kAudioInvalidParameter = 2,
    kAudioInvalidCall = 3,
    kAudioBadDevice = 4,
    kAudioNoDevice = 5,
    kAudioDeviceBusy = 6,
    kAudioBadFormat = 7,
    kAudioNoMemory = 8,
    kAudioNoDeviceMemory = 9,
    kAudioFileNotFound = 10,
    kAudioBadFileFormat = 11,
};

// Text of a code; codes outside the table give the text of code 0.
const char* errorText(int code);

} // namespace z3
