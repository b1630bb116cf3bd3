// The script language as a content author uses it: commands, output lines,
// expectations, quitting and script errors.

#include <gtest/gtest.h>

#include "RunCourse.h"

namespace drivertest {
namespace {

// The dash makes the course read its script from standard input, which runCourse connects to the
// file it wrote.
const std::vector<std::string> headless = {"--headless", "--script", "-"};

TEST(Script, PrintsTheRootTheStripAndItsLabels) {
    const Outcome o = runCourse(headless, "print root\nprint txtcon\nlabels txtcon\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "root frame=1 label=- playing=yes visible=yes\n"
              "txtcon frame=1 label=- playing=no visible=yes\n"
              "frames txtcon 282\nlabel l2 17\nlabel l3 41\nlabel l4 71\nlabel l5 106\nlabel l6 159\nlabel l7 187\n"
              "label l8 215\nlabel l9 233\nlabel l10 249\n");
}

// Five commands leave only two lines, one from print and one from labels. The click, the goto and
// the expectation that holds are silent, and the status stays 0.
TEST(Script, AnAbsentClipPrintsAbsentAndEveryOperationOnItDoesNothing) {
    const Outcome o = runCourse(headless,
                                "click nothing.here\ngoto nothing 3\nprint nothing.here\n"
                                "expect nothing present=no\nlabels nothing\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "nothing.here absent\nnothing absent\n");
}

TEST(Script, AFailedExpectationSaysWhatAndStopsWithStatusOne) {
    const Outcome o =
        runCourse(headless, "# a comment\n\nexpect root frame=1\nexpect root frame=7 playing=yes\nprint root\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "line 4: expected frame=7, got frame=1\n");
    // An absent clip has no frame to compare, so the message gives its absence as the value found.
    const Outcome absent = runCourse(headless, "expect nothing frame=1\n");
    EXPECT_EQ(absent.out, "line 1: expected frame=1, got present=no\n");
}

// Some scripts begin with a valid print, and the output still has to be empty: the whole script is
// checked before its first command runs. The status is 2, which sets a script that cannot be read
// apart from an expectation that fails, with 1.
TEST(Script, ErrorsAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Several rows sit at the edge of a range. 26460001 is one past the limit, and 4294967297
    // would turn into frame 1 if it were cut to 32 bits. The last two show that bytes which are
    // not valid text, control characters and characters outside ASCII appear escaped in the
    // message.
    for (const Case c :
         {Case{"print root\nfly away\n", "line 2: unknown command \"fly\"\n"},
          Case{"print root\ntick x\n", "line 2: bad number \"x\"\n"}, Case{"tick -3\n", "line 1: bad number \"-3\"\n"},
          Case{"click a..b\n", "line 1: bad path \"a..b\"\n"},
          Case{"print\n", "line 1: print: wrong number of arguments\n"},
          Case{"type txtcon \"open\n", "line 1: a quoted word is not closed\n"},
          Case{"type txtcon \"\\q\"\n", "line 1: unknown escape \\q\n"},
          Case{"focus sideways\n", "line 1: focus takes lost or gained\n"},
          Case{"mic 4611686018427387904\n", "line 1: mic takes at most 26460000, not 4611686018427387904\n"},
          Case{"out 26460001\n", "line 1: out takes at most 26460000, not 26460001\n"},
          Case{"tick 99999999999999999999\n", "line 1: bad number \"99999999999999999999\"\n"},
          Case{"goto txtcon 4294967297\n", "line 1: bad frame number \"4294967297\"\n"},
          Case{"tap 1e300 0\n", "line 1: the number 1e300 lies outside -1e+09 to 1e+09\n"},
          Case{"click \xff\xfe.a\n", "line 1: bad path \"\\xFF\\xFE.a\"\n"},
          Case{"fly\x01\xe2\x80\x99\n", "line 1: unknown command \"fly\\u0001\\u2019\"\n"}}) {
        SCOPED_TRACE(c.script);
        const Outcome o = runCourse(headless, c.script);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(o.out, "");
    }
}

TEST(Script, ALineTooLongIsRefusedWithoutBeingHeld) {
    // 2 << 20 is 2097152 letters, twice the limit of 1048576 bytes. The first line is valid, and
    // it must not run either.
    const Outcome o = runCourse(headless, "print root\ntype x " + std::string(2 << 20, 'a') + "\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "line 2: the line is longer than 1048576 bytes\n");
    EXPECT_EQ(o.out, "");
}

TEST(Script, AnEmptyScriptRunsNothingAndSucceeds) {
    for (const char* script : {"", "# nothing but a comment\n\n"}) {
        const Outcome o = runCourse(headless, script);
        EXPECT_EQ(o.status, 0) << o.err;
        // Joining the two streams lets one comparison show that both are empty.
        EXPECT_EQ(o.out + o.err, "");
    }
}

TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. If they were kept, they would become part of
    // the first word and print would not be recognised. The letter p can follow directly because
    // it is not a hexadecimal digit.
    const Outcome o = runCourse(headless, "\xEF\xBB\xBFprint root\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "root frame=1 label=- playing=yes visible=yes\n");
}

// Clicking exitb ends the run, so the print on the next line leaves no output.
TEST(Script, QuittingPrintsTheExitCodeAndSkipsTheRest) {
    const Outcome o = runCourse(headless, "tick 2\nclick exitb\nprint root\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "exit 0\n");
}

TEST(Script, TypedTextKeepsEveryCharacterAndPrintsWithEscapes) {
    const Outcome o = runCourse(headless,
                                "goto quizehome 15\n"
                                "type quizehome.levelqiz.input_txt1 \"It\\u2019s \\\"ok\\\" \\\\ \"\n"
                                "print quizehome.levelqiz.input_txt1\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(
        o.out,
        "quizehome.levelqiz.input_txt1 frame=1 label=- playing=no visible=yes text=\"It\\u2019s \\\"ok\\\" \\\\ \"\n");
    // Typing replaces what the field holds: after abc, an empty quoted word leaves it empty.
    const Outcome cleared = runCourse(headless,
                                      "goto quizehome 15\ntype quizehome.levelqiz.input_txt1 abc\n"
                                      "type quizehome.levelqiz.input_txt1 \"\"\n"
                                      "expect quizehome.levelqiz.input_txt1 text=\"\"\n");
    EXPECT_EQ(cleared.status, 0) << cleared.out << cleared.err;
}

// Eight commands give seven lines, since mic 10 prints nothing here, while out and both key
// commands report their result.
TEST(Script, DeviceServicesAnswerAsTheCourseLastSetThem) {
    const Outcome o = runCourse(headless,
                                "print browser\nprint volume\nprint mic\nprint recorder\nout 100\nmic 10\n"
                                "key back\nkey space\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "browser none\nvolume 1\nmic permission=granted requests=0 silence=unset gain=unset rate=unset "
              "capture=off\nrecorder recMode=no playMode=no record=0 take=0 read=0\nout frames=0\n"
              "key back cancelled\nkey space passed\n");
}

// Asked for, the usage goes to standard output with status 0. After a bad command line it goes to
// the error output with status 2.
TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
    const Outcome o = runCourse({"--help"}, "");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("usage: course", 0), 0u) << o.out;
    EXPECT_EQ(o.err, "");
}

TEST(CommandLine, AFolderAsTheScriptIsRefused) {
    const Outcome o = runCourse({"--headless", "--script", "/tmp"}, "");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "course: cannot read script /tmp: is a directory\n");
    EXPECT_EQ(o.out, "");
}

TEST(CommandLine, AFailedWriteOnStandardOutputEndsWithStatusOne) {
    // Every write to /dev/full fails as if the disk were full, though opening it works. With
    // buffered output the failure may appear only when the buffer is flushed, so the course has to
    // check by then.
    const Outcome o = runCourse(headless, "print root\n", "/dev/full");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "course: cannot write to standard output\n");
}

TEST(CommandLine, ABadCommandLineIsRefusedWithUsage) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--bogus"}, {"--headless"}, {"--script", "x"}, {"--content"}}) {
        // The script is empty, so the status and the usage text can only come from the arguments.
        const Outcome o = runCourse(args, "");
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("usage: course"), std::string::npos) << o.err;
    }
}

}  // namespace
}  // namespace drivertest
