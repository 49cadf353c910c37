/*
 * Keeps the one program-wide set of guides: the user's positions, stored in the settings as a list
 * of numbers, and a chat target width that is not stored. Every change to the user's list goes
 * through cleaned and is written back at once. Every change emits changed so that views repaint.
 */
#include "guides.h"

#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace glyphsmith {
namespace {

const QString kGuidesKey = QStringLiteral("view/guides");

} // namespace

Guides &Guides::instance()
{
    static Guides guides;
    return guides;
}

Guides::Guides()
{
    reload();
}

void Guides::reload()
{
    // Nothing read from the settings is trusted: what is not a list of numbers in range
    // counts as no guides.
    QList<int> positions;
    const QVariantList stored = QSettings().value(kGuidesKey).toList();
    for (const QVariant &value : stored) {
        bool ok = false;
        const int x = value.toInt(&ok);
        if (ok)
            positions.append(x);
    }
    m_positions = cleaned(positions);
    Q_EMIT changed();
}

QList<int> Guides::cleaned(QList<int> positions)
{
    // Example: {0, 300, 120, 300, 200000} cleans to {120, 300}; when more than kMaxGuides remain,
    // the smallest are kept.
    positions.removeIf([](int x) { return x <= 0 || x > kMaxPosition; });
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions.size() > kMaxGuides)
        positions.resize(kMaxGuides);
    return positions;
}

void Guides::setPositions(QList<int> positions)
{
    m_positions = cleaned(std::move(positions));
    QVariantList stored;
    for (int x : std::as_const(m_positions))
        stored.append(x);
    QSettings().setValue(kGuidesKey, stored);
    Q_EMIT changed();
}

void Guides::toggle(int x)
{
    // A position out of range is appended here and then dropped by cleaned, so the list stays as
    // it was.
    QList<int> positions = m_positions;
    if (positions.contains(x))
        positions.removeAll(x);
    else
        positions.append(x);
    setPositions(positions);
}

void Guides::setTargetWidth(int pixels)
{
    pixels = std::clamp(pixels, 0, kMaxPosition);
    if (pixels == m_targetWidth)
        return;
    m_targetWidth = pixels;
    Q_EMIT changed();
}

QList<int> Guides::all() const
{
    QList<int> guides = m_positions;
    // A target already among the user's guides is not listed twice.
    if (m_targetWidth > 0 && !guides.contains(m_targetWidth))
        guides.append(m_targetWidth);
    std::sort(guides.begin(), guides.end());
    return guides;
}

int Guides::rightmost() const
{
    const QList<int> guides = all();
    return guides.isEmpty() ? 0 : guides.back();
}

} // namespace glyphsmith
