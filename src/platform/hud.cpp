#include "platform/hud.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>

// The full-window layer that draws the HUD box. With no mask, a spinner lets every touch through, and a message is only
// as large as its box for touches: a touch beside the box goes to the screen, a touch on the box ends here.
class HudView : public QWidget
{
public:
    explicit HudView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("hud"));
        m_spin.setInterval(80);
        QObject::connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

    void configure(const QString &text, bool spinner, HUD::MaskType mask)
    {
        m_text = text;
        m_spinner = spinner;
        m_mask = mask;
        setAccessibleName(text);
        if (spinner)
            m_spin.start();
        else
            m_spin.stop();
        fitTouchArea();
        update();
    }

    // Lines break between words; a word wider than the box (a long address, a run of letters) breaks anywhere.
    int wrapFlags() const
    {
        const QFontMetrics fm(Fonts::system(15));
        const int maxTextWidth = width() - 80;
        const QRect byWords = fm.boundingRect(QRect(0, 0, maxTextWidth, 1000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        return byWords.width() > maxTextWidth ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
    }

    QRect boxRect() const
    {
        const QFont font = Fonts::system(15);
        const QFontMetrics fm(font);
        const int maxTextWidth = width() - 80;
        const QRect textBounds = m_text.isEmpty()
                                     ? QRect()
                                     : fm.boundingRect(QRect(0, 0, maxTextWidth, 1000), Qt::AlignCenter | wrapFlags(), m_text);
        int w = textBounds.width() + 32;
        int h = textBounds.height() + 28;
        if (m_spinner) {
            w = qMax(w, 100);
            h += m_text.isEmpty() ? 72 : 48;
        }
        const QSize min = HUD::minimumSize();
        w = qMax(w, min.width());
        h = qMax(h, min.height());
        h = qMin(h, qMax(height() - 40, 0));   // a text of many short lines stays within the window
        return QRect((width() - w) / 2, (height() - h) / 2, w, h);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fitTouchArea();
    }

    // A press, a move or a release on the box is taken here, so that nothing under the box sees it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_mask == HUD::MaskType::Black)
            p.fillRect(rect(), QColor(0, 0, 0, 128));
        const QRect box = boxRect();
        QPainterPath path;
        path.addRoundedRect(box, HUD::cornerRadius(), HUD::cornerRadius());
        p.fillPath(path, HUD::backgroundColor());
        p.setPen(HUD::foregroundColor());
        p.setFont(Fonts::system(15));
        QRect textRect = box.adjusted(16, 14, -16, -14);
        if (m_spinner) {
            const int r = 14;
            const QPoint c(box.center().x(), box.top() + (m_text.isEmpty() ? box.height() / 2 : 34));
            QPen pen(HUD::foregroundColor(), 3);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawArc(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r), -m_angle * 16, 270 * 16);
            p.setPen(HUD::foregroundColor());
            textRect.setTop(c.y() + r + 8);
        }
        if (!m_text.isEmpty()) {
            // A text taller than the window shows its first whole lines.
            const QFontMetrics fm(p.font());
            Qt::Alignment align = Qt::AlignCenter;
            if (fm.boundingRect(textRect, Qt::AlignCenter | wrapFlags(), m_text).height() > textRect.height()) {
                align = Qt::AlignHCenter | Qt::AlignTop;
                textRect.setHeight(qMax(1, textRect.height() / fm.lineSpacing()) * fm.lineSpacing());
                p.setClipRect(textRect);
            }
            p.drawText(textRect, align | wrapFlags(), m_text);
        }
    }

private:
    // Touches reach only the widget's mask: a message's box when there is no mask type, the whole window otherwise.
    void fitTouchArea()
    {
        const bool none = m_mask == HUD::MaskType::None;
        setAttribute(Qt::WA_TransparentForMouseEvents, none && m_spinner);
        if (none && !m_spinner)
            setMask(QRegion(boxRect()));
        else
            clearMask();
    }

    QString m_text;
    bool m_spinner = false;
    HUD::MaskType m_mask = HUD::MaskType::None;
    QTimer m_spin;
    int m_angle = 0;
};

HUD &HUD::shared()
{
    static auto *hud = new HUD;
    return *hud;
}

double HUD::displayDuration(const QString &text)
{
    const double forLength = double(elided(text).size()) * 0.06 + 0.5;
    return qMax(qMin(forLength, maximumDismissTimeInterval), shared().m_minimumDismiss);
}

QString HUD::elided(const QString &text)
{
    if (text.size() <= maximumTextLength)
        return text;
    qsizetype cut = maximumTextLength;
    if (text.at(cut - 1).isHighSurrogate())   // never half a character
        --cut;
    return text.left(cut) + QChar(0x2026);
}

void HUD::present(const QString &fullText, bool spinner, MaskType mask, double seconds)
{
    const QString text = elided(fullText);
    if (m_dismissHandle)
        Clock::cancel(m_dismissHandle);
    m_dismissHandle = 0;
    m_visible = true;
    m_spinning = spinner;
    m_text = text;
    m_mask = mask;
    if (AppWindow *window = AppWindow::keyWindow()) {
        if (!m_view || m_view->parentWidget() != window) {
            delete m_view.data();
            m_view = new HudView(window);
            window->addOverlay(m_view);
        }
        m_view->setGeometry(window->rect());
        m_view->configure(text, spinner, mask);
        m_view->show();
        m_view->raise();
    }
    if (seconds > 0)
        m_dismissHandle = Clock::schedule(qint64(seconds * 1000.0 + 0.5), this, [this] {
            m_dismissHandle = 0;
            hide();
        });
    emit shown(text);
}

void HUD::hide()
{
    if (m_dismissHandle)
        Clock::cancel(m_dismissHandle);
    m_dismissHandle = 0;
    const bool wasVisible = m_visible;
    m_visible = false;
    m_spinning = false;
    m_text.clear();
    if (m_view)
        m_view->hide();
    if (wasVisible)
        emit dismissed();
}

void HUD::showInfo(const QString &text)
{
    shared().present(text, false, shared().m_defaultMask, displayDuration(text));
}

void HUD::showSuccess(const QString &text)
{
    showInfo(text);
}

void HUD::showError(const QString &text)
{
    showInfo(text);
}

void HUD::show(MaskType mask)
{
    shared().present(QString(), true, mask, 0);
}

void HUD::show()
{
    show(shared().m_defaultMask);
}

void HUD::showWithStatus(const QString &status, MaskType mask)
{
    shared().present(status, true, mask, 0);
}

void HUD::showWithStatus(const QString &status)
{
    showWithStatus(status, shared().m_defaultMask);
}

void HUD::dismiss()
{
    shared().hide();
}

void HUD::dismissWithDelay(double seconds)
{
    HUD &hud = shared();
    if (!hud.m_visible)
        return;
    if (hud.m_dismissHandle)
        Clock::cancel(hud.m_dismissHandle);
    hud.m_dismissHandle = Clock::schedule(qint64(seconds * 1000.0 + 0.5), &hud, [&hud] {
        hud.m_dismissHandle = 0;
        hud.hide();
    });
}

void HUD::lv_show()
{
    HUD &hud = shared();
    // A second call before the first has put the default back keeps the first one's remembered mask, so the clear
    // mask never becomes the default for good.
    if (!hud.m_maskRestoreHandle || !Clock::isScheduled(hud.m_maskRestoreHandle))
        hud.m_maskToRestore = hud.m_defaultMask;
    else
        Clock::cancel(hud.m_maskRestoreHandle);
    hud.m_defaultMask = MaskType::Clear;
    show();
    hud.m_maskRestoreHandle = Clock::schedule(100, &hud, [] {
        HUD &hud = shared();
        hud.m_maskRestoreHandle = 0;
        hud.m_defaultMask = hud.m_maskToRestore;
    });
}

void HUD::setDefaultMaskType(MaskType mask) { shared().m_defaultMask = mask; }
void HUD::setMinimumDismissTimeInterval(double seconds) { shared().m_minimumDismiss = seconds; }
void HUD::setMinimumSize(const QSize &size) { shared().m_minimumSize = size; }
void HUD::setBackgroundColor(const QColor &color) { shared().m_background = color; }
void HUD::setForegroundColor(const QColor &color) { shared().m_foreground = color; }
void HUD::setCornerRadius(int radius) { shared().m_cornerRadius = radius; }
void HUD::setShowsStatusImages(bool shows) { shared().m_statusImages = shows; }
bool HUD::isVisible() { return shared().m_visible; }
bool HUD::isSpinning() { return shared().m_visible && shared().m_spinning; }
QString HUD::text() { return shared().m_text; }
HUD::MaskType HUD::currentMaskType() { return shared().m_mask; }
HUD::MaskType HUD::defaultMaskType() { return shared().m_defaultMask; }
double HUD::minimumDismissTimeInterval() { return shared().m_minimumDismiss; }
QSize HUD::minimumSize() { return shared().m_minimumSize; }
QColor HUD::backgroundColor() { return shared().m_background; }
QColor HUD::foregroundColor() { return shared().m_foreground; }
int HUD::cornerRadius() { return shared().m_cornerRadius; }
