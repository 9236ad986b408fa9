// Any file image loads without a crash, every value lands in its range, and what is loaded saves
// and loads again to the same image.
#include "data/settings_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z3::GameSettings settings;
    z3::ApplySettingsFile(std::span<const std::uint8_t>(data, size), settings);
    if (settings.gameLevel > 4 || settings.startSpeed > 9 || settings.musicVolume > 64 ||
        settings.soundVolume > 64 || settings.musicVolumePercent > 100 || settings.allBonus > 1 ||
        settings.netGameLevel > 4 || settings.sessionName.size() > 99 || settings.highScoreName[0].size() > 3)
        std::abort();
    auto image = z3::SettingsFileImage(settings);
    z3::GameSettings again;
    z3::ApplySettingsFile(image, again);
    if (z3::SettingsFileImage(again) != image) std::abort();
    return 0;
}
