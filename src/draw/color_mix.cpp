#include "draw/pixel_math.h"

namespace {

// Weights outside a byte would carry one channel into the next; they are held
// to the byte so every result byte stays between the inputs.
int clampWeight(int w) {
    return w < 0 ? 0 : (w > 255 ? 255 : w);
}

} // namespace

Color mixColor(Color a, Color b, int w) {
    return pixel_math::mix(a, b, clampWeight(w));
}

Color scaleColor(Color c, int f) {
    return pixel_math::scale(c, clampWeight(f));
}
