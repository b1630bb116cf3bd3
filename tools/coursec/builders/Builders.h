#pragma once
// The builders of the package's parts. Each makes the symbols of its part
// under the names the root places:
//   conversation: "txtcon", "mysound" … "mysound4", "persons", "lessontitel",
//                 "conver1", "voc", "shadow", "comparison"
//   grammar:      "grammar"
//   quiz:         "quizehome"
//   recorder:     "Recordd"
//   main screen:  "root" and everything else it places.

#include "tools/coursec/BuildContext.h"

namespace coursec {

void buildConversation(BuildContext& ctx);
void buildGrammar(BuildContext& ctx);
void buildQuiz(BuildContext& ctx);
void buildRecorder(BuildContext& ctx);
void buildMainScreen(BuildContext& ctx);

}  // namespace coursec
