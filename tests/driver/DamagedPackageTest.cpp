// A damaged package is refused with one line naming the file, the symbol
// and what is wrong, exit status 1, and nothing runs: never a crash, a hang
// or a package taken as it is.

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo

#include <algorithm>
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

// Read as binary so that sound bytes come back unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the built package. Sounds are hard links where the file system
// allows (a damage replaces a sound, never writes through it).
class DamagedPackage {
public:
    // The process id keeps test programs that run at the same time apart, and the counter does the
    // same for the packages made within one program.
    DamagedPackage() {
        static int n = 0;
        dir_ = fs::temp_directory_path() / ("course-damaged-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(dir_ / "sounds");
        for (const auto& entry : fs::directory_iterator(fs::path(COURSE_TEST_PACKAGE) / "sounds")) {
            std::error_code ec;
            // With an error code passed in, a link that cannot be made, for instance across file
            // systems, is reported instead of thrown, and the copy below takes its place. The copy
            // has no such argument, so its failure does throw and ends the setup.
            fs::create_hard_link(entry.path(), dir_ / "sounds" / entry.path().filename(), ec);
            if (ec) fs::copy_file(entry.path(), dir_ / "sounds" / entry.path().filename());
        }
        fs::copy_file(fs::path(COURSE_TEST_PACKAGE) / "manifest.json", dir_ / "manifest.json");
    }
    ~DamagedPackage() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    fs::path manifest() const { return dir_ / "manifest.json"; }
    json read() const { return json::parse(slurp(manifest())); }
    // The path comes from the manifest as it stands now, not from the folder's contents. It can
    // therefore be asked for after the sound itself is gone, but only while the manifest still
    // parses and its entry still names the wanted file.
    fs::path sound(std::size_t i) const { return dir_ / read()["sounds"][i]["file"].get<std::string>(); }

    // The edit works on a parsed copy, and the whole manifest is then written again in compact
    // form. What the edit leaves has to be something JSON can hold; text that is broken on purpose
    // goes through write or replaceText instead.
    void editManifest(const std::function<void(json&)>& edit) {
        json m = read();
        edit(m);
        write(m.dump());
    }
    void write(const std::string& text) {
        // Removing the name first means the text goes into a new file. Writing straight away would
        // follow a link, if the manifest had been made one, and change its target.
        fs::remove(manifest());
        std::ofstream(manifest(), std::ios::binary) << text;
    }
    // Replaces the manifest's text `from` (which must be there) with `to`.
    void replaceText(const std::string& from, const std::string& to) {
        // Works on the raw text because some damages cannot exist as a parsed value: 1e400 is past
        // what a double can hold, so editManifest could not write it.
        std::string text = slurp(manifest());
        const auto at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from + " in the manifest");
        write(text.replace(at, from.size(), to));
    }
    void replaceSound(std::size_t i, const std::string& bytes) {
        const fs::path file = sound(i);
        // The name may be a hard link that shares its data with the built package. Opening it for
        // writing would cut short the original as well, so the name is taken away first and a
        // separate file made in its place.
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void replaceManifestWithLink(const fs::path& target) {
        // A link can only be made where no file has the name yet. A relative target is read from
        // the package folder, where the link lies, and not from the working directory.
        fs::remove(manifest());
        fs::create_symlink(target, manifest());
    }

private:
    fs::path dir_;
};

// Returns a reference into the manifest, so changes made through it land there. Adding to the list
// of symbols may move them all in memory, after which a reference taken earlier must not be used.
// A name that is not found throws, so a damage that no longer fits the package fails loudly
// instead of changing nothing.
json& symbolNamed(json& m, const std::string& name) {
    for (auto& s : m["symbols"])
        if (s["name"] == name) return s;
    throw std::runtime_error("no symbol " + name);
}

json& rootSymbol(json& m) { return symbolNamed(m, m["root"].get<std::string>()); }

// The symbol that the root places under an instance name.
std::string placedAs(json& m, const std::string& instance) {
    // An element may have no name, and the empty default lets the search pass over it instead of
    // throwing. The first match wins.
    for (auto& e : rootSymbol(m)["elements"])
        if (e.value("name", "") == instance) return e["child"].get<std::string>();
    throw std::runtime_error("nothing placed as " + instance);
}

// A chain of `count` symbols, each placing the next `copies` times, hung
// on the root's first frame.
void addChain(json& m, int count, int copies) {
    // The last symbol places nothing, which ends the chain. With 3 symbols and 2 copies, chain0
    // places chain1 twice and each of those places chain2 twice: 1, 2 and 4 clips. For 24 symbols
    // and 2 copies that adds up to 16777215 clips at a depth of only 25 with the root, so a limit
    // on depth alone would not stop it.
    for (int i = 0; i < count; ++i) {
        json elements = json::array();
        for (int c = 0; c < copies && i + 1 < count; ++c)
            elements.push_back({{"frames", {1, 1}}, {"child", "chain" + std::to_string(i + 1)}});
        m["symbols"].push_back(
            {{"name", "chain" + std::to_string(i)}, {"kind", "clip"}, {"frames", 1}, {"elements", elements}});
    }
    // The root is looked up only now, because the additions above may have moved the symbols in
    // memory.
    rootSymbol(m)["elements"].push_back({{"frames", {1, 1}}, {"child", "chain0"}});
}

// An image shape on the root's first frame, drawing `file`.
void addImage(json& m, const std::string& file) {
    // Only the name goes into the manifest. Putting a file there, or leaving it out on purpose, is
    // up to the caller.
    rootSymbol(m)["elements"].push_back(
        {{"frames", {1, 1}}, {"shape", {{"kind", "image"}, {"box", {0, 0, 10, 10}}, {"image", file}}}});
}

// The smallest PNG: one transparent pixel.
const unsigned char onePixelPngBytes[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00,
    0x01, 0x7a, 0x5e, 0xab, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
// The length is given because the bytes contain zeros, and a conversion from a plain C string
// would stop at the first one.
const std::string onePixelPng(reinterpret_cast<const char*>(onePixelPngBytes), sizeof onePixelPngBytes);

// One row of the table: the damage is applied to a fresh package, and each of the mentions has to
// occur somewhere in the error text, in whatever order.
struct Damage {
    const char* name;
    std::function<void(DamagedPackage&)> apply;
    std::vector<std::string> mentions;  // what the one line must name
};

// The test below loops over this table, so a new damage needs only a new row. The functions
// capture nothing and work only on the package handed to them, which keeps the rows independent of
// each other and of their order.
const std::vector<Damage>& damages() {
    static const std::vector<Damage> table = {
        // The manifest as a file.
        {"manifest missing", [](DamagedPackage& p) { fs::remove(p.manifest()); }, {"manifest.json", "is missing"}},
        {"manifest a directory",
         [](DamagedPackage& p) {
             fs::remove(p.manifest());
             fs::create_directory(p.manifest());
         },
         {"manifest.json", "is a directory"}},
        {"manifest a FIFO",
         [](DamagedPackage& p) {
             // Opening a FIFO for plain reading waits until someone opens it for writing, and here
             // nobody does. The file's type therefore has to be looked at before it is opened, or
             // the run would hang until its time limit.
             fs::remove(p.manifest());
             ::mkfifo(p.manifest().c_str(), 0600);
         },
         {"manifest.json", "is not a regular file"}},
        {"manifest a link to /dev/zero",
         [](DamagedPackage& p) { p.replaceManifestWithLink("/dev/zero"); },
         {"manifest.json", "outside the package"}},
        {"manifest a link by way of the package to /dev/urandom",
         [](DamagedPackage& p) {
             // Two links in a row: the manifest points to a name inside the package, and that name
             // points out of it. Looking only at the first target would find nothing wrong, so the
             // whole path has to be followed.
             fs::create_symlink("/dev/urandom", p.dir() / "random");
             p.replaceManifestWithLink("random");
         },
         {"manifest.json", "outside the package"}},
        {"manifest a link leading out",
         [](DamagedPackage& p) { p.replaceManifestWithLink(fs::path(COURSE_TEST_PACKAGE) / "manifest.json"); },
         {"manifest.json", "outside the package"}},
        {"manifest too large",
         [](DamagedPackage& p) { p.write(std::string(9 * 1024 * 1024, ' ')); },
         {"manifest.json", "bytes, more than"}},
        {"manifest truncated",
         [](DamagedPackage& p) {
             // The closing brace of the outermost object is in the half that is dropped, so what
             // is left starts like a manifest and breaks off in the middle.
             const std::string text = slurp(p.manifest());
             p.write(text.substr(0, text.size() / 2));
         },
         {"manifest.json", "truncated"}},
        {"not the format",
         [](DamagedPackage& p) { p.write("{\"format\": \"pictures\"}"); },
         {"manifest.json", "not a course package"}},
        {"unknown version",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["version"] = 99; }); },
         {"manifest.json", "version 99"}},
        {"version narrowed to 1",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["version"] = 4294967297ULL; }); },
         {"manifest.json", "version 4294967297"}},
        // Numbers.
        {"width past double",
         [](DamagedPackage& p) { p.replaceText("\"width\":1280.0", "\"width\":1e400"); },
         {"manifest.json", "out of range"}},
        {"width 0",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["width"] = 0; }); },
         {"manifest.json", "design width 0"}},
        {"width negative",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["width"] = -1280; }); },
         {"manifest.json", "design width -1280"}},
        {"width 1e308",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["width"] = 1e308; }); },
         {"manifest.json", "design width 1e+308"}},
        {"width a text",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["width"] = "1280"; }); },
         {"manifest.json", "design width is not a number"}},
        {"frame count narrowed",
         [](DamagedPackage& p) {
             // The value is 4294967578, which becomes 282 when cut to 32 bits. That is the strip's
             // real frame count, so the damage only shows if the range is checked before the
             // number is narrowed.
             p.editManifest([](json& m) { symbolNamed(m, placedAs(m, "txtcon"))["frames"] = 4294967296LL + 282; });
         },
         {"manifest.json", "frame count 4294967578"}},
        {"frame count fractional",
         [](DamagedPackage& p) {
             // Dropping the fraction would give back the real count of 282 and hide the damage, so
             // the number has to be refused and not rounded.
             p.editManifest([](json& m) { symbolNamed(m, placedAs(m, "txtcon"))["frames"] = 282.5; });
         },
         {"manifest.json", "frame count is not a whole number"}},
        {"sample count narrowed",
         [](DamagedPackage& p) {
             // Cut to 32 bits, 4309069006 would become 14101710, an ordinary length for a sound.
             // As with the frame count, the full value has to be judged first.
             p.editManifest([](json& m) { m["sounds"][0]["samples"] = 4294967296LL + 14101710; });
         },
         {"manifest.json", "sample count of sound \"mysound\" 4309069006 lies outside"}},
        {"sample count fractional",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["sounds"][0]["samples"] = 1e30; }); },
         {"manifest.json", "sample count of sound \"mysound\" is not a whole number"}},
        {"placement scale huge",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 // The element's keys are replaced by a single one. 1e300 is a valid double but
                 // lies far beyond the largest float, about 3.4e38, so reading it without an error
                 // does not make it usable.
                 for (auto& e : rootSymbol(m)["elements"])
                     if (e.value("name", "") == "txtcon") e["keys"] = json::array({{{"frame", 1}, {"sx", 1e300}}});
             });
         },
         {"manifest.json", "sx 1e+300"}},
        // Form.
        {"elements null",
         [](DamagedPackage& p) {
             // This writes an explicit null and keeps the key present, which is a different case
             // from an element list that is left out.
             p.editManifest([](json& m) { symbolNamed(m, placedAs(m, "txtcon"))["elements"] = nullptr; });
         },
         {"manifest.json", "elements is not a list"}},
        {"elements an object",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) { symbolNamed(m, placedAs(m, "voc"))["elements"] = json::object({{"a", 1}}); });
         },
         {"manifest.json", "elements is not a list"}},
        {"startsStopped a text",
         [](DamagedPackage& p) { p.editManifest([](json& m) { rootSymbol(m)["startsStopped"] = "yes"; }); },
         {"manifest.json", "\"startsStopped\" is not true or false"}},
        {"reference nowhere",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 for (auto& e : rootSymbol(m)["elements"])
                     if (e.value("name", "") == "txtcon") e["child"] = "no-such-symbol";
             });
         },
         {"manifest.json", "no-such-symbol"}},
        {"label missing",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 auto& labels = symbolNamed(m, placedAs(m, "mysound"))["labels"];
                 // A label is a pair with the name first and the frame second. Erasing makes the
                 // iterator invalid, so the loop has to end right there.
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
                 // The label keeps its name and moves by a single frame, from 55 to 56. A check
                 // that only asked whether the label exists would let this through.
                 for (auto& label : symbolNamed(m, placedAs(m, "voc"))["labels"])
                     if (label[0] == "textls3") label[1] = 56;
             });
         },
         {"manifest.json", "label \"textls3\" is on frame 56, not 55"}},
        {"strip made a button",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) { symbolNamed(m, placedAs(m, "txtcon"))["kind"] = "button"; });
         },
         {"manifest.json", "symbol 'txtcon': is not a timeline"}},
        {"volume control not a slider",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) {
                 // The instance name leads to the symbol it places, and it is that symbol's kind
                 // that changes. Nothing is added to or removed from a list here, so the loop over
                 // the elements stays valid while another symbol is edited.
                 for (auto& e : symbolNamed(m, placedAs(m, "volume"))["elements"])
                     if (e.value("name", "") == "sc") symbolNamed(m, e["child"].get<std::string>())["kind"] = "clip";
             });
         },
         {"manifest.json", "is not a slider"}},
        // What the tree can make.
        {"50,000 symbols nested",
         [](DamagedPackage& p) { p.editManifest([](json& m) { addChain(m, 50000, 1); }); },
         {"manifest.json", "nests symbols 65 deep, more than 64"}},
        {"10,000 symbols nested",
         [](DamagedPackage& p) { p.editManifest([](json& m) { addChain(m, 10000, 1); }); },
         {"manifest.json", "more than 64"}},
        {"each symbol placing the next twice",
         [](DamagedPackage& p) { p.editManifest([](json& m) { addChain(m, 24, 2); }); },
         {"manifest.json", "clips alive at once"}},
        {"a symbol placing itself",
         [](DamagedPackage& p) {
             // No element of the root places this symbol, so the loop is only found if symbols out
             // of the root's reach are checked too.
             p.editManifest([](json& m) {
                 m["symbols"].push_back({{"name", "loop"},
                                         {"kind", "clip"},
                                         {"frames", 1},
                                         {"elements", {{{"frames", {1, 1}}, {"child", "loop"}}}}});
             });
         },
         {"manifest.json", "symbol 'loop'", "contains the symbol itself"}},
        // Sounds.
        {"sound missing", [](DamagedPackage& p) { fs::remove(p.sound(0)); }, {".ogg", "is missing"}},
        {"sound a directory",
         [](DamagedPackage& p) {
             fs::remove(p.sound(0));
             fs::create_directory(p.sound(0));
         },
         {".ogg", "is a directory"}},
        {"sound a link loop",
         [](DamagedPackage& p) {
             const fs::path file = p.sound(0);
             fs::remove(file);
             // A link's relative target is read from the link's own folder, so a link to its own
             // file name points back at itself and following it never arrives at a file.
             fs::create_symlink(file.filename(), file);
         },
         {".ogg", "is unreadable"}},
        {"sound name too long",
         [](DamagedPackage& p) {
             // Common Linux file systems allow 255 bytes for one name, and this one has 304 after
             // the folder. No such file is made; naming it in the manifest is enough.
             p.editManifest([](json& m) { m["sounds"][0]["file"] = "sounds/" + std::string(300, 'a') + ".ogg"; });
         },
         {"aaaa", "too long"}},
        {"sound outside the package",
         [](DamagedPackage& p) { p.editManifest([](json& m) { m["sounds"][0]["file"] = "../../etc/passwd"; }); },
         {"passwd", "outside the package"}},
        {"sound not Ogg Vorbis",
         [](DamagedPackage& p) { p.replaceSound(0, "RIFF....WAVEfmt not a vorbis stream at all, just some bytes"); },
         {".ogg", "is not an Ogg Vorbis file"}},
        {"sound zeroed",
         [](DamagedPackage& p) { p.replaceSound(0, std::string(fs::file_size(p.sound(0)), '\0')); },
         {".ogg", "is not an Ogg Vorbis file"}},
        {"sound cut in half",
         [](DamagedPackage& p) {
             // The first half keeps the start of the stream, where Ogg Vorbis has its headers. The
             // file still passes as Ogg Vorbis, and the damage shows only when its samples are
             // compared with the manifest's count.
             const std::string bytes = slurp(p.sound(0));
             p.replaceSound(0, bytes.substr(0, bytes.size() / 2));
         },
         {".ogg", "samples, not the"}},
        {"sound swapped for another",
         [](DamagedPackage& p) { p.replaceSound(0, slurp(p.sound(1))); },
         {".ogg", "samples, not the"}},
        // Images.
        {"image missing",
         [](DamagedPackage& p) { p.editManifest([](json& m) { addImage(m, "pictures/none.png"); }); },
         {"none.png", "symbol 'root'", "image \"pictures/none.png\" is missing"}},
        {"image a FIFO",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) { addImage(m, "pipe.png"); });
             ::mkfifo((p.dir() / "pipe.png").c_str(), 0600);
         },
         {"pipe.png", "is not a regular file"}},
        {"image outside the package",
         [](DamagedPackage& p) { p.editManifest([](json& m) { addImage(m, "/dev/zero"); }); },
         {"/dev/zero", "outside the package"}},
        {"image not a PNG",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) { addImage(m, "fake.png"); });
             // The name ends in .png while the content starts as a GIF does, so the type has to be
             // judged by the bytes and not by the extension.
             std::ofstream(p.dir() / "fake.png", std::ios::binary) << "GIF89a and then nothing much";
         },
         {"fake.png", "is not a PNG file"}},
        {"image of a billion pixels a side",
         [](DamagedPackage& p) {
             p.editManifest([](json& m) { addImage(m, "huge.png"); });
             std::string png = onePixelPng;
             // In a PNG the bytes from 16 to 23 hold the width and then the height, highest byte
             // first, so 40 00 00 00 reads as 1073741824. The length of 8 keeps the zeros in the
             // string. The pixel data and the header's checksum stay as they were, and the message
             // expected is still the one about the size.
             png.replace(16, 8, std::string("\x40\0\0\0\x40\0\0\0", 8));
             std::ofstream(p.dir() / "huge.png", std::ios::binary) << png;
         },
         {"huge.png", "1073741824 × 1073741824 pixels"}},
        // The folder.
        {"package folder missing",
         [](DamagedPackage& p) { fs::remove_all(p.dir()); },
         {"package folder", "is missing"}},
    };
    return table;
}

TEST(DamagedPackage, EachDamageIsRefusedWithOneClearLineAndStatusOne) {
    for (const auto& d : damages()) {
        SCOPED_TRACE(d.name);
        // Each row gets a package of its own, which is removed before the next one is made, so no
        // damage carries over.
        DamagedPackage package;
        d.apply(package);
        const Outcome o =
            runCourse({"--headless", "--script", "-", "--content", package.dir().string()}, "print root\n");
        EXPECT_EQ(o.status, 1);
        // The script would print a line about the root, so empty output shows that the refusal
        // came before its first command.
        EXPECT_EQ(o.out, "") << "nothing runs";
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        // Searching backwards from position 0 can only match at the very start, so the prefix has
        // to open the line.
        EXPECT_EQ(o.err.rfind("course: ", 0), 0u) << o.err;
        for (const auto& m : d.mentions) EXPECT_NE(o.err.find(m), std::string::npos) << o.err;
    }
}

TEST(DamagedPackage, TheBuiltPackageIsAcceptedWithLinksThatStayInside) {
    DamagedPackage package;
    package.editManifest([](json& m) { addImage(m, "pictures/dot.png"); });
    fs::create_directory(package.dir() / "pictures");
    std::ofstream(package.dir() / "pictures" / "dot.png", std::ios::binary) << onePixelPng;
    // Taken before the file is moved. The path stays right afterwards, since it comes from the
    // manifest, which still names the sound in its old place.
    const fs::path first = package.sound(0);
    fs::rename(first, package.dir() / "kept.ogg");
    // The link lies in the sounds folder, so the two dots lead up to the package folder and the
    // target is still inside it. This is the accepted counterpart of the links above that lead
    // out.
    fs::create_symlink(fs::path("..") / "kept.ogg", first);
    // The added image has to be loaded and drawn for the screenshot, so a problem with it would
    // appear in the error output checked below.
    const Outcome o = runCourse({"--headless", "--script", "-", "--content", package.dir().string()},
                                "screenshot " + (package.dir() / "shot.png").string() + "\nprint root\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "") << "the image is drawn from the package";
    EXPECT_EQ(o.out, "root frame=1 label=- playing=yes visible=yes\n");
}

// The deepest tree the loader accepts runs: ticked, drawn and hit-tested
// without running out of stack.
TEST(DamagedPackage, TheDeepestAcceptedTreeRunsAndDraws) {
    DamagedPackage package;
    package.editManifest([](json& m) {
        addChain(m, 63, 1);  // the root and 63 more: 64 deep
        auto& last = symbolNamed(m, "chain62");
        // chain62 is the end of the chain and was given no elements. With a shape there, drawing
        // has to go down through all the levels to find anything, and the tap at (20, 20) falls
        // inside its box of 40 by 40.
        last["elements"] =
            json::array({{{"frames", {1, 1}},
                          {"shape", {{"kind", "rect"}, {"box", {0, 0, 40, 40}}, {"fill", {{"solid", "#336699"}}}}}}});
    });
    const fs::path shot = package.dir() / "deep.png";
    const Outcome o = runCourse({"--headless", "--script", "-", "--content", package.dir().string()},
                                "tick 3\ntap 20 20\nscreenshot " + shot.string() + "\nprint root\n");
    EXPECT_EQ(o.status, 0) << o.err;
    // The root starts on frame 1, and three ticks take it to frame 4.
    EXPECT_EQ(o.out, "root frame=4 label=- playing=yes visible=yes\n");
    EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace drivertest
