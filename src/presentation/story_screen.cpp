/*
 * Plays a story whose text lines spiral out of a vortex, climb the screen and spiral back in. A
 * build call fills the main layer with the background, takes the text from g_tables, appends the
 * closing lines and makes one StoryLine for each line. From then on the behaviour pointer drives
 * each line from Wait through Approach and Rise to Recede, and is null once the line has flown.
 * All four stages count their time in steps of timer1, whose delay staggers the starts.
 */
#include "presentation/story_screen.h"

#include <algorithm>
#include <cstdio>

#include "core/angle_math.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "gfx/screen_layers.h"
#include "gfx/text_mesh.h"
#include "gfx/text_object.h"
#include "widgets/scene_pictures.h"

namespace z3 {

namespace {

constexpr std::int32_t kW = 640, kH = 480;
constexpr std::size_t kMaxLines = 48;
constexpr const char* kStoryFont = "FONT-1";
constexpr const char* kMeshPrefix = "VB-STORY-TEXT-";

// One line's flight, in steps of 10 ms: out of the vortex towards the viewer, up across the
// screen, and back into the vortex. Everything that follows the depth is interpolated over it.
constexpr std::uint32_t kStepMs = 10;
constexpr std::uint32_t kLineDelayMs = 1000;
// The way in covers 7500 units at 20 a step: 375 steps, or 3.75 seconds. The way back takes as
// long.
constexpr std::int32_t kFarDepth = 8000, kNearDepth = 500, kDepthStep = 20;
// The climb from 520 to -40 is 560 pixels at one a step, 5.6 seconds. Both ends lie 40 pixels
// outside the screen's height.
constexpr std::int32_t kVortexY = kH / 2, kLowY = kH + 40, kHighY = -40;
constexpr std::int32_t kApproachOpacity = 40;
constexpr std::int32_t kTurns = 2880;  // eight turns on the way in, as many on the way back

// The background: the backdrop, ten turning vortex layers and six rings flying away.
constexpr std::size_t kBackdropRow = 0, kVortexRow = 1, kRingRow = 2;
constexpr int kVortexLayers = 10, kRings = 6;
constexpr std::int32_t kRingNear = -1000, kRingFar = 8000, kRingSpeedPerMs = 10;

class StoryLine : public TextObject {
public:
    static void Wait(ScreenObject& self);
    static void Approach(ScreenObject& self);
    static void Rise(ScreenObject& self);
    static void Recede(ScreenObject& self);
    static void Restart(ScreenObject& self);

    std::uint32_t number = 0;  // in reading order: the line starts number seconds after the build
};

StoryLine& AsLine(ScreenObject& o) { return static_cast<StoryLine&>(o); }

// The from values apply at kFarDepth and the to values at kNearDepth, whichever way the line is
// flying. Halfway in, at depth 4250, Approach gets y 380, opacity 20 and a turn of 1440, which is
// 0 after the modulo.
void FollowDepth(StoryLine& line, std::int32_t fromY, std::int32_t toY, std::int32_t fromOpacity, std::int32_t toOpacity,
                 std::int32_t fromTurn, std::int32_t toTurn) {
    const std::int32_t z = line.posZ.current;
    line.posY.current = LerpClamped(z, kFarDepth, kNearDepth, fromY, toY);
    line.opacity.current = LerpClamped(z, kFarDepth, kNearDepth, fromOpacity, toOpacity);
    line.rotZ.current = LerpClamped(z, kFarDepth, kNearDepth, fromTurn, toTurn) % 360;
}

// Serves both the first start and each repeat, so it has to reset everything a flight changes:
// visibility, place, opacity, turn, timer and behaviour.
void StoryLine::Restart(ScreenObject& self) {
    StoryLine& line = AsLine(self);
    line.visible = false;
    line.Place(kW / 2, kVortexY, kFarDepth);
    line.opacity.Set(0);
    line.rotZ.Set(0);
    line.timer1.accumulated = 0;
    line.timer1.period = kStepMs;
    line.timer1.delay = line.number * kLineDelayMs;
    line.timer1.skipNext = true;
    line.behaviour = &StoryLine::Wait;
}

void StoryLine::Wait(ScreenObject& self) {
    if (self.timer1.Step() == 0) return;
    // The line appears at opacity 0, so it fades in during Approach instead of popping up.
    self.visible = true;
    self.behaviour = &StoryLine::Approach;
}

void StoryLine::Approach(ScreenObject& self) {
    StoryLine& line = AsLine(self);
    const auto n = static_cast<std::int32_t>(line.timer1.Step());
    // A long frame can bring many steps at once; the limit keeps the line from overshooting the
    // depth where Rise takes over.
    line.posZ.current = std::max(line.posZ.current - kDepthStep * n, kNearDepth);
    FollowDepth(line, kVortexY, kLowY, 0, kApproachOpacity, 0, kTurns);
    if (line.posZ.current > kNearDepth) return;
    // The jump from 40 to full opacity comes at kLowY, below the screen's height.
    line.opacity.current = 100;
    line.behaviour = &StoryLine::Rise;
}

void StoryLine::Rise(ScreenObject& self) {
    const auto n = static_cast<std::int32_t>(self.timer1.Step());
    self.posY.current = std::max(self.posY.current - n, kHighY);
    if (self.posY.current > kHighY) return;
    self.behaviour = &StoryLine::Recede;
}

void StoryLine::Recede(ScreenObject& self) {
    StoryLine& line = AsLine(self);
    const auto n = static_cast<std::int32_t>(line.timer1.Step());
    line.posZ.current = std::min(line.posZ.current + kDepthStep * n, kFarDepth);
    // The same mapping as in Approach, but run with growing depth: the line begins at kHighY with
    // opacity 40 and sinks to the vortex while fading to 0.
    FollowDepth(line, kVortexY, kHighY, 0, kApproachOpacity, 0, kTurns);
    if (line.posZ.current < kFarDepth) return;
    line.visible = false;
    // With no behaviour the line stays hidden until Restart gives it one again.
    line.behaviour = nullptr;
}

void AddStoryText(const std::vector<std::string>& lines) {
    // From the last line to the first, so that earlier lines are drawn over later ones.
    for (std::size_t i = lines.size(); i-- > 0;) {
        auto* line = g_layers.overlay.Make<StoryLine>();
        line->number = static_cast<std::uint32_t>(i);
        // Each line needs a mesh name of its own, as several are in flight together. The prefix
        // has 14 characters and the number at most 20, so 40 bytes are enough.
        char mesh[40];
        std::snprintf(mesh, sizeof mesh, "%s%lu", kMeshPrefix, static_cast<unsigned long>(i));
        line->SetFont(kStoryFont);
        line->SetMeshName(mesh);
        CreateTextMesh(mesh, kStoryFont);
        line->centreX = line->centreY = true;
        line->SetText(lines[i]);
        line->exitBehaviour = &StoryLine::Restart;
        StoryLine::Restart(*line);
    }
}

// ---- The background ----

void TurnVortex(ScreenObject& o) {
    // extra1 holds signed degrees per step: 3 for the nearest layer, -1 for the farthest.
    ValueAnimator::AdvanceCyclic(o.rotZ.current, o.timer1.Step(), o.extra1.current, 0, 360);
}

// Takes the lower of two ramps: 50 at depth 500, 100 from 1500 to 3000, 50 again at 5500. It is 0
// at both kRingNear and kRingFar, so a ring's jump from far to near is not seen.
std::int32_t RingOpacity(std::int32_t depth) {
    // Faint as it leaves the viewer, brightest close by, gone in the distance.
    return std::min(LerpClamped(depth, -500, 1500, 0, 100), LerpClamped(depth, kRingFar, 3000, 0, 100));
}

// timer1 has a period of 1 ms here, so n is in milliseconds and a flight over 9000 units lasts 900
// ms.
void FlyRing(ScreenObject& o) {
    const auto n = static_cast<std::int32_t>(o.timer1.Step());
    o.posZ.current += kRingSpeedPerMs * n;
    if (o.posZ.current >= kRingFar) {
        o.posZ.current = kRingNear;
        // How often this runs depends on elapsed time. Drawing from LocalRandom keeps it from
        // using up numbers of MatchRandom.
        o.rotZ.current = static_cast<std::int32_t>(LocalRandom.Next() % 360);
    }
    o.opacity.current = RingOpacity(o.posZ.current);
}

void BuildStoryBackground() {
    ObjectLayer& layer = g_layers.main;
    AddCatalogueTiles(layer, kBackdropRow, "DECORBIS");
    LoadCataloguePicture(kVortexRow, "VORTEX");
    LoadCataloguePicture(kRingRow, "VORTEX-3");
    for (int i = kVortexLayers - 1; i >= 0; --i) {
        ScreenObject* v = layer.Make();
        v->SetImage("VORTEX");
        // Multiplying before dividing spreads the layers evenly in whole numbers: 1000, 1333, 1666
        // and so on up to 4000.
        v->Place(kW / 2, kH / 2, i * 3000 / (kVortexLayers - 1) + 1000);
        v->scale.Set(320);
        v->blendMode = 2;
        // Ten layers add up: each one is faint.
        v->opacity.Set(22);
        v->rotZ.current = i * 36;
        // Neighbouring layers turn against each other, the far ones slowest.
        v->extra1.current = (i % 2 ? -1 : 1) * (1 + (kVortexLayers - i) / 4);
        v->timer1.period = 20;
        v->behaviour = &TurnVortex;
    }
    for (int i = kRings - 1; i >= 0; --i) {
        ScreenObject* ring = layer.Make();
        ring->SetImage("VORTEX-3");
        // Six rings have five gaps, so they start 1800 apart, from -1000 to 8000.
        ring->Place(kW / 2, kH / 2, i * (kRingFar - kRingNear) / (kRings - 1) + kRingNear);
        ring->scale.Set(200);
        ring->blendMode = 2;
        ring->rotZ.current = static_cast<std::int32_t>(LocalRandom.Next() % 360);
        ring->opacity.Set(RingOpacity(ring->posZ.current));
        ring->timer1.period = 1;
        ring->behaviour = &FlyRing;
    }
}

std::vector<std::string> WithClosingLines(std::vector<std::string> lines, bool stage) {
    // Empty lines take their turn like the others, so these three make a pause of three seconds
    // before the closing text.
    lines.insert(lines.end(), 3, std::string());
    if (stage) {
        lines.emplace_back("PREPARE TO");
        lines.emplace_back("FIGHT!");
        lines.emplace_back();
    }
    lines.emplace_back("PRESS ANY KEY");
    lines.emplace_back("TO CONTINUE...");
    // Cuts from the front so that the closing lines survive. A stage story adds 8 lines, so with
    // 41 of its own it reaches 49 and loses its first.
    if (lines.size() > kMaxLines) lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - kMaxLines));
    return lines;
}

template <class Row>
std::vector<std::string> FirstLines(const Row& row, std::int32_t count) {
    // The count comes from the tables; limiting it to the row's size prevents reading past the
    // end, and a negative one gives no lines.
    const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(row.size())));
    return std::vector<std::string>(row.begin(), row.begin() + static_cast<long>(n));
}

} // namespace

std::vector<std::string> StageStoryLines(int character, int part) {
    std::vector<std::string> lines;
    if (character >= 0 && static_cast<std::size_t>(character) < kCharacterCount && part >= 0 &&
        static_cast<std::size_t>(part) < kStoryParts) {
        // The rows are grouped by part, with one row per character in each: character 2 in part 1
        // is row kCharacterCount + 2.
        const std::size_t row = static_cast<std::size_t>(part) * kCharacterCount + static_cast<std::size_t>(character);
        lines = FirstLines(g_tables.storyLine[row], g_tables.storyLineCount[row]);
    }
    return WithClosingLines(std::move(lines), true);
}

// An unknown kind is not an error: it shows the closing lines alone.
std::vector<std::string> FinalStoryLines(int kind) {
    std::vector<std::string> lines;
    if (kind >= 0 && static_cast<std::size_t>(kind) < kEndingCount) {
        const auto k = static_cast<std::size_t>(kind);
        lines = FirstLines(g_tables.endingLine[k], g_tables.endingLineCount[k]);
    }
    return WithClosingLines(std::move(lines), false);
}

void BuildStageStory(int opponentCharacter) {
    BuildStoryBackground();
    // Takes one number from MatchRandom whatever the character, even an unknown one.
    const auto part = static_cast<int>(MatchRandom.Next() % kStoryParts);
    AddStoryText(StageStoryLines(opponentCharacter, part));
}

void BuildFinalStory(int kind) {
    BuildStoryBackground();
    AddStoryText(FinalStoryLines(kind));
}

} // namespace z3
