#include "pictureconversion.h"

#include "picture/picturefile.h"

namespace glyphsmith {

PictureConversion::PictureConversion(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

PictureConversion::~PictureConversion()
{
    // The worker stops at its next line; its result, posted to this object, is dropped with
    // the object's other events.
    ++m_generation;
    m_pool.waitForDone();
}

void PictureConversion::request(const QImage &picture, const PictureOptions &options,
                                std::shared_ptr<const GlyphBank> bank)
{
    m_newest = Request{picture, options, std::move(bank), ++m_generation};
    // A conversion under way sees the new generation and stops; the newest request starts
    // when its result arrives.
    if (!m_running)
        start(*m_newest);
}

void PictureConversion::cancel()
{
    ++m_generation;
    m_newest.reset();
}

void PictureConversion::start(const Request &request)
{
    m_running = request.generation;
    m_pool.start([this, request] {
        PictureArt art = convertPicture(request.picture, request.options, *request.bank, &m_generation,
                                        request.generation);
        QMetaObject::invokeMethod(
            this, [this, generation = request.generation, art = std::move(art)] { arrived(generation, art); },
            Qt::QueuedConnection);
    });
}

void PictureConversion::arrived(unsigned generation, const PictureArt &art)
{
    if (m_running != generation)
        return; // a run that finish() waited out
    m_running.reset();
    if (!m_newest)
        return; // cancelled
    if (m_newest->generation == generation) {
        m_newest.reset();
        Q_EMIT converted(art);
        return;
    }
    start(*m_newest);
}

void PictureConversion::finish()
{
    if (!m_newest)
        return;
    const Request request = *m_newest;
    m_newest.reset();
    ++m_generation;
    m_pool.waitForDone();
    m_running.reset();
    Q_EMIT converted(convertPicture(request.picture, request.options, *request.bank));
}

} // namespace glyphsmith
