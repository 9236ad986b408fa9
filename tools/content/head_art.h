#pragma once
#include "content/match_art.h"
#include "content/pack_output.h"

#include <string>
#include <vector>

namespace z3::content {

// One character's look, from content/art/characters.ini.
struct HeadLook {
    std::string key;
    double skinHue = 0, skinSat = 0.5, skinVal = 0.8;
    std::string shape, eyes, accessory;
    double accentHue = 0;
};

// Expressions of the head animations, in the order of the head-animation table's names.
enum class Expression { Idle, Laugh, Sad, Happy, Refuse, Blink };

bool ReadHeadLooks(const std::string& contentDir, std::vector<HeadLook>& looks, std::string& error);
// One head frame, size x size.
Picture HeadFrame(const HeadLook& look, Expression expression, int frame, int size);

// Animations, parts, selection heads and borders, the credits heads.
bool AddHeadPictures(const std::string& contentDir, PackOutput& out, std::vector<SheetSample>& samples, std::string& error);

} // namespace z3::content
