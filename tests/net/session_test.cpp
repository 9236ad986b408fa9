/*
 * Runs whole network sessions against each other over loopback UDP in one process and checks what
 * each side logs, stores and signals. Most tests take a connected host and joiner, send messages
 * from one side, often as raw bytes whose first byte is the type, and poll the other side until
 * the effect shows. Where a case needs a peer the game would not produce, a plain socket or a bare
 * ENet connection plays it. Messages between two players arrive in the order they were sent, so
 * several tests send a valid message last and take its arrival as proof that the earlier ones were
 * handled. Events and received values are used up by the call that takes them, so the order of
 * checks matters.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "net/enum_packets.h"
#include "net/wire_messages.h"
#include "net_fixture.h"

namespace z3 {
namespace {

using test::ConnectedPair;
using test::Eventually;
using test::LogHas;
using test::TestSession;

// Covers the plain case the other tests build on: the log lines of both sides, then presence,
// names and options. Presence is polled for because the two sides learn of each other at different
// moments after Connect returns.
TEST(NetSessionLoopback, HostAndJoinShareNamesOptionsAndPresence) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    NetSession& host = pair.host.session;
    NetSession& joiner = pair.joiner.session;
    EXPECT_TRUE(LogHas(pair.host.log, "SESSION CREATED."));
    EXPECT_TRUE(LogHas(pair.joiner.log, "SEARCHING FOR SESSIONS..."));
    EXPECT_TRUE(LogHas(pair.joiner.log, "SESSION JOINED."));
    EXPECT_TRUE(host.IsHost());
    EXPECT_FALSE(joiner.IsHost());

    // Both show the host's name first, and both see the other player.
    ASSERT_TRUE(Eventually([&] { return host.PeerPresentEvent.IsSet() && joiner.PeerPresentEvent.IsSet(); }));
    // One array serves for both comparisons: the host stands at index 0 on either machine, so
    // index 1 is the joiner even on the joiner's own screen.
    const std::array<std::string, 2> names{"HOSTER", "JOINER"};
    EXPECT_EQ(host.DisplayedNames(), names);
    EXPECT_EQ(joiner.DisplayedNames(), names);

    // The joining side plays with the host's options.
    const NetMatchOptions options = joiner.MatchOptions();
    // These values were given to the host alone through its identity, so reading them on the
    // joiner shows that they crossed the wire.
    EXPECT_TRUE(options.tournament);
    EXPECT_TRUE(options.levelLimit);
    EXPECT_FALSE(options.allBonus);
    EXPECT_EQ(options.startSpeed, 7u);
    EXPECT_EQ(options.gameLevel, 3u);
    // 19 arenas mean that stages 0 to 18 are valid, the range the selection test leans on.
    EXPECT_EQ(joiner.ArenaCount(), 19);
}

TEST(NetSessionLoopback, OneSessionAnsweringManySearchesIsListedOnce) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port);
    TestSession searcher(port);
    ASSERT_TRUE(host.session.Host(host.Identity("HOSTER")));
    ASSERT_TRUE(searcher.Find(std::to_string(port)));
    // Several rounds of requests have been answered by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The list is also written while answers come in, so it is read under its lock. The guard is
    // declared after both sessions and is therefore released before they are torn down at the end
    // of the test.
    std::lock_guard guard(searcher.session.hostListLock);
    ASSERT_EQ(searcher.session.hostList.size(), 1u);
    EXPECT_EQ(searcher.session.hostList[0].sessionName, "TEST ROOM");
    EXPECT_EQ(searcher.session.hostList[0].options.version(), PROTOCOL_VERSION);
}

// Walks through the three refusals of Join in the order it checks them: no search made yet, a
// search that lists nothing, and a filled list in which the selection matches no entry. Each
// refusal has its own log line, which tells the cases apart where the return value is false for
// all three.
TEST(NetSessionLoopback, JoinWithoutSearchOrSessionOrSelectionSaysWhy) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession joiner(port);
    EXPECT_FALSE(joiner.session.Join(joiner.Identity("J")));
    EXPECT_TRUE(LogHas(joiner.log, "PLEASE REFRESH SESSIONS!..."));

    ASSERT_TRUE(joiner.session.Search("", ""));  // nobody listens on the port
    {
        std::lock_guard guard(joiner.session.hostListLock);
        // A selection is set although the list is empty, so the next Join must complain of the
        // missing session and not of the selection. The same value stays set for the last case,
        // where it does not name the host that has turned up.
        joiner.session.selectedInstance[0] = 1;  // selected earlier, gone since
    }
    EXPECT_FALSE(joiner.session.Join(joiner.Identity("J")));
    EXPECT_TRUE(LogHas(joiner.log, "NO SESSION TO JOIN!..."));

    TestSession host(port);
    ASSERT_TRUE(host.session.Host(host.Identity("H")));
    // Search is not called again: the one started before the host existed goes on asking, and its
    // list fills once the host answers.
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard guard(joiner.session.hostListLock);
        return !joiner.session.hostList.empty();
    }));
    EXPECT_FALSE(joiner.session.Join(joiner.Identity("J")));
    EXPECT_TRUE(LogHas(joiner.log, "YOU MUST SELECT A SESSION!..."));
}

// A session of another protocol version, answered by a socket of the test's own.
class FakeHost {
public:
    // Binds before the thread starts, so a request sent after construction already finds the port
    // open. The outcome of bind is kept for bound(), because GoogleTest's ASSERT macros cannot be
    // used in a constructor.
    FakeHost(std::uint16_t port, std::uint32_t version) : version_(version) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        bound_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        // Zero seconds and 20000 microseconds: a receive gives up after 20 ms, so the thread gets
        // back to its stop flag even when nobody searches. With a receive that blocked for good,
        // the join in the destructor could hang.
        timeval tv{0, 20000};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        thread_ = std::thread([this] { Answer(); });
    }
    ~FakeHost() {
        // The order matters: raise the flag, wait for the thread, then close the socket. Closing
        // first would leave Answer using a descriptor that is gone or already reused.
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }
    bool bound() const { return bound_; }

private:
    // Runs on the object's own thread until the destructor raises the flag. A receive that times
    // out returns -1 and goes round again, as does a datagram that is no search request.
    void Answer() {
        std::vector<std::uint8_t> buffer(2048);
        while (!stop_) {
            sockaddr_in from{};
            // Set anew for each datagram, because recvfrom overwrites it with the size of the
            // sender's address.
            socklen_t length = sizeof from;
            const ssize_t n = recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n <= 0 || !IsEnumRequest(std::span(buffer.data(), static_cast<std::size_t>(n)))) continue;
            EnumAnswer answer;
            // The instance is the same in each answer, so repeated searches hear of one and the
            // same session.
            answer.instance[0] = 42;
            // The version travels in the second word of the options; this is the field the test
            // varies.
            answer.options.words[1] = version_;
            answer.sessionName = "OLD";
            const auto wire = EncodeEnumAnswer(answer);
            sendto(socket_, wire.data(), wire.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }
    int socket_ = -1;
    bool bound_ = false;
    std::uint32_t version_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(NetSessionLoopback, SessionsOfAnotherVersionCannotBeJoined) {
    const struct {
        // The version counts in tenths, so 30 is shown as 3.0. One case lies below the joiner's
        // 3.1 and one above it: a newer host is refused just like an older one.
        std::uint32_t version;
        const char* line;
    } cases[] = {
        {30, "VERSIONS ERROR : SERVER (3.0) CLIENT (3.1)"},
        {32, "VERSIONS ERROR : SERVER (3.2) CLIENT (3.1)"},
    };
    for (const auto& c : cases) {
        const std::uint16_t port = test::FreeUdpPort();
        FakeHost fake(port, c.version);
        ASSERT_TRUE(fake.bound());
        TestSession joiner(port);
        EXPECT_FALSE(joiner.FindAndJoin("J")) << c.version;
        // FindAndJoin would also return false if the search found nothing. The versions line shows
        // that the session was found and then turned down.
        EXPECT_TRUE(LogHas(joiner.log, c.line)) << c.version;
        EXPECT_FALSE(joiner.session.RemotePresent());
    }
}

// The third player searches on the same port and is turned away at the join. The host's second
// name is checked as well, since a refused player must not overwrite the one already there.
TEST(NetSessionLoopback, AThirdMachineIsRefused) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    TestSession third(pair.port);
    EXPECT_FALSE(third.FindAndJoin("THIRD"));
    EXPECT_TRUE(LogHas(third.log, "CAN'T JOIN THE SESSION!..."));
    // The two players go on undisturbed.
    EXPECT_TRUE(pair.host.session.RemotePresent());
    EXPECT_EQ(pair.host.session.DisplayedNames()[1], "JOINER");
}

// A player of another version that connects all the same (an older game's lobby launch) is
// refused, and the host's log says why: the message stands on both sides, not a wait.
TEST(NetSessionLoopback, AHelloOfAnotherVersionIsRefusedWithTheVersionsLine) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port);
    ASSERT_TRUE(host.session.Host(host.Identity("HOSTER")));
    // Port 0 lets the system pick a free one. Connecting straight through ENet skips the search,
    // where a joiner compares versions, so here the host has to judge by the hello alone.
    auto older = EnetHost::Create({LoopbackEndpoint(0), 1, 1});
    ASSERT_TRUE(older);
    older->Connect(LoopbackEndpoint(port), kConnectMagic);
    std::vector<EnetEvent> events;
    bool said = false, refused = false;
    ASSERT_TRUE(Eventually([&] {
        events.clear();
        // This ENet host has no thread of its own: it connects, sends and hears of the refusal
        // only while Service is called, so each poll has to call it.
        older->Service(5, events);
        for (const EnetEvent& e : events) {
            // The hello can go out only once the connection stands, and `said` keeps it to a
            // single successful send.
            if (e.kind == EnetEventKind::Connected && !said) {
                PlayerHello hello;
                hello.version = 30;
                hello.name = "OLDER";
                said = older->Send(e.peer, 0, EncodeHello(hello));
            }
            refused = refused || e.kind == EnetEventKind::Disconnected;
        }
        return refused;
    }));
    // The host writes its own version first, so the numbers stand the other way round from the
    // line a 3.1 joiner logs about a 3.0 host.
    EXPECT_TRUE(LogHas(host.log, "VERSIONS ERROR : SERVER (3.1) CLIENT (3.0)"));
    EXPECT_FALSE(host.session.RemotePresent());
}

TEST(NetSessionLoopback, AConnectionThatNeverSaysWhoItIsDoesNotKeepTheSlot) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port);
    // Set before Host is called, and short, so that the silent connection is thrown out after 300
    // ms.
    host.session.config.connectTimeoutMs = 300;
    ASSERT_TRUE(host.session.Host(host.Identity("HOSTER")));
    // A bare ENet connection with the game's value that then stays silent.
    auto mute = EnetHost::Create({LoopbackEndpoint(0), 1, 1});
    ASSERT_TRUE(mute);
    mute->Connect(LoopbackEndpoint(port), 0x5A33454E);
    std::vector<EnetEvent> events;
    bool refused = false;
    ASSERT_TRUE(Eventually([&] {
        mute->Service(5, events);
        for (const EnetEvent& e : events) refused = refused || e.kind == EnetEventKind::Disconnected;
        return refused;
    }));
    // The real proof that the slot is free: were the mute connection still holding it, this joiner
    // would be turned away like the third machine above.
    TestSession joiner(port);
    EXPECT_TRUE(joiner.FindAndJoin("JOINER"));
}

TEST(NetSessionLoopback, SelectionsTravelAndOutOfRangeOnesAreIgnored) {
    ConnectedPair pair;
    NetSession& host = pair.host.session;
    NetSession& joiner = pair.joiner.session;
    // The arguments are character, then stage. They are set before anyone connects, so the joiner
    // can get them only from what the host sends on its arrival.
    host.SetLocalSelection(5, 12);
    ASSERT_TRUE(pair.Connect());
    // The host tells an arriving opponent its stage and character.
    ASSERT_TRUE(Eventually([&] { return joiner.TakeReceivedStage() == 12; }));
    ASSERT_TRUE(Eventually([&] { return joiner.TakeReceivedCharacter() == 5; }));
    EXPECT_TRUE(host.TakeNewOpponent());

    auto send = [](NetSession& from, std::vector<std::uint8_t> bytes) { return from.Send(bytes); };
    // Type 6 carries a character and type 7 a stage. 18 is the highest character accepted, the
    // edge next to the 19 refused below.
    ASSERT_TRUE(send(joiner, {6, 18}));
    ASSERT_TRUE(Eventually([&] { return host.TakeReceivedCharacter() == 18; }));
    // 19 arenas offered: stage 19 is out of range; character 19 does not exist; the joining side
    // does not choose the stage.
    send(host, {7, 19});
    send(host, {6, 19});
    send(joiner, {7, 3});
    // A valid stage, sent last by the host. When it arrives, the host's two bad messages have been
    // dealt with, so the empty character check after it means refused and not merely late.
    send(host, {7, 18});
    ASSERT_TRUE(Eventually([&] { return joiner.TakeReceivedStage() == 18; }));
    EXPECT_EQ(joiner.TakeReceivedCharacter(), std::nullopt);
    EXPECT_EQ(host.TakeReceivedStage(), std::nullopt);
}

// Confirmations are counted over the whole session and not kept as a flag for each screen. With a
// flag, a side entering a screen late would wipe the peer's early confirmation and then wait for
// one that never comes again.
TEST(NetSessionLoopback, AConfirmationSentBeforeTheOtherSideReachesTheScreenCounts) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    NetSession& host = pair.host.session;
    NetSession& joiner = pair.joiner.session;
    auto confirm = [](NetSession& side) {
        // Noted before the send, so this side's own count is already right when the peer reacts.
        side.NoteSelectionDoneSent();
        return side.Send(std::vector<std::uint8_t>{8});
    };
    // Player selection: the joining side confirms first, the host then may.
    host.BeginConfirmationScreen();
    joiner.BeginConfirmationScreen();
    EXPECT_FALSE(host.SelectionDoneArrived());
    ASSERT_TRUE(confirm(joiner));
    ASSERT_TRUE(Eventually([&] { return host.SelectionDoneArrived(); }));
    EXPECT_FALSE(joiner.SelectionDoneArrived());
    ASSERT_TRUE(confirm(host));
    ASSERT_TRUE(Eventually([&] { return joiner.SelectionDoneArrived(); }));

    // The joining side reaches the versus screen and confirms before the host gets there.
    joiner.BeginConfirmationScreen();
    EXPECT_FALSE(joiner.SelectionDoneArrived());
    ASSERT_TRUE(confirm(joiner));
    // The total is polled because SelectionDoneArrived can still be true from player selection.
    // The first confirmation belonged to that screen; the second is the one sent ahead for the
    // versus screen.
    ASSERT_TRUE(Eventually([&] { return host.SelectionDoneCount() == 2; }));
    host.BeginConfirmationScreen();
    EXPECT_TRUE(host.SelectionDoneArrived());  // kept, not reset away

    // A new screen on both sides starts with nothing from the peer.
    ASSERT_TRUE(confirm(host));
    ASSERT_TRUE(Eventually([&] { return joiner.SelectionDoneArrived(); }));
    // By now each side has sent two confirmations and received two, so nothing is left over to
    // count for a third screen.
    host.BeginConfirmationScreen();
    joiner.BeginConfirmationScreen();
    EXPECT_FALSE(host.SelectionDoneArrived());
    EXPECT_FALSE(joiner.SelectionDoneArrived());
}

TEST(NetSessionLoopback, ChatLinesAreCutAndDrawable) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    const std::string longText(400, 'x');
    EXPECT_TRUE(pair.joiner.session.SendChat(longText));
    EXPECT_FALSE(pair.joiner.session.SendChat(""));
    EXPECT_TRUE(pair.joiner.session.SendSystemLine("JOINER IS WAITING FOR YOU."));
    // The 400 letters are cut to 250 and turned into capitals. The tag in front is not part of the
    // 250.
    const std::string expected = "<HIM> " + std::string(250, 'X');
    // The system line was sent after the chat, so once it is in the host's log the chat line must
    // be there too and can be checked without polling.
    ASSERT_TRUE(Eventually([&] { return LogHas(pair.host.log, "<SYS> JOINER IS WAITING FOR YOU."); }));
    EXPECT_TRUE(LogHas(pair.host.log, expected));
    EXPECT_TRUE(LogHas(pair.joiner.log, "<YOU> " + std::string(250, 'X')));
    // A system line is not shown on the side that sends it.
    EXPECT_FALSE(LogHas(pair.joiner.log, "<SYS> JOINER IS WAITING FOR YOU."));
}

TEST(NetSessionLoopback, TheSeedIsTakenByTheMainThreadAndReadyAnswersIt) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    NetMessage seed;
    seed.type = NetMessageType::Seed;
    seed.seed = 123456789;
    ASSERT_TRUE(pair.host.session.Send(EncodeNetMessage(seed)));
    ASSERT_EQ(pair.joiner.session.WaitFor(pair.joiner.session.SeedEvent), NetWaitResult::Done);
    EXPECT_EQ(pair.joiner.session.TakeReceivedSeed(), 123456789u);
    // Taking the seed empties it, so one seed cannot start two matches.
    EXPECT_EQ(pair.joiner.session.TakeReceivedSeed(), std::nullopt);
    ASSERT_TRUE(pair.joiner.session.Send(std::vector<std::uint8_t>{3}));
    EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::Done);
    // A successful wait resets the event it waited for. Left set, it would end the next wait for
    // Ready at once.
    EXPECT_FALSE(pair.host.session.PeerReadyEvent.IsSet());
}

TEST(NetSessionLoopback, LeavingEndsTheOtherSidesWaitAsALostPeer) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    std::thread leaver([&] {
        // The pause lets the host get into its wait first, so that the loss has to interrupt a
        // wait already running.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pair.joiner.session.Leave();
    });
    EXPECT_EQ(pair.host.session.WaitFor(pair.host.session.PeerReadyEvent), NetWaitResult::PeerLost);
    leaver.join();
    // The host keeps its session for a new opponent; the names show nobody.
    EXPECT_TRUE(pair.host.session.Connected());
    EXPECT_EQ(pair.host.session.DisplayedNames()[1], "");
    EXPECT_FALSE(pair.host.session.PeerPresentEvent.IsSet());
    // A new opponent may come.
    TestSession again(pair.port);
    EXPECT_TRUE(again.FindAndJoin("AGAIN"));
    EXPECT_TRUE(Eventually([&] { return pair.host.session.DisplayedNames()[1] == "AGAIN"; }));
}

// The counterpart of the test above: a host outlives its opponent, but a joiner has no session
// without its host, so Connected turns false and later sends fail.
TEST(NetSessionLoopback, TheHostLeavingEndsTheJoiningSidesSession) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    pair.host.session.Leave();
    EXPECT_EQ(pair.joiner.session.WaitFor(pair.joiner.session.SeedEvent), NetWaitResult::PeerLost);
    EXPECT_FALSE(pair.joiner.session.Connected());
    EXPECT_FALSE(pair.joiner.session.Send(std::vector<std::uint8_t>{3}));
}

TEST(NetSessionLoopback, AForfeitEndsAWaitAsTheSessionsEnd) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    ASSERT_TRUE(pair.host.session.Send(std::vector<std::uint8_t>{9}));
    EXPECT_EQ(pair.joiner.session.WaitFor(pair.joiner.session.PeerReadyEvent), NetWaitResult::SessionEnded);
    // The wait reported the quit as its result and used up the event, so a following wait does not
    // end on it again.
    EXPECT_FALSE(pair.joiner.session.PeerQuitEvent.IsSet());
}

// A quit sent as the program leaves network play still arrives: the peer scores it as a quit,
// not as a lost connection.
TEST(NetSessionLoopback, AForfeitSentJustBeforeLeavingArrives) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    ASSERT_TRUE(pair.joiner.session.Send(std::vector<std::uint8_t>{9}));
    pair.joiner.session.Leave();
    EXPECT_TRUE(Eventually([&] { return pair.host.session.PeerLostEvent.IsSet(); }));
    // Checked without polling: the quit has to be in place by the time the loss is seen. No wait
    // ran on the host, so neither event has been used up.
    EXPECT_TRUE(pair.host.session.PeerQuitEvent.IsSet());
}

TEST(NetSessionLoopback, AVanishedPeerIsNoticedByTheTimeOut) {
    // The joining side talks through a relay whose cable is then pulled: no goodbye, only silence.
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port);
    // Both sides get a time-out of 1000 before they connect, since each has to notice the silence
    // by itself.
    host.session.config.peerTimeoutMs = 1000;
    ASSERT_TRUE(host.session.Host(host.Identity("HOSTER")));
    test::UdpRelay relay(port, {});
    ASSERT_TRUE(relay.ok());
    relay.Start();
    TestSession joiner(port);
    joiner.session.config.peerTimeoutMs = 1000;
    // The joiner searches on the relay's port instead of the host's, so all its traffic passes
    // through the relay and stops with it.
    ASSERT_TRUE(joiner.FindAndJoin("JOINER", std::to_string(relay.port())));
    ASSERT_TRUE(Eventually([&] { return host.session.RemotePresent(); }));
    relay.Cut();
    EXPECT_TRUE(Eventually([&] { return host.session.PeerLostEvent.IsSet(); }, 8000));
    EXPECT_TRUE(Eventually([&] { return joiner.session.PeerLostEvent.IsSet(); }, 8000));
    EXPECT_FALSE(joiner.session.Connected());
}

TEST(NetSessionLoopback, AFloodOfInputsDropsThePeer) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    const std::vector<std::uint8_t> input{2, 1, 1, 0};
    // The loop sends two inputs more than the queue's bound: with a bound of 10, i would run from
    // 0 to 11, which makes 12. The host takes none of them out, so they pile up until it drops the
    // peer.
    for (std::size_t i = 0; i <= InputQueues::kMostWaiting + 1; ++i) pair.joiner.session.Send(input);
    EXPECT_TRUE(Eventually([&] { return pair.host.session.PeerLostEvent.IsSet(); }));
    EXPECT_FALSE(pair.host.session.RemotePresent());
}

TEST(NetSessionLoopback, DesyncIsSeenOnBothSidesWhenTheHashesDiffer) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    pair.host.session.RecordTurnHash(0, 111);
    pair.joiner.session.RecordTurnHash(0, 111);
    // Turn 0 agrees on both sides and turn 1 differs by one, 222 against 223. Each side records
    // only its own hash, so both can notice only if the hashes are exchanged.
    pair.host.session.RecordTurnHash(1, 222);
    pair.joiner.session.RecordTurnHash(1, 223);
    EXPECT_TRUE(Eventually([&] { return pair.host.session.Desynced() && pair.joiner.session.Desynced(); }));
    pair.host.session.ForgetTurnHashes();
    // Forgetting the hashes clears the verdict too, so a new match does not begin as desynced.
    EXPECT_FALSE(pair.host.session.Desynced());
}

TEST(NetSessionLoopback, GarbageFromThePeerIsIgnored) {
    ConnectedPair pair;
    ASSERT_TRUE(pair.Connect());
    // The list's type is spelled out because entries such as {} give the compiler nothing to
    // deduce from. Among them are an input cut down to its type byte, a character far out of range
    // and a message of 258 bytes.
    for (const std::vector<std::uint8_t>& junk : std::initializer_list<std::vector<std::uint8_t>>{
             {}, {0}, {2}, {4, 1}, {6, 200}, {0x80, 1, 2}, {255, 255, 255, 255}, std::vector<std::uint8_t>(258, 0xFF)}) {
        pair.joiner.session.Send(junk);
    }
    // A valid confirmation closes the row: its arrival shows that the junk before it was read and
    // the connection survived. The checks after it make sure that no character or input slipped
    // through.
    ASSERT_TRUE(pair.joiner.session.Send(std::vector<std::uint8_t>{8}));
    ASSERT_TRUE(Eventually([&] { return pair.host.session.SelectionDoneEvent.IsSet(); }));
    EXPECT_TRUE(pair.host.session.RemotePresent());
    EXPECT_EQ(pair.host.session.TakeReceivedCharacter(), std::nullopt);
    EXPECT_EQ(pair.host.session.queues.RemoteCount(), 0u);
}

TEST(NetSessionLoopback, ALobbyLaunchHostsOrFindsItsHostAndJoins) {
    const std::uint16_t port = test::FreeUdpPort();
    TestSession host(port), joiner(port);
    NetIdentity hostIdentity = host.Identity("HOSTER");
    NetIdentity joinIdentity = joiner.Identity("JOINER");
    hostIdentity.portText = joinIdentity.portText = std::to_string(port);
    // The joining side may start first: it keeps asking until the host is up.
    std::atomic<bool> joined{false};
    // Runs on its own thread because the call does not return until the host is found or the
    // search gives up. The result goes into an atomic, as another thread reads it.
    std::thread joining([&] { joined = joiner.session.StartFromLobby(false, joinIdentity, "127.0.0.1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(host.session.StartFromLobby(true, hostIdentity, ""));
    joining.join();
    EXPECT_TRUE(joined);
    EXPECT_TRUE(host.session.LobbyHosted());
    EXPECT_FALSE(joiner.session.LobbyHosted());
    EXPECT_TRUE(LogHas(host.log, "HOST MANAGEMENT..."));
    for (const std::string line : {"CLIENT MANAGEMENT...", "HOST ADDRESS :", "IP ADDRESS : 127.0.0.1"}) {
        EXPECT_TRUE(LogHas(joiner.log, line)) << line;
    }
    EXPECT_TRUE(LogHas(joiner.log, "IP PORT : " + std::to_string(port)));
    EXPECT_TRUE(Eventually([&] { return host.session.RemotePresent(); }));
}

TEST(NetSessionLoopback, ALobbyLaunchWithoutAHostGivesUp) {
    TestSession joiner(test::FreeUdpPort());
    // Cuts the search for the host to 300 ms, so giving up is quick. The identity names no port
    // here, unlike in the test above, hence the line about the default port.
    joiner.session.config.lobbyEnumTimeoutMs = 300;
    EXPECT_FALSE(joiner.session.StartFromLobby(false, joiner.Identity("J"), "127.0.0.1"));
    EXPECT_TRUE(LogHas(joiner.log, "DEFAULT IP PORT USED."));
    EXPECT_TRUE(LogHas(joiner.log, "CAN'T ENUM SESSIONS !..."));
    EXPECT_FALSE(joiner.session.Connected());
}

} // namespace
} // namespace z3
