#include "match/scene/match_banners.h"

#include <algorithm>
#include <string>

#include "match/rules/match.h"
#include "match/scene/scene_filter.h"
#include "match/scene/scene_layout.h"

namespace z3 {

namespace {

constexpr int kTrailLifeMs = 320;
constexpr int kDigitGlyph = 26;   // '0' among FONT-1's characters
constexpr int kEndBannerY = 295;
constexpr int kEndBannerScale = 55;
// The count sits in the plate's dark well: 96 of the plate's 140 rows down, at the plate's scale.
constexpr int kCountBelowCentre = (96 - 140 / 2) * kEndBannerScale / 100;

// The banners live as long as the match: a behaviour keeps the overlay's purge away from them.
void Stay(ScreenObject&) {}

} // namespace

MatchBanners::MatchBanners(const Match& match) : match_(&match) { behaviour.fn = &Stay; }

void MatchBanners::Update() {
    static const std::string kStart = "VB-START-OF-GAME1", kCover = "GAME-DAMIER-BACKGROUND", kDigits = "FONT-1";
    static const std::string kEnd[2] = {"VB-END-OF-GAME1", "VB-END-OF-GAME2"}, kWon = "VB-END-OF-GAME3";
    const Match& m = *match_;
    const StartBanner& s = m.banner;
    const int delta = static_cast<int>(m.frameDelta);
    world_.Begin();
    flat_.Begin();

    // Each trail step of the rules leaves a ghost at the depth the banner has reached.
    for (int i = 0; i < trailCount_; ++i) trails_[static_cast<std::size_t>(i)].age += delta;
    while (trailCount_ > 0 && trails_[0].age >= kTrailLifeMs) {
        std::rotate(trails_.begin(), trails_.begin() + 1, trails_.begin() + trailCount_);
        --trailCount_;
    }
    for (; trailsSeen_ < s.trailSprites; ++trailsSeen_) {
        if (trailCount_ == static_cast<int>(trails_.size())) {
            std::rotate(trails_.begin(), trails_.begin() + 1, trails_.end());
            --trailCount_;
        }
        trails_[static_cast<std::size_t>(trailCount_++)] = {s.depth, 0, s.trailAngle + trailsSeen_ * 23};
    }
    for (int i = 0; i < trailCount_; ++i) {
        const Trail& t = trails_[static_cast<std::size_t>(i)];
        ScreenObject& o = world_.Take(kStart, 0, kScreenW / 2, kScreenH / 2);
        o.screenSpace = false;
        o.posZ.Set(t.depth);
        // Ghosts sway a little either way of the banner, fading as they go.
        o.rotZ.Set((t.angle % 31) - 15);
        o.opacity.Set(s.opacity * (kTrailLifeMs - t.age) / kTrailLifeMs / 4);
        o.blendMode = 2;
        ApplyArenaFilter(o, kRowStartBanner);
    }
    if (s.visible) {
        ScreenObject& o = world_.Take(kStart, 0, kScreenW / 2, kScreenH / 2);
        o.screenSpace = false;
        o.posZ.Set(s.depth);
        o.opacity.Set(s.opacity);
        ApplyArenaFilter(o, kRowStartBanner);
    }

    for (const PlayerBoard& b : m.boards) {
        const int side = b.side == 0 ? 0 : 1;
        const BoardBackground& bg = b.playfield.boardBackground;
        if (bg.visible) {
            // The cover lights the winner's grid (added) or darkens the loser's (subtracted).
            ScreenObject& o = flat_.Take(kCover, 0, kBoardX[side], kBoardY);
            o.blendMode = bg.blendMode;
            o.brightness.Set(bg.level);
        }
        const EndBanner& e = b.playfield.endBanner;
        if (e.visible) {
            const int cx = kBoardX[side] + kFieldWidth / 2;
            // A board that won by the level limit counts down under its own plate, not GAME OVER.
            ScreenObject& plate = flat_.Take(b.won ? kWon : kEnd[side], 0, cx, kEndBannerY);
            plate.scale.Set(kEndBannerScale);
            ApplyArenaFilter(plate, kRowEndBanner);
            ScreenObject& digit = flat_.Take(kDigits, kDigitGlyph + std::clamp(e.text - '0', 0, 9), cx, kEndBannerY + kCountBelowCentre);
            digit.opacity.Set(e.level);
            digit.scale.Set(100 + (100 - e.level) / 2);
        }
    }
}

void MatchBanners::Draw() {
    world_.Draw();
    flat_.Draw();
}

} // namespace z3
