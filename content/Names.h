#pragma once
// Every instance path that the course's code addresses, written once: a
// name for what the clip is, with the authored path beside it. Paths are
// instance names joined by dots from the root clip; `*` stands for any one
// child (the grammar section's exit clip has no instance name). What each
// clip must be (parent, frames, labels) is said in ClipTable.cpp.

#include <array>
#include <string>
#include <string_view>

namespace content::names {

// The last instance name of a path.
constexpr std::string_view leafOf(std::string_view path) {
    const auto cut = path.rfind('.');
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}
// The same as a string, for the content compiler to name what it places.
inline std::string leaf(std::string_view path) { return std::string(leafOf(path)); }

// The music.
inline constexpr std::string_view music = "soundbackground";
inline constexpr std::string_view musicLower = "soundbackground.soundown";
inline constexpr std::string_view musicUpper = "soundbackground.soundup";

// Main-screen controls on the root clip.
inline constexpr std::string_view grammarDoor = "a1";
inline constexpr std::string_view quizDoor = "quizee";
inline constexpr std::string_view vocabularyDoor = "vocabulary";
inline constexpr std::string_view recorderDoor = "record";
inline constexpr std::string_view playButton = "playb";
inline constexpr std::string_view stopButton = "stopb";
inline constexpr std::string_view pauseButton = "puseb";
inline constexpr std::string_view nextSentenceButton = "nextb";
inline constexpr std::string_view previousSentenceButton = "prevb";
inline constexpr std::string_view timerToggle = "clock";
inline constexpr std::string_view timerForward = "movieClip_5";
inline constexpr std::string_view timerBack = "movieClip_6";
inline constexpr std::string_view previousLessonPage = "pervl";
inline constexpr std::string_view nextLessonPage = "nextl";
inline constexpr std::string_view swatchToggle = "color";
inline constexpr std::string_view orangeSwatch = "orangecolor";
inline constexpr std::string_view whiteSwatch = "witecolor";
inline constexpr std::string_view blueSwatch = "bluecolor";
inline constexpr std::string_view textToggle = "s1a";
inline constexpr std::string_view aboutButton = "about";
inline constexpr std::string_view facebookButton = "facebook";
inline constexpr std::string_view websiteButton = "website";
inline constexpr std::string_view quitButton = "exitb";
// What the main screen shows of the course's state: the play control's
// look (resting or speaking), the text row's and the colour row's state,
// and the music switch beside the volume.
inline constexpr std::string_view playLook = "playlook";
inline constexpr std::string_view textState = "textstate";
inline constexpr std::string_view colourState = "colourstate";
inline constexpr std::string_view musicSwitch = "volume.musicb";
// A clip of the root that nothing addresses, spelled like a narration clip.
inline constexpr std::string_view rootL1 = "l1";

// About panel.
inline constexpr std::string_view aboutPanel = "aboutt";
inline constexpr std::string_view aboutPanelExit = "aboutt.exitt3";

// Volume clip and its slider.
inline constexpr std::string_view volumeControl = "volume";
inline constexpr std::string_view volumeSlider = "volume.sc";

// Conversation.
inline constexpr std::string_view sentenceStrip = "txtcon";
inline constexpr std::array<std::string_view, 4> tracks = {"mysound", "mysound2", "mysound3", "mysound4"};
inline constexpr std::string_view speakerPictures = "persons";
// The package's text of sentence `page` as the strip shows it.
inline std::string sentenceText(int page) { return "sentence" + std::to_string(page); }
inline constexpr std::string_view lessonTitle = "lessontitel";
inline constexpr std::string_view lessonHeading = "conver1";
inline constexpr std::string_view timerSelector = "timerr";
inline constexpr std::string_view countdown = "timerr.delaytime";
inline constexpr std::string_view lessonList = "lessonmovie";
inline constexpr std::string_view lessonMenu = "lessonmovie.lessonmenu";
inline std::string lessonItem(int lesson) { return "lessonmovie.lessonmenu.lesson" + std::to_string(lesson); }
// The mark on the lesson that the page shown belongs to.
inline constexpr std::string_view lessonMark = "lessonmovie.lessonmenu.current";
inline constexpr std::string_view vocabularyPanel = "voc";
inline constexpr std::string_view vocabularyExit = "voc.exitt";
// The open page's list of entries, a clip whose frame is how far it is
// scrolled, and its two scroll controls.
inline constexpr std::string_view vocabularyPage = "voc.vocpage";
inline constexpr std::string_view vocabularyList = "voc.vocpage.words";
inline constexpr std::string_view vocabularyUp = "voc.vocpage.wordsup";
inline constexpr std::string_view vocabularyDown = "voc.vocpage.wordsdown";

// Grammar section.
inline constexpr std::string_view grammarSection = "grammar";
inline constexpr std::string_view grammarMenu = "grammar.grammer";
inline constexpr std::string_view narrations = "grammar.Gsoundg";
inline constexpr std::string_view grammarBackdrop = "grammar.grammarbackground";
inline constexpr std::string_view stages = "grammar.grammer.stageg";
inline constexpr std::string_view grammarExit = "grammar.grammer.*.exitg";
inline std::string tab(int k) { return "grammar.grammer.movieClip_" + std::to_string(k); }
inline std::string stage(int n) { return "grammar.grammer.stageg.stageg" + std::to_string(n); }
inline std::string board(int n) { return stage(n) + ".gramar" + std::to_string(n); }
inline constexpr std::array<std::string_view, 8> narrationClips = {"l1",   "l2",   "l3", "l4p1",
                                                                   "l4p2", "l4p3", "l5", "l6"};
inline std::string narration(std::string_view clip) { return "grammar.Gsoundg." + std::string(clip); }
inline constexpr std::string_view boardStart = "startg";
inline constexpr std::string_view boardNext = "nextgarmar6";
inline constexpr std::string_view boardPrevious = "Prevgarmar6";

// Quiz.
inline constexpr std::string_view quizPanel = "quizehome";
inline constexpr std::string_view quizExit = "quizehome.exitt3";
inline constexpr std::string_view quizBadge = "quizehome.exitz";
inline constexpr std::string_view quizPages = "quizehome.levelqiz";
inline constexpr std::string_view verdict = "quizehome.levelqiz.ansewer";
inline constexpr std::string_view quizNext = "quizehome.levelqiz.nextp";
inline constexpr std::string_view quizPrevious = "quizehome.levelqiz.prevp";
inline std::string quizInput(int item) { return "quizehome.levelqiz.input_txt" + std::to_string(item); }
inline std::string quizCheck(int item) { return "quizehome.levelqiz.s" + std::to_string(item); }
inline std::string quizShow(int item) { return "quizehome.levelqiz.ca" + std::to_string(item); }
inline std::string quizAnswer(int item) { return "quizehome.levelqiz.c" + std::to_string(item); }
// The package's text that holds item N's answer key.
inline std::string answerKey(int item) { return "answer" + std::to_string(item); }
// Shared by every page of the strip: the hint under the field after a wrong
// check, the running score, and one mark per item for its first check.
inline constexpr std::string_view quizHint = "quizehome.levelqiz.hint";
inline constexpr std::string_view quizScore = "quizehome.levelqiz.score";
inline std::string quizMark(int item) { return "quizehome.levelqiz.mark" + std::to_string(item); }
// On the last page: a line per group of items, with the lessons to revisit.
inline constexpr std::string_view quizResult = "quizehome.levelqiz.result";
// The package's texts naming the grammar lesson of item N and the group
// (1 … 3) the score names.
inline std::string quizLesson(int item) { return "lesson" + std::to_string(item); }
inline std::string quizGroup(int group) { return "group" + std::to_string(group); }

// Voice recorder.
inline constexpr std::string_view recorderPanel = "Recordd";
inline constexpr std::string_view recorderExit = "Recordd.exitt2";
inline constexpr std::string_view recordButton = "Recordd.rec_btn";
inline constexpr std::string_view recordLabel = "Recordd.rec_lab";
inline constexpr std::string_view recordMessage = "Recordd.rec_mesg";
inline constexpr std::string_view playTakeButton = "Recordd.play_btn";
inline constexpr std::string_view playTakeLabel = "Recordd.play_lab";
inline constexpr std::string_view playTakeMessage = "Recordd.play_mesg";
// What the recorder says in words: the microphone's state or why a
// recording stopped; the input level and elapsed time while recording; the
// take's length, and the position while it plays.
inline constexpr std::string_view recorderState = "Recordd.rec_state";
inline constexpr std::string_view levelMeter = "Recordd.rec_meter";
inline constexpr std::string_view recordTime = "Recordd.rec_time";
inline constexpr std::string_view playTime = "Recordd.play_time";

// Shadowing, beside the sentence strip: four controls and a message line,
// the clips that speak the model sentences (one per track for the normal
// takes, one per track for the slow ones), and the comparison card with a
// row of trace columns for the model and one for the learner's take.
inline constexpr std::string_view shadow = "shadow";
inline constexpr std::string_view shadowAgain = "shadow.again";
inline constexpr std::string_view shadowSlow = "shadow.slow";
inline constexpr std::string_view shadowSayIt = "shadow.sayit";
inline constexpr std::string_view shadowCompare = "shadow.compare";
inline constexpr std::string_view shadowMessage = "shadow.message";
inline constexpr std::array<std::string_view, 4> shadowControls = {shadowAgain, shadowSlow, shadowSayIt, shadowCompare};
inline std::string modelVoice(int track, bool slow) {
    return std::string(slow ? "shadow.slowvoice" : "shadow.voice") + std::to_string(track + 1);
}
inline constexpr std::string_view comparison = "comparison";
inline constexpr std::string_view comparisonClose = "comparison.close";
inline constexpr std::array<std::string_view, 2> traceRows = {"comparison.model", "comparison.take"};
inline std::string envelopeColumn(std::string_view row, int column) {
    return std::string(row) + ".e" + std::to_string(column);
}
inline std::string pitchColumn(std::string_view row, int column) {
    return std::string(row) + ".p" + std::to_string(column);
}
// The package's texts that hold the contours of sentence N's normal and
// slow take.
inline std::string modelContour(int page, bool slow) {
    return "contour.s" + std::to_string(page) + (slow ? ".slow" : "");
}

// Words heard: over the strip, a frame per page with a mark under each
// word of that page's sentence.
inline constexpr std::string_view wordsHeard = "heard";
inline std::string wordMarkName(int word) { return "w" + std::to_string(word); }
inline std::string wordMark(int word) { return std::string(wordsHeard) + "." + wordMarkName(word); }
// A clip on every page of the marks that ticks, so that verdicts are drawn
// whenever they come and the marks follow the strip's visibility.
inline constexpr std::string_view wordsHeardBeat = "heard.beat";

// Role play: the door beside the lesson's title, and the panel with the
// chooser (the lesson's two speakers, Start, close), the card shown while
// the dialogue runs (who the learner is, what to do, Done, Stop, then Play
// back and Again), the "Your turn" badge on the portrait, and a clip that
// ticks while the panel is open.
inline constexpr std::string_view rolePlayDoor = "roleplayb";
inline constexpr std::string_view rolePlay = "roleplay";
inline constexpr std::array<std::string_view, 2> rolePlayParts = {"roleplay.part1", "roleplay.part2"};
inline std::string rolePlayFace(int part) { return std::string(rolePlayParts[std::size_t(part - 1)]) + ".face"; }
inline constexpr std::string_view rolePlayStart = "roleplay.start";
inline constexpr std::string_view rolePlayClose = "roleplay.close";
inline constexpr std::string_view rolePlayWho = "roleplay.who";
inline constexpr std::string_view rolePlayMessage = "roleplay.message";
inline constexpr std::string_view rolePlayDone = "roleplay.done";
inline constexpr std::string_view rolePlayStop = "roleplay.stop";
inline constexpr std::string_view rolePlayBack = "roleplay.playback";
inline constexpr std::string_view rolePlayAgain = "roleplay.again";
inline constexpr std::string_view rolePlayTurn = "roleplay.turn";
inline constexpr std::string_view rolePlayBeat = "roleplay.beat";
// The package's text that holds the name of the speaker with this label.
inline std::string speakerNameText(std::string_view label) { return "speaker." + std::string(label); }

}  // namespace content::names
