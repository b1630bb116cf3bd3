#pragma once
// The quiz: a panel holding 27 pages of typed-answer items. A check is one
// exact text comparison whose result is the verdict indicator's face; a
// wrong one also gets a hint line. Each item's first check is marked on the
// strip, and the marks make the score, so a new opening (a new strip)
// starts it afresh.

#include <map>
#include <string>

#include "content/Installer.h"
#include "platform/clips/Stage.h"

namespace practice {

class Quiz {
public:
    explicit Quiz(clips::Stage& stage);
    void install();

    void check(int item);
    void showAnswer(int item);

private:
    void enterPage(int page);
    // Marks item's first check, or the answer shown before any: only the
    // first counts.
    void markFirst(int item, bool right);
    void showScore();
    std::string text(const std::string& key) const;

    clips::Stage& stage_;
    // The answer keys, each assigned when its page is entered.
    std::map<int, std::string> answers_;
    // The controls that page entries wire, checked at install.
    content::Control next_, previous_;
    std::map<int, content::Control> checks_, shows_;
};

}  // namespace practice
