/*
 * Builds one run of the course by installing its behaviours one after another on a single shared
 * stage.
 */
#include "app/Course.h"

#include "conversation/Conversation.h"
#include "grammar/Grammar.h"
#include "shell/Shell.h"

namespace app {

Course::Course(std::shared_ptr<const clips::Library> library, services::Services services)
    : stage_(std::move(library)), services_(services) {
    shell::install(stage_, services_, shell::Settings{COURSE_WEBSITE_URL, COURSE_FACEBOOK_URL});
    conversation::install(stage_);
    grammar::install(stage_);
    practice_ = std::make_unique<practice::Practice>(stage_, services_);
    // Shadowing and role play share recognitions_, which is declared before them and so outlives
    // both when the course is destroyed.
    shadowing_ = std::make_unique<shadowing::Shadowing>(stage_, services_, recognitions_);
    shadowing_->install();
    rolePlay_ = std::make_unique<roleplay::RolePlay>(stage_, services_, recognitions_);
    rolePlay_->install();
}

}  // namespace app
