#include "frame/QORTabBarView.h"

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/notificationcenter.h"
#include "platform/viewcontroller.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr char32_t kCreateGlyph = 0xE94E;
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

} // namespace

QORTabBarView::QORTabBarView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QORTabBarView"));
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
            // The raised create button: a brand-coloured disc with the create glyph.
            auto *centre = new QPushButton(Fonts::glyph(kCreateGlyph));
            centre->setObjectName(QStringLiteral("tabCentreButton"));
            centre->setAccessibleName(QStringLiteral("创建作品"));
            centre->setFont(Fonts::icon(24));
            centre->setCursor(Qt::PointingHandCursor);
            centre->setStyleSheet(QStringLiteral("QPushButton{background:rgb(246,98,72);color:white;border:4px solid white;"
                                                 "border-radius:29px;}"
                                                 "QPushButton:pressed{background:rgb(222,84,60);}"));
            centre->setFixedSize(58, 58);
            button = centre;
        } else {
            const TabSpec *spec = nullptr;
            for (const auto &t : kTabs)
                if (t.tag == tag)
                    spec = &t;
            auto *tab = new QToolButton(this);
            tab->setObjectName(QStringLiteral("tabButton%1").arg(tag));
            tab->setText(QString::fromUtf8(spec->title));
            tab->setAccessibleName(QString::fromUtf8(spec->title));
            tab->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            tab->setAutoRaise(true);
            tab->setCheckable(true);
            tab->setFont(Fonts::system(10));
            tab->setCursor(Qt::PointingHandCursor);
            QIcon icon;
            const QString image = QString::fromLatin1(spec->image);
            icon.addPixmap(Image::named(image, QSize(25, 25)), QIcon::Normal, QIcon::Off);
            icon.addPixmap(Image::named(image + QStringLiteral("_selected"), QSize(25, 25)), QIcon::Normal, QIcon::On);
            tab->setIcon(icon);
            tab->setIconSize(QSize(25, 25));
            tab->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;color:rgb(155,155,155);"
                                              "padding-top:3px;}"
                                              "QToolButton:checked{color:rgb(246,98,72);}"));
            button = tab;
        }
        ViewTags::setTag(button, tag);
        connect(button, &QAbstractButton::clicked, this, [this, button] { itemClicked(button); });
        m_buttons.append(button);
    }
    // Until the bar sits in a screen, the centre button is its own child.
    m_buttons[2]->setParent(this);
    m_selectedButton = qobject_cast<QToolButton *>(m_buttons[0]);
    m_selectedButton->setChecked(true);

    m_messageCountView = new QWidget(this);
    m_messageCountView->setObjectName(QStringLiteral("messageCountView"));
    m_messageCountView->setFixedSize(8, 8);
    m_messageCountView->setAttribute(Qt::WA_StyledBackground, true);
    m_messageCountView->setStyleSheet(QStringLiteral("background:rgb(246,98,72);border-radius:4px;"));
    m_messageCountView->hide();

    auto makeCountLabel = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::system(10));
        label->setStyleSheet(QStringLiteral("background:rgb(246,98,72);color:white;border-radius:8px;"));
        label->setFixedSize(17, kBadgeHeight);
        label->hide();
        return label;
    };
    m_pendCountLabel = makeCountLabel(QStringLiteral("pendCountLabel"));
    m_individualMessageLabel = makeCountLabel(QStringLiteral("individualMessageLabel"));
}

QAbstractButton *QORTabBarView::buttonWithTag(int tag) const
{
    return tag >= 1 && tag <= m_buttons.size() ? m_buttons[tag - 1] : nullptr;
}

void QORTabBarView::setNewMessageCount(qint64 count)
{
    m_newMessageCount = count;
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
        m_buttons[i]->setGeometry(int(slot * i), 0, int(slot * (i + 1)) - int(slot * i), h);
    }
    // Badges sit at the top right of their button's icon.
    auto badgeOrigin = [&](int tag) { return QPoint(int(slot * (tag - 1) + slot / 2 + 8), 3); };
    m_messageCountView->move(badgeOrigin(2) + QPoint(2, 2));
    m_pendCountLabel->move(badgeOrigin(1));
    m_individualMessageLabel->move(badgeOrigin(5));
    m_messageCountView->raise();
    m_pendCountLabel->raise();
    m_individualMessageLabel->raise();
    placeCentreButton();
}

void QORTabBarView::placeCentreButton()
{
    QAbstractButton *centre = m_buttons[2];
    const QSize size = centre->size();
    QPoint topLeft((width() - size.width()) / 2, -kCentreRaise);
    if (centre->parentWidget() != this)
        topLeft = mapTo(centre->parentWidget(), topLeft);
    centre->move(topLeft);
    centre->setVisible(!isHidden());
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
        if (m_centreHost)
            m_centreHost->removeEventFilter(this);
        m_centreHost = host;
        m_buttons[2]->setParent(host ? host : this);
        if (host)
            host->installEventFilter(this);
        placeCentreButton();
        break;
    }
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
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(220, 220, 220));
    p.drawLine(0, 0, width(), 0);
}
