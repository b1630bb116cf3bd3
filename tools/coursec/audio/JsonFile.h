#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace coursec {

// Parses an authored JSON file. Throws std::runtime_error starting with
// "<kind> <path>: " when the file cannot be read, is not JSON or repeats a
// key in one object (the parser would keep only the last, hiding the other).
nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& kind);

}  // namespace coursec
