/*
 * Turns a short text into a looping list of key presses and waits, and plays it onto a board.
 * ParseInputScript builds the steps and guarantees at least one wait in any script that has steps.
 * Feed is called once per frame and keeps its place in position and waitLeft, so a copy of a
 * script carries on from the same point.
 */
#include "match/runner/input_script.h"

#include <cctype>
#include <charconv>

#include "match/rules/player_board.h"

namespace z3 {

void InputScript::Feed(PlayerBoard& board) {
    if (steps.empty()) return;
    if (waitLeft > 0) {
        --waitLeft;
        return;
    }
    // Gives every press up to the next wait in a single frame, wrapping round at the end: "L w1 P"
    // gives P and the next L together in frame 2. The guard stops after one full round, even if
    // the list holds no wait.
    for (std::size_t guard = 0; guard < steps.size(); ++guard) {
        const Step& s = steps[position];
        position = (position + 1) % steps.size();
        if (s.press) {
            board.presses.Press(s.action);
            continue;
        }
        // For w3 this leaves 2, so the next presses come in the third frame after this one. A wait
        // of 0 would wrap round to a huge number, which is why the parser refuses it.
        waitLeft = s.frames - 1;  // this frame is the first one of the wait
        break;
    }
}

ScriptParse ParseInputScript(std::string_view text) {
    ScriptParse out;
    InputScript script;
    bool anyWait = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ',') ++end;
        const std::string_view token = text.substr(i, end - i);
        i = end;
        if (token == ".") {
            script.steps.push_back({false, ActLeft, 1});
            anyWait = true;
            continue;
        }
        if (token[0] == 'w' || token[0] == 'W') {
            std::uint32_t frames = 0;
            const auto r = std::from_chars(token.data() + 1, token.data() + token.size(), frames);
            // The whole token must be a number: "w12x" stops at the x and is refused. On an error
            // the returned script stays empty, whatever was read before.
            if (token.size() < 2 || r.ec != std::errc{} || r.ptr != token.data() + token.size() || frames == 0 || frames > 100000) {
                out.error = "bad wait \"" + std::string(token) + "\" (use w1..w100000)";
                return out;
            }
            script.steps.push_back({false, ActLeft, frames});
            anyWait = true;
            continue;
        }
        // Letters may be written together: "LLP" makes three presses with no wait between them, so
        // they fall in the same frame.
        for (char k : token) {
            Action a;
            switch (std::toupper(static_cast<unsigned char>(k))) {
            case 'L': a = ActLeft; break;
            case 'R': a = ActRight; break;
            case 'P': a = ActPermute; break;
            case 'D': a = ActDown; break;
            default:
                out.error = "unknown token \"" + std::string(token) + "\" (use L, R, P, D, wN or .)";
                return out;
            }
            script.steps.push_back({true, a, 0});
        }
    }
    // A script of presses alone gets a wait of one frame at its end, so it plays one full round
    // per frame.
    if (!script.steps.empty() && !anyWait) script.steps.push_back({false, ActLeft, 1});
    out.script = std::move(script);
    return out;
}

} // namespace z3
