// The manifest as the course reads it at start: its symbols cut apart and
// read a few at once. The library must be the one read whole, and anything
// the cut does not expect must be left to the whole reading, which names
// what is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/ManifestJson.h"
#include "content/PackageError.h"

namespace {

std::string builtManifest() {
    std::ifstream in(std::filesystem::path(COURSE_TEST_PACKAGE) / "manifest.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readWhole(const std::string& text) {
    return content::libraryToJson(content::libraryFromJson(nlohmann::json::parse(text))).dump();
}

TEST(ManifestInParts, TheBuiltPackageReadInPartsIsTheOneReadWhole) {
    const std::string text = builtManifest();
    const auto inParts = content::libraryFromText(text);
    ASSERT_TRUE(inParts.has_value());
    EXPECT_EQ(content::libraryToJson(*inParts).dump(), readWhole(text));
}

// Each case changes the built manifest's text; the cut must give up on it,
// and reading it whole must either refuse it or make what a whole reading
// makes of it.
TEST(ManifestInParts, WhatTheCutDoesNotExpectIsLeftToTheWholeReading) {
    const std::string built = builtManifest();
    const std::size_t list = built.find("\"symbols\":[");
    ASSERT_NE(list, std::string::npos);
    const std::size_t firstSymbol = list + std::string("\"symbols\":[").size();
    auto withText = [&](std::size_t at, std::size_t length, const std::string& to) {
        return std::string(built).replace(at, length, to);
    };
    const struct {
        const char* what;
        std::string text;
        bool wholeReads;
    } cases[] = {
        {"a byte-order mark before the object", "\xEF\xBB\xBF" + built, true},
        {"the list's key written with an escape", withText(list, 9, "\"symbo\\u006cs\""), true},
        // The later list is the one a whole reading keeps: no symbols, no root.
        {"a second list of symbols", withText(built.size() - 1, 1, ",\"symbols\":[]}"), false},
        {"a comma after the last symbol", withText(built.find("],\"texts\":"), 0, ","), false},
        {"a symbol cut short", withText(firstSymbol, 1, ""), false},
        {"the text cut short", built.substr(0, built.size() / 2), false},
        {"a symbol that is not an object", withText(firstSymbol, 0, "7,"), false},
        {"a symbol's frames out of range", withText(built.find("\"frames\":[1,", firstSymbol), 11, "\"frames\":[0,"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(content::libraryFromText(c.text).has_value());
        bool whole = false;
        try {
            whole = !readWhole(c.text).empty();
        } catch (const content::PackageError&) {
        } catch (const nlohmann::json::exception&) {}
        EXPECT_EQ(whole, c.wholeReads);
    }
}

}  // namespace
