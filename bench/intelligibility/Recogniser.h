#pragma once
// Debian's pocketsphinx with its US English model, as a plain listener: the
// general language model, nothing taught about the course.

#include <memory>
#include <span>
#include <string>

struct ps_decoder_s;

namespace intelligibility {

class Recogniser {
public:
    // Throws std::runtime_error when the model cannot be loaded.
    Recogniser();
    ~Recogniser();
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    // What it hears in 44.1 kHz mono speech, as its dictionary spells it.
    std::string hear(std::span<const float> samples);

private:
    ps_decoder_s* decoder_ = nullptr;
};

}  // namespace intelligibility
