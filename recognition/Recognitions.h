#pragma once
// Recognition off the main thread. The main thread hands over a take and
// its line and gets a ticket; a worker thread recognises takes one at a
// time, in the order given; the main thread asks for a ticket's verdicts on
// a later tick and draws them then. Nothing the worker does touches the clip
// tree. The model is loaded on the worker at the first prepare() or
// submit(), so a run that never recognises anything never loads it; where it
// cannot be loaded, that is said once on stderr and every word comes back
// not judged.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "recognition/LineWords.h"
#include "recognition/Recogniser.h"

namespace recognition {

class Recognitions {
public:
    using Ticket = std::uint64_t;

    Recognitions() = default;
    ~Recognitions();
    Recognitions(const Recognitions&) = delete;
    Recognitions& operator=(const Recognitions&) = delete;

    // Starts loading the model, so that the first take is heard sooner.
    void prepare();
    Ticket submit(std::vector<float> take, std::vector<LineWord> words);
    // The verdicts once they are there; each is handed out once.
    std::optional<std::vector<Heard>> collect(Ticket ticket);
    // The take will not be asked for again: dropped if still waiting.
    void forget(Ticket ticket);
    // Returns once every take handed over has been recognised.
    void waitIdle();

private:
    struct Job {
        Ticket ticket;
        std::vector<float> take;
        std::vector<LineWord> words;
    };
    void startWorker();
    void work();
    std::vector<Heard> recognise(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::map<Ticket, std::vector<Heard>> done_;
    Ticket next_ = 1;
    bool busy_ = false;
    // The take being recognised, and whether it was forgotten meanwhile.
    Ticket current_ = 0;
    bool currentForgotten_ = false;
    bool stopping_ = false;
    std::thread worker_;
    // Used by the worker thread only.
    std::unique_ptr<Recogniser> recogniser_;
    bool unavailable_ = false;
};

}  // namespace recognition
