/*
 * Builds key lists that move, fade and scale an element along a cubic curve. Both easings go
 * through tween, which samples its curve at a few frames and blends the two placements there;
 * entrance joins a hold to an easeOut. The functions only append, so a caller has to lay its moves
 * in frame order.
 */
#include "tools/coursec/builders/MainScreenMotion.h"

#include <algorithm>
#include <cmath>

namespace coursec::mainscreen {

namespace {

constexpr int pieces = 4;

clips::Placement2D mix(const clips::Placement2D& a, const clips::Placement2D& b, double t) {
    auto m = [t](double u, double v) { return u + (v - u) * t; };
    clips::Placement2D p;
    p.x = m(a.x, b.x);
    p.y = m(a.y, b.y);
    p.scaleX = m(a.scaleX, b.scaleX);
    p.scaleY = m(a.scaleY, b.scaleY);
    p.rotation = m(a.rotation, b.rotation);
    p.alpha = m(a.alpha, b.alpha);
    return p;
}

template <typename Curve>
void tween(std::vector<clips::Keyframe>& keys, int first, int last, clips::Placement2D from, clips::Placement2D to,
           Curve curve) {
    const int span = last - first;
    int previous = -1;
    for (int i = 0; i < pieces && span > 0; ++i) {
        const int frame = first + int(std::lround(double(span) * i / pieces));
        // On short moves the rounded frames collide: a span of 2 gives offsets 0, 1, 1, 2, so the
        // second 1 is dropped and the 2 is left to the closing key.
        if (frame == previous || frame >= last) continue;
        previous = frame;
        // Measured from the rounded frame rather than i / pieces, so that each key lies on the
        // curve where it really stands.
        const double t = curve(double(frame - first) / span);
        keys.push_back(clips::Keyframe{frame, mix(from, to, t), true});
    }
    keys.push_back(clips::Keyframe{last, to, false});
}

}  // namespace

clips::Placement2D place(double x, double y, double alpha, double scale) {
    clips::Placement2D p;
    p.x = x, p.y = y, p.alpha = alpha, p.scaleX = p.scaleY = scale;
    return p;
}

void easeOut(std::vector<clips::Keyframe>& keys, int first, int last, clips::Placement2D from, clips::Placement2D to) {
    tween(keys, first, last, from, to, [](double t) { return 1 - (1 - t) * (1 - t) * (1 - t); });
}

void easeIn(std::vector<clips::Keyframe>& keys, int first, int last, clips::Placement2D from, clips::Placement2D to) {
    tween(keys, first, last, from, to, [](double t) { return t * t * t; });
}

void hold(std::vector<clips::Keyframe>& keys, int frame, clips::Placement2D at) {
    keys.push_back(clips::Keyframe{frame, at, false});
}

std::vector<clips::Keyframe> entrance(double x, double y, int present, int start, int end, double dx, double dy) {
    std::vector<clips::Keyframe> keys;
    if (end <= present) {
        hold(keys, present, place(x, y));
        return keys;
    }
    const auto away = place(x + dx, y + dy, 0);
    if (present < start) hold(keys, present, away);
    // An element present from 140 whose move runs 132 to 154 covers the whole distance in 140 to
    // 154, with no key before it exists.
    easeOut(keys, std::max(present, start), end, away, place(x, y));
    return keys;
}

}  // namespace coursec::mainscreen
