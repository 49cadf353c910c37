#pragma once

#include "effects/pictureart.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace glyphsmith {

/// Picture to Glyphs off the thread of the windows, for a preview that follows a slider:
/// one conversion runs at a time on a worker thread, and the newest request wins. A request
/// made while another runs cancels that one (it stops at its next line) and takes its place
/// once it has stopped; a request replaced before it started is never run. Only the newest
/// request's result is announced, on the thread of the windows.
class PictureConversion : public QObject
{
    Q_OBJECT
public:
    explicit PictureConversion(QObject *parent = nullptr);
    /// Cancels the running conversion and waits for it to stop; no result arrives after.
    ~PictureConversion() override;

    PictureConversion(const PictureConversion &) = delete;
    PictureConversion &operator=(const PictureConversion &) = delete;

    /// Asks for `picture` converted with `options` by the glyphs of `bank` (made for them on
    /// the thread of the windows). Any earlier request's result will not arrive.
    void request(const QImage &picture, const PictureOptions &options, std::shared_ptr<const GlyphBank> bank);

    /// Drops every request: none of their results arrives.
    void cancel();

    /// True from a request until its result arrives or it is cancelled.
    bool busy() const { return m_newest.has_value(); }

    /// When the newest request has no result yet, makes it here and now (the worker's run
    /// is cancelled and waited for) and announces it before returning.
    void finish();

Q_SIGNALS:
    /// The result of the newest request.
    void converted(const glyphsmith::PictureArt &art);

private:
    struct Request
    {
        QImage picture;
        PictureOptions options;
        std::shared_ptr<const GlyphBank> bank;
        unsigned generation = 0;
    };

    void start(const Request &request);
    void arrived(unsigned generation, const PictureArt &art);

    // Looked at by the worker between lines: a conversion whose generation it no longer
    // equals stops.
    std::atomic<unsigned> m_generation{0};
    std::optional<Request> m_newest;   // the newest request, until its result arrives
    std::optional<unsigned> m_running; // the generation of the worker's conversion, while it runs
    QThreadPool m_pool;                // last: it is waited for first
};

} // namespace glyphsmith
