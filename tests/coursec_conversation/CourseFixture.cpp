/*
 * Builds the course data, speech and clip libraries that the conversation tests share. Each is a
 * function-local static, made on first use and then handed out by const reference for the rest of
 * the process. Speech is synthesised under a file lock on the cache folder, so parallel test
 * processes wait for each other. The clip libraries are assembled from the real course and
 * finished under a small root symbol.
 */
#include "CourseFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/LibraryBuilder.h"
#include "tools/coursec/PackageSounds.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/ConversationParts.h"

namespace coursec::test {

namespace fs = std::filesystem;

namespace {

// Serialises synthesis between test processes that share the cache.
class CacheLock {
public:
    explicit CacheLock(const fs::path& folder) {
        fs::create_directories(folder);
        fd_ = ::open((folder / ".lock").c_str(), O_CREAT | O_RDWR, 0644);
        // Blocks until no other holder is left. The lock belongs to this opened descriptor, so a
        // second CacheLock on the same folder waits even within one process; never nest them.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~CacheLock() {
        // Closing the descriptor releases the lock; the .lock file itself stays for the next
        // process.
        if (fd_ >= 0) ::close(fd_);
    }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

private:
    int fd_ = -1;
};

void placeUnderRoot(LibraryBuilder& library, bool withTracks) {
    auto& root = library.symbol("root", 1);
    for (const char* name : {"txtcon", "persons", "lessontitel", "conver1", "voc"}) root.child(name, name, 1, 1);
    if (withTracks)
        for (auto track : content::names::tracks) root.child(std::string(track), std::string(track), 1, 1);
    library.setRoot("root");
}

}  // namespace

const CourseData& realCourse() {
    static const CourseData course = loadCourse(COURSE_FOLDER);
    return course;
}

BuildOptions speechOptions() {
    BuildOptions options;
    options.courseFolder = COURSE_FOLDER;
    options.cacheFolder = SPEECH_CACHE_FOLDER;
    // hardware_concurrency() may return 0 when the count is unknown, so at least two threads are
    // requested.
    options.threads = std::max(2u, std::thread::hardware_concurrency());
    return options;
}

const conversation::ConversationSpeech& realSpeech() {
    static const conversation::ConversationSpeech speech = [] {
        // Held until the lambda returns, so the cache is filled before another process gets its
        // turn.
        CacheLock lock(SPEECH_CACHE_FOLDER);
        return conversation::speakConversation(realCourse(), speechOptions());
    }();
    return speech;
}

const clips::Library& conversationClips() {
    static const clips::Library library = [] {
        LibraryBuilder builder;
        conversation::buildStrip(builder, realCourse());
        conversation::buildTitles(builder, realCourse());
        conversation::buildPersons(builder, realCourse());
        conversation::buildVocabulary(builder, realCourse());
        placeUnderRoot(builder, false);
        return builder.finish();
    }();
    return library;
}

const clips::Library& wholeConversation() {
    static const clips::Library library = [] {
        LibraryBuilder builder;
        PackageSounds sounds;
        const BuildOptions options = speechOptions();
        BuildContext ctx{builder, realCourse(), sounds, options};
        {
            // The inner scope frees the cache as soon as the speech is made; the remaining
            // assembly needs only the samples held in sounds.
            CacheLock lock(SPEECH_CACHE_FOLDER);
            buildConversation(ctx);
        }
        placeUnderRoot(builder, true);
        // Declared without encoding: the layout is under test, not Vorbis.
        for (auto track : content::names::tracks)
            builder.addSound(std::string(track), "sounds/" + std::string(track) + ".ogg",
                             sounds.samples(std::string(track)));
        for (int page = 1; page <= content::layout::strip::pages; ++page) {
            const std::string slow = content::layout::slowSentenceSound(page);
            builder.addSound(slow, "sounds/" + slow + ".ogg", sounds.samples(slow));
        }
        return builder.finish();
    }();
    return library;
}

const clips::Symbol& symbolNamed(const clips::Library& library, std::string_view name) {
    auto index = library.findSymbol(name);
    // Throws with the missing name, so a misspelt symbol fails its test clearly. The returned
    // reference points into the library and lives only as long as it does.
    if (!index) throw std::runtime_error("no symbol \"" + std::string(name) + "\"");
    return library.symbols[std::size_t(*index)];
}

}  // namespace coursec::test
