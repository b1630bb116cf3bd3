#pragma once
// The pieces of the grammar section, each made by its own file: the topic
// menu with its tabs and exit, the stages with their boards, the backdrop.
// The narration has a header of its own (GrammarNarration.h).

#include <string>
#include <string_view>

#include "tools/coursec/LibraryBuilder.h"

namespace coursec::grammar {

// What grammar lesson `lesson` (1 … 6) teaches, as its tab and board show it.
std::string_view topic(int lesson);

// Where the section's parts sit in its full-screen space.
namespace place {
inline constexpr double titleHeight = 96;
inline constexpr double boardX = 348, boardY = 116, boardW = 908, boardH = 664;
inline constexpr double tabX = 24, tabTop = 124, tabStep = 108, tabW = 300, tabH = 96;
inline constexpr double exitX = 1216, exitY = 48;
}  // namespace place

// Symbol names the section's files share.
inline constexpr const char* menuSymbol = "grammar.menu";              // grammer
inline constexpr const char* stagesSymbol = "grammar.stages";          // stageg
inline constexpr const char* backgroundSymbol = "grammar.background";  // grammarbackground
inline constexpr const char* narrationsSymbol = "grammar.narrations";  // Gsoundg

void buildMenu(LibraryBuilder& lib);
struct GrammarCourse;
void buildStages(LibraryBuilder& lib, const GrammarCourse& grammar);
void buildBackground(LibraryBuilder& lib);

}  // namespace coursec::grammar
