/*
 * Turns termination signals into a flag that the program polls; the handler only stores a
 * sig_atomic_t, which is async-signal-safe.
 */
#include "platform/termination_signal.h"

#include <csignal>
#include <initializer_list>

namespace z3 {

namespace {
volatile std::sig_atomic_t g_terminate = 0;
extern "C" void OnTerminationSignal(int) { g_terminate = 1; }
} // namespace

void InstallTerminationHandler() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, &OnTerminationSignal);
}

bool TerminationRequested() { return g_terminate != 0; }

} // namespace z3
