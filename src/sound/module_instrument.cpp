// Notes, key off, the new-note resets and the per-tick instrument step: fadeout, envelopes and
// auto-vibrato.
#include "sound/module_channel.h"
#include "sound/pitch_tables.h"

#include <algorithm>
#include <cstdlib>

namespace z3::player {

namespace {

// Envelope heights run from 0 to 64 and are kept times 256, so slopes between points can have
// fractions.
constexpr int kMaxEnvelopeValue = 64 * 256;

// TriggerNote asks this after ReadCell has stored the new cell's effect and volume byte. Asked
// earlier, it would judge the previous row.
bool TonePortamentoCell(const ChannelState& ch) {
    return ch.effect == 3 || ch.effect == 5 || ch.volumeByte >= 0xF0;
}

// StepEnvelope adds one before it compares, so -1 makes the first step land on tick 0. A first
// point at x 0 is then reached at once and sets the value. A disabled envelope keeps its old
// state.
void RestartEnvelope(const Envelope& envelope, EnvelopeState& state) {
    if (!(envelope.flags & kEnvelopeOn)) return;
    state.tick = -1;
    state.point = 0;
}

// One tick of an envelope; the value heads for the current point and settles on it.
void StepEnvelope(const Envelope& envelope, EnvelopeState& state, bool keyOn) {
    state.tick += 1;
    const auto& points = envelope.points;
    const int point = std::clamp(state.point, 0, int(kMaxEnvelopePoints) - 1);
    // Between points the value only moves by the slope. For points (0, 64) and (16, 32) the step
    // is (32 - 64) * 256 / 16 = -512 a tick.
    if (state.tick < points[std::size_t(point)].x) {
        state.value = std::clamp(state.value + state.step, 0, kMaxEnvelopeValue);
        return;
    }
    int current = point;
    // While the key is held, the clock is put back to the sustain point's x on every tick, which
    // freezes the envelope there. This comes before the loop test, so a sustain point that is also
    // the loop end holds until key off.
    if ((envelope.flags & kEnvelopeSustain) && current == envelope.sustain && keyOn) {
        state.tick = points[std::size_t(current)].x;
        state.value = points[std::size_t(current)].y * 256;
        return;
    }
    // Reaching the loop end takes the loop start's place and value in this same tick. Setting
    // `state.tick` to that point's x below turns the clock back with it.
    if ((envelope.flags & kEnvelopeLoop) && current == envelope.loopEnd) current = envelope.loopStart;
    const EnvelopePoint& here = points[std::size_t(current)];
    state.tick = here.x;
    state.value = std::clamp(here.y * 256, 0, kMaxEnvelopeValue);
    if (current + 1 < envelope.count) {
        const EnvelopePoint& next = points[std::size_t(current + 1)];
        const int dx = next.x - here.x;
        // Two points on the same x, or out of order, would divide by zero or slope the wrong way.
        // They get a step of 0, and the next point is taken on the following tick.
        state.step = dx < 1 ? 0 : (next.y - here.y) * 256 / dx;
        state.point = current + 1;
    } else {
        // On the last point the slope is zero and the point stays current, so its height is held.
        state.step = 0;
        state.point = current;
    }
}

// `q` must be 0..255, a whole turn of the wave. Type 2 rises from 0 to 63, drops to -64 at q 128
// and climbs back to -1. Type 3 is the falling counterpart. Adding 128 before the second remainder
// keeps it positive, as C++ gives negative remainders for negative numbers.
int AutoVibratoWave(int type, int q) {
    switch (type) {
    case 0: return autoVibratoSineTable()[std::size_t(q)];
    case 1: return q >= 128 ? 64 : -64;
    case 2: return (((q / 2 - 64) % 128 + 128) % 128) - 64;
    case 3: return (((-(q / 2) - 64) % 128 + 128) % 128) - 64;
    default: return 0;
    }
}

} // namespace

int PeriodOfNote(const ChannelState& ch, int offset) {
    return notePeriod(noteValue(ch.note, ch.relativeNote, ch.finetune, offset), LinearPeriods());
}

// Writes both the base and the output period, so a bend left in the output by an effect is
// dropped.
void SetPeriod(ChannelState& ch, int period) {
    ch.period = std::clamp(period, 1, 31999);
    ch.outputPeriod = ch.period;
    ch.changes |= kChangeFrequency;
}

void SetVolume(ChannelState& ch, int volume) {
    ch.volume = std::clamp(volume, 0, 64);
    ch.outputVolume = ch.volume;
    ch.changes |= kChangeVolume;
}

void SetPanning(ChannelState& ch, int panning) {
    ch.panning = std::clamp(panning, 0, 255);
    ch.changes |= kChangePanning;
}

void TriggerNote(ChannelState& ch) {
    if (ch.note >= 1 && ch.note <= 96) ch.keyOn = 1;
    const ModuleInstrument* instrument = ch.instrument;
    // The note map has entries for notes 1..96 only, so this test must come before the index
    // below.
    if (!instrument || ch.note < 1 || ch.note > 96) return;
    const std::uint8_t entry = instrument->noteSample[std::size_t(ch.note - 1)];
    if (entry >= instrument->samples.size()) {
        // Nothing to play: the note still ends the one before it.
        ch.sample = nullptr;
        ch.changes = static_cast<std::uint8_t>((ch.changes & ~(kChangeStart | kChangeOffset)) | kChangeStop);
        return;
    }
    ch.sampleNumber = entry;
    ch.sample = &instrument->samples[entry];
    ch.relativeNote = ch.sample->relativeNote;
    ch.finetune = ch.sample->finetune;
    // A slide only sets its target. Without the start bit the sounding voice runs on, though the
    // channel already has the new sample's tuning.
    if (TonePortamentoCell(ch)) {
        ch.tonePortamentoTarget = PeriodOfNote(ch);
        return;
    }
    // A note too low or too high to have a period gives period 0, which sounds nothing.
    ch.period = PeriodOfNote(ch);
    ch.outputPeriod = ch.period;
    ch.changes |= kChangeFrequency | kChangeStart;
}

// ReadCell calls this only for a note that names an instrument and found a sample. Bits 0x04 and
// 0x40 of `waveControl` let vibrato and tremolo carry on across notes instead of starting over.
void NewNoteResets(ChannelState& ch) {
    if (!(ch.waveControl & 0x04)) ch.vibratoPosition = 0;
    if (!(ch.waveControl & 0x40)) ch.tremoloPosition = 0;
    ch.retriggerCounter = 0;
    ch.tremorCounter = 0;
    ch.tremorState = 0;
    const ModuleInstrument* instrument = ch.instrument;
    if (!instrument) return;
    RestartEnvelope(instrument->volumeEnvelope, ch.volumeEnvelope);
    RestartEnvelope(instrument->panningEnvelope, ch.panningEnvelope);
    ch.fadeLevel = 32767;
    // Read again for each such note, because InstrumentStep zeroes the step once a fade has ended.
    ch.fadeoutStep = instrument->fadeout;
    if (instrument->vibratoDepth) {
        ch.autoVibratoPosition = 0;
        if (instrument->vibratoSweep) {
            ch.autoVibratoDepth = 0;
            // Depth 8 with sweep 16 grows by 8 * 256 / 16 = 128 a tick and is full after 16 ticks.
            // A sweep of 0 starts at full depth, which also avoids the division.
            ch.autoVibratoStep = instrument->vibratoDepth * 256 / instrument->vibratoSweep;
        } else {
            ch.autoVibratoDepth = instrument->vibratoDepth * 256;
            ch.autoVibratoStep = 0;
        }
    }
}

// With a volume envelope the note is not cut: InstrumentStep sees `keyOn` at 0, lets the envelope
// pass its sustain point and starts the fadeout. Without one there is nothing to shape a release,
// so the voice stops at once.
void KeyOff(ChannelState& ch) {
    ch.keyOn = 0;
    if (!ch.instrument) {
        ch.changes |= kChangeStop;
    } else if (!(ch.instrument->volumeEnvelope.flags & kEnvelopeOn)) {
        ch.changes |= kChangeStop;
        SetVolume(ch, 0);
    }
}

void InstrumentStep(ChannelState& ch) {
    const ModuleInstrument* instrument = ch.instrument;
    if (!ch.keyOn && instrument) {
        // A fadeout of 1024 takes the level from 32767 to 0 in 32 ticks.
        ch.fadeLevel -= ch.fadeoutStep;
        if (ch.fadeLevel < 0) {
            ch.fadeLevel = 0;
            ch.fadeoutStep = 0;
        }
        ch.changes |= kChangeVolume;
    }

    if (instrument && (instrument->volumeEnvelope.flags & kEnvelopeOn)) {
        StepEnvelope(instrument->volumeEnvelope, ch.volumeEnvelope, ch.keyOn != 0);
        ch.finalVolume = static_cast<int>(std::int64_t(ch.volumeEnvelope.value / 256) * ch.fadeLevel * ch.outputVolume >> 21);
        ch.changes |= kChangeVolume;
    } else {
        ch.finalVolume = ch.outputVolume;
        // An unfaded volume skips the scaling, since 64 * 32767 / 32768 would round down to 63.
        if (ch.fadeLevel != 32767) ch.finalVolume = ch.outputVolume * ch.fadeLevel / 32768;
    }

    if (instrument && (instrument->panningEnvelope.flags & kEnvelopeOn)) {
        StepEnvelope(instrument->panningEnvelope, ch.panningEnvelope, ch.keyOn != 0);
        // The swing is the distance to the nearer edge, so the envelope cannot push far past
        // either side. Panning 64 with height 64 gives 64 + 8192 * 64 * 8 / 65536 = 128, and
        // height 32 leaves the panning alone.
        const int swing = 128 - std::abs(ch.panning - 128);
        const int pan = ch.panning + (ch.panningEnvelope.value - 32 * 256) * swing * 8 / 65536;
        ch.finalPanning = std::clamp(pan, 0, 255);
        ch.changes |= kChangePanning;
    } else {
        if (ch.finalPanning != ch.panning) ch.changes |= kChangePanning;
        ch.finalPanning = ch.panning;
    }

    if (instrument && instrument->vibratoDepth) {
        const int full = instrument->vibratoDepth * 256;
        // The sweep grows only while the key is held; after key off the depth stays where it was.
        if (ch.keyOn && ch.autoVibratoDepth < full) ch.autoVibratoDepth = std::min(full, ch.autoVibratoDepth + ch.autoVibratoStep);
        ch.autoVibratoPosition = static_cast<std::uint8_t>(ch.autoVibratoPosition + instrument->vibratoRate);
        const int wave = AutoVibratoWave(instrument->vibratoType, ch.autoVibratoPosition);
        ch.finalPeriod = std::clamp(ch.outputPeriod + wave * 4 * ch.autoVibratoDepth / 65536, 1, 31999);
        ch.changes |= kChangeFrequency;
    } else {
        ch.finalPeriod = ch.outputPeriod;
    }
}

} // namespace z3::player
