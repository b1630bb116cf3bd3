/*
 * Builds the speaker pictures as one stopped symbol with a frame per speaker label. The name plate
 * and its accent line span all frames, while the portrait and the name change with each; the frame
 * label is what selects a speaker.
 */
#include <string>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationPalette.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationPortraits.h"
#include "tools/coursec/builders/ConversationShapes.h"
#include "tools/coursec/builders/ConversationSpeakers.h"
#include "tools/coursec/builders/ConversationText.h"

namespace coursec::conversation {

namespace N = content::names;

void buildPersons(LibraryBuilder& library, const CourseData& course) {
    const auto& labels = content::layout::speakerLabels;
    auto& persons = library.symbol(N::leaf(N::speakerPictures), int(labels.size())).startsStopped();
    const auto box = geometry::portrait;
    // The plate takes whatever height the picture leaves of the portrait box.
    const double plateTop = portraitPicture.h, plateHeight = box.h - plateTop, nameSize = 26;
    persons.shape(
        1, persons.frames(),
        art::path(roundedBottom(0, plateTop, box.w, plateHeight, portraitCornerRadius), art::solid(palette::cardDeep)));
    persons.shape(1, persons.frames(), art::rect(0, plateTop, box.w, 4, art::solid(palette::accent)));
    // Frames count from 1 and labels from 0, and frame order is label order.
    for (int frame = 1; frame <= int(labels.size()); ++frame) {
        const std::string label(labels[std::size_t(frame - 1)]);
        persons.label(label, frame);
        drawPortrait(persons, frame, label, course);
        // Centres the name in the plate below the accent line, hence the 4 added to the top and
        // taken from the height.
        persons.shape(frame, frame,
                      art::text(8, plateTop + 4 + (plateHeight - 4 - textHeight(1, nameSize)) / 2, box.w - 16,
                                textHeight(1, nameSize), speakerName(course, label), fontName(Weight::Bold, nameSize),
                                palette::cardText, clips::TextAlign::Center));
    }
}

}  // namespace coursec::conversation
