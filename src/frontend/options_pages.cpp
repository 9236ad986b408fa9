/*
 * Builds the GAME and SOUND pages of the options menu as grids of labels and choosers in
 * g_layers.menu. Both builders measure their texts first, because LayOutGrid needs the column
 * widths before a cell can be placed, then add the cells and choosers row by row. A chooser starts
 * from the value in g_settings and writes back through its setter. On the SOUND page the callbacks
 * reach g_sound as well, and a hidden object lets LEFT and RIGHT move through the playing music.
 */
#include "frontend/options_pages.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/menu_button.h"
#include "frontend/option_chooser.h"
#include "frontend/options_grid.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "sound/module_player.h"
#include "sound/sound_system.h"

namespace z3 {

namespace {

constexpr std::uint32_t kGameReturnCode = 19;
constexpr std::uint32_t kSoundReturnCode = 20;

// ---- GAME ----

constexpr const char* kLevelLabels[] = {"VERY EASY", "EASY", "NORMAL", "HARD", "NIGHTMARE"};
constexpr const char* kSpeedLabels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kNoYesLabels[] = {"NO", "YES"};

// One line of the GAME page. The pointer to member lets a single loop read and write a different
// setting for each row.
struct GameOptionRow {
    const char* label;
    ChooserKind kind;
    std::span<const char* const> values; // value i is shown as values[i]
    // The setting holds an index into values, so the order of a label array is part of its
    // meaning: swapping EASY and NORMAL would change what a stored gameLevel of 1 stands for.
    std::uint32_t GameSettings::*setting;
};

constexpr GameOptionRow kGameRows[] = {
    {"GAME  LEVEL", ChooserKind::Arrows, kLevelLabels, &GameSettings::gameLevel},
    {"START SPEED", ChooserKind::Arrows, kSpeedLabels, &GameSettings::startSpeed},
    {"ALL   BONUS", ChooserKind::Click, kNoYesLabels, &GameSettings::allBonus},
    {"LEVEL LIMIT", ChooserKind::Click, kNoYesLabels, &GameSettings::levelLimit},
};
// The GAME rows sit where a five-line list would, 20 pixels above the bottom.
constexpr std::int32_t kGameRowLines = 5, kGameBottomGap = 20;

// ---- SOUND ----

constexpr std::int32_t kVolumeSteps = 101; // 0..100 percent
// Three lines: the headings, MUSIC and SOUND.
constexpr std::int32_t kSoundRowLines = 3, kSoundBottomGap = 60;
// Limit in pixels for the three SOUND columns together: if the first two take 80 and 120, the
// third gets at most 420.
constexpr std::int32_t kWidestGrid = 620;
// Held LEFT or RIGHT moves the playing music one order entry this often.
constexpr std::uint32_t kMusicJumpMs = 300;

// Gives 0 for an empty list.
std::int32_t Widest(std::span<const std::string> texts) {
    std::int32_t widest = 0;
    for (const std::string& t : texts) widest = std::max(widest, MenuTextWidth(t));
    return widest;
}

std::vector<std::string> Labels(std::span<const char* const> texts) { return {texts.begin(), texts.end()}; }

// The values 0 to count - 1, for choosers whose value is simply the position of the label.
std::vector<std::int32_t> Indexes(std::size_t count) {
    std::vector<std::int32_t> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int32_t>(i);
    return values;
}

// A name from the content tables; an empty one shows its number, so that every entry can be told.
template <std::size_t N> std::vector<std::string> TableNames(const std::array<std::string, N>& names) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < N; ++i) labels.push_back(names[i].empty() ? std::to_string(i) : names[i]);
    return labels;
}

// Limits a stored setting to the last entry, so that 250 with 101 steps becomes 100. The count
// must be at least 1: for 0, count - 1 wraps to the largest size and nothing is limited.
std::int32_t Clamped(std::uint32_t value, std::size_t count) {
    return static_cast<std::int32_t>(std::min<std::size_t>(value, count - 1));
}

void SetMusicVolumePercent(std::int32_t percent) {
    // The percentage is stored beside the scaled volume because the scaling loses it: 0 and 1
    // percent both become volume 0.
    g_settings.musicVolumePercent = static_cast<std::uint32_t>(percent);
    // Scales 0..100 to 0..64, multiplying first so that the integer division keeps its precision:
    // 50 gives 3200 / 100 = 32.
    g_settings.musicVolume = static_cast<std::uint32_t>(percent) * 64 / 100;
    g_sound.setMusicVolume(static_cast<int>(g_settings.musicVolume));
}

void SetSoundVolumePercent(std::int32_t percent) {
    g_settings.soundVolumePercent = static_cast<std::uint32_t>(percent);
    // The same 0..64 scale as the music: 75 percent gives 48.
    g_settings.soundVolume = static_cast<std::uint32_t>(percent) * 64 / 100;
    g_sound.applyEffectVolume(static_cast<int>(g_settings.soundVolume));
}

// While the SOUND page is up, a held RIGHT or LEFT walks through the playing music.
void MusicJumper(ScreenObject& self) {
    // The timer sets the pace of the jumps; without it a held key would jump on each step.
    if (!self.timer1.Expired()) return;
    if (!g_sound.musicLoaded) return;
    const ModulePlayer state = modulePlayerState();
    // RIGHT wins when both keys are down. The row is kept, so playing goes on at the same place in
    // the neighbouring order entry, and LEFT stops at entry 0.
    if (g_input.IsPressed(keys::Right)) jumpTo(state.order + 1, state.row);
    else if (g_input.IsPressed(keys::Left)) jumpTo(std::max(state.order - 1, 0), state.row);
}

// Removes MusicJumper from the object, which is invisible and so has no closing animation to play.
void EndAtOnce(ScreenObject& self) { self.behaviour = nullptr; }

} // namespace

void BuildGameOptionsPage() {
    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    LoadOptionsPictures();
    AddTitleLabel(layer, "GAME");

    std::int32_t labelWidth = 0, controlWidth = 0;
    // This pass only measures: all rows share the two column widths, so the widest label and the
    // widest chooser must be known before the first cell is added.
    for (const GameOptionRow& row : kGameRows) {
        labelWidth = std::max(labelWidth, MenuTextWidth(row.label));
        controlWidth = std::max(controlWidth, ChooserColumnWidth(row.kind, Widest(Labels(row.values))));
    }
    const std::array<std::int32_t, 2> widths{labelWidth + kLabelColumnPadding, controlWidth};
    const GridLayout grid = LayOutGrid(widths, GridFirstRowY(kGameRowLines, kGameBottomGap));
    const std::int32_t rows = static_cast<std::int32_t>(std::size(kGameRows));
    for (std::int32_t r = 0; r < rows; ++r) {
        const GameOptionRow& row = kGameRows[r];
        const std::int32_t y = grid.RowY(r);
        AddGridCell(layer, row.label, grid.columnX[0], y, widths[0], false, r, rows);
        // The values are the label indexes, so the chooser's value is the same number that the
        // setting stores.
        const ChooserSpec spec{row.kind, row.kind == ChooserKind::Click, Labels(row.values), Indexes(row.values.size()),
                               static_cast<std::int32_t>(g_settings.*row.setting)};
        OptionChooser* chooser = AddOptionChooser(layer, spec, grid.columnX[1], y, widths[1], r, rows);
        // Copied out of the row so that the lambda holds the member pointer by value and refers to
        // no local of this function.
        const auto setting = row.setting;
        chooser->setter = [setting](std::int32_t value) { g_settings.*setting = static_cast<std::uint32_t>(value); };
    }
    AddReturnButton(layer, kGameReturnCode);
    AddPageController(layer);
}

void BuildSoundOptionsPage() {
    ObjectLayer& layer = g_layers.menu;
    BeginMenuPage();
    LoadOptionsPictures();
    AddTitleLabel(layer, "SOUND");

    std::vector<std::string> volumes;
    // Label p reads p percent, which lets Indexes supply the matching values below.
    for (std::int32_t p = 0; p < kVolumeSteps; ++p) volumes.push_back(std::to_string(p));
    const std::vector<std::string> music = TableNames(g_tables.musicName);
    const std::vector<std::string> effects = TableNames(g_tables.sfxDisplayName);

    // A column is as wide as the wider of its heading and its contents. The first has no heading,
    // so its two row labels decide.
    std::array<std::int32_t, 3> widths{
        std::max(MenuTextWidth("MUSIC"), MenuTextWidth("SOUND")) + kLabelColumnPadding,
        std::max(MenuTextWidth("VOLUME"), ChooserColumnWidth(ChooserKind::Arrows, Widest(volumes))),
        std::max({MenuTextWidth("CLICK TO PLAY !"), ChooserColumnWidth(ChooserKind::Arrows, Widest(music)),
                  ChooserColumnWidth(ChooserKind::Arrows, Widest(effects))}),
    };
    // A long title is shrunk into its field rather than pushing the grid off the screen.
    widths[2] = std::min(widths[2], kWidestGrid - widths[0] - widths[1]);
    const GridLayout grid = LayOutGrid(widths, GridFirstRowY(kSoundRowLines, kSoundBottomGap));
    constexpr std::int32_t kRows = 3;

    AddGridCell(layer, "VOLUME", grid.columnX[1], grid.RowY(0), widths[1], false, 0, kRows);
    AddGridCell(layer, "CLICK TO PLAY !", grid.columnX[2], grid.RowY(0), widths[2], false, 0, kRows);
    AddGridCell(layer, "MUSIC", grid.columnX[0], grid.RowY(1), widths[0], false, 1, kRows);
    AddGridCell(layer, "SOUND", grid.columnX[0], grid.RowY(2), widths[0], false, 2, kRows);

    // Position and percentage are the same number here, so the volume setters receive the
    // percentage itself.
    const std::vector<std::int32_t> percents = Indexes(kVolumeSteps);
    OptionChooser* musicVolume = AddOptionChooser(
        layer, {ChooserKind::Arrows, false, volumes, percents, Clamped(g_settings.musicVolumePercent, kVolumeSteps)},
        grid.columnX[1], grid.RowY(1), widths[1], 1, kRows);
    musicVolume->setter = &SetMusicVolumePercent;

    OptionChooser* track = AddOptionChooser(
        layer, {ChooserKind::Arrows, false, music, Indexes(music.size()), Clamped(g_settings.musicChoice, music.size())},
        grid.columnX[2], grid.RowY(1), widths[2], 1, kRows);
    // Choosing and playing are separate callbacks: setter stores the index, and apply starts the
    // track.
    track->setter = [](std::int32_t index) { g_settings.musicChoice = static_cast<std::uint32_t>(index); };
    track->apply = [](std::int32_t index) { g_sound.PlayMusicTrack(index); };

    OptionChooser* soundVolume = AddOptionChooser(
        layer, {ChooserKind::Arrows, false, volumes, percents, Clamped(g_settings.soundVolumePercent, kVolumeSteps)},
        grid.columnX[1], grid.RowY(2), widths[1], 2, kRows);
    soundVolume->setter = &SetSoundVolumePercent;

    OptionChooser* effect = AddOptionChooser(
        layer, {ChooserKind::Arrows, false, effects, Indexes(effects.size()), Clamped(g_settings.soundChoice, effects.size())},
        grid.columnX[2], grid.RowY(2), widths[2], 2, kRows);
    effect->setter = [](std::int32_t index) { g_settings.soundChoice = static_cast<std::uint32_t>(index); };
    // As with the music, the stored choice and the playing are kept apart; the sound goes to
    // kCentreSlot.
    effect->apply = [](std::int32_t index) { g_sound.playEffect(index, static_cast<int>(kCentreSlot)); };

    // An invisible object whose only work is to carry the timer and the behaviour of MusicJumper
    // while the page is up.
    ScreenObject* jumper = layer.Make();
    jumper->visible = false;
    jumper->timer1.period = kMusicJumpMs;
    jumper->behaviour = &MusicJumper;
    jumper->exitBehaviour = &EndAtOnce;

    AddReturnButton(layer, kSoundReturnCode);
    AddPageController(layer);
}

} // namespace z3
