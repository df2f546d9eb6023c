#include "platform/hud.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hudmarks.h"
#include "platform/navigationcontroller.h"
#include "platform/pressblocks.h"
#include "platform/tabbarcontroller.h"
#include "platform/window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>

namespace {
quint64 g_spinnerMark = 0;                 // the number of the newest spinner shown
std::optional<quint64> g_dismissLimit;     // the newest spinner a dismiss may end now, if limited

bool mayDismissSpinner(quint64 spinner)
{
    return !g_dismissLimit || spinner <= *g_dismissLimit;
}

// The screen on top of the key window: what is presented and still showing, else the top of a navigation stack, else
// the selected tab, down to a screen that holds none of these. A screen being pushed counts from the moment it is on
// its stack, so a spinner it puts up while it loads is its own.
ViewController *screenOnTop()
{
    AppWindow *window = AppWindow::keyWindow();
    ViewController *top = window ? window->rootViewController() : nullptr;
    while (top) {
        if (ViewController *presented = top->presentedViewController(); presented && presented->isVisible())
            top = presented;
        else if (auto *navigation = qobject_cast<NavigationController *>(top); navigation && navigation->topViewController())
            top = navigation->topViewController();
        else if (auto *tabs = qobject_cast<TabBarController *>(top); tabs && tabs->selectedViewController())
            top = tabs->selectedViewController();
        else
            break;
    }
    return top;
}
} // namespace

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

    // The block goes with the view; it is no block taken away from the HUD. Only the HUD's own connections are cut:
    // the others of the block (the screen reader's record of it among them) must still hear it go, or the reader
    // would keep a record for its address, which a later widget may take.
    ~HudView() override
    {
        if (m_block)
            QObject::disconnect(m_block, nullptr, &HUD::shared(), nullptr);
    }

    // While the HUD blocks touches (a mask), it blocks every other press too, and leaves the screen's look alone: a
    // clear layer of its own, under its box. Null when it does not block.
    QWidget *pressBlock() const { return m_block; }
    QWidget *makePressBlock()
    {
        if (!m_block) {
            m_block = new QWidget(this);
            m_block->setObjectName(QStringLiteral("hudPressBlock"));
            // The HUD's own view takes the touches; the layer is there for the keys and the screen reader.
            m_block->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_block->setGeometry(rect());
            m_block->lower();
            m_block->show();
        }
        return m_block;
    }
    void dropPressBlock()
    {
        if (QWidget *block = m_block.data()) {
            m_block = nullptr;
            QObject::disconnect(block, nullptr, &HUD::shared(), nullptr);
            block->hide();
            block->deleteLater();
        }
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
        if (m_block)
            m_block->setGeometry(rect());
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
    QPointer<QWidget> m_block;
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

void HUD::showMessage(const QString &text)
{
    if (m_messageHandle)
        Clock::cancel(m_messageHandle);
    // A message reports on the operation whose spinner was up: that spinner is over.
    m_spinnerUp = false;
    m_status.clear();
    m_messageUp = true;
    m_message = elided(text);
    // A message takes the application's own default mask, never the clear one that a blocking spinner sets for its
    // first tenth of a second: the reply that a message reports on may come sooner than that (a quick server, or a
    // busy machine that runs the spinner's timer late), and the message would then stop every touch on the window
    // for its whole time, while the keys and a screen reader went on.
    m_messageMask = m_maskRestoreHandle && Clock::isScheduled(m_maskRestoreHandle) ? m_maskToRestore : m_defaultMask;
    ++m_messageShow;
    m_messageHandle = Clock::schedule(qint64(displayDuration(text) * 1000.0 + 0.5), this, [this] {
        m_messageHandle = 0;
        endMessage();
    });
    refresh();
    emit shown(m_message);
}

void HUD::showSpinner(const QString &status, MaskType mask, ViewController *screen)
{
    m_spinnerUp = true;
    m_status = elided(status);
    m_spinnerMask = mask;
    m_spinnerForScreen = screen != nullptr;
    m_spinnerScreen = screen;
    ++m_spinnerShow;
    g_spinnerMark = m_spinnerShow;
    // A blocking spinner is the screen's it was put up for now, even when another's block is still up.
    if (mask != MaskType::None && m_view)
        m_view->dropPressBlock();
    refresh();
    emit shown(m_status);
}

void HUD::endMessage()
{
    if (m_messageHandle)
        Clock::cancel(m_messageHandle);
    m_messageHandle = 0;
    m_messageUp = false;
    m_message.clear();
    refresh();
}

void HUD::endSpinner()
{
    m_spinnerUp = false;
    m_status.clear();
    refresh();
}

void HUD::refresh()
{
    // A spinner put up for a screen that has gone since waits for nothing that is still on screen.
    if (m_spinnerUp && m_spinnerForScreen && !m_spinnerScreen) {
        m_spinnerUp = false;
        m_status.clear();
    }
    const bool wasVisible = m_visible;
    m_visible = m_messageUp || m_spinnerUp;
    const bool spinner = !m_messageUp && m_spinnerUp;
    if (m_messageUp) {
        m_text = m_message;
        // A spinner waiting under the message blocks as it would on its own.
        m_mask = m_spinnerUp ? qMax(m_messageMask, m_spinnerMask) : m_messageMask;
    } else if (m_spinnerUp) {
        m_text = m_status;
        m_mask = m_spinnerMask;
    } else {
        m_text.clear();
    }
    if (!m_visible) {
        if (m_view) {
            m_view->dropPressBlock();
            m_view->hide();
        }
        if (wasVisible)
            emit dismissed();
        return;
    }
    if (AppWindow *window = AppWindow::keyWindow()) {
        if (!m_view || m_view->parentWidget() != window) {
            delete m_view.data();
            m_view = new HudView(window);
            window->addOverlay(m_view);
        }
        const bool shownBefore = m_view->isVisible();
        m_view->setGeometry(window->rect());
        m_view->configure(m_text, spinner, m_mask);
        // A message stays over an alert that comes after it; a blocking spinner lies under one, which takes the clicks.
        // What comes last lies on top: a HUD that stays up as it changes (a message running out over its spinner) keeps
        // its place under whatever came after it, and only rises when it comes, or as a message that floats.
        const bool floats = m_mask == MaskType::None;
        AppWindow::setFloating(m_view, floats);
        m_view->show();
        if (!shownBefore || floats)
            m_view->raise();
        if (!m_spinnerUp || m_spinnerMask == MaskType::None) {
            m_view->dropPressBlock();
        } else if (!m_view->pressBlock()) {
            // A blocking spinner (shown, or waiting under a message) stops every press, not only a touch, and leaves
            // the screen's look alone: its operation must not be started twice. A message is no operation: whatever
            // mask it took, the keys and the screen reader go on. The block is the screen's that waits for the reply:
            // the one it was put up for, else the one on top when it came. It stays while other screens come and go
            // above that screen (the one that asked for a reload on its way out); once that screen has gone (popped,
            // covered by another, the session over), what it blocked for is no longer on screen, and the HUD lets go
            // of every press, the finger's with the others.
            QWidget *block = m_view->makePressBlock();
            PressBlocks::blockWhileShown(block, m_spinnerForScreen ? m_spinnerScreen.data() : screenOnTop());
            connect(block, &QObject::destroyed, this, [this] {
                if (m_spinnerUp && m_spinnerMask != MaskType::None) {
                    m_spinnerUp = false;
                    m_status.clear();
                }
                refresh();
            });
        }
    }
}

void HUD::showInfo(const QString &text)
{
    shared().showMessage(text);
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
    shared().showSpinner(QString(), mask);
}

void HUD::show()
{
    show(shared().m_defaultMask);
}

void HUD::showWithStatus(const QString &status, MaskType mask)
{
    shared().showSpinner(status, mask);
}

void HUD::showWithStatus(const QString &status)
{
    showWithStatus(status, shared().m_defaultMask);
}

void HUD::dismiss()
{
    HUD &hud = shared();
    if (hud.m_spinnerUp && mayDismissSpinner(hud.m_spinnerShow))
        hud.endSpinner();
}

quint64 HudMarks::spinnerMark()
{
    return g_spinnerMark;
}

HudMarks::DismissScope::DismissScope(quint64 mark)
{
    m_previous = g_dismissLimit;
    g_dismissLimit = m_previous ? qMin(*m_previous, mark) : mark;
}

HudMarks::DismissScope::~DismissScope()
{
    g_dismissLimit = m_previous;
}

void HUD::dismissWithDelay(double seconds)
{
    HUD &hud = shared();
    if (!hud.m_visible)
        return;
    // Only what shows now goes; a message or a spinner shown in the meantime is someone else's.
    const bool message = hud.m_messageUp;
    const bool spinner = hud.m_spinnerUp && mayDismissSpinner(hud.m_spinnerShow);
    const quint64 messageShow = hud.m_messageShow;
    const quint64 spinnerShow = hud.m_spinnerShow;
    Clock::schedule(qint64(seconds * 1000.0 + 0.5), &hud, [&hud, message, spinner, messageShow, spinnerShow] {
        if (spinner && hud.m_spinnerUp && hud.m_spinnerShow == spinnerShow)
            hud.endSpinner();
        if (message && hud.m_messageUp && hud.m_messageShow == messageShow)
            hud.endMessage();
    });
}

void HUD::clear()
{
    HUD &hud = shared();
    hud.m_spinnerUp = false;
    hud.m_status.clear();
    // The default mask a blocking spinner set aside comes back now: a fresh start owes nothing to a timer of before,
    // which a change of clock may have dropped.
    if (hud.m_maskRestoreHandle) {
        Clock::cancel(hud.m_maskRestoreHandle);
        hud.m_maskRestoreHandle = 0;
        hud.m_defaultMask = hud.m_maskToRestore;
    }
    hud.endMessage();
}

void HUD::lv_show()
{
    lv_show(nullptr);
}

void HUD::lv_show(ViewController *screen)
{
    HUD &hud = shared();
    // A second call before the first has put the default back keeps the first one's remembered mask, so the clear
    // mask never becomes the default for good.
    if (!hud.m_maskRestoreHandle || !Clock::isScheduled(hud.m_maskRestoreHandle))
        hud.m_maskToRestore = hud.m_defaultMask;
    else
        Clock::cancel(hud.m_maskRestoreHandle);
    hud.m_defaultMask = MaskType::Clear;
    hud.showSpinner(QString(), MaskType::Clear, screen);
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
bool HUD::isSpinning() { return shared().m_spinnerUp; }
QString HUD::text() { return shared().m_text; }
HUD::MaskType HUD::currentMaskType() { return shared().m_mask; }
HUD::MaskType HUD::defaultMaskType() { return shared().m_defaultMask; }
double HUD::minimumDismissTimeInterval() { return shared().m_minimumDismiss; }
QSize HUD::minimumSize() { return shared().m_minimumSize; }
QColor HUD::backgroundColor() { return shared().m_background; }
QColor HUD::foregroundColor() { return shared().m_foreground; }
int HUD::cornerRadius() { return shared().m_cornerRadius; }
