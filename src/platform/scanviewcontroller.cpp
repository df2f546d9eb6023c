/*
 * Camera frames come in through frameCaptured, are always shown by ScanView, and while scanning
 * are read for QR codes, either in the whole picture or only in the part of it that lies under the
 * scan frame. ScanView paints the frame cut to fill the view, dims everything outside the square
 * scan frame, draws the frame's corner marks and a line that a timer moves down it. loadView
 * builds the view with an event filter that keeps ScanView the size of its parent and recomputes
 * the scan frame on each resize. Appearing starts scanning and disappearing stops it; the first
 * frame with codes stops scanning before scanResultWithArray receives them.
 */
#include "platform/scanviewcontroller.h"

#include "platform/background.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/qrdecoder.h"
#include "platform/sound.h"
#include "platform/window.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

// The picture of the scan screen: the camera frame filling the view (cut to fit, as a phone's preview is), the scan
// frame with its corner marks and the dimmed outside, and the line that moves down the frame while scanning.
class ScanView : public QWidget
{
public:
    explicit ScanView(QWidget *parent = nullptr)
        : QWidget(parent)
        , m_lineTimer(new Timer(this))
    {
        // paintEvent fills the whole rect with black first, so Qt need not clear the background
        // before it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        QObject::connect(m_lineTimer, &Timer::timeout, this, [this] {
            // One pass down the frame in about two and a half seconds.
            m_linePosition += kStepMs / 2500.0;
            // Each tick adds 30 / 2500 = 0.012, so after 84 ticks the position is 1.008 and wraps
            // back to the top.
            if (m_linePosition > 1.0)
                m_linePosition = 0.0;
            update();
        });
    }

    void setFrame(const QImage &frame)
    {
        m_frame = frame;
        update();
    }
    void setStyle(const ScanStyle &style, const QRect &scanFrame, bool drawn)
    {
        m_style = style;
        m_scanFrame = scanFrame;
        m_drawn = drawn;
        update();
    }
    void setAnimating(bool animating)
    {
        // Only LineMove runs the timer; with None, m_animating is still set and paintEvent draws
        // the line where it stands without moving it.
        if (animating && m_style.animationStyle == ScanStyle::Animation::LineMove) {
            // Every start of the animation begins at the top of the frame.
            m_linePosition = 0.0;
            if (!m_lineTimer->isActive())
                m_lineTimer->start(kStepMs, true);
        } else {
            m_lineTimer->stop();
        }
        m_animating = animating;
        update();
    }
    // Where the camera frame lies in the view.
    QRectF pictureRect(const QSize &picture) const
    {
        // An empty rect here leaves frameRectInPicture with no area to read.
        if (picture.isEmpty() || rect().isEmpty())
            return {};
        // A 640×480 frame in a 390×844 view scales by 844 / 480 ≈ 1.758 to about 1125×844, so
        // about 368 px are cut off each side.
        const QSizeF shown = QSizeF(picture).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        return {(width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), Qt::black);
        if (!m_frame.isNull())
            p.drawImage(pictureRect(m_frame.size()), m_frame);
        // Before startScanning draws the frame, or with an empty frame, only the picture shows.
        if (!m_drawn || m_scanFrame.isEmpty())
            return;
        const QRect f = m_scanFrame;
        QPainterPath outside;
        outside.addRect(rect());
        outside.addRect(f);
        // A QPainterPath fills with the odd-even rule by default, so the inner rect is a hole and
        // only the outside is dimmed.
        p.fillPath(outside, m_style.notRecoginitonArea);
        p.setPen(QPen(m_style.colorRetangleLine, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the one-pixel pen on pixel centres just inside f.
        p.drawRect(QRectF(f).adjusted(0.5, 0.5, -0.5, -0.5));
        drawCorners(p, f);
        if (m_animating)
            drawLine(p, f);
    }

private:
    static constexpr int kStepMs = 30;

    void drawCorners(QPainter &p, const QRect &f)
    {
        // Marks are at least one pixel thick, and at least as long as they are thick.
        const int lw = qMax(1, m_style.photoframeLineW);
        const int aw = qMax(lw, m_style.photoframeAngleW);
        const int ah = qMax(lw, m_style.photoframeAngleH);
        int shift = 0;   // how far a mark's outer edge lies outside the frame line
        switch (m_style.photoframeAngleStyle) {
        case ScanStyle::CornerStyle::Inner:
            shift = 0;
            break;
        case ScanStyle::CornerStyle::Outer:
            // With the default line width of 4, Outer marks stand 4 px outside the frame on each
            // side.
            shift = lw;
            break;
        case ScanStyle::CornerStyle::On:
            shift = lw / 2;
            break;
        }
        const int left = f.left() - shift, top = f.top() - shift;
        // left + width is one past the frame's last pixel, so right - aw starts a mark that ends
        // flush with it.
        const int right = f.left() + f.width() + shift, bottom = f.top() + f.height() + shift;
        const QColor c = m_style.colorAngle;
        // Each corner: a mark along the top or bottom edge, and one along the side.
        p.fillRect(left, top, aw, lw, c);
        p.fillRect(left, top, lw, ah, c);
        p.fillRect(right - aw, top, aw, lw, c);
        p.fillRect(right - lw, top, lw, ah, c);
        p.fillRect(left, bottom - lw, aw, lw, c);
        p.fillRect(left, bottom - ah, lw, ah, c);
        p.fillRect(right - aw, bottom - lw, aw, lw, c);
        p.fillRect(right - lw, bottom - ah, lw, ah, c);
    }

    void drawLine(QPainter &p, const QRect &f)
    {
        const QPixmap &image = m_style.animationImage;
        // The line is inset 4 px on each side of the frame.
        const int w = f.width() - 8;
        int h = 3;
        if (!image.isNull() && image.width() > 0)
            h = qBound(2, int(std::lround(double(w) * image.height() / image.width())), f.height() / 4);
        // Position 0 puts the line at the frame's top and 1 at f.top() + f.height() - h, so it
        // stays inside.
        const int y = f.top() + int(m_linePosition * (f.height() - h));
        const QRect line(f.left() + 4, y, w, h);
        if (!image.isNull())
            p.drawPixmap(line, image);
        else
            p.fillRect(line.adjusted(0, h / 2, 0, -(h - 1) / 2), m_style.colorAngle);
    }

    QImage m_frame;
    ScanStyle m_style;
    QRect m_scanFrame;
    bool m_drawn = false;
    bool m_animating = false;
    double m_linePosition = 0.0;
    Timer *m_lineTimer;
};

ScanViewController::ScanViewController(QObject *parent)
    : ViewController(parent)
    , m_camera(new Camera(this))
{
    connect(m_camera, &Camera::frameCaptured, this, &ScanViewController::frameCaptured);
}

ScanViewController::~ScanViewController() = default;

void ScanViewController::setStyle(const ScanStyle &style)
{
    m_style = style;
    // Before loadView only the style is kept; startScanning or the next resize hands it to the
    // view.
    if (m_scanView)
        m_scanView->setStyle(m_style, scanFrameRect(), m_frameDrawn);
}

void ScanViewController::loadView()
{
    auto *v = new QWidget;
    fillBackground(v, Qt::black);
    m_scanView = new ScanView(v);
    m_scanView->setObjectName(QStringLiteral("scanView"));
    // The picture stays below every other child of the view.
    m_scanView->lower();
    // The picture follows the view's size; the scan frame with it.
    class Follower : public QObject
    {
    public:
        // Parented to the view, the filter is deleted with it.
        Follower(ScanViewController *owner, QWidget *view) : QObject(view), m_owner(owner) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                auto *v = static_cast<QWidget *>(watched);
                if (m_owner->m_scanView) {
                    m_owner->m_scanView->setGeometry(v->rect());
                    m_owner->m_scanView->setStyle(m_owner->m_style, m_owner->scanFrameRect(),
                                                  m_owner->m_frameDrawn);
                }
            }
            // The resize still reaches the view as usual.
            return false;
        }

    private:
        ScanViewController *m_owner;
    };
    v->installEventFilter(new Follower(this, v));
    setView(v);
}

QRect ScanViewController::scanFrameRect() const
{
    QSize size = isViewLoaded() ? const_cast<ScanViewController *>(this)->view()->size() : QSize();
    // The screen's size stands in while the view is not loaded or not yet laid out.
    if (size.isEmpty())
        size = Screen::size();
    // With the defaults in a 390×844 view: side = 390 - 120 = 270, top = (844 - 270) / 2 - 44 =
    // 243, giving (60, 243, 270, 270).
    const int side = size.width() - 2 * m_style.xScanRetangleOffset;
    if (side <= 0)
        return {};
    const int top = (size.height() - side) / 2 - m_style.centerUpOffset;
    return {m_style.xScanRetangleOffset, top, side, side};
}

void ScanViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    startScanning();
}

void ScanViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    stopScanning();
}

void ScanViewController::startScanning()
{
    // This call leads to loadView, the only place m_scanView is set, before m_scanView is used
    // below without a check.
    view();
    m_frameDrawn = true;
    m_scanning = true;
    m_scanView->setGeometry(view()->rect());
    m_scanView->setStyle(m_style, scanFrameRect(), true);
    m_scanView->setAnimating(true);
    m_camera->start();
}

void ScanViewController::stopScanning()
{
    // Cleared first, so frames still arriving are shown but not read.
    m_scanning = false;
    m_camera->stop();
    // This can run before the view exists, for example from viewWillDisappear.
    if (m_scanView)
        m_scanView->setAnimating(false);
}

QRect ScanViewController::frameRectInPicture(const QImage &frame) const
{
    if (!m_scanView)
        return {};
    const QRectF shown = m_scanView->pictureRect(frame.size());
    if (shown.isEmpty())
        return {};
    // Expanding scales both sides alike, so the width's scale serves for both.
    const double scale = shown.width() / frame.width();
    const QRectF inView = QRectF(scanFrameRect()).translated(-shown.topLeft());
    const QRectF inPicture(inView.x() / scale, inView.y() / scale, inView.width() / scale, inView.height() / scale);
    // For the 640×480 example, (60, 243, 270, 270) maps to about (243.3, 138.2, 153.6, 153.6),
    // rounded outward to (243, 138, 154, 154) and cut to the picture.
    return inPicture.toAlignedRect().intersected(frame.rect());
}

void ScanViewController::frameCaptured(const QImage &frame)
{
    // Frames are shown whether or not the controller is scanning.
    if (m_scanView)
        m_scanView->setFrame(frame);
    if (!m_scanning)
        return;
    QStringList texts;
    if (m_openInterestRect) {
        const QRect area = frameRectInPicture(frame);
        // An empty area, such as a frame lying outside the picture, means nothing is read from
        // this frame.
        if (!area.isEmpty())
            texts = QRDecoder::decode(frame, area);
    } else {
        texts = QRDecoder::decode(frame);
    }
    if (texts.isEmpty())
        return;
    // One result per scan: reading stops before anyone hears of it, and starts again only when asked.
    stopScanning();
    // scanImage() returns this frame afterwards.
    m_scanImage = frame;
    QList<ScanResult> results;
    // Every code found pairs with the same frame.
    for (const QString &text : std::as_const(texts))
        results.append({text, frame});
    scanResultWithArray(results);
}

void ScanViewController::scanResultWithArray(const QList<ScanResult> &results)
{
    // The base class ignores results; subclasses act on them.
    Q_UNUSED(results);
}

void ScanViewController::playSuccessSound()
{
    Sound::play(Sound::Kind::ScanSuccess);
}

QList<ScanResult> ScanViewController::recognizeImage(const QImage &image)
{
    QList<ScanResult> results;
    // The whole image is read, whatever the interest-rect setting; a picture with no code gives an
    // empty list.
    for (const QString &text : QRDecoder::decode(image))
        results.append({text, image});
    return results;
}
