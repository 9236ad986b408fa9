// The volume column and the effect column, one tick at a time. Tick 0 is a row's first tick.
#include "sound/module_channel.h"
#include "sound/pitch_tables.h"

#include <algorithm>
#include <array>

namespace z3::player {

namespace {

// Both tables are indexed by the high digit of the multi retrigger parameter, and the new volume
// is (volume + add) * multiply / 16. From volume 48, digit 5 gives 32, digit 6 gives 48 * 11 / 16
// = 33, and digit 14 gives 72, which SetVolume cuts to 64.
constexpr std::array<int, 16> kRetriggerAdd = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
constexpr std::array<int, 16> kRetriggerMultiply = {16, 16, 16, 16, 16, 16, 11, 8, 16, 16, 16, 16, 16, 16, 24, 32};

int Hi(std::uint8_t p) { return p >> 4; }
int Lo(std::uint8_t p) { return p & 0x0F; }

// The vibrato and tremolo wave at a position; the second half of the period is negative.
int Wave(int waveform, std::uint8_t position) {
    // A full wave takes 256 positions: bit 7 selects the negative half and each half has 32 steps
    // of 4 positions. Position 192 is step 16 of the negative half.
    const int index = (position / 4) % 32;
    int value = 0;
    switch (waveform & 3) {
    case 0: value = vibratoSineTable()[std::size_t(index)]; break;
    // A rising ramp that jumps at half time: 0 up to 248 in the first half, then 255 - index * 8
    // negated, so -255 up to -7.
    case 1: value = (position & 0x80) ? 255 - index * 8 : index * 8; break;
    case 2: value = 255; break;
    default: value = 0; break;
    }
    return (position & 0x80) ? -value : value;
}

void Vibrato(ChannelState& ch, int divisor) {
    // Depth 4 at a wave peak of 255 with divisor 32 moves the period by 1020 / 32 = 31.
    const int delta = ch.vibratoDepth * Wave(ch.waveControl & 3, ch.vibratoPosition) / divisor;
    // Only the output period swings; ch.period stays as the centre, so the swing does not add up
    // from tick to tick.
    ch.outputPeriod = std::clamp(ch.period + delta, 1, 31999);
    // The cast wraps the position at 256, which is exactly one wave.
    ch.vibratoPosition = static_cast<std::uint8_t>(ch.vibratoPosition + ch.vibratoSpeed);
    ch.changes |= kChangeFrequency;
}

void Tremolo(ChannelState& ch) {
    // The tremolo waveform sits in the high half of waveControl, the vibrato one in the low half.
    // Depth 8 at the peak gives 8 * 255 / 64 = 31, around a ch.volume that stays unchanged.
    const int delta = ch.tremoloDepth * Wave((ch.waveControl >> 4) & 3, ch.tremoloPosition) / 64;
    ch.outputVolume = std::clamp(ch.volume + delta, 0, 64);
    ch.tremoloPosition = static_cast<std::uint8_t>(ch.tremoloPosition + ch.tremoloSpeed);
    ch.changes |= kChangeVolume;
}

void TonePortamento(ChannelState& ch) {
    // A target of 0 or less means there is nothing to slide to.
    if (ch.tonePortamentoTarget <= 0 || ch.period == ch.tonePortamentoTarget) return;
    int period = ch.period;
    // The min and max stop the slide exactly on the target: from 400 towards 410 at speed 16 it
    // lands on 410, not 416.
    if (period < ch.tonePortamentoTarget) period = std::min(period + ch.tonePortamentoSpeed, ch.tonePortamentoTarget);
    else period = std::max(period - ch.tonePortamentoSpeed, ch.tonePortamentoTarget);
    SetPeriod(ch, period);
}

void VolumeSlide(ChannelState& ch) {
    const std::uint8_t p = ch.volumeSlide;
    // The high digit wins when both are set: 0x42 adds 4 and ignores the 2.
    SetVolume(ch, Hi(p) ? ch.volume + Hi(p) : ch.volume - Lo(p));
}

void SetVibrato(ChannelState& ch, std::uint8_t p) {
    // A zero digit keeps the earlier value, so depth and speed can be changed separately: 0x80
    // sets the speed to 32 and leaves the depth.
    if (Lo(p)) ch.vibratoDepth = Lo(p);
    if (Hi(p)) ch.vibratoSpeed = Hi(p) * 4;
}

void RememberVolumeSlide(ChannelState& ch, std::uint8_t p) {
    if (p) ch.volumeSlide = p;
}

void RetriggerNote(ChannelState& ch) {
    TriggerNote(ch);
    NewNoteResets(ch);
}

// The parameter's high digit x picks the command and its low digit y is the value. Most commands
// act on one tick only, where the plain effects slide on every later tick.
void Extended(ChannelState& ch, int tick) {
    ModulePlayer& p = Player();
    const int x = Hi(ch.parameter);
    const int y = Lo(ch.parameter);
    switch (x) {
    case 0x1:
        if (tick == 0) {
            if (y) ch.finePortamentoUp = y * 4;
            SetPeriod(ch, ch.period - ch.finePortamentoUp);
        }
        break;
    case 0x2:
        if (tick == 0) {
            if (y) ch.finePortamentoDown = y * 4;
            SetPeriod(ch, ch.period + ch.finePortamentoDown);
        }
        break;
    case 0x4:
        if (tick == 0) ch.waveControl = static_cast<std::uint8_t>((ch.waveControl & 0xF0) | y);
        break;
    case 0x5:
        if (tick == 0) {
            // y runs from 0 to 15, so the finetune runs from -128 through 0 at y = 8 to 112.
            ch.finetune = (y - 8) * 16;
            if (int period = PeriodOfNote(ch)) SetPeriod(ch, period);
        }
        break;
    case 0x6:
        if (tick == 0) {
            if (y == 0) {
                ch.loopRow = p.row;
            } else {
                // The counter is loaded on the first arrival and counted down on later ones. With
                // y = 2 it goes 2, 1, 0 and jumps back twice, so the rows sound three times in
                // all.
                if (ch.loopCounter == 0) ch.loopCounter = y;
                else ch.loopCounter -= 1;
                if (ch.loopCounter != 0) {
                    // The loop stays inside the pattern, so the jump names the current order and
                    // only the row differs.
                    p.jumpOrder = p.order;
                    p.breakRow = ch.loopRow;
                    p.flags |= kPlayerJumpPending;
                }
            }
        }
        break;
    case 0x7:
        if (tick == 0) ch.waveControl = static_cast<std::uint8_t>((ch.waveControl & 0x0F) | (y << 4));
        break;
    case 0x8:
        if (tick == 0) SetPanning(ch, y * 16);
        break;
    case 0x9:
        // y = 3 triggers on ticks 0, 3, 6 and so on. The y != 0 test also keeps the remainder from
        // dividing by zero.
        if (tick == 0 || (y != 0 && tick % y == 0)) RetriggerNote(ch);
        break;
    case 0xA:
        if (tick == 0) SetVolume(ch, ch.volume + y);
        break;
    case 0xB:
        if (tick == 0) SetVolume(ch, ch.volume - y);
        break;
    case 0xC:
        if (tick == y) SetVolume(ch, 0);
        break;
    case 0xD:
        // Drops all pending changes but a stop on every tick, which holds the note back until tick
        // y. The mask has to come before RetriggerNote, or it would wipe out what that call flags.
        ch.changes &= kChangeStop;
        if (tick == y) RetriggerNote(ch);
        break;
    case 0xE:
        // The flag lets the first channel that asks set the delay; further requests are ignored
        // while it is set.
        if (tick == 0 && !(p.flags & kPlayerPatternDelay)) {
            p.patternDelay = y + 1;
            p.flags |= kPlayerPatternDelay;
        }
        break;
    default: break; // E0, E3, EF
    }
}

} // namespace

void ApplyVolumeByteSetters(ChannelState& ch) {
    const std::uint8_t v = ch.volumeByte;
    // 0x10..0x50 map to volumes 0..64. The second range has 16 panning steps, so 0xC8 gives 128
    // and 0xCF gives 240, not 255.
    if (v >= 0x10 && v <= 0x50) SetVolume(ch, v - 0x10);
    else if (v >= 0xC0 && v <= 0xCF) SetPanning(ch, (v & 0x0F) * 16);
}

void RunVolumeColumn(ChannelState& ch) {
    const int tick = Player().tick;
    const std::uint8_t v = ch.volumeByte;
    const int x = v & 0x0F;
    // The high digit picks the command. Setters and fine steps act on tick 0 only, slides on every
    // other tick, so a slide of x moves x times the ticks after the first.
    switch (v >> 4) {
    case 0x1: case 0x2: case 0x3: case 0x4: case 0x5:
        // The digit 5 also covers 0x51..0x5F, which would mean volumes above 64; those bytes do
        // nothing.
        if (tick == 0 && v <= 0x50) SetVolume(ch, v - 0x10);
        break;
    case 0x6: if (tick != 0) SetVolume(ch, ch.volume - x); break;
    case 0x7: if (tick != 0) SetVolume(ch, ch.volume + x); break;
    case 0x8: if (tick == 0) SetVolume(ch, ch.volume - x); break;
    case 0x9: if (tick == 0) SetVolume(ch, ch.volume + x); break;
    case 0xA: if (tick == 0 && x) ch.vibratoSpeed = x * 4; break;
    case 0xB:
        if (tick == 0) {
            if (x) ch.vibratoDepth = x;
        } else {
            Vibrato(ch, 32);
        }
        break;
    case 0xC: if (tick == 0) SetPanning(ch, x * 16); break;
    case 0xD: if (tick != 0) SetPanning(ch, ch.panning - x); break;
    case 0xE: if (tick != 0) SetPanning(ch, ch.panning + x); break;
    case 0xF: if (tick != 0) TonePortamento(ch); break;
    default: break;
    }
}

void RunEffect(ChannelState& ch) {
    ModulePlayer& p = Player();
    const int tick = p.tick;
    const std::uint8_t param = ch.parameter;
    // Most effects share one pattern: tick 0 stores a non-zero parameter in the channel, and later
    // ticks act on the stored value. A zero parameter therefore continues with the last one.
    switch (ch.effect) {
    case 0: { // arpeggio
        const int phase = tick % 3;
        // Parameter 0x37 plays the note, then 3 and 7 semitone steps of offset on ticks 0, 1 and
        // 2, and starts over on tick 3.
        const int offset = phase == 1 ? Hi(param) : phase == 2 ? Lo(param) : 0;
        if (int period = PeriodOfNote(ch, offset)) {
            ch.outputPeriod = period;
            ch.changes |= kChangeFrequency;
        }
        break;
    }
    case 1:
        if (tick == 0) {
            if (param) ch.portamentoUp = param * 4;
        } else {
            SetPeriod(ch, ch.period - ch.portamentoUp);
        }
        break;
    case 2:
        if (tick == 0) {
            if (param) ch.portamentoDown = param * 4;
        } else {
            SetPeriod(ch, ch.period + ch.portamentoDown);
        }
        break;
    case 3:
        if (tick == 0) {
            if (param) ch.tonePortamentoSpeed = param * 4;
            ch.tonePortamentoTarget = PeriodOfNote(ch);
        } else {
            TonePortamento(ch);
        }
        break;
    case 4:
        if (tick == 0) SetVibrato(ch, param);
        else Vibrato(ch, 32);
        break;
    case 5:
        // The parameter belongs to the volume slide here, so the portamento runs on with the speed
        // and target that effect 3 stored.
        if (tick == 0) {
            RememberVolumeSlide(ch, param);
        } else {
            TonePortamento(ch);
            VolumeSlide(ch);
        }
        break;
    case 6:
        if (tick == 0) {
            RememberVolumeSlide(ch, param);
        } else {
            Vibrato(ch, 32);
            VolumeSlide(ch);
        }
        break;
    case 7:
        if (tick == 0) {
            if (Lo(param)) ch.tremoloDepth = Lo(param);
            if (Hi(param)) ch.tremoloSpeed = Hi(param) * 4;
        } else {
            Tremolo(ch);
        }
        break;
    case 8:
        if (tick == 0) SetPanning(ch, param);
        break;
    case 9:
        if (tick == 0) {
            ch.sampleOffset = std::uint32_t(param) * 256;
            // The start flag goes along with the offset, so the voice begins anew from there;
            // parameter 0x10 gives 4096.
            ch.changes |= kChangeOffset | kChangeStart;
        }
        break;
    case 10:
        if (tick == 0) RememberVolumeSlide(ch, param);
        else VolumeSlide(ch);
        break;
    case 11:
        // An order past the end of the song is ignored rather than clamped.
        if (tick == 0 && p.module && param < p.module->songLength) {
            p.jumpOrder = param;
            p.flags |= kPlayerJumpPending;
        }
        break;
    case 12:
        if (tick == 0) SetVolume(ch, std::min<int>(param, 64));
        break;
    case 13:
        if (tick == 0) {
            // The two digits are read as decimal: 0x12 means row 12, not 18.
            p.breakRow = Hi(param) * 10 + Lo(param);
            p.flags |= kPlayerGoToNext;
        }
        break;
    case 14:
        Extended(ch, tick);
        break;
    case 15:
        if (tick == 0) {
            // One effect serves two settings: 32 and up is the tempo, 1..31 the ticks per row, and
            // 0 changes nothing.
            if (param >= 32) {
                p.bpm = param;
                p.flags |= kPlayerBpmChanged;
            } else if (param > 0) {
                p.speed = param;
            }
        }
        break;
    case 16:
        if (tick == 0) {
            p.globalVolume = std::min<int>(param, 64);
            p.flags |= kPlayerGlobalVolumeChanged;
        }
        break;
    case 17:
        if (tick == 0) {
            if (param) p.globalVolumeSlide = param;
        } else {
            // This slide value and the global volume belong to the player, not the channel, so
            // channels running this effect together add up their steps.
            const std::uint8_t s = p.globalVolumeSlide;
            p.globalVolume = std::clamp(Hi(s) ? p.globalVolume + Hi(s) : p.globalVolume - Lo(s), 0, 64);
            p.flags |= kPlayerGlobalVolumeChanged;
        }
        break;
    case 20:
        if (tick == param) KeyOff(ch);
        break;
    case 25:
        if (tick == 0) {
            if (param) ch.panningSlide = param;
        } else {
            const std::uint8_t s = ch.panningSlide;
            SetPanning(ch, Hi(s) ? ch.panning + Hi(s) : ch.panning - Lo(s));
        }
        break;
    case 27:
        if (tick == 0) {
            if (Hi(param)) ch.retriggerVolume = Hi(param);
            if (Lo(param)) ch.retriggerInterval = Lo(param);
        } else if (ch.retriggerInterval) {
            ch.retriggerCounter += 1;
            if (ch.retriggerCounter >= ch.retriggerInterval) {
                ch.retriggerCounter = 0;
                const std::size_t change = std::size_t(ch.retriggerVolume & 0x0F);
                // The order matters: the table changes the volume first, a volume or panning set
                // in the volume column then overrides it, and the note is triggered last.
                SetVolume(ch, (ch.volume + kRetriggerAdd[change]) * kRetriggerMultiply[change] / 16);
                ApplyVolumeByteSetters(ch);
                TriggerNote(ch);
            }
        }
        break;
    case 29:
        if (tick == 0 && param) ch.tremorParameter = param;
        if (ch.tremorCounter == 0) {
            ch.tremorState = !ch.tremorState;
            // The toggling tick counts as part of the new phase, so a phase lasts its digit plus
            // one: 0x31 sounds for 4 ticks and is silent for 2.
            ch.tremorCounter = ch.tremorState ? Hi(ch.tremorParameter) : Lo(ch.tremorParameter);
        } else {
            ch.tremorCounter -= 1;
        }
        ch.outputVolume = ch.tremorState ? ch.volume : 0;
        ch.changes |= kChangeVolume;
        break;
    case 30:
        if (tick == 0) SetVibrato(ch, param);
        else Vibrato(ch, 128);
        break;
    case 33:
        if (tick == 0) {
            // The amount is not multiplied by 4 as in the other portamentos: 0x13 lowers the
            // period by 3, while 0xE13 lowers it by 12.
            if (Hi(param) == 1) {
                if (Lo(param)) ch.extraFinePortamentoUp = Lo(param);
                SetPeriod(ch, ch.period - ch.extraFinePortamentoUp);
            } else if (Hi(param) == 2) {
                if (Lo(param)) ch.extraFinePortamentoDown = Lo(param);
                SetPeriod(ch, ch.period + ch.extraFinePortamentoDown);
            }
        }
        break;
    default: break; // the remaining numbers do nothing
    }
}

} // namespace z3::player
