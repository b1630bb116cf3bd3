#pragma once
// The offline recogniser's own library, opened the first time a recogniser
// is made rather than linked into the course: it brings linear-algebra and
// Fortran run-time libraries with it, a megabyte resident and six more
// libraries to load at every start, for a part of the course that only a
// learner who records ever uses.

#include <fsg_model.h>
#include <pocketsphinx.h>

namespace recognition {

// Every function of the recogniser's library that the course calls, by its
// own name.
// clang-format off
#define RECOGNITION_SPHINX_FUNCTIONS(F)                                                                  \
    F(cmd_ln_init) F(cmd_ln_free_r) F(logmath_log) F(glist_free) F(ckd_free)                             \
    F(ps_args) F(ps_init) F(ps_free) F(ps_get_logmath) F(ps_lookup_word) F(ps_add_word)                  \
    F(ps_set_fsg) F(ps_set_search) F(ps_start_utt) F(ps_process_raw) F(ps_end_utt)                       \
    F(ps_seg_iter) F(ps_seg_next) F(ps_seg_word)                                                         \
    F(fsg_model_init) F(fsg_model_free) F(fsg_model_word_add) F(fsg_model_trans_add)                     \
    F(fsg_model_null_trans_add) F(fsg_model_null_trans_closure)
// clang-format on

struct SphinxLibrary {
#define RECOGNITION_SPHINX_POINTER(name) decltype(&::name) name = nullptr;
    RECOGNITION_SPHINX_FUNCTIONS(RECOGNITION_SPHINX_POINTER)
#undef RECOGNITION_SPHINX_POINTER
};

// The library, opened once and kept for the rest of the run; throws
// RecogniserError naming what is missing when it cannot be opened.
const SphinxLibrary& sphinxLibrary();

}  // namespace recognition
