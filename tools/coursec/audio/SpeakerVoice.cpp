#include "tools/coursec/audio/VoiceSpec.h"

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

std::string pitchProblem(const VoiceSpec& spec, const BaseVoice& base) {
  if (spec.pitch == 0) return {};
  std::ostringstream out;
  if (base.followsPitchTarget) {
    if (within(spec.pitch, kMinPitch, kMaxPitch)) return {};
    out << "pitch " << spec.pitch << " Hz is outside " << kMinPitch << "-" << kMaxPitch
        << " Hz (0 keeps the voice's own)";
    return out.str();
  }
  const double low = base.ownPitch * kMinShiftRatio;
  const double high = base.ownPitch * kMaxShiftRatio;
  if (within(spec.pitch, low, high)) return {};
  out << "pitch " << spec.pitch << " Hz is outside " << low << "-" << high << " Hz, as far as voice "
      << base.name << " can be shifted (0 keeps its own " << base.ownPitch << " Hz)";
  return out.str();
}

std::string pitchStdDevProblem(const VoiceSpec& spec, const BaseVoice& base) {
  if (spec.pitchStdDev == 0) return {};
  std::ostringstream out;
  if (!base.followsPitchTarget) {
    out << "voice " << base.name << " cannot change its pitch movement; pitchStdDev must be 0";
    return out.str();
  }
  if (within(spec.pitchStdDev, 0, kMaxPitchStdDev)) return {};
  out << "pitchStdDev " << spec.pitchStdDev << " Hz is outside 0-" << kMaxPitchStdDev << " Hz";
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

std::string voiceSpecProblem(const VoiceSpec& spec) {
  const BaseVoice* base = findBaseVoice(spec.voice);
  if (!base) {
    std::string known;
    for (const auto& name : baseVoiceNames()) known += (known.empty() ? "" : ", ") + name;
    return "unknown voice '" + spec.voice + "' (known: " + known + ")";
  }
  if (auto problem = pitchProblem(spec, *base); !problem.empty()) return problem;
  if (auto problem = pitchStdDevProblem(spec, *base); !problem.empty()) return problem;
  if (!within(spec.stretch, kMinStretch, kMaxStretch)) {
    std::ostringstream out;
    out << "stretch " << spec.stretch << " is outside " << kMinStretch << "-" << kMaxStretch;
    return out.str();
  }
  return {};
}

void checkVoiceSpec(const VoiceSpec& spec, std::string_view where) {
  if (auto problem = voiceSpecProblem(spec); !problem.empty())
    throw std::runtime_error(std::string(where) + ": " + problem);
}

}  // namespace coursec
