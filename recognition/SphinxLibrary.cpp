#include "recognition/SphinxLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "recognition/Recogniser.h"

namespace recognition {

namespace {

SphinxLibrary open() {
    // The recogniser's library opens the one below it (the configuration,
    // grammar and log-maths functions) as its own dependency; both are
    // searched through its handle.
    void* handle = ::dlopen(RECOGNITION_POCKETSPHINX_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        throw RecogniserError(
            std::string("the speech recogniser's library " RECOGNITION_POCKETSPHINX_SONAME " cannot be opened (") +
            (why ? why : "not found") + "; is pocketsphinx installed?)");
    }
    SphinxLibrary lib;
    const char* missing = nullptr;
    auto find = [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(::dlsym(handle, name));
        if (!pointer && !missing) missing = name;
    };
#define RECOGNITION_SPHINX_FIND(name) find(lib.name, #name);
    RECOGNITION_SPHINX_FUNCTIONS(RECOGNITION_SPHINX_FIND)
#undef RECOGNITION_SPHINX_FIND
    if (missing) {
        ::dlclose(handle);
        throw RecogniserError(
            std::string("the speech recogniser's library " RECOGNITION_POCKETSPHINX_SONAME " lacks ") + missing);
    }
    // Kept open: the decoders made from it live until the course ends.
    return lib;
}

}  // namespace

const SphinxLibrary& sphinxLibrary() {
    static std::mutex opening;
    static std::optional<SphinxLibrary> opened;
    std::lock_guard lock(opening);
    if (!opened) opened = open();
    return *opened;
}

}  // namespace recognition
