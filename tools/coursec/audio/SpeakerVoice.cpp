#include "tools/coursec/audio/SpeakerVoice.h"

#include "tools/coursec/audio/BaseVoice.h"

#include <array>
#include <sstream>
#include <stdexcept>

namespace coursec {

namespace {

constexpr std::array kBaseVoices{
    BaseVoice{"slt", 172, true},
    BaseVoice{"rms", 100, false},
    BaseVoice{"awb", 131, true},
    BaseVoice{"kal16", 95, true},
};

constexpr double kMinPitch = 60;
constexpr double kMaxPitch = 400;
constexpr double kMaxPitchStdDev = 100;
constexpr double kMinStretch = 0.5;
constexpr double kMaxStretch = 2.0;

// Written so that NaN is out of every range.
bool within(double value, double low, double high) { return value >= low && value <= high; }

std::string pitchProblem(const SpeakerVoice& speaker, const BaseVoice& base) {
  if (speaker.pitch == 0) return {};
  std::ostringstream out;
  if (base.followsPitchTarget) {
    if (within(speaker.pitch, kMinPitch, kMaxPitch)) return {};
    out << "pitch " << speaker.pitch << " Hz is outside " << kMinPitch << "-" << kMaxPitch
        << " Hz (0 keeps the voice's own)";
    return out.str();
  }
  const double low = base.ownPitch * kMinShiftRatio;
  const double high = base.ownPitch * kMaxShiftRatio;
  if (within(speaker.pitch, low, high)) return {};
  out << "pitch " << speaker.pitch << " Hz is outside " << low << "-" << high << " Hz, as far as voice "
      << base.name << " can be shifted (0 keeps its own " << base.ownPitch << " Hz)";
  return out.str();
}

std::string pitchStdDevProblem(const SpeakerVoice& speaker, const BaseVoice& base) {
  if (speaker.pitchStdDev == 0) return {};
  std::ostringstream out;
  if (!base.followsPitchTarget) {
    out << "voice " << base.name << " cannot change its pitch movement; pitchStdDev must be 0";
    return out.str();
  }
  if (within(speaker.pitchStdDev, 0, kMaxPitchStdDev)) return {};
  out << "pitchStdDev " << speaker.pitchStdDev << " Hz is outside 0-" << kMaxPitchStdDev << " Hz";
  return out.str();
}

}  // namespace

const BaseVoice* findBaseVoice(std::string_view name) {
  for (const auto& voice : kBaseVoices)
    if (voice.name == name) return &voice;
  return nullptr;
}

const std::vector<std::string>& baseVoiceNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& voice : kBaseVoices) all.emplace_back(voice.name);
    return all;
  }();
  return names;
}

std::string speakerVoiceProblem(const SpeakerVoice& speaker) {
  const BaseVoice* base = findBaseVoice(speaker.voice);
  if (!base) {
    std::string known;
    for (const auto& name : baseVoiceNames()) known += (known.empty() ? "" : ", ") + name;
    return "unknown voice '" + speaker.voice + "' (known: " + known + ")";
  }
  if (auto problem = pitchProblem(speaker, *base); !problem.empty()) return problem;
  if (auto problem = pitchStdDevProblem(speaker, *base); !problem.empty()) return problem;
  if (!within(speaker.stretch, kMinStretch, kMaxStretch)) {
    std::ostringstream out;
    out << "stretch " << speaker.stretch << " is outside " << kMinStretch << "-" << kMaxStretch;
    return out.str();
  }
  return {};
}

void checkSpeakerVoice(const SpeakerVoice& speaker, std::string_view where) {
  if (auto problem = speakerVoiceProblem(speaker); !problem.empty())
    throw std::runtime_error(std::string(where) + ": " + problem);
}

}  // namespace coursec
