#include "content/generator.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace z3::content {
namespace {

// A damaged or incomplete source tree is refused with a message naming what is wrong.
TEST(Generator, RefusesIncompleteSources) {
    test::TempDir dir;
    struct Case { const char* file; const char* bytes; const char* message; };
    const Case cases[] = {
        {nullptr, nullptr, "TEXTE"},
        {"TEXTE/SfxInfo.ini", "CLICK#\n", "characters.ini"},
        {"art/characters.ini", "KORVA#15#55#62#SQUARE#NARROW#SCAR#5#\n", "19 characters"},
    };
    for (const Case& c : cases) {
        if (c.file) dir.write(c.file, c.bytes);
        PackOutput out;
        std::string error;
        EXPECT_FALSE(GeneratePack({dir.path().string(), ""}, out, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace z3::content
