#pragma once
// The real course, and the conversation built from it, made once a test
// process. Speech comes from a cache that outlives the run; test processes
// that start together take turns, so the sentences are synthesised once.

#include "platform/clips/Library.h"
#include "tools/coursec/CourseData.h"
#include "tools/coursec/builders/ConversationSpeech.h"

namespace coursec::test {

const CourseData& realCourse();
BuildOptions speechOptions();

// The real course's speech, from the shared cache.
const conversation::ConversationSpeech& realSpeech();

// The conversation's clips without the tracks, finished under a stand-in
// root that places them.
const clips::Library& conversationClips();

// The whole conversation, tracks included, from buildConversation.
const clips::Library& wholeConversation();

const clips::Symbol& symbolNamed(const clips::Library& library, std::string_view name);

}  // namespace coursec::test
