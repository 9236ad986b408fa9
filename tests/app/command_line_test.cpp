/*
 * Checks the command line parser through its result: options when every argument is accepted,
 * otherwise no options and an error text. The tests cover exact spelling, values given after "="
 * or as the next argument, defaults, and refusals. Nothing is started or opened; only the parsed
 * fields are compared.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace z3 {
namespace {

ParseResult Parse(std::initializer_list<std::string_view> args) { return ParseCommandLine(args); }

TEST(CommandLine, DialogSwitchIsExactAndCaseSensitive) {
    EXPECT_TRUE(Parse({"-options"}).options->showDisplayDialog);
    EXPECT_FALSE(Parse({"-OPTIONS"}).options);
    EXPECT_FALSE(Parse({" -options"}).options);
}

TEST(CommandLine, ValuesInlineOrFollowing) {
    auto r = Parse({"--windowed", "--data", "/d", "--user-dir=/u", "--video", "offscreen",
                    "--audio=wav:out.wav", "--frames", "120", "--fixed-step=16"});
    // Stops here on a refusal, since the lines below dereference the options.
    ASSERT_TRUE(r.options) << r.error;
    // A bare --windowed means scale 2 and must not swallow the --data that follows it.
    EXPECT_EQ(*r.options->windowedScale, 2u);
    EXPECT_EQ(*r.options->dataDir, "/d");
    EXPECT_EQ(*r.options->userDir, "/u");
    EXPECT_EQ(r.options->video, VideoChoice::Offscreen);
    EXPECT_EQ(r.options->audio, AudioChoice::WavFile);
    EXPECT_EQ(r.options->audioWavFile, "out.wav");
    EXPECT_EQ(*r.options->frames, 120u);
    EXPECT_EQ(*r.options->fixedStepMs, 16u);
    EXPECT_EQ(*Parse({"--windowed=3"}).options->windowedScale, 3u);
    EXPECT_EQ(Parse({"--lobby-host=4000"}).options->lobbyHostPort, 4000u);
    // 0 in the field stands for the default port, while a typed --lobby-host=0 is refused below.
    EXPECT_EQ(Parse({"--lobby-host"}).options->lobbyHostPort, 0u) << "the default port";
    EXPECT_EQ(*Parse({"--watch", "Replays/000001.z3r"}).options->watchFile, "Replays/000001.z3r");
    EXPECT_FALSE(Parse({"--watch"}).options) << "a replay file is needed";
    EXPECT_EQ(Parse({"--video=none"}).options->video, VideoChoice::None);
    EXPECT_EQ(Parse({}).options->video, VideoChoice::Window);
}

TEST(CommandLine, WrongArgumentsAreRefused) {
    // Each list breaks one rule: an unknown switch, a missing or empty value, a number that is
    // zero, malformed or too large (70000 is above the last port, 65535), or two switches that
    // exclude each other.
    for (auto bad : std::vector<std::vector<std::string_view>>{
             {"--bogus"}, {"--frames"}, {"--frames", "0"}, {"--frames", "12x"}, {"--windowed=0"},
             {"--windowed=abc"}, {"--video", "x11"}, {"--video"}, {"--audio", "wav:"}, {"--audio", "loud"},
             {"--record", "a", "--replay", "b"}, {"--lobby-host", "--lobby-join", "h"}, {"--data="},
             {"--lobby-host=0"}, {"--lobby-host=70000"}}) {
        auto r = ParseCommandLine(bad);
        EXPECT_FALSE(r.options) << bad.front();
        EXPECT_FALSE(r.error.empty());
    }
}

} // namespace
} // namespace z3
