/*
 * Sits between the collected device events and their use, either writing them out with their frame
 * number or replacing them with recorded ones. Both kinds of start call Stop first, so recording
 * and replay are never on together.
 */
#include "input/input_recorder.h"

namespace z3 {

InputRecorder g_inputRecorder;

RecordingResult InputRecorder::StartRecording(const std::string& path) {
    Stop();
    RecordingResult result;
    // Opened in a local, so a failed open leaves out_ null and Pass writes nothing.
    auto out = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*out) {
        result.message = path + ": cannot write the recording";
        return result;
    }
    *out << "# Zandrel3 input recording\n";
    out_ = std::move(out);
    outPath_ = path;
    result.ok = true;
    return result;
}

RecordingResult InputRecorder::StartReplay(const std::string& path) {
    RecordingResult result = LoadRecording(path);
    // A failed load leaves whatever was running untouched, as Stop is called only in the other
    // overload.
    if (result.ok) StartReplay(result.events);
    return result;
}

void InputRecorder::StartReplay(std::vector<RecordedEvent> events) {
    Stop();
    replay_ = std::move(events);
    next_ = 0;
    replaying_ = true;
}

void InputRecorder::Stop() {
    if (out_) {
        out_->flush();
        out_.reset();
    }
    replaying_ = false;
    replay_.clear();
    next_ = 0;
}

void InputRecorder::Pass(std::vector<DeviceEvent>& events) {
    if (replaying_) {
        // Everything due by now is handed out: with frame_ at 12 and events at 10, 12 and 15, the
        // first two go and next_ waits at the third.
        events.clear();
        while (next_ < replay_.size() && replay_[next_].frame <= frame_) events.push_back(replay_[next_++].event);
        // Also reached when the replay has run out, so real input stays shut out until Stop.
        return;
    }
    if (!out_ || events.empty()) return;
    for (const DeviceEvent& event : events) {
        if (auto line = FormatRecordedEvent({frame_, event})) *out_ << *line << '\n';
    }
    // A crash or a killed run keeps everything up to the last frame.
    out_->flush();
}

} // namespace z3
