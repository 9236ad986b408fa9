// The module player: starting and stopping, rows and cells, and the order of the per-tick work.
#include "sound/module_player.h"

#include "sound/audio_error.h"
#include "sound/audio_output.h"
#include "sound/module_channel.h"
#include "sound/pitch_tables.h"

#include <algorithm>

namespace z3 {

namespace player {

// Created on first use and shared by everything here; callers hold the audio lock while they touch
// it.
ModulePlayer& Player() {
    static ModulePlayer player;
    return player;
}

// Note periods and voice frequencies both ask this, so that they use the same scale. The flag is
// the copy playModule took from the module.
bool LinearPeriods() { return (Player().moduleFlags & kModuleLinearFrequencies) != 0; }

} // namespace player

namespace {

using player::Player;

// The module the next playModule will start, which need not be the one now playing in
// `Player().module`. It is not owned.
const MusicModule*& CurrentModule() {
    static const MusicModule* current = nullptr;
    return current;
}

// An order entry that names a pattern the module lacks plays as this many empty rows.
constexpr int kMissingPatternRows = 64;

// All zeros is an empty cell: no note, no instrument, and effect 0 with parameter 0, which
// playerTick does not run.
struct Cell {
    std::uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

// One packed cell from the current pattern; past the end of the packed data every cell is empty.
Cell UnpackCell(ModulePlayer& p) {
    Cell cell;
    if (!p.pattern) return cell;
    const auto& data = p.pattern->packed;
    auto next = [&]() -> std::uint8_t { return p.readPosition < data.size() ? data[p.readPosition++] : 0; };
    if (p.readPosition >= data.size()) return cell;
    const std::uint8_t first = next();
    // With the top bit set, the low five bits tell which fields follow. The bytes 0x83, 0x31, 0x01
    // give note 49 and instrument 1, with the rest 0. With the top bit clear, the byte is itself
    // the note and the other four fields follow.
    if (first & 0x80) {
        if (first & 0x01) cell.note = next();
        if (first & 0x02) cell.instrument = next();
        if (first & 0x04) cell.volume = next();
        if (first & 0x08) cell.effect = next();
        if (first & 0x10) cell.parameter = next();
    } else {
        cell.note = first;
        cell.instrument = next();
        cell.volume = next();
        cell.effect = next();
        cell.parameter = next();
    }
    return cell;
}

// Applies a new cell to its channel. The order matters: the old effect is examined before it is
// overwritten, and the new one is stored before TriggerNote, which needs it to recognise a slide.
void ReadCell(ModulePlayer& p, ChannelState& ch, const Cell& cell) {
    const bool wasVibrato = ch.effect == 4 || ch.effect == 6 || (ch.volumeByte >> 4) == 0xB;
    const bool isVibrato = cell.effect == 4 || cell.effect == 6 || (cell.volume >> 4) == 0xB;
    const bool wasArpeggio = ch.effect == 0 && ch.parameter != 0;
    // Vibrato and arpeggio bend only the output period, so it goes back to the base when they end.
    // A vibrato that continues on this row keeps its bend, which avoids a jump in pitch.
    if ((wasVibrato && !isVibrato) || wasArpeggio) {
        ch.outputPeriod = ch.period;
        ch.changes |= kChangeFrequency;
    }
    ch.volumeByte = cell.volume;
    ch.effect = cell.effect;
    ch.parameter = cell.parameter;
    // Instruments count from 1. Zero or a number beyond the module's leaves the channel with the
    // instrument it had.
    const bool withInstrument = cell.instrument >= 1 && cell.instrument <= p.module->instrumentCount;
    if (withInstrument) {
        ch.instrumentNumber = cell.instrument;
        ch.instrument = &p.module->instruments[std::size_t(cell.instrument - 1)];
    }
    if (cell.note >= 1 && cell.note <= 96) {
        ch.note = cell.note;
        player::TriggerNote(ch);
        // A note without an instrument keeps the channel's volume, panning, envelopes and fade
        // level.
        if (!withInstrument) return;
        if (ch.sample) player::NewNoteResets(ch);
    } else if (cell.note > 96) {
        player::KeyOff(ch);
    }
    // Also reached by an instrument number without a note, which brings back the sample's volume
    // and panning without restarting the sound.
    if (withInstrument && ch.sample) {
        player::SetVolume(ch, ch.sample->volume);
        if (!(p.moduleFlags & kModulePanningForced)) player::SetPanning(ch, ch.sample->panning);
    }
}

// `p.order` must already be within the song. The requested row may be too large for the pattern
// and then becomes 0.
void LoadPattern(ModulePlayer& p) {
    const MusicModule& m = *p.module;
    p.patternNumber = m.order[std::size_t(p.order)];
    if (p.patternNumber < m.patternCount) {
        p.pattern = &m.patterns[std::size_t(p.patternNumber)];
        p.rows = p.pattern->rows;
    } else {
        p.pattern = nullptr;
        p.rows = kMissingPatternRows;
    }
    p.readPosition = 0;
    if (p.row >= p.rows) p.row = 0;
    // Packed cells differ in size, so the only way to a later row is to unpack and drop every cell
    // before it. Starting at row 10 with 4 channels drops 40 cells.
    for (int r = 0; r < p.row; ++r)
        for (int c = 0; c < p.channelCount; ++c) UnpackCell(p);
}

// Returns false when the song ran out and the player paused itself.
bool StartRow(ModulePlayer& p) {
    p.tick = 0;
    // During a pattern delay the row and its cells stay as they are, and a pending jump waits too.
    if (p.flags & kPlayerPatternDelay) return true;
    p.row += 1;
    if (p.row >= p.rows) p.flags |= kPlayerGoToNext;
    const bool jump = p.flags & kPlayerJumpPending;
    const bool next = p.flags & kPlayerGoToNext;
    // A jump wins over a plain advance. Both enter the pattern at `breakRow`, which is 0 unless
    // something set it.
    if (jump) {
        p.order = p.jumpOrder;
        p.row = p.breakRow;
    } else if (next) {
        p.order += 1;
        p.row = p.breakRow;
    }
    if (jump || next) {
        p.breakRow = 0;
        p.flags &= static_cast<std::uint16_t>(~(kPlayerJumpPending | kPlayerGoToNext));
        // Past the last entry the song goes on at its restart position. With 4 entries and a
        // restart of 4 that is outside as well, and the song ends.
        if (p.order >= p.module->songLength) {
            p.order = p.module->restartPosition;
            if (p.order >= p.module->songLength) {
                // The song has nowhere to go on: pause, and let no held note ring on.
                p.flags |= kPlayerPaused;
                p.order = 0;
                // Set directly on the voices, because the tick ends here without reaching
                // UpdateVoice.
                for (int c = 0; c < p.channelCount; ++c) setVoiceVolume(p.voice[std::size_t(c)], 0);
                return false;
            }
        }
        LoadPattern(p);
    }
    for (int c = 0; c < p.channelCount; ++c) ReadCell(p, p.channels[std::size_t(c)], UnpackCell(p));
    return true;
}

// Sends what the tick gathered in `changes` to the mixer voice. The sample is primed first, then
// position, pitch, volume and panning are set, and the voice starts last, so it never sounds with
// the old settings.
void UpdateVoice(ModulePlayer& p, int c) {
    ChannelState& ch = p.channels[std::size_t(c)];
    const int voice = p.voice[std::size_t(c)];
    std::uint8_t changes = ch.changes;
    const bool start = changes & kChangeStart;
    // A freshly primed voice takes the channel's pitch, volume and panning whatever changed.
    if (start) changes |= kChangeFrequency | kChangeVolume | kChangePanning;
    if ((start || (changes & kChangeOffset)) && ch.sample) {
        primeVoice(voice, ch.sample->sample);
        if (changes & kChangeOffset) {
            // The offset is in bytes, and a 16-bit value takes two of them: 512 becomes 256.
            const std::uint32_t position = ch.sample->sample.is16Bit() ? ch.sampleOffset / 2 : ch.sampleOffset;
            setVoicePosition(voice, position);
        }
    }
    // A note whose instrument has no sample for it plays nothing.
    if ((changes & kChangeStop) || (start && !ch.sample)) stopVoice(voice);
    if (changes & kChangeFrequency) setVoiceFrequency(voice, periodFrequency(ch.finalPeriod, player::LinearPeriods()));
    // Channel volume 48 at module volume 32 gives 48 * 32 / 64 = 24.
    if (changes & kChangeVolume) setVoiceVolume(voice, std::clamp(ch.finalVolume * p.globalVolume / 64, 0, 64));
    if (changes & kChangePanning) setVoicePanning(voice, std::clamp(ch.finalPanning, 0, 255));
    if (start && ch.sample) startVoice(voice);
    ch.changes = 0;
}

// This also wipes the voice numbers, so voices must be destroyed before it.
void ClearState(ModulePlayer& p) { p = ModulePlayer{}; }

} // namespace

void setCurrentModule(const MusicModule* module) {
    auto lock = lockAudio();
    CurrentModule() = module;
}

// stopModule takes the audio lock again while it is held here, so the lock must allow nesting on
// one thread.
void forgetModule(const MusicModule* module) {
    auto lock = lockAudio();
    if (Player().module == module && (Player().flags & kPlayerPlaying)) stopModule();
    if (CurrentModule() == module) CurrentModule() = nullptr;
}

int playModule() {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    const MusicModule* module = CurrentModule();
    if (!module) return kAudioInvalidParameter;
    // Tested before the state is cleared, since clearing would lose the voices of the running
    // song.
    if (p.flags & kPlayerPlaying) return kAudioInvalidCall;
    ClearState(p);
    p.module = module;
    p.channelCount = std::min<int>(module->channels, int(kMaxModuleChannels));
    p.moduleFlags = module->flags;
    p.speed = module->speed;
    p.bpm = module->bpm;
    p.globalVolume = 64;
    // The pending jump goes to order 0, row 0, and makes the first StartRow load a pattern. Ticks
    // count up from 0, so at speed 6 that happens on the sixth tick.
    p.flags = kPlayerPlaying | kPlayerJumpPending;
    for (int c = 0; c < p.channelCount; ++c) {
        int voice = 0;
        if (createVoice(voice) != kAudioOk) {
            // Only the `c` voices made so far are given back, so a failed start leaves nothing
            // behind.
            for (int k = 0; k < c; ++k) destroyVoice(p.voice[std::size_t(k)]);
            ClearState(p);
            return kAudioNoMemory;
        }
        p.voice[std::size_t(c)] = voice;
        setVoicePanning(voice, module->channelPanning[std::size_t(c)]);
        p.channels[std::size_t(c)].panning = module->channelPanning[std::size_t(c)];
        p.channels[std::size_t(c)].finalPanning = module->channelPanning[std::size_t(c)];
    }
    // The callback is set after all state is ready, because ticks begin with it.
    setTimerRate(std::clamp(p.bpm, 32, 255));
    setTimerCallback(playerTick);
    return kAudioOk;
}

// Frees the voices while their numbers are still known, then clears the state and puts the timer
// back to 125.
int stopModule() {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    if (!(p.flags & kPlayerPlaying)) return kAudioInvalidCall;
    for (int c = 0; c < p.channelCount; ++c) {
        stopVoice(p.voice[std::size_t(c)]);
        destroyVoice(p.voice[std::size_t(c)]);
    }
    ClearState(p);
    setTimerCallback(nullptr);
    setTimerRate(125);
    return kAudioOk;
}

int pauseModule() {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    if (!(p.flags & kPlayerPlaying)) return kAudioInvalidCall;
    p.flags |= kPlayerPaused;
    // Written straight to the voices, as playerTick does nothing while paused. The channels keep
    // their own volumes for resumeModule.
    for (int c = 0; c < p.channelCount; ++c) setVoiceVolume(p.voice[std::size_t(c)], 0);
    return kAudioOk;
}

int resumeModule() {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    if (!(p.flags & kPlayerPlaying)) return kAudioInvalidCall;
    p.flags &= static_cast<std::uint16_t>(~kPlayerPaused);
    p.flags |= kPlayerGlobalVolumeChanged;
    return kAudioOk;
}

// Only records the wish; StartRow acts on it at the next row. Negative values become 0, an order
// past the end goes to the restart position, and a row past the pattern's end becomes 0.
void jumpTo(int order, int row) {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    if (!p.module || !(p.flags & kPlayerPlaying)) return;
    p.jumpOrder = std::max(order, 0);
    p.breakRow = std::max(row, 0);
    p.flags |= kPlayerJumpPending;
}

void setModuleVolume(int volume) {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    p.globalVolume = std::clamp(volume, 0, 64);
    // While paused the flag is not needed, because resumeModule raises it. playModule sets the
    // volume back to 64.
    if (!(p.flags & kPlayerPaused)) p.flags |= kPlayerGlobalVolumeChanged;
}

void playerTick() {
    auto lock = lockAudio();
    ModulePlayer& p = Player();
    if (!(p.flags & kPlayerPlaying) || (p.flags & kPlayerPaused) || !p.module) return;

    p.tick += 1;
    // A row lasts `speed` ticks, numbered from 0.
    if (p.tick >= p.speed && !StartRow(p)) return;

    for (int c = 0; c < p.channelCount; ++c) {
        ChannelState& ch = p.channels[std::size_t(c)];
        // Tremolo and tremor bend the output volume only while they run.
        if (ch.effect != 7 && ch.effect != 29 && ch.outputVolume != ch.volume) {
            ch.outputVolume = ch.volume;
            ch.changes |= kChangeVolume;
        }
        // The volume column and the effect change the output values first. InstrumentStep then
        // builds the final volume, panning and period from them, so it must run last.
        player::RunVolumeColumn(ch);
        if ((ch.effect != 0 || ch.parameter != 0) && ch.effect < 36) player::RunEffect(ch);
        player::InstrumentStep(ch);
    }

    // Counted once per row time, after StartRow has already looked at the flag. A count of 1 is
    // used up here, and the next StartRow moves on.
    if ((p.flags & kPlayerPatternDelay) && p.tick == 0) {
        p.patternDelay -= 1;
        if (p.patternDelay <= 0) {
            p.patternDelay = 0;
            p.flags &= static_cast<std::uint16_t>(~kPlayerPatternDelay);
        }
    }
    // Must come before the UpdateVoice loop, which reads the volume bit and then clears all change
    // bits.
    if (p.flags & kPlayerGlobalVolumeChanged) {
        for (int c = 0; c < p.channelCount; ++c) p.channels[std::size_t(c)].changes |= kChangeVolume;
        p.flags &= static_cast<std::uint16_t>(~kPlayerGlobalVolumeChanged);
    }
    if (p.flags & kPlayerBpmChanged) {
        setTimerRate(std::clamp(p.bpm, 32, 255));
        p.flags &= static_cast<std::uint16_t>(~kPlayerBpmChanged);
    }
    for (int c = 0; c < p.channelCount; ++c) UpdateVoice(p, c);
}

// The copy still points into the module, so those pointers hold only as long as the module does.
ModulePlayer modulePlayerState() {
    auto lock = lockAudio();
    return Player();
}

} // namespace z3
