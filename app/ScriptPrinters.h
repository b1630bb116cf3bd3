#pragma once
// What the script driver prints: the fields of a clip, its labels, the
// sounds heard, and the state of each device service, each in the one
// form that scripts read back with `expect`.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/clips/Stage.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessMicrophone.h"
#include "platform/headless/HeadlessSoundOutput.h"
#include "practice/Recorder.h"

namespace app::printers {

// The fields of `print PATH` for a present clip, in print order.
std::vector<std::pair<std::string, std::string>> clipFields(const clips::Clip& clip);
// What `expect` compares a field against when `print` leaves it out.
std::string absentFieldValue(const std::string& field);

void printClip(std::ostream& out, clips::Stage& stage, const std::string& path);
void printLabels(std::ostream& out, clips::Stage& stage, const std::string& path);
// Every bound frame action ("action SYMBOL FRAME WHO: WHAT") and every
// control that an action wires ("wire PATH WHO: WHAT").
void printActions(std::ostream& out, const clips::Stage& stage);
void printSound(std::ostream& out, clips::Stage& stage);
void printVolume(std::ostream& out, const headless::HeadlessSoundOutput& sound);
void printScreen(std::ostream& out, const headless::HeadlessDevice& device);
void printBrowser(std::ostream& out, const headless::HeadlessDevice& device);
void printMic(std::ostream& out, const headless::HeadlessMicrophone& microphone);
void printRecorder(std::ostream& out, const practice::RecorderStatus& recorder);
void printPlayed(std::ostream& out, const headless::PlayedFrames& played);

}  // namespace app::printers
