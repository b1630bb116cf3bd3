// The conversation: the four sound tracks of spoken sentences, the slow take
// of every sentence, the sentence strip, the speaker pictures, the lesson
// title and heading, the vocabulary panel, and shadowing beside the strip.

#include <iostream>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/audio/OggVorbis.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationShadowing.h"
#include "tools/coursec/builders/ConversationSpeech.h"
#include "tools/coursec/builders/ConversationTracks.h"

namespace coursec {

void buildConversation(BuildContext& ctx) {
    using namespace conversation;
    // The pictures and texts are checked before the long part, the speech,
    // so that a misspelt speaker or an overlong sentence fails at once.
    buildStrip(ctx.library, ctx.course);
    buildTitles(ctx.library, ctx.course);
    buildPersons(ctx.library, ctx.course);
    buildVocabulary(ctx.library, ctx.course);
    buildWordsHeard(ctx.library, ctx.course);
    buildRolePlay(ctx.library, ctx.course);

    const ConversationSpeech speech = speakConversation(ctx.course, ctx.options);
    std::cout << "coursec: conversation speech: " << speech.stats.synthesised << " synthesised, "
              << speech.stats.fromCache << " from the cache, " << speech.stats.recorded << " recorded\n";
    std::vector<LaidTrack> laid;
    for (int t = 0; t < int(content::layout::tracks.size()); ++t) {
        const auto parts = trackParts(t, speech);
        TrackLayout layout = layTrack(std::string(content::names::tracks[std::size_t(t)]), parts);
        laid.push_back({layout.name, layout.lastFrame, layout.stretches});
        addTrack(ctx.library, ctx.sounds, std::move(layout));
    }
    // The slow takes are sounds of their own, played on request rather than
    // by a timeline.
    for (int page = 1; page <= content::layout::strip::pages; ++page)
        ctx.sounds.add(content::layout::slowSentenceSound(page), speech.slowPages[std::size_t(page - 1)],
                       kSpeechOggQuality);
    buildShadowing(ctx, speech, laid);
}

}  // namespace coursec
