/*
 * Turns SIGINT and SIGTERM into a flag and a readable pipe end. The constructor clears the flag
 * and makes the pipe before it installs the handler, and the destructor puts the old handlers back
 * before it closes the pipe. The state is file-wide because a signal handler is given no object.
 */
#include "platform/sdl/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace sdl {

namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t raisedFlag = 0;
int pipeEnds[2] = {-1, -1};
struct sigaction before[2];
bool installed[2] = {false, false};

extern "C" void onQuitSignal(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    raisedFlag = 1;
    if (pipeEnds[1] >= 0) {
        const char byte = 1;
        // Full or not, the pipe is readable: one byte is enough.
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    }
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals() {
    raisedFlag = 0;
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    for (int i = 0; i < 2; ++i) {
        // Only a signal still at its default is taken; for others installed[i] stays false and the
        // destructor leaves them alone.
        if (sigaction(quitSignals[i], nullptr, &before[i]) != 0 || before[i].sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = &onQuitSignal;
        sigemptyset(&action.sa_mask);
        // Other calls go on; the loop's sleep ends (ppoll is never restarted).
        action.sa_flags = SA_RESTART;
        installed[i] = sigaction(quitSignals[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals() {
    for (int i = 0; i < 2; ++i)
        if (installed[i]) sigaction(quitSignals[i], &before[i], nullptr);
    installed[0] = installed[1] = false;
    for (int& end : pipeEnds) {
        if (end >= 0) close(end);
        end = -1;
    }
}

int QuitSignals::wakeFd() const { return pipeEnds[0]; }

bool QuitSignals::raised() const { return raisedFlag != 0; }

}  // namespace sdl
