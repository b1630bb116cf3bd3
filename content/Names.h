#pragma once
// Every instance path that the course's code addresses, written once. Paths
// are instance names joined by dots from the root clip; `*` stands for any
// one child (the grammar section's exit clip has no instance name).

#include <array>
#include <string>
#include <string_view>

namespace content::names {

// The music.
inline constexpr std::string_view soundbackground = "soundbackground";
inline constexpr std::string_view soundown = "soundbackground.soundown";
inline constexpr std::string_view soundup = "soundbackground.soundup";

// Main-screen controls on the root clip.
inline constexpr std::string_view a1 = "a1";
inline constexpr std::string_view quizee = "quizee";
inline constexpr std::string_view vocabulary = "vocabulary";
inline constexpr std::string_view record = "record";
inline constexpr std::string_view playb = "playb";
inline constexpr std::string_view stopb = "stopb";
inline constexpr std::string_view puseb = "puseb";
inline constexpr std::string_view nextb = "nextb";
inline constexpr std::string_view prevb = "prevb";
inline constexpr std::string_view clock = "clock";
inline constexpr std::string_view timerForward = "movieClip_5";
inline constexpr std::string_view timerBack = "movieClip_6";
inline constexpr std::string_view pervl = "pervl";
inline constexpr std::string_view nextl = "nextl";
inline constexpr std::string_view color = "color";
inline constexpr std::string_view orangecolor = "orangecolor";
inline constexpr std::string_view witecolor = "witecolor";
inline constexpr std::string_view bluecolor = "bluecolor";
inline constexpr std::string_view s1a = "s1a";
inline constexpr std::string_view about = "about";
inline constexpr std::string_view facebook = "facebook";
inline constexpr std::string_view website = "website";
inline constexpr std::string_view exitb = "exitb";
// A clip of the root that nothing addresses, spelled like a narration clip.
inline constexpr std::string_view rootL1 = "l1";

// About panel.
inline constexpr std::string_view aboutt = "aboutt";
inline constexpr std::string_view abouttExit = "aboutt.exitt3";

// Volume clip and its slider.
inline constexpr std::string_view volume = "volume";
inline constexpr std::string_view volumeSlider = "volume.sc";

// Conversation.
inline constexpr std::string_view txtcon = "txtcon";
inline constexpr std::array<std::string_view, 4> tracks = {"mysound", "mysound2", "mysound3", "mysound4"};
inline constexpr std::string_view persons = "persons";
inline constexpr std::string_view lessontitel = "lessontitel";
inline constexpr std::string_view conver1 = "conver1";
inline constexpr std::string_view timerr = "timerr";
inline constexpr std::string_view delaytime = "timerr.delaytime";
inline constexpr std::string_view lessonmovie = "lessonmovie";
inline constexpr std::string_view lessonMenu = "lessonmovie.lessonmenu";
inline std::string lessonItem(int lesson) { return "lessonmovie.lessonmenu.lesson" + std::to_string(lesson); }
inline constexpr std::string_view voc = "voc";
inline constexpr std::string_view vocExit = "voc.exitt";

// Grammar section.
inline constexpr std::string_view grammar = "grammar";
inline constexpr std::string_view grammer = "grammar.grammer";
inline constexpr std::string_view gsoundg = "grammar.Gsoundg";
inline constexpr std::string_view grammarbackground = "grammar.grammarbackground";
inline constexpr std::string_view stageg = "grammar.grammer.stageg";
inline constexpr std::string_view grammarExit = "grammar.grammer.*.exitg";
inline std::string tab(int k) { return "grammar.grammer.movieClip_" + std::to_string(k); }
inline std::string stage(int n) { return "grammar.grammer.stageg.stageg" + std::to_string(n); }
inline std::string board(int n) { return stage(n) + ".gramar" + std::to_string(n); }
inline constexpr std::array<std::string_view, 8> narrationClips = {"l1", "l2", "l3", "l4p1", "l4p2", "l4p3", "l5", "l6"};
inline std::string narration(std::string_view clip) { return "grammar.Gsoundg." + std::string(clip); }
inline constexpr std::string_view startg = "startg";
inline constexpr std::string_view nextgarmar6 = "nextgarmar6";
inline constexpr std::string_view Prevgarmar6 = "Prevgarmar6";

// Quiz.
inline constexpr std::string_view quizehome = "quizehome";
inline constexpr std::string_view quizExit = "quizehome.exitt3";
inline constexpr std::string_view exitz = "quizehome.exitz";
inline constexpr std::string_view levelqiz = "quizehome.levelqiz";
inline constexpr std::string_view ansewer = "quizehome.levelqiz.ansewer";
inline constexpr std::string_view nextp = "quizehome.levelqiz.nextp";
inline constexpr std::string_view prevp = "quizehome.levelqiz.prevp";
inline std::string quizInput(int item) { return "quizehome.levelqiz.input_txt" + std::to_string(item); }
inline std::string quizCheck(int item) { return "quizehome.levelqiz.s" + std::to_string(item); }
inline std::string quizShow(int item) { return "quizehome.levelqiz.ca" + std::to_string(item); }
inline std::string quizAnswer(int item) { return "quizehome.levelqiz.c" + std::to_string(item); }
// The package's text that holds item N's answer key.
inline std::string answerKey(int item) { return "answer" + std::to_string(item); }

// Voice recorder.
inline constexpr std::string_view Recordd = "Recordd";
inline constexpr std::string_view recorderExit = "Recordd.exitt2";
inline constexpr std::string_view rec_btn = "Recordd.rec_btn";
inline constexpr std::string_view rec_lab = "Recordd.rec_lab";
inline constexpr std::string_view rec_mesg = "Recordd.rec_mesg";
inline constexpr std::string_view play_btn = "Recordd.play_btn";
inline constexpr std::string_view play_lab = "Recordd.play_lab";
inline constexpr std::string_view play_mesg = "Recordd.play_mesg";

}  // namespace content::names
