// A damaged package is refused with one line naming the file, the symbol
// and what is wrong, exit status 1, and nothing runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunCourse.h"

namespace drivertest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the built package: the manifest copied, the sounds linked.
class DamagedPackage {
public:
    DamagedPackage() {
        static int n = 0;
        dir_ = fs::temp_directory_path() / ("course-damaged-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(dir_ / "sounds");
        for (const auto& entry : fs::directory_iterator(fs::path(COURSE_TEST_PACKAGE) / "sounds"))
            fs::create_symlink(entry.path(), dir_ / "sounds" / entry.path().filename());
        fs::copy_file(fs::path(COURSE_TEST_PACKAGE) / "manifest.json", dir_ / "manifest.json");
    }
    ~DamagedPackage() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    fs::path manifest() const { return dir_ / "manifest.json"; }

    void editManifest(const std::function<void(json&)>& edit) {
        json m = json::parse(slurp(manifest()));
        edit(m);
        std::ofstream(manifest(), std::ios::trunc) << m.dump();
    }

private:
    fs::path dir_;
};

json& symbolNamed(json& m, const std::string& name) {
    for (auto& s : m["symbols"])
        if (s["name"] == name) return s;
    throw std::runtime_error("no symbol " + name);
}

// The symbol that the root places under an instance name.
std::string placedAs(json& m, const std::string& instance) {
    for (auto& e : symbolNamed(m, m["root"].get<std::string>())["elements"])
        if (e.value("name", "") == instance) return e["child"].get<std::string>();
    throw std::runtime_error("nothing placed as " + instance);
}

struct Damage {
    const char* name;
    std::function<void(DamagedPackage&)> apply;
    std::vector<std::string> mentions;  // what the one line must name
};

TEST(DamagedPackage, EachDamageIsRefusedWithOneClearLineAndStatusOne) {
    const std::vector<Damage> damages = {
        {"manifest missing", [](DamagedPackage& p) { fs::remove(p.manifest()); }, {"manifest.json", "missing"}},
        {"manifest truncated",
         [](DamagedPackage& p) {
             const std::string text = slurp(p.manifest());
             std::ofstream(p.manifest(), std::ios::trunc) << text.substr(0, text.size() / 2);
         },
         {"manifest.json", "truncated"}},
        {"not the format",
         [](DamagedPackage& p) { std::ofstream(p.manifest(), std::ios::trunc) << "{\"format\": \"pictures\"}"; },
         {"manifest.json", "not a course package"}},
        {"unknown version", [](DamagedPackage& p) { p.editManifest([](json& m) { m["version"] = 99; }); },
         {"manifest.json", "version 99"}},
        {"reference nowhere",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 for (auto& e : symbolNamed(m, m["root"].get<std::string>())["elements"])
                     if (e.value("name", "") == "txtcon") e["child"] = "no-such-symbol";
             });
         },
         {"manifest.json", "no-such-symbol"}},
        {"label missing",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 auto& labels = symbolNamed(m, placedAs(m, "mysound"))["labels"];
                 for (auto it = labels.begin(); it != labels.end(); ++it)
                     if ((*it)[0] == "s17") {
                         labels.erase(it);
                         break;
                     }
             });
         },
         {"manifest.json", "no label \"s17\""}},
        {"layout different",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 for (auto& label : symbolNamed(m, placedAs(m, "voc"))["labels"])
                     if (label[0] == "textls3") label[1] = 56;
             });
         },
         {"manifest.json", "label \"textls3\" is on frame 56, not 55"}},
        {"sound missing",
         [](DamagedPackage& p) {
             json m = json::parse(slurp(p.manifest()));
             fs::remove(p.dir() / m["sounds"][0]["file"].get<std::string>());
         },
         {".ogg", "missing"}},
        {"sound not Ogg Vorbis",
         [](DamagedPackage& p) {
             json m = json::parse(slurp(p.manifest()));
             const fs::path file = p.dir() / m["sounds"][0]["file"].get<std::string>();
             fs::remove(file);
             std::ofstream(file) << "RIFF....WAVEfmt not a vorbis stream at all, just some bytes";
         },
         {".ogg", "not an Ogg Vorbis file"}},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        DamagedPackage package;
        d.apply(package);
        const Outcome o = runCourse({"--headless", "--script", "-", "--content", package.dir().string()}, "print root\n");
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "") << "nothing runs";
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        for (const auto& m : d.mentions) EXPECT_NE(o.err.find(m), std::string::npos) << o.err;
    }
}

TEST(DamagedPackage, TheBuiltPackageIsAccepted) {
    DamagedPackage untouched;
    const Outcome o = runCourse({"--headless", "--script", "-", "--content", untouched.dir().string()}, "print root\n");
    EXPECT_EQ(o.status, 0) << o.err;
}

}  // namespace
}  // namespace drivertest
