#pragma once
// The conversation's clips besides the sound tracks, each made under the
// name the root places it by.

#include "tools/coursec/CourseData.h"
#include "tools/coursec/LibraryBuilder.h"

namespace coursec::conversation {

void buildStrip(LibraryBuilder& library, const CourseData& course);       // "txtcon"
void buildTitles(LibraryBuilder& library, const CourseData& course);      // "lessontitel", "conver1"
void buildPersons(LibraryBuilder& library, const CourseData& course);     // "persons"
void buildVocabulary(LibraryBuilder& library, const CourseData& course);  // "voc"
void buildWordsHeard(LibraryBuilder& library, const CourseData& course);  // "heard"
void buildRolePlay(LibraryBuilder& library, const CourseData& course);    // "roleplayb", "roleplay"

}  // namespace coursec::conversation
