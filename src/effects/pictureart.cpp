#include "pictureart.h"

#include "effects/picturetone.h"
#include "text/codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

// How a picture becomes glyphs.
//
// The error measure. The text is drawn as ink (coverage) over paper; its picture D is the
// sum of the ink of every glyph at the place the font engine draws it. The picture asks for
// the ink T (targetInk: levels, the options' tone changes, even light areas left as paper,
// and the darkest tone scaled to the darkest a run of one glyph gives; or the picture's
// edges). The error is the squared difference of the two after both are blurred by a
// Gaussian B (sigma 1.5 px for tone, as the eye sees shading at a reading distance; 0.8 px
// for edges, where the strokes' shapes count). Blurs of 1 and 1.2 px, and giving the
// darkest fifth of the tones the densest glyphs, scored a little higher by SSIM on the
// pictures of bench_picture_quality, but drew the dark tones as one: a dark blue and a
// darker one both became the densest glyph.
//
//     E = |B*D - B*T|^2 = sum_i <G_i, B2*G_i> + sum_(i!=j) <G_i, B2*G_j> - 2 sum_i <G_i, B2*T> + const
//
// with G_i the ink of glyph i and B2 = B*B the Gaussian of sigma * sqrt(2). So each glyph
// costs its own blurred energy, minus twice how well it matches the doubly blurred picture
// where it stands, plus its overlap with every neighbour's blurred ink. The glyphs of the
// lines above are known when a line is laid out: their B2*G are taken off the picture's
// B2*T, which counts their overlap with this line exactly. Within a line, a glyph's overlap
// with the glyph before it is counted exactly (the pair's offset is that glyph's advance and
// their kerning); glyphs further apart, and the lines below, are left out.
//
// The search. Each line is a dynamic programme over x: its states are the pen's places,
// in buckets of a quarter pixel from the line's start, each holding the cheapest way found
// to bring the pen there, its exact place, and its last glyph. From each state every glyph
// of the set is tried: it stands where the pen is after the font's kerning with the state's
// last glyph, is drawn on the quarter pixel at or left of that place (as the font engine
// draws it), and brings the pen on by its advance. A glyph must end within the line's width;
// the best state of all ends the line, and the rest of the line is paper.
// Keeping one way per bucket is what makes the search approximate: two ways a quarter pixel
// apart that end in different glyphs are not both kept. The places it lays out are the
// places the text is drawn at, because the pen of every state is exact.
//
// The cost. Each line takes, for every glyph, phase and pixel, one product of the glyph's
// ink with the picture (a few million multiply-adds a line for every glyph of
// Windows-1252), then a pass over its states of every glyph.

namespace glyphsmith {
namespace {

constexpr int kBucketsPerPixel = 4;
// How far past the width a glyph may end: the layout's rounding, never a visible pixel.
constexpr double kWidthSlack = 0.01;
constexpr double kToneSigma = 1.5;
constexpr double kEdgeSigma = 0.8;

// Where a glyph whose pen is at x is drawn: the whole pixel and the quarter past it.
struct Place
{
    int pixel;
    int phase;
};

Place placeOf(double x)
{
    const double quarters = std::floor(x * kGlyphPhases + 1e-6);
    const int pixel = int(std::floor(quarters / kGlyphPhases));
    return {pixel, int(quarters) - pixel * kGlyphPhases};
}

// A glyph's ink doubly blurred (B2*G), `radius` pixels larger than its ink on every side.
struct Blurred
{
    std::vector<float> values;
    int radius = 0;
};

// The parts of the error that depend on the glyphs alone, for one blur.
struct GlyphCosts
{
    std::vector<Blurred> blurred; // [glyph * kGlyphPhases + phase]
    std::vector<float> self;      // <G, B2*G>, [glyph * kGlyphPhases + phase]
    std::vector<float> pair;      // 2 <G_left, B2*G_right> next to each other, [left * n + right]
};

// <ink of glyph a at phase pa, drawn at pixel ax> . <B2*G of glyph b at phase pb, drawn at
// pixel bx>, in the same line.
float overlap(const GlyphInk &a, int pa, int ax, const GlyphInk &b, int pb, int bx, const Blurred &bBlurred)
{
    const int r = bBlurred.radius;
    const int bw = b.width[pb] + 2 * r, bh = b.height + 2 * r;
    const int originX = bx + b.left[pb] - r, originY = b.top - r;
    float sum = 0;
    for (int y = 0; y < a.height; ++y) {
        const int by = a.top + y - originY;
        if (by < 0 || by >= bh)
            continue;
        const float *ink = a.ink[pa].data() + std::size_t(y) * std::size_t(a.width[pa]);
        const float *row = bBlurred.values.data() + std::size_t(by) * std::size_t(bw);
        for (int x = 0; x < a.width[pa]; ++x) {
            const int bxx = ax + a.left[pa] + x - originX;
            if (bxx >= 0 && bxx < bw)
                sum += ink[x] * row[bxx];
        }
    }
    return sum;
}

GlyphCosts glyphCosts(const GlyphBank &bank, double sigma2)
{
    const std::size_t n = bank.glyphs.size();
    GlyphCosts costs;
    costs.blurred.resize(n * kGlyphPhases);
    costs.self.resize(n * kGlyphPhases);
    for (std::size_t g = 0; g < n; ++g) {
        const GlyphInk &glyph = bank.glyphs[g];
        for (int p = 0; p < kGlyphPhases; ++p) {
            Blurred &b = costs.blurred[g * kGlyphPhases + std::size_t(p)];
            b.radius = gaussianRadius(sigma2);
            b.values = blurImage(glyph.ink[p], glyph.width[p], glyph.height, sigma2);
            costs.self[g * kGlyphPhases + std::size_t(p)] = overlap(glyph, p, 0, glyph, p, 0, b);
        }
    }
    costs.pair.resize(n * n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            const Place at = placeOf(bank.glyphs[a].advance + double(bank.kerning[a * n + b]));
            const Blurred &blurred = costs.blurred[b * kGlyphPhases + std::size_t(at.phase)];
            costs.pair[a * n + b] =
                2 * overlap(bank.glyphs[a], 0, 0, bank.glyphs[b], at.phase, at.pixel, blurred);
        }
    return costs;
}

// How well each glyph at each phase matches the line's picture `target` (B2*T less the
// lines above) at each pixel of the line: [(glyph * kGlyphPhases + phase) * width + pixel].
void matchLine(const GlyphBank &bank, const InkPlane &target, int lineTop, std::vector<float> &match)
{
    const int width = target.width;
    match.assign(bank.glyphs.size() * kGlyphPhases * std::size_t(width), 0.0f);
    for (std::size_t g = 0; g < bank.glyphs.size(); ++g) {
        const GlyphInk &glyph = bank.glyphs[g];
        for (int p = 0; p < kGlyphPhases; ++p) {
            float *out = match.data() + (g * kGlyphPhases + std::size_t(p)) * std::size_t(width);
            for (int y = 0; y < glyph.height; ++y) {
                const float *row = target.row(lineTop + glyph.top + y) + glyph.left[p];
                const float *ink = glyph.ink[p].data() + std::size_t(y) * std::size_t(glyph.width[p]);
                for (int x = 0; x < glyph.width[p]; ++x) {
                    const float a = ink[x];
                    if (a == 0.0f)
                        continue;
                    const float *from = row + x;
                    for (int c = 0; c < width; ++c)
                        out[c] += a * from[c];
                }
            }
        }
    }
}

struct Placed
{
    int glyph;
    Place at;
};

// The dynamic programme of one line (see the top of the file).
std::vector<Placed> layOutLine(const GlyphBank &bank, const GlyphCosts &costs,
                               const std::vector<float> &match, int width, double widestAdvance)
{
    const std::size_t n = bank.glyphs.size();
    const int buckets = int(std::ceil((width + widestAdvance + 2) * kBucketsPerPixel)) + 1;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    std::vector<double> cost(std::size_t(buckets), kNone), pen(std::size_t(buckets), 0);
    std::vector<int> last(std::size_t(buckets), -1), from(std::size_t(buckets), -1);
    std::vector<Place> place(static_cast<std::size_t>(buckets));
    cost[0] = 0;
    int best = 0;
    for (int b = 0; b < buckets; ++b) {
        if (cost[std::size_t(b)] == kNone)
            continue;
        if (cost[std::size_t(b)] < cost[std::size_t(best)])
            best = b;
        const int before = last[std::size_t(b)];
        for (std::size_t g = 0; g < n; ++g) {
            const double x =
                pen[std::size_t(b)] + (before < 0 ? 0.0 : double(bank.kerning[std::size_t(before) * n + g]));
            const Place at = placeOf(x);
            if (at.pixel >= width || at.pixel < 0)
                continue;
            const std::size_t k = g * kGlyphPhases + std::size_t(at.phase);
            double c = cost[std::size_t(b)] + costs.self[k] -
                       2.0 * match[k * std::size_t(width) + std::size_t(at.pixel)];
            if (before >= 0)
                c += costs.pair[std::size_t(before) * n + g];
            const double next = x + bank.glyphs[g].advance;
            if (next > width + kWidthSlack)
                continue;
            const int nb = std::min(buckets - 1, int(std::floor(next * kBucketsPerPixel)));
            if (nb <= b || c >= cost[std::size_t(nb)])
                continue;
            cost[std::size_t(nb)] = c;
            pen[std::size_t(nb)] = next;
            last[std::size_t(nb)] = int(g);
            from[std::size_t(nb)] = b;
            place[std::size_t(nb)] = at;
        }
    }
    std::vector<Placed> line;
    for (int b = best; b > 0; b = from[std::size_t(b)])
        line.push_back({last[std::size_t(b)], place[std::size_t(b)]});
    std::reverse(line.begin(), line.end());
    return line;
}

// The darkest tone a run of one glyph gives: its ink over its advance and the line.
double darkestTone(const GlyphBank &bank)
{
    double darkest = 0;
    for (const GlyphInk &glyph : bank.glyphs) {
        double sum = 0;
        for (const float v : glyph.ink[0])
            sum += v;
        if (glyph.advance > 0)
            darkest = std::max(darkest, sum / (glyph.advance * bank.lineHeight));
    }
    return darkest;
}

bool isDrawnGlyph(uchar byte)
{
    if (byte < 0x20 || byte == 0x7F || byte == 0xA0 || byte == 0xAD)
        return false;
    return byte < 0x80 || byte >= 0xA0 || cp1252::toUnicode(byte) != char16_t(byte);
}

} // namespace

QByteArray pictureGlyphs(const PictureOptions &options, QString *error)
{
    bool wanted[256] = {};
    switch (options.glyphs) {
    case GlyphSetKind::Ascii:
        for (int b = 0x20; b < 0x7F; ++b)
            wanted[b] = true;
        break;
    case GlyphSetKind::Windows1252:
        for (int b = 0; b < 256; ++b)
            wanted[b] = true;
        break;
    case GlyphSetKind::Own:
        for (const char c : options.ownGlyphs)
            wanted[uchar(c)] = true;
        break;
    }
    QByteArray glyphs(1, ' ');
    for (int b = 0x21; b < 256; ++b)
        if (wanted[b] && isDrawnGlyph(uchar(b)))
            glyphs += char(b);
    if (glyphs.size() == 1) {
        *error =
            QStringLiteral("The glyph set has no glyph to draw with: give at least one glyph that is not a "
                           "blank or a control character.");
        return {};
    }
    return glyphs;
}

QString checkPictureOptions(const PictureOptions &options)
{
    if (options.width < kMinPictureWidth || options.width > kMaxPictureWidth)
        return QStringLiteral("The width must be from %1 to %2 pixels, not %3.")
            .arg(kMinPictureWidth)
            .arg(kMaxPictureWidth)
            .arg(options.width);
    if (!(options.fontSize >= 4 && options.fontSize <= 100))
        return QStringLiteral("The font size must be from 4 to 100 points, not %1.").arg(options.fontSize);
    if (!(options.brightness >= -1 && options.brightness <= 1))
        return QStringLiteral("The brightness must be from -1 to 1, not %1.").arg(options.brightness);
    if (!(options.contrast >= -1 && options.contrast <= 1))
        return QStringLiteral("The contrast must be from -1 to 1, not %1.").arg(options.contrast);
    if (!(options.gamma >= 0.2 && options.gamma <= 5))
        return QStringLiteral("The gamma must be from 0.2 to 5, not %1.").arg(options.gamma);
    return {};
}

int pictureLineCount(int pictureWidth, int pictureHeight, int width, int lineHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || lineHeight <= 0)
        return 1;
    const double lines = double(pictureHeight) * double(width) / double(pictureWidth) / double(lineHeight);
    return int(std::clamp(std::round(lines), 1.0, 1e9));
}

QByteArray pictureText(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

PictureArt pictureToGlyphs(const GrayPlane &picture, const PictureOptions &options, const GlyphBank &bank,
                           const std::atomic<unsigned> *cancel, unsigned generation)
{
    PictureArt art;
    const int lineHeight = bank.lineHeight;
    if (bank.glyphs.empty() || lineHeight <= 0 || picture.width <= 0 || picture.height < lineHeight) {
        art.error = QStringLiteral("There is nothing to convert.");
        return art;
    }
    const int lines = picture.height / lineHeight;
    const double sigma = options.emphasis == PictureEmphasis::Tone ? kToneSigma : kEdgeSigma;
    const double sigma2 = sigma * std::sqrt(2.0);
    const GlyphCosts costs = glyphCosts(bank, sigma2);
    double widestAdvance = 0;
    int reach = 0; // how far a glyph's ink reaches past its line and its advance
    for (const GlyphInk &glyph : bank.glyphs) {
        widestAdvance = std::max(widestAdvance, glyph.advance);
        reach = std::max({reach, -glyph.top, glyph.top + glyph.height - lineHeight});
        for (int p = 0; p < kGlyphPhases; ++p)
            reach = std::max({reach, -glyph.left[p], glyph.left[p] + glyph.width[p]});
    }
    const int margin = reach + gaussianRadius(sigma2) + int(std::ceil(widestAdvance)) + 2;

    // The picture the glyphs are matched with: the ink asked for, scaled to the darkest
    // tone the glyphs give, doubly blurred.
    InkPlane target = targetInk(picture, options, margin);
    const float darkest = float(darkestTone(bank));
    for (float &v : target.values)
        v *= darkest;
    blurPlane(target, sigma2);

    std::vector<float> match;
    for (int l = 0; l < lines; ++l) {
        if (cancel && cancel->load(std::memory_order_relaxed) != generation) {
            art.cancelled = true;
            art.lines.clear();
            return art;
        }
        const int top = l * lineHeight;
        matchLine(bank, target, top, match);
        const std::vector<Placed> placed = layOutLine(bank, costs, match, picture.width, widestAdvance);
        QByteArray text;
        for (const Placed &p : placed) {
            text += bank.glyphs[std::size_t(p.glyph)].byte;
            // This glyph's blurred ink is taken off the picture, for the lines below.
            const Blurred &b = costs.blurred[std::size_t(p.glyph) * kGlyphPhases + std::size_t(p.at.phase)];
            const GlyphInk &glyph = bank.glyphs[std::size_t(p.glyph)];
            const int bw = glyph.width[p.at.phase] + 2 * b.radius;
            const int bh = glyph.height + 2 * b.radius;
            for (int y = 0; y < bh; ++y) {
                float *row = target.row(top + glyph.top - b.radius + y) + p.at.pixel +
                             glyph.left[p.at.phase] - b.radius;
                const float *from = b.values.data() + std::size_t(y) * std::size_t(bw);
                for (int x = 0; x < bw; ++x)
                    row[x] -= from[x];
            }
        }
        while (text.endsWith(' '))
            text.chop(1);
        art.lines.append(text);
    }
    return art;
}

} // namespace glyphsmith
