#pragma once
// Which words of a line a learner's take lets an offline recogniser hear.
// The recogniser listens only for the line's own words, in their order,
// each of which may be missing, among a loop of other short words that
// soaks up whatever else was said; a word counts as heard when it was
// matched in its place. Words the recogniser has no pronunciation for are
// not judged. One Recogniser serves one thread at a time.

#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/LineWords.h"

namespace recognition {

enum class Heard { NotJudged, Yes, No };

class RecogniserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Recogniser {
public:
    // Loads the acoustic model and the pronouncing dictionary; throws
    // RecogniserError when they are missing or unreadable.
    Recogniser();
    ~Recogniser();
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    // `take` is mono 44.1 kHz; one verdict per word of `words`.
    std::vector<Heard> hear(std::span<const float> take, const std::vector<LineWord>& words);
    // Whether the dictionary holds a pronunciation of the spoken word.
    bool knows(const std::string& spoken);

private:
    bool listenFor(const std::vector<std::string>& slots, const std::set<std::string>& own);
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace recognition
