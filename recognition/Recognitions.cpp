/*
 * Passes takes through a queue to one worker thread. submit() queues a job and wakes the worker,
 * which recognises it with the mutex released and files the verdicts under the ticket until
 * collect() or forget() removes them. The queue, results and progress flags are shared between
 * threads, so they are read and changed under the mutex.
 */
#include "recognition/Recognitions.h"

#include <iostream>

namespace recognition {

// Waiting jobs are dropped, but a model load or recognition under way runs to its end before
// join() returns.
Recognitions::~Recognitions() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Called with mutex_ held, so two callers cannot both find no worker and start one each.
void Recognitions::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void Recognitions::prepare() {
    std::lock_guard lock(mutex_);
    startWorker();
}

Recognitions::Ticket Recognitions::submit(std::vector<float> take, std::vector<LineWord> words) {
    std::lock_guard lock(mutex_);
    startWorker();
    const Ticket ticket = next_++;
    jobs_.push_back(Job{ticket, std::move(take), std::move(words)});
    wake_.notify_all();
    return ticket;
}

std::optional<std::vector<Heard>> Recognitions::collect(Ticket ticket) {
    std::lock_guard lock(mutex_);
    const auto it = done_.find(ticket);
    if (it == done_.end()) return std::nullopt;
    std::vector<Heard> verdicts = std::move(it->second);
    done_.erase(it);
    return verdicts;
}

void Recognitions::forget(Ticket ticket) {
    std::lock_guard lock(mutex_);
    done_.erase(ticket);
    // A take in hand is not interrupted; this flag makes work() discard its verdicts. Tickets
    // start at 1, so an idle current_ of 0 matches no issued ticket.
    if (ticket == current_) currentForgotten_ = true;
    std::erase_if(jobs_, [ticket](const Job& job) { return job.ticket == ticket; });
}

void Recognitions::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Recognitions::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!recogniser_ && !unavailable_) {
            busy_ = true;
            lock.unlock();
            try {
                recogniser_ = std::make_unique<Recogniser>();
            } catch (const RecogniserError& e) {
                std::cerr << "course: " << e.what() << "; words heard are not shown\n";
                unavailable_ = true;
            }
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock that took the job off the queue, so waitIdle() does not return
        // while this take is in hand.
        busy_ = true;
        current_ = job.ticket;
        currentForgotten_ = false;
        lock.unlock();
        std::vector<Heard> verdicts = recognise(job);
        lock.lock();
        if (!currentForgotten_) done_[job.ticket] = std::move(verdicts);
        current_ = 0;
        busy_ = false;
        idle_.notify_all();
    }
}

std::vector<Heard> Recognitions::recognise(const Job& job) {
    if (!recogniser_) return std::vector<Heard>(job.words.size(), Heard::NotJudged);
    return recogniser_->hear(job.take, job.words);
}

}  // namespace recognition
