/*
 * Parses a JSON file while a callback watches for keys repeated within one object, and turns each
 * problem it finds into a runtime_error that opens with the kind and path.
 */
#include "tools/coursec/audio/JsonFile.h"

#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

namespace coursec {

nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& kind) {
    const std::string where = kind + " " + path.string() + ": ";
    std::error_code error;
    // Asked first because on some systems a folder opens as a stream and fails only when read.
    // With the error code, a failed query does not throw but falls through to the open below.
    if (std::filesystem::is_directory(path, error)) throw std::runtime_error(where + "is a folder, not a file");
    std::ifstream in(path);
    if (!in) throw std::runtime_error(where + "cannot be opened");

    // One set per object still open, innermost last. So {"a":1,"b":{"a":2}} passes, while
    // {"a":1,"a":2} is reported.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::string repeated;
    const nlohmann::json::parser_callback_t watchKeys = [&](int, nlohmann::json::parse_event_t event,
                                                            nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) keysOfOpenObjects.emplace_back();
        if (event == Event::object_end && !keysOfOpenObjects.empty()) keysOfOpenObjects.pop_back();
        if (event == Event::key && !keysOfOpenObjects.empty() &&
            !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second && repeated.empty())
            repeated = parsed.get<std::string>();
        // True keeps every value; the callback only observes.
        return true;
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(in, watchKeys);
    } catch (const nlohmann::json::parse_error& parseError) {
        throw std::runtime_error(where + "is not valid JSON: " + parseError.what());
    }
    if (!repeated.empty()) throw std::runtime_error(where + "the key \"" + repeated + "\" appears twice in one object");
    return document;
}

}  // namespace coursec
