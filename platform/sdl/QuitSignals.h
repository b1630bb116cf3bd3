#pragma once
// SIGINT (Ctrl-C) and SIGTERM, taken by the course itself rather than by
// SDL. SDL turns them into its quit event only inside its pump, so an idle
// loop that pumps seldom would notice them late. Here the handler marks the
// signal and writes a byte into a pipe that the loop's sleep watches: a quit
// signal ends the sleep, and the run, at once. A signal that the course was
// started to ignore (a job run with nohup) stays ignored; SDL is asked to
// leave both alone (SDL_HINT_NO_SIGNAL_HANDLERS) before it starts. One at a
// time in a process.

namespace sdl {

class QuitSignals {
public:
    QuitSignals();
    // Puts back the handlers that were there before.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Readable from the first quit signal on; -1 where no pipe could be
    // made (the loop then sees the signal at its next turn).
    int wakeFd() const;
    bool raised() const;
};

}  // namespace sdl
