/*
 * Holds the table of script commands and checks a parsed line against it before a handler runs.
 * checkScriptLine finds the entry by the line's first word, tests the number of words, then checks
 * each argument by its kind and returns the entry, whose handler the driver calls. Nothing
 * converted here is passed on: the handlers parse the same words again and rely on these checks
 * for range and form. A failed check throws ScriptError with the number of the script line.
 */
#include "app/ScriptCommands.h"

#include <algorithm>
#include <cmath>

#include "app/ScriptDriver.h"

namespace app {

namespace {

using D = ScriptDriver;

void checkArgument(const ScriptCommand& command, Arg kind, const std::string& word, int number) {
    const std::string name(command.name);
    long long i = 0;
    double d = 0;
    switch (kind) {
        case Arg::Path:
            if (!isValidPath(word)) throw ScriptError(number, "bad path " + quoteText(word));
            break;
        case Arg::Count:
            // Refusing negative counts here matters to the handlers, which cast the value to an
            // unsigned size.
            if (!parseInteger(word, i) || i < 0) throw ScriptError(number, "bad number " + quoteText(word));
            if (i > command.maxCount)
                throw ScriptError(number,
                                  name + " takes at most " + std::to_string(command.maxCount) + ", not " + word);
            break;
        case Arg::Number:
            if (!parseNumber(word, d)) throw ScriptError(number, "bad number " + quoteText(word));
            if (std::abs(d) > maxNumber)
                throw ScriptError(number, "the number " + word + " lies outside -" + shortestDecimal(maxNumber) +
                                              " to " + shortestDecimal(maxNumber));
            break;
        case Arg::FrameOrLabel:
            if (word.empty()) throw ScriptError(number, name + " needs a frame or a label");
            // A word made up of digits and signs alone is taken as a frame number and must lie
            // within 1 to maxFrame, so "0" and "-5" are refused. Any other character makes it a
            // label: "intro2" passes here and is looked up later.
            if (word.find_first_not_of("-+0123456789") == std::string::npos &&
                (!parseInteger(word, i) || i < 1 || i > maxFrame))
                throw ScriptError(number, "bad frame number " + quoteText(word));
            break;
        case Arg::Word:
            if (!command.choices.empty() &&
                std::find(command.choices.begin(), command.choices.end(), word) == command.choices.end()) {
                std::string list;
                // Joins the choices as prose: "lost or gained", or "granted, denied or
                // undetermined". The k == 0 test comes first, so a single choice would get no
                // joining word.
                for (std::size_t k = 0; k < command.choices.size(); ++k)
                    list += std::string(k == 0                            ? ""
                                        : k + 1 == command.choices.size() ? " or "
                                                                          : ", ") +
                            std::string(command.choices[k]);
                throw ScriptError(number, name + " takes " + list);
            }
            // A command without choices, such as `key`, must still refuse the empty word.
            [[fallthrough]];
        case Arg::Text:
            if (word.empty()) throw ScriptError(number, name + " needs a non-empty word");
            break;
        case Arg::AnyText: break;
    }
}

// The name before '=' must not be empty, but the value may be: "label=" passes, "=3" does not. An
// empty word has no '=', so the first test catches it before front() is called, which needs at
// least one character.
void checkField(const std::string& word, int number) {
    if (word.find('=') == std::string::npos || word.front() == '=')
        throw ScriptError(number, "expected FIELD=VALUE, got " + quoteText(word));
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. ScriptDriver names this function a friend because the handlers listed here
// are private.
const std::vector<ScriptCommand>& scriptCommands() {
    using A = Arg;
    auto command = [](std::string_view name, std::vector<Arg> args, ScriptCommand::Handler run) {
        ScriptCommand c;
        c.name = name;
        c.args = std::move(args);
        c.run = run;
        return c;
    };
    // maxCount starts at 0, which would refuse every count but 0, so a Count command has to be
    // given its bound here.
    auto counted = [&](std::string_view name, ScriptCommand::Handler run, long long most, bool optional) {
        ScriptCommand c = command(name, {A::Count}, run);
        c.maxCount = most;
        c.optionalLast = optional;
        return c;
    };
    auto choice = [&](std::string_view name, ScriptCommand::Handler run, std::vector<std::string_view> words) {
        ScriptCommand c = command(name, {A::Word}, run);
        c.choices = std::move(words);
        return c;
    };
    auto fields = [&](std::string_view name, ScriptCommand::Handler run) {
        ScriptCommand c = command(name, {A::Path}, run);
        c.restAreFields = true;
        return c;
    };
    static const std::vector<ScriptCommand> table = {
        counted("tick", &D::tick, maxTicks, true),
        command("click", {A::Path}, &D::click),
        command("enter", {A::Path}, &D::enter),
        command("leave", {A::Path}, &D::leave),
        command("tap", {A::Number, A::Number}, &D::tap),
        command("drag", {A::Path, A::Number}, &D::drag),
        command("set", {A::Path, A::Number}, &D::set),
        command("type", {A::Path, A::AnyText}, &D::type),
        command("key", {A::Word}, &D::key),
        choice("focus", &D::focus, {"lost", "gained"}),
        choice("permission", &D::permission, {"granted", "denied", "undetermined"}),
        counted("mic", &D::mic, maxSoundBlock, false),
        counted("out", &D::out, maxSoundBlock, false),
        command("goto", {A::Path, A::FrameOrLabel}, &D::gotoStop),
        command("gotoplay", {A::Path, A::FrameOrLabel}, &D::gotoPlay),
        command("play", {A::Path}, &D::play),
        command("stop", {A::Path}, &D::stop),
        command("next", {A::Path}, &D::next),
        command("prev", {A::Path}, &D::prev),
        command("show", {A::Path}, &D::show),
        command("hide", {A::Path}, &D::hide),
        command("print", {A::Path}, &D::print),
        fields("expect", &D::expect),
        command("labels", {A::Path}, &D::labels),
        command("screenshot", {A::Text}, &D::screenshot),
    };
    return table;
}

const ScriptCommand& checkScriptLine(const ScriptLine& line) {
    // The line must hold at least one word, since front() on an empty list is undefined.
    const std::string& name = line.words.front();
    const auto& table = scriptCommands();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ScriptCommand& c) { return c.name == name; });
    if (it == table.end()) throw ScriptError(line.number, "unknown command " + quoteText(name));
    const ScriptCommand& command = *it;
    const std::size_t given = line.words.size() - 1;
    const std::size_t needed = command.args.size();
    // `expect` needs its path and at least one field, so two or more arguments. `tick` needs one
    // but may drop it: 0 given + 1 == 1 needed. Other commands must match exactly.
    const bool countOk = command.restAreFields ? given >= needed + 1
                                               : (given == needed || (command.optionalLast && given + 1 == needed));
    if (!countOk) throw ScriptError(line.number, name + ": wrong number of arguments");
    // Runs over the words given, not those needed, so a count left out of `tick` is not looked up.
    // Word 0 is the command name, hence k + 1.
    for (std::size_t k = 0; k < given; ++k) {
        if (k < needed) checkArgument(command, command.args[k], line.words[k + 1], line.number);
        else checkField(line.words[k + 1], line.number);
    }
    return command;
}

}  // namespace app
