/*
 * Plays still pictures as camera frames. setSource() turns a file or a folder into a list of
 * paths. While the camera runs, a Timer calls nextFrame(), which reads the next picture and passes
 * it through deliverFrame(). deliverFrame() is the same gate used for frames handed in from
 * outside, so any frame is dropped whenever the camera is stopped.
 */
#include "platform/camera.h"

#include "platform/appconfig.h"
#include "platform/clock.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QStringList picturesOf(const QString &source)
{
    if (source.isEmpty())
        return {};
    const QFileInfo info(source);
    if (info.isFile())
        return {info.absoluteFilePath()};
    if (!info.isDir())
        return {};
    QStringList filters;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        filters.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // Only readable files whose extension names a format that QImageReader supports are listed.
    QStringList names = QDir(source).entryList(filters, QDir::Files | QDir::Readable, QDir::NoSort);
    // Name order as a person reads it: "frame2" before "frame10".
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    for (const QString &name : std::as_const(names))
        paths.append(QDir(source).absoluteFilePath(name));
    return paths;
}

} // namespace

Camera::Camera(QObject *parent)
    : QObject(parent)
    , m_timer(new Timer(this))
{
    connect(m_timer, &Timer::timeout, this, &Camera::nextFrame);
    setSource(AppConfig::current().cameraSource);
}

Camera::~Camera() = default;

void Camera::setSource(const QString &path)
{
    m_source = path;
    m_paths = picturesOf(path);
    m_next = 0;
}

void Camera::start()
{
    if (m_running)
        return;
    m_running = true;
    // Without pictures the camera still counts as running, so frames handed in directly still
    // pass.
    if (!m_paths.isEmpty())
        m_timer->start(frameIntervalMs, true);
}

void Camera::stop()
{
    m_running = false;
    m_timer->stop();
}

void Camera::deliverFrame(const QImage &frame)
{
    if (!m_running || frame.isNull())
        return;
    m_lastFrame = frame;
    emit frameCaptured(frame);
}

void Camera::nextFrame()
{
    if (m_paths.isEmpty())
        return;
    const QString path = m_paths.at(m_next % m_paths.size());
    // After the last picture the index wraps; with three pictures, index 2 plays the third and
    // then resets to 0.
    m_next = (m_next + 1) % m_paths.size();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A picture far beyond a phone camera's frame is read smaller, so a stray poster-sized file costs no more.
    const QSize size = reader.size();
    // An 8000 × 6000 picture, for example, is read at 4000 × 3000.
    if (size.isValid() && (size.width() > 4000 || size.height() > 4000))
        reader.setScaledSize(size.scaled(4000, 4000, Qt::KeepAspectRatio));
    const QImage frame = reader.read();
    // A picture that cannot be read is skipped for that tick.
    if (!frame.isNull())
        deliverFrame(frame);
}
