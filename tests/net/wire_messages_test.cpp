/*
 * Compares encoders, parsers and text helpers of the network code with literal bytes and expected
 * values, so a change to the wire layout fails here even when both directions still agree with
 * each other. Game messages start with a type byte, and multi-byte numbers travel lowest byte
 * first. The hello and the enumeration answer are instead refused when their size is wrong, and
 * session options pass through four 32-bit words. The cases share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/enum_packets.h"
#include "net/net_session.h"
#include "net/net_text.h"
#include "net/network_log.h"
#include "net/session_options.h"
#include "net/wire_messages.h"

namespace z3 {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WireMessages, EachTypeIsReadOnlyAtItsSizeAndWithinItsRange) {
    struct Case {
        Bytes bytes;
        bool accepted;
    };
    // The first byte picks the type, and with it the size needed and the range of the value that
    // follows. The size is a minimum, and the range cases sit on both sides of the limit:
    // character 18 and stage 19 pass, one higher fails.
    const Case cases[] = {
        {{}, false},
        {{2, 10, 3}, false},                 // Input one byte short
        {{2, 10, 3, 0x81}, true},
        {{2, 10, 3, 0x81, 99}, true},        // longer than its size: the rest is not read
        {{3}, true},                         // Ready
        {{4, 1, 2, 3}, false},               // Seed short
        {{4, 1, 2, 3, 4}, true},
        {{5, 0, 0, 0, 0}, false},            // no type 5
        {{6, 18}, true},
        {{6, 19}, false},                    // character 19 does not exist
        {{7, 19}, true},
        {{7, 20}, false},                    // no stage 20
        {{8}, true},
        {{9}, true},
        {{10, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, false},
        {{10, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
        {{11}, true},                        // StillHere
        {{12}, false},
        {{0x80}, false},                     // the hello is not a game message
        {Bytes(257, 1), false},              // Chat one byte short
    };
    for (const Case& c : cases) {
        // An empty case has no first byte to index, so the failure text shows -1 for it. The
        // conditional also turns the byte into an int, so it prints as a number and not as a
        // character.
        EXPECT_EQ(ParseNetMessage(c.bytes).has_value(), c.accepted)
            << "type " << (c.bytes.empty() ? -1 : c.bytes[0]) << " size " << c.bytes.size();
    }
}

TEST(WireMessages, EncodedMessagesHaveTheirTableSizesAndReadBack) {
    NetMessage seed;
    seed.type = NetMessageType::Seed;
    seed.seed = 0xA1B2C3D4;
    EXPECT_EQ(EncodeNetMessage(seed), (Bytes{4, 0xD4, 0xC3, 0xB2, 0xA1}));

    NetMessage hash;
    hash.type = NetMessageType::StateHash;
    hash.turn = 77;
    // Eight different bytes make a swapped or lost half show. The 13 bytes expected below are 1
    // for the type, 4 for the turn and 8 for the hash.
    hash.hash = 0x0123456789ABCDEFull;
    const Bytes wire = EncodeNetMessage(hash);
    ASSERT_EQ(wire.size(), 13u);
    const auto back = ParseNetMessage(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->turn, 77u);
    EXPECT_EQ(back->hash, 0x0123456789ABCDEFull);

    // A quit names the frame it was scored at; one without it (an older game's) is still a quit.
    NetMessage quit;
    quit.type = NetMessageType::Forfeit;
    quit.frame = 735;
    // 735 is 0x2DF, so 0xDF goes first and 0x02 second: 223 + 2 * 256.
    EXPECT_EQ(EncodeNetMessage(quit), (Bytes{9, 0xDF, 0x02, 0, 0}));
    ASSERT_TRUE(ParseNetMessage(Bytes{9, 0xDF, 0x02, 0, 0}));
    EXPECT_EQ(ParseNetMessage(Bytes{9, 0xDF, 0x02, 0, 0})->frame, 735u);
    ASSERT_TRUE(ParseNetMessage(Bytes{9}));
    EXPECT_EQ(ParseNetMessage(Bytes{9})->frame, 0u);
    // Two of the four frame bytes are not enough: the message still counts as a quit, but its
    // frame reads as 0 instead of a number built from part of the field.
    EXPECT_EQ(ParseNetMessage(Bytes{9, 1, 2})->frame, 0u);

    // The messages hold nothing but their type, because the size must not depend on the content: a
    // Chat with no text still fills its whole fixed block.
    for (auto type : {NetMessageType::Ready, NetMessageType::SelectionDone,
                      NetMessageType::Character, NetMessageType::Stage, NetMessageType::Input, NetMessageType::Chat}) {
        NetMessage m;
        m.type = type;
        EXPECT_EQ(EncodeNetMessage(m).size(), MessageSize(type));
    }
}

TEST(WireMessages, InputFiguresAbove255AreSentAs255) {
    NetMessage input;
    input.type = NetMessageType::Input;
    // Both figures must stop at the top of their byte. Cut to eight bits, 300 would arrive as 44
    // and 1000 as 232, which look like good values.
    input.frameMs = 300;
    input.latency = 1000;
    input.keyFlags = 0x5A;
    EXPECT_EQ(EncodeNetMessage(input), (Bytes{2, 255, 255, 0x5A}));
    input.frameMs = 17;
    input.latency = 255;
    EXPECT_EQ(EncodeNetMessage(input), (Bytes{2, 17, 255, 0x5A}));
}

TEST(WireMessages, KeyFlagsPutTheSecondSampleHighAndPermuteFirst) {
    KeySamples samples{};
    samples[0] = {1, 0, 0, 0};  // first PERMUTE
    samples[1] = {0, 0, 0, 1};  // second RIGHT
    // Key k of sample s lands on bit 4 * s + 3 - k. The first sample's key 0 gives bit 3 (0x08)
    // and the second sample's key 3 gives bit 4 (0x10).
    EXPECT_EQ(PackKeyFlags(samples), 0x08 | 0x10);
    samples[0] = {0, 1, 1, 0};
    samples[1] = {1, 0, 0, 0};
    EXPECT_EQ(PackKeyFlags(samples), 0x04 | 0x02 | 0x80);
    // Going through all 256 bytes shows that each of the eight bits has a place of its own and
    // survives both directions.
    for (int flags = 0; flags < 256; ++flags) {
        EXPECT_EQ(PackKeyFlags(UnpackKeyFlags(static_cast<std::uint8_t>(flags))), flags);
    }
}

TEST(WireMessages, ChatTextEndsAtItsFirstNulOrAt256Characters) {
    Bytes wire(258, 0);
    wire[0] = 1;
    // The fill also covers index 257, the place of the terminator, so the parser has to stop by
    // count and not by finding a zero.
    for (std::size_t i = 1; i < wire.size(); ++i) wire[i] = 'A';
    auto m = ParseNetMessage(wire);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, std::string(256, 'A'));  // no NUL at all: cut at 256

    // The text starts at index 1, so a zero at index 6 leaves the five characters at 1 to 5; the
    // 'A's after it must not come back.
    wire[6] = 0;
    m = ParseNetMessage(wire);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "AAAAA");

    NetMessage chat;
    chat.type = NetMessageType::Chat;
    chat.text = std::string(300, 'B');
    const Bytes sent = EncodeNetMessage(chat);
    ASSERT_EQ(sent.size(), 258u);
    EXPECT_EQ(sent[256], 'B');
    EXPECT_EQ(sent[257], 0);  // 256 characters and their terminator
}

TEST(WireMessages, PeerTextKeepsOnlyWhatTheFontDraws) {
    EXPECT_EQ(DrawableText("hello, World!", 256), "HELLO, WORLD!");
    EXPECT_EQ(DrawableText("tab\there\x01\xFF~", 256), "TABHERE");
    // The explicit length carries the NUL and the letters behind it into the string; built from
    // the bare literal, it would end at "ab" and test nothing.
    EXPECT_EQ(DrawableText(std::string("ab\0cd", 5), 256), "AB");
    EXPECT_EQ(DrawableText("abcdef", 3), "ABC");
}

TEST(WireMessages, HelloRoundTripsAndRefusesAnyOtherSize) {
    PlayerHello hello;
    hello.host = true;
    hello.name = "Rikki the fastest courier in the whole sector";
    hello.options = MakeSessionOptions({true, false, true, 9, 4}, true);
    const Bytes wire = EncodeHello(hello);
    ASSERT_EQ(wire.size(), kHelloSize);
    const auto back = ParseHello(wire);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->host);
    EXPECT_EQ(back->name, "RIKKI THE FASTEST COURIER IN TH");  // 31 characters, drawable
    EXPECT_EQ(back->options.words, hello.options.words);
    // Unlike a game message, which may be longer than its size, a hello must match its size
    // exactly in both directions.
    EXPECT_FALSE(ParseHello(Bytes(wire.begin(), wire.end() - 1)));
    Bytes longer = wire;
    longer.push_back(0);
    EXPECT_FALSE(ParseHello(longer));
}

TEST(SessionOptionsWords, MatchOptionsPackIntoWordZero) {
    const NetMatchOptions all{true, true, true, 9, 4};
    // The three switches take bits 0 to 2, the speed starts at bit 3 and the level at bit 7: 1 + 2
    // + 4 + 72 + 512 = 591.
    EXPECT_EQ(PackMatchOptions(all), 1u | 2u | 4u | 9u << 3 | 4u << 7);
    const NetMatchOptions back = UnpackMatchOptions(PackMatchOptions(all));
    EXPECT_TRUE(back.tournament && back.levelLimit && back.allBonus);
    EXPECT_EQ(back.startSpeed, 9u);
    EXPECT_EQ(back.gameLevel, 4u);
    // A word packed by someone else may hold speeds and levels the game does not have.
    EXPECT_FALSE(UnpackMatchOptions(15u << 3).InRange());
    // Unpacking hands such values on as they are, so a caller has to ask InRange before using
    // options that came from a peer.
    EXPECT_FALSE(UnpackMatchOptions(7u << 7).InRange());

    const SessionOptions s = MakeSessionOptions(all, true);
    EXPECT_EQ(s.version(), PROTOCOL_VERSION);
    EXPECT_TRUE(s.extraStage());
    EXPECT_EQ(s.words[3], 1u);
    const auto bytes = SessionOptionsBytes(s);
    // Each word takes four bytes, so byte 4 is the lowest byte of word 1. That is why the
    // five-byte block below still yields the whole version.
    EXPECT_EQ(bytes[4], PROTOCOL_VERSION);  // little-endian version
    EXPECT_EQ(SessionOptionsFromBytes(bytes).words, s.words);
    // A shorter block leaves zero bytes.
    EXPECT_EQ(SessionOptionsFromBytes(std::span(bytes).first(5)).words, (std::array<std::uint32_t, 4>{s.words[0], PROTOCOL_VERSION, 0, 0}));
}

TEST(SessionOptionsWords, VersionsReadAsTensDotUnits) {
    EXPECT_EQ(VersionText(30), "3.0");
    EXPECT_EQ(VersionText(29), "2.9");
    EXPECT_EQ(VersionText(31), "3.1");
    EXPECT_EQ(VersionText(125), "12.5");
}

TEST(EnumPackets, AnswersOfTheWrongSizeFormatOrGameAreDropped) {
    EnumAnswer answer;
    answer.instance[0] = 7;
    answer.options = MakeSessionOptions({}, false);
    answer.sessionName = "friday night";
    const Bytes wire = EncodeEnumAnswer(answer);
    ASSERT_EQ(wire.size(), kEnumPacketSize);
    const auto back = ParseEnumAnswer(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->instance, answer.instance);
    EXPECT_EQ(back->sessionName, "FRIDAY NIGHT");

    EXPECT_FALSE(ParseEnumAnswer(Bytes(wire.begin(), wire.end() - 1)));
    // Flipping all bits of one byte in a fresh copy guarantees a changed value, and a refusal can
    // then be blamed on that byte alone.
    for (std::size_t at : {0u, 4u, 5u, 8u, 23u}) {  // magic, kind, packet format, game
        Bytes broken = wire;
        broken[at] ^= 0xFF;
        EXPECT_FALSE(ParseEnumAnswer(broken)) << "byte " << at;
    }
    // A request is not an answer and the other way round; both are the same size.
    EXPECT_TRUE(IsEnumRequest(EncodeEnumRequest()));
    EXPECT_FALSE(IsEnumRequest(wire));
    EXPECT_FALSE(ParseEnumAnswer(EncodeEnumRequest()));
    EXPECT_EQ(EncodeEnumRequest().size(), wire.size());
}

TEST(PortText, EmptyNotANumberOrAMultipleOf65536GivesTheDefault) {
    // Leading digits are read and the number is cut to 16 bits: 65537 becomes 1 and 99999 becomes
    // 99999 - 65536 = 34463. A result of 0 means no port, so 65536 and 131072 fall back to the
    // default just like text without digits.
    const struct {
        const char* text;
        std::uint16_t port;
    } cases[] = {
        {"", 2302}, {"abc", 2302}, {"65536", 2302}, {"131072", 2302}, {"0", 2302},
        {"2303", 2303}, {" 4000", 4000}, {"4000x", 4000}, {"65537", 1}, {"99999", 34463},
    };
    for (const auto& c : cases) EXPECT_EQ(PortFromText(c.text, 2302), c.port) << '"' << c.text << '"';
}

TEST(NetworkLogLines, TheBoxShowsTheLastSixLines) {
    NetworkLog log;
    for (int i = 1; i <= 9; ++i) log.Append("LINE " + std::to_string(i));
    const auto box = log.LastLines(6);
    ASSERT_EQ(box.size(), 6u);
    EXPECT_EQ(box.front(), "LINE 4");
    EXPECT_EQ(box.back(), "LINE 9");
    NetworkLog few;
    for (int i = 1; i <= 3; ++i) few.Append("LINE " + std::to_string(i));
    // With fewer lines than asked for, the result is shorter; it is not padded to six.
    EXPECT_EQ(few.LastLines(6), (std::vector<std::string>{"LINE 1", "LINE 2", "LINE 3"}));
    // A flood of chat lines keeps a bounded log.
    for (int i = 0; i < 1000; ++i) log.Append("FLOOD");
    EXPECT_EQ(log.Lines().size(), NetworkLog::kKeptLines);
}

} // namespace
} // namespace z3
