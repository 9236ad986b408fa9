/*
 * Runs another program to its end, feeding it bytes on standard input and collecting its standard
 * output, with standard error kept for the failure text. One poll loop serves all three pipes, so
 * neither process can stall on a full pipe while the other waits. Success means a normal exit with
 * status 0.
 */
#include "content/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace z3::content {

namespace {

struct Pipe {
    int read = -1, write = -1;
    bool Open() {
        int ends[2];
        // Close-on-exec leaves the child only its copies on 0, 1 and 2. If it inherited the write
        // end of its own input, it would never see end of file there.
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    // The -1 makes a second close harmless and tells the poll loop that this end is finished.
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

// A program that stops reading early must not kill the generator with SIGPIPE: the signal is
// held back on this thread while we write, and any that came is taken before it is let through.
class HoldBrokenPipe {
public:
    HoldBrokenPipe() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set_, &previous_);
    }
    ~HoldBrokenPipe() {
        // A zero timeout makes sigtimedwait return at once with -1 when no signal is pending,
        // which ends the loop.
        const timespec none{0, 0};
        while (sigtimedwait(&set_, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t set_{}, previous_{};
};

} // namespace

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::uint8_t>& input,
                std::vector<std::uint8_t>& output, std::string& error) {
    output.clear();
    Pipe in, out, err;
    if (!in.Open() || !out.Open() || !err.Open()) {
        error = "cannot make pipes for " + program;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    HoldBrokenPipe hold;
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from that and not from
    // errno.
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = "cannot run " + program + ": " + std::strerror(spawned) + " (scripts/install-deps.sh installs it)";
        return false;
    }
    // Our copies of the child's ends must go: while we held a write end, reading would never reach
    // end of file and the loop below would not finish.
    in.CloseRead();
    out.CloseWrite();
    err.CloseWrite();

    std::string messages;
    std::size_t written = 0;
    // With nothing to send, closing at once gives the program end of file. Otherwise writes must
    // not block, or a large input could hang us here while the child waits for its output to be
    // read.
    if (input.empty()) in.CloseWrite();
    else fcntl(in.write, F_SETFL, fcntl(in.write, F_GETFL) | O_NONBLOCK);
    std::uint8_t buffer[65536];
    // End of file on both outputs ends the loop, even if input is still unsent.
    while (out.read >= 0 || err.read >= 0) {
        pollfd fds[3];
        nfds_t n = 0;
        int outIndex = -1, errIndex = -1, inIndex = -1;
        if (out.read >= 0) { outIndex = int(n); fds[n++] = {out.read, POLLIN, 0}; }
        if (err.read >= 0) { errIndex = int(n); fds[n++] = {err.read, POLLIN, 0}; }
        if (in.write >= 0) { inIndex = int(n); fds[n++] = {in.write, POLLOUT, 0}; }
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event counts, errors included: the write then fails and closes the pipe.
        if (inIndex >= 0 && fds[inIndex].revents) {
            const ssize_t k = write(in.write, input.data() + written, input.size() - written);
            if (k > 0) written += std::size_t(k);
            if (k < 0 && errno != EAGAIN && errno != EINTR) in.CloseWrite(); // the program stopped reading
            else if (written == input.size()) in.CloseWrite();
        }
        for (auto [index, pipe] : {std::pair{outIndex, &out}, std::pair{errIndex, &err}}) {
            if (index < 0 || !fds[index].revents) continue;
            const ssize_t k = read(pipe->read, buffer, sizeof buffer);
            if (k > 0) {
                // Past 4096 bytes, error text is still read but dropped, so the child never blocks
                // on it.
                if (pipe == &out) output.insert(output.end(), buffer, buffer + k);
                else if (messages.size() < 4096) messages.append(reinterpret_cast<const char*>(buffer), std::size_t(k));
            } else if (k == 0 || (errno != EAGAIN && errno != EINTR)) {
                pipe->CloseRead();
            }
        }
    }
    // A child may close its outputs yet still read input; without this end of file, the wait below
    // could last forever.
    in.CloseWrite();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure too, and output may then hold partial data.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r')) messages.pop_back();
        error = program + " failed" + (messages.empty() ? std::string() : ": " + messages);
        return false;
    }
    return true;
}

} // namespace z3::content
