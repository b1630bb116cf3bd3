#pragma once
// The quiz: a panel holding 27 pages of typed-answer items. A check is one
// exact text comparison whose only result is the verdict indicator's face.

#include <map>
#include <string>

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

    clips::Stage& stage_;
    // The answer keys, each assigned when its page is entered.
    std::map<int, std::string> answers_;
};

}  // namespace practice
