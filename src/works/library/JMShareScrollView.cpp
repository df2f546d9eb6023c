/*
 * Builds one scrolling row of share items. setShareAry discards the old items and, for each
 * dictionary, lays out a container made by ittemShareViewWithFrame with an icon button, a title
 * label and sometimes a red dot. The public layout fields and showStatisticsPoint are read only
 * while items are being built, so they must be set before setShareAry. Button clicks reach the
 * delegate through buttonAction by the title stored on the button, and itemButtons and
 * statisticsPoint find the built widgets again by their parent structure.
 */
#include "works/library/JMShareScrollView.h"

#include "platform/fonts.h"
#include "platform/image.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The title is stored on the button itself, so buttonAction reports the title the item had when it
// was built.
const char *const kTitleProperty = "shareItemTitle";
const QString kStatisticsImage = QStringLiteral("Action_statistics");
const QString kPointName = QStringLiteral("statisticsPoint");
// Pixels that each item container reaches above and to the right of its frame, so the dot can sit
// on the icon's corner.
constexpr int kPointOverhang = 5;
} // namespace

JMShareScrollView::JMShareScrollView(const QRect &frame, QWidget *parent)
    : ScrollView(parent)
{
    QRect rect = frame;
    // A height of zero or less falls back to one row's height, 107.
    if (rect.height() <= 0)
        rect.setHeight(qRound(getShareScrollViewHeight()));
    setGeometry(rect);
    setShowsHorizontalScrollIndicator(true);
    setShowsVerticalScrollIndicator(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

// The sum is fixed and gives 107; it does not follow later changes to a row's icoWidth, originY or
// other fields.
float JMShareScrollView::getShareScrollViewHeight()
{
    // The defaults: top margin, icon, gap, title, bottom margin.
    return 15.0f + 57.0f + 10.0f + 10.0f + 15.0f;
}

void JMShareScrollView::setShareAry(const QVariantList &items, JMShareScrollViewDelegate *delegate)
{
    // Only direct children of the content view are item containers, so deleting them removes all
    // old items.
    const auto old = contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : old)
        delete child;
    m_myDelegate = delegate;
    // An empty list leaves the row empty but keeps the previous content size.
    if (items.isEmpty())
        return;
    // Example: with the defaults the step is 57+15 = 72, so 4 items give a content width of
    // 15+4*72 = 303, and item i starts at x = 15+72i.
    const float step = icoWidth + horizontalSpace;
    setContentSize(QSizeF(originX + float(items.size()) * step, height()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRectF frame(originX + float(i) * step, originY, icoWidth, icoWidth + icoAndTitleSpace + titleSize);
        QWidget *itemView = ittemShareViewWithFrame(frame, items.at(i).toMap());
        itemView->setParent(contentView());
        // The item reaches a little above and right of its frame so that a red dot on the icon's corner shows whole.
        itemView->move(qRound(frame.x()), qRound(frame.y()) - kPointOverhang);
        itemView->show();
    }
}

QWidget *JMShareScrollView::ittemShareViewWithFrame(const QRectF &frame, const QVariantMap &item)
{
    // The container is created without a parent and is owned by the content view only once
    // setShareAry reparents it.
    auto *container = new QWidget;
    container->setAttribute(Qt::WA_TranslucentBackground);
    const QString title = item.value(QStringLiteral("title")).toString();
    const QString imageName = item.value(QStringLiteral("image")).toString();
    const QString highlightedName = item.value(QStringLiteral("highlightedImage")).toString();

    // The button takes its image's own size; without an image it keeps the icon's square.
    const QPixmap image = Image::named(imageName);
    // A pixel size is turned into a logical size, so a 114×114 image at ratio 2 becomes 57×57; a
    // missing image keeps the 57 square and an empty icon.
    const QSize imageSize = image.isNull() ? QSize(qRound(icoWidth), qRound(icoWidth))
                                           : (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    auto *button = new QPushButton(container);
    button->setProperty(kTitleProperty, title);
    button->setProperty("imageName", imageName);
    button->setProperty("highlightedImageName", highlightedName);
    button->setAccessibleName(title);
    button->setFlat(true);
    // Tab reaches the items on a desktop; a tap takes no focus, as on the phone.
    button->setFocusPolicy(Qt::TabFocus);
    // The button is centred across the frame and placed kPointOverhang down, which cancels the
    // container's upward shift so the icon sits at originY.
    button->setGeometry(qRound((frame.width() - imageSize.width()) / 2.0), kPointOverhang, imageSize.width(),
                        imageSize.height());
    button->setIconSize(imageSize);
    QIcon icon;
    if (!image.isNull())
        icon.addPixmap(image, QIcon::Normal);
    button->setIcon(icon);
    if (!highlightedName.isEmpty()) {
        // The highlighted image shows while the finger is down on the button, and goes when it slides off or lifts.
        const QIcon highlighted(Image::named(highlightedName));
        connect(button, &QPushButton::pressed, button, [button, highlighted] { button->setIcon(highlighted); });
        // The normal icon is captured by value, so releasing restores exactly the icon set at
        // build time.
        connect(button, &QPushButton::released, button, [button, icon] { button->setIcon(icon); });
    }
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"
                                         "QPushButton:focus { background: rgba(0,0,0,25); border-radius: 8px; }"));
    connect(button, &QPushButton::clicked, this, [this, button] { buttonAction(button); });

    auto *label = new QLabel(title, container);
    label->setTextFormat(Qt::PlainText);
    // With the defaults the button spans y 5–61, so the label starts at 62+15 = 77 and is
    // titleSize+4 = 14 high.
    label->setGeometry(0, qRound(button->geometry().bottom() + 1 + lastlySpace), qRound(frame.width()),
                       qRound(titleSize) + 4);
    label->setFont(Fonts::system(titleSize));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(titleColor.name()));
    // Clicks fall through the label, so only the button reacts to taps.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The dot is added only if showStatisticsPoint was already on when the item was built;
    // switching it later changes nothing.
    if (imageName == kStatisticsImage && showStatisticsPoint) {
        auto *point = new QWidget(container);
        point->setObjectName(kPointName);
        point->setAttribute(Qt::WA_StyledBackground, true);
        point->setAttribute(Qt::WA_TransparentForMouseEvents);
        point->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                                 .arg(statisticsPointColor.name())
                                 .arg(statisticsPointSide / 2));
        // Centred on the icon's top-right corner, two points down.
        point->setGeometry(button->x() + button->width() - statisticsPointSide / 2,
                           button->y() + 2 - statisticsPointSide / 2, statisticsPointSide, statisticsPointSide);
    }
    // Example: a 57-wide frame gives a 62-wide container, so the right half of a dot centred on
    // the icon's right edge (x 52–62) still fits inside it.
    container->resize(qRound(frame.width()) + kPointOverhang, label->geometry().bottom() + 1);
    return container;
}

void JMShareScrollView::buttonAction(QPushButton *button)
{
    if (m_myDelegate)
        m_myDelegate->shareScrollViewButtonAction(this, button->property(kTitleProperty).toString());
}

QList<QPushButton *> JMShareScrollView::itemButtons() const
{
    QList<QPushButton *> buttons;
    const auto items = contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *item : items)
        if (auto *button = item->findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
            buttons.append(button);
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        // Sorting by container x returns the buttons left to right in item order, however the
        // children happen to be listed.
        return a->parentWidget()->x() < b->parentWidget()->x();
    });
    return buttons;
}

QWidget *JMShareScrollView::statisticsPoint(QPushButton *button)
{
    // Gives null for a null button and for a button whose item has no dot.
    QWidget *container = button ? button->parentWidget() : nullptr;
    return container ? container->findChild<QWidget *>(kPointName, Qt::FindDirectChildrenOnly) : nullptr;
}
