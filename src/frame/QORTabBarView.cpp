/*
 * Draws a five-slot bottom tab bar: four checkable tabs (tags 1, 2, 4 and 5) and a raised round
 * create button (tag 3), kept in m_buttons at index tag − 1. A click is forwarded to the delegate
 * as tag − 1, while the bar's own selection changes only through setselectedIndex. The count
 * setters show a dot over tag 2 and number badges over tags 1 and 5. Because the centre button
 * rises above the bar's top edge, it is moved into the bar's parent whenever the bar gets one. The
 * bar's own events and a filter on that parent then keep it placed, shown and on top.
 */
#include "frame/QORTabBarView.h"

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/notificationcenter.h"
#include "platform/viewcontroller.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr char32_t kCreateGlyph = 0xE94E;
// Shared by both count labels; setCountLabel changes only their width.
constexpr int kBadgeHeight = 17;

struct TabSpec
{
    int tag;
    const char *title;
    const char *image;
};

// Tags 1, 2, 4 and 5 are tabs; tag 3 is the centre button.
const TabSpec kTabs[] = {
    {1, "工作台", "tab_workbench"},
    {2, "订单", "tab_orders"},
    {4, "主页", "tab_homepage"},
    {5, "我的", "tab_individual"},
};

const QColor kBrand(246, 98, 72);
const QColor kNormalTitle(155, 155, 155);

// A tab: its picture over its title, grey, or in the brand colour with the selected picture while selected.
class TabButton : public QAbstractButton
{
public:
    // Only the normal picture is loaded here; the selected one waits until the tab is first
    // painted as checked.
    TabButton(const QString &title, const QString &image, QWidget *parent)
        : QAbstractButton(parent)
        , m_image(image)
        , m_normal(Image::named(image, QSize(25, 25)))
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setFont(Fonts::system(10));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool on = isChecked();
        // The selected picture is drawn the first time it is needed.
        if (on && m_selected.isNull())
            m_selected = Image::named(m_image + QStringLiteral("_selected"), QSize(25, 25));
        const QPixmap &picture = on ? m_selected : m_normal;
        // The 25×25 picture sits 5 px from the top, centred. The title starts 2 px below it, at y
        // 32.
        const int top = 5;
        p.drawPixmap(QRect((width() - 25) / 2, top, 25, 25), picture);
        p.setPen(on ? kBrand : kNormalTitle);
        p.setFont(font());
        p.drawText(QRect(0, top + 27, width(), height() - top - 27), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    QString m_image;
    QPixmap m_normal;
    QPixmap m_selected;
};

// The raised create button: a brand-coloured disc in a white ring with the create glyph.
class CentreButton : public QAbstractButton
{
public:
    explicit CentreButton(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(Fonts::glyph(kCreateGlyph));
        setAccessibleName(QStringLiteral("创建作品"));
        setFont(Fonts::icon(24));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(58, 58);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(rect());
        // The 4 px inset leaves a white ring around the disc, and the disc turns a darker red
        // while pressed.
        p.setBrush(isDown() ? QColor(222, 84, 60) : kBrand);
        p.drawEllipse(rect().adjusted(4, 4, -4, -4));
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A count badge: white digits on a brand-coloured pill.
class BadgeLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kBrand);
        // The radius of 8.5 is half the 17 px height, so the ends are full semicircles.
        p.drawRoundedRect(QRectF(rect()), 8.5, 8.5);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The dot badge.
class DotView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kBrand);
        p.drawEllipse(rect());
    }
};

} // namespace

QORTabBarView::QORTabBarView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QORTabBarView"));
    // The object name together with WA_StyledBackground lets a style sheet paint the bar's
    // background by name.
    setAttribute(Qt::WA_StyledBackground, true);
    _customWidget();
}

void QORTabBarView::_customWidget()
{
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signOut"),
                                                    [this](const Notification &) { _signOut(); });
    for (int tag = 1; tag <= 5; ++tag) {
        QAbstractButton *button = nullptr;
        if (tag == 3) {
            // The centre button is created without a parent and gets one after the loop.
            button = new CentreButton;
            button->setObjectName(QStringLiteral("tabCentreButton"));
        } else {
            // Every tag except 3 must have a row in kTabs, since spec is used without a check.
            const TabSpec *spec = nullptr;
            for (const auto &t : kTabs)
                if (t.tag == tag)
                    spec = &t;
            button = new TabButton(QString::fromUtf8(spec->title), QString::fromLatin1(spec->image), this);
            button->setObjectName(QStringLiteral("tabButton%1").arg(tag));
        }
        ViewTags::setTag(button, tag);
        // The button is captured so itemClicked can read its tag.
        connect(button, &QAbstractButton::clicked, this, [this, button] { itemClicked(button); });
        m_buttons.append(button);
    }
    // Until the bar sits in a screen, the centre button is its own child.
    m_buttons[2]->setParent(this);
    // The first tab starts selected.
    m_selectedButton = m_buttons[0];
    m_selectedButton->setChecked(true);

    m_messageCountView = new DotView(this);
    m_messageCountView->setObjectName(QStringLiteral("messageCountView"));
    m_messageCountView->setFixedSize(8, 8);
    m_messageCountView->hide();

    auto makeCountLabel = [this](const QString &name) {
        auto *label = new BadgeLabel(this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::system(10));
        label->setFixedSize(17, kBadgeHeight);
        label->hide();
        return label;
    };
    m_pendCountLabel = makeCountLabel(QStringLiteral("pendCountLabel"));
    m_individualMessageLabel = makeCountLabel(QStringLiteral("individualMessageLabel"));
}

QAbstractButton *QORTabBarView::buttonWithTag(int tag) const
{
    // Tags run from 1 to the number of buttons; any other tag gives nullptr, which the loop in
    // setselectedIndex relies on.
    return tag >= 1 && tag <= m_buttons.size() ? m_buttons[tag - 1] : nullptr;
}

void QORTabBarView::setNewMessageCount(qint64 count)
{
    m_newMessageCount = count;
    // The dot only shows or hides, so no relayout is needed.
    m_messageCountView->setVisible(count >= 1);
}

void QORTabBarView::setCountLabel(QLabel *label, int *width, qint64 count)
{
    label->setVisible(count > 0);
    *width = count <= 9 ? 17 : count <= 99 ? 20 : 24;
    label->setFixedWidth(*width);
    label->setText(count < 100 ? QString::number(count) : QStringLiteral("99+"));
}

void QORTabBarView::setNewPendCount(qint64 count)
{
    m_newPendCount = count;
    setCountLabel(m_pendCountLabel, &m_pendWidth, count);
    layoutButtons();
}

void QORTabBarView::setIndividualCount(qint64 count)
{
    m_individualCount = count;
    setCountLabel(m_individualMessageLabel, &m_individualWidth, count);
    layoutButtons();
}

void QORTabBarView::setselectedIndex(qint64 index)
{
    // All buttons are unchecked first, and tag 6 gives nullptr and is skipped. Then the button at
    // index + 1 is checked if it is a tab. Index 3 selects 主页, while index 2 (the centre button,
    // not checkable) leaves none selected.
    for (int tag = 1; tag <= 6; ++tag)
        if (auto *b = buttonWithTag(tag))
            b->setChecked(false);
    if (auto *b = buttonWithTag(int(index) + 1); b && b->isCheckable())
        b->setChecked(true);
}

void QORTabBarView::itemClicked(QAbstractButton *button)
{
    // The bar keeps its selection until the controller sets it.
    if (button->isCheckable())
        button->setChecked(!button->isChecked());
    // Without a delegate, or with one that doesn't implement BarButtonItemClickedProtocol, the
    // click does nothing more. The centre button reports 2.
    auto *delegate = dynamic_cast<BarButtonItemClickedProtocol *>(m_delegate.data());
    if (delegate)
        delegate->selectedBarButtonItemWithButtonTag(ViewTags::tag(button) - 1);
}

void QORTabBarView::layoutButtons()
{
    const int w = width();
    const int h = height();
    const qreal slot = w / 5.0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i == 2)
            continue;
        // Edges come from rounded slot bounds, so neighbouring tabs meet without a gap; at width
        // 414 the slot is 82.8 and tab 2 spans x 82 to 165. Index 2 is skipped because its slot
        // belongs to the centre button.
        m_buttons[i]->setGeometry(int(slot * i), 0, int(slot * (i + 1)) - int(slot * i), h);
    }
    // Badges sit at the top right of their button's icon.
    auto badgeOrigin = [&](int tag) { return QPoint(int(slot * (tag - 1) + slot / 2 + 8), 3); };
    m_messageCountView->move(badgeOrigin(2) + QPoint(2, 2));
    m_pendCountLabel->move(badgeOrigin(1));
    m_individualMessageLabel->move(badgeOrigin(5));
    // Raised so the badges stay above the tab buttons.
    m_messageCountView->raise();
    m_pendCountLabel->raise();
    m_individualMessageLabel->raise();
    placeCentreButton();
}

void QORTabBarView::placeCentreButton()
{
    QAbstractButton *centre = m_buttons[2];
    const QSize size = centre->size();
    // The point is centred on the bar and kCentreRaise above its top edge, in bar coordinates.
    // When the button lives in the parent, the point is mapped into the parent's coordinates.
    QPoint topLeft((width() - size.width()) / 2, -kCentreRaise);
    if (centre->parentWidget() != this)
        topLeft = mapTo(centre->parentWidget(), topLeft);
    centre->move(topLeft);
    // The centre button hides and shows with the bar itself.
    centre->setVisible(!isHidden());
    // raise() can set off z-order events that come back here, and m_placing keeps those nested
    // calls from raising it again.
    if (!m_placing) {
        m_placing = true;
        centre->raise();
        m_placing = false;
    }
}

void QORTabBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

bool QORTabBarView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange: {
        // The centre button stands above the bar's top edge, so it lives in the bar's parent, beside the bar.
        QWidget *host = parentWidget();
        // The filter moves from the old parent to the new one. With no parent, the centre button
        // returns into the bar.
        if (m_centreHost)
            m_centreHost->removeEventFilter(this);
        m_centreHost = host;
        m_buttons[2]->setParent(host ? host : this);
        if (host)
            host->installEventFilter(this);
        placeCentreButton();
        break;
    }
    // Any of these can move, reveal or cover the bar, so the centre button follows.
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        placeCentreButton();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool QORTabBarView::eventFilter(QObject *watched, QEvent *event)
{
    // Anything laid over the bar's parent afterwards must not cover the centre button.
    if (watched == m_centreHost && (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize
                                    || event->type() == QEvent::LayoutRequest))
        placeCentreButton();
    return QWidget::eventFilter(watched, event);
}

void QORTabBarView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // The white fill covers whatever the base painted, and a light grey hairline is drawn along
    // the top edge.
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(220, 220, 220));
    p.drawLine(0, 0, width(), 0);
}
