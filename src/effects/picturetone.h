#pragma once

// The picture as the conversion aims at it: the ink each pixel asks for, and the planes
// of ink the error measure works on.

#include "effects/pictureart.h"

#include <vector>

namespace glyphsmith {

/// A plane of floats with a border of `margin` pixels of paper (0) on every side, so that
/// glyphs and blurs reaching past the picture read and write paper.
struct InkPlane
{
    int width = 0;
    int height = 0;
    int margin = 0;
    std::vector<float> values;

    InkPlane() = default;
    InkPlane(int w, int h, int m)
        : width(w), height(h), margin(m), values(std::size_t(w + 2 * m) * std::size_t(h + 2 * m), 0.0f)
    {}
    int stride() const { return width + 2 * margin; }
    /// The value at (x, y) of the picture; x and y may reach `margin` outside it.
    float *row(int y) { return values.data() + std::size_t(y + margin) * std::size_t(stride()) + margin; }
    const float *row(int y) const
    {
        return values.data() + std::size_t(y + margin) * std::size_t(stride()) + margin;
    }
};

/// How much ink each pixel of `picture` asks for, from 0 (paper) to 1, after the options'
/// levels, brightness, contrast, gamma and inversion, and, for PictureEmphasis::Edges, as
/// the strength of the picture's edges. The picture's lightest and darkest percent are
/// stretched to paper and full ink first, so that a dull photograph uses every tone.
InkPlane targetInk(const GrayPlane &picture, const PictureOptions &options, int margin);

/// Blurs the whole plane, its border included, by a Gaussian of `sigma` pixels.
void blurPlane(InkPlane &plane, double sigma);

/// A small image blurred by a Gaussian of `sigma`: `width` x `height` values in, the
/// result `radius` pixels larger on every side, where radius = gaussianRadius(sigma).
std::vector<float> blurImage(const std::vector<float> &image, int width, int height, double sigma);
int gaussianRadius(double sigma);

} // namespace glyphsmith
