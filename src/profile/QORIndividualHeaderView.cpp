/*
 * Builds the personal centre's header: a background picture under a dark veil, the round avatar
 * with its V mark, the nickname and area labels, the edit button and three count buttons. setModel
 * and setDianZanCount fill the texts and the avatar, and every click goes out through
 * didClickedItem as an item code. Once setTableView runs, the background is moved into the table.
 * scrollViewDidScroll works out its frame in this view's coordinates, and _placeBackground maps
 * that frame into whichever widget holds the picture; moves and resizes place it again. A tap on
 * the avatar starts a flight, and m_flying pauses _layout until the flight returns.
 */
#include "profile/QORIndividualHeaderView.h"

#include "frame/QORRoundImageView.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/numbers.h"
#include "platform/tableview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr char32_t kEditGlyph = 0xE92F;
constexpr int kAvatar = 66;
constexpr int kMark = 18;
constexpr int kFlightMs = 500;
constexpr int kReturnMs = 250;

// Labels are plain text, so names from the model never render as markup. They let mouse events
// through, so a click on a count's label reaches the button beneath it.
QLabel *whiteLabel(QWidget *parent, const QString &name, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    label->setFont(font);
    Labels::setTextColour(label, Qt::white);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QORIndividualHeaderView::QORIndividualHeaderView(QWidget *parent)
    : QWidget(parent)
{
    // The header's height is fixed at viewHeight, and its width starts at the screen's width.
    resize(Screen::width(), viewHeight);
    m_backImageView = new ImageView(this);
    m_backImageView->setObjectName(QStringLiteral("backImageView"));
    m_backImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_backImageView->setImage(Image::named(QStringLiteral("home02.jpg")));
    // A dark grey fill under the picture.
    fillBackground(m_backImageView, QColor(60, 60, 66));
    // A veil over the picture keeps the white texts readable on any part of it.
    auto *veil = new QWidget(m_backImageView);
    veil->setObjectName(QStringLiteral("headerVeil"));
    veil->setAttribute(Qt::WA_StyledBackground);
    veil->setStyleSheet(QStringLiteral("#headerVeil{background:rgba(0,0,0,90);}"));
    // Watched only for resizes, which keep the veil covering the whole picture.
    m_backImageView->installEventFilter(this);
    // Starts as the header's own rectangle, since no table is known yet.
    m_initFrame = QRect(0, 0, width(), viewHeight);

    m_headerImageView = new QORRoundImageView(this);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setAccessibleName(QStringLiteral("头像"));
    m_headerImageView->setCursor(Qt::PointingHandCursor);
    // The avatar's presses and releases are handled in eventFilter, where they become the tap.
    m_headerImageView->installEventFilter(this);
    m_headerImageView->setImage(Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)).toImage(),
                                Qt::white, 2);
    auto *mark = new ImageView(this);
    mark->setObjectName(QStringLiteral("isVIPCount"));
    mark->setImage(Image::named(QStringLiteral("is_v"), QSize(kMark, kMark)));
    mark->setContentMode(ImageView::ContentMode::AspectFit);
    mark->hide();
    m_isVIPCount = mark;

    m_nicknameLabel = whiteLabel(this, QStringLiteral("nicknameLabel"), Fonts::bold(17));
    m_locationLabel = whiteLabel(this, QStringLiteral("locationLabel"), Fonts::system(13));

    m_editButton = new QPushButton(this);
    m_editButton->setObjectName(QStringLiteral("editINformationButton"));
    // The glyph from the icon font, the words from the text font.
    QFont editFont = Fonts::system(13);
    editFont.setFamilies({Fonts::icon(13).family(), Fonts::textFamily()});
    m_editButton->setFont(editFont);
    m_editButton->setText(Fonts::glyph(kEditGlyph) + QStringLiteral(" 编辑资料"));
    m_editButton->setAccessibleName(QStringLiteral("编辑资料"));
    m_editButton->setCursor(Qt::PointingHandCursor);
    m_editButton->setStyleSheet(QStringLiteral("#editINformationButton{color:white;background:rgba(255,255,255,40);"
                                               "border:1px solid white;border-radius:14px;}"
                                               "#editINformationButton:pressed{background:rgba(255,255,255,90);}"));
    connect(m_editButton, &QPushButton::clicked, this, [this] { _editInformation(); });

    // Tags 10 to 12 are stored on the buttons and turned into item codes 2 to 4 by
    // rightBottomBtnClicked.
    const QList<std::pair<int, QString>> counts{{followTag, QStringLiteral("关注")},
                                                {fansTag, QStringLiteral("粉丝")},
                                                {praiseTag, QStringLiteral("获赞")}};
    for (const auto &[tag, caption] : counts) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("countButton"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(caption);
        button->setProperty("lvTag", tag);
        button->setStyleSheet(QStringLiteral("#countButton{background:transparent;border:none;}"
                                             "#countButton:pressed{background:rgba(255,255,255,40);}"
                                             "#countButton QLabel{color:white;background:transparent;}"));
        QLabel *count = whiteLabel(button, QStringLiteral("countLabel"), Fonts::bold(17));
        count->setAlignment(Qt::AlignCenter);
        count->setText(QStringLiteral("0"));
        QLabel *title = whiteLabel(button, QStringLiteral("countCaption"), Fonts::system(12));
        title->setAlignment(Qt::AlignCenter);
        title->setText(caption);
        // The lambda captures a plain int copy of the tag rather than the structured binding.
        const int buttonTag = tag;
        connect(button, &QPushButton::clicked, this, [this, buttonTag] { rightBottomBtnClicked(buttonTag); });
        m_countButtons.append(button);
        if (tag == followTag)
            m_followLabel = count;
        else if (tag == fansTag)
            m_fansLabel = count;
        else
            m_praiseLabel = count;
    }
    // Texts are filled from the still-empty model before _layout first places the views.
    _reloadData();
    _layout();
}

QORIndividualHeaderView::~QORIndividualHeaderView()
{
    // The background may live in the table, outside this view.
    if (m_backImageView && m_backImageView->parentWidget() != this)
        delete m_backImageView;
}

QPushButton *QORIndividualHeaderView::countButton(int tag) const
{
    // Linear search by the lvTag property. Destroyed buttons are skipped, and an unknown tag gives
    // nullptr.
    for (const auto &button : m_countButtons) {
        if (button && button->property("lvTag").toInt() == tag)
            return button;
    }
    return nullptr;
}

void QORIndividualHeaderView::setTableView(TableView *tableView)
{
    m_tableView = tableView;
    // The stretched picture reaches above the header, where the table's content does not go: it lives in the table,
    // under its content, and follows the header there.
    if (tableView && m_backImageView) {
        m_backImageView->setParent(tableView);
        m_backImageView->show();
        m_backImageView->stackUnder(tableView->contentView());
    }
    // Gives the background its first frame at once. A null table leaves it where it is, because
    // scrollViewDidScroll returns early.
    scrollViewDidScroll(tableView);
}

void QORIndividualHeaderView::setModel(const QORIndividulHeaderModel &model)
{
    m_model = model;
    _reloadData();
}

bool QORIndividualHeaderView::_valueIsSpace(const QString &text)
{
    // Only a single space counts as unset. Two spaces are shown as they are.
    return text == QLatin1String(" ");
}

void QORIndividualHeaderView::_reloadData()
{
    const QImage placeholder =
        Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)).toImage();
    // The memory cache is tried first, so a cached avatar shows with no download.
    const QImage cached = m_model.avatar_url.isEmpty() ? QImage() : ImageLoader::shared().memoryImage(m_model.avatar_url);
    if (!cached.isNull()) {
        m_headerImageView->setImage(cached, Qt::white, 2);
    } else if (!m_model.avatar_url.isEmpty()) {
        // The guard drops the result if the avatar view is destroyed before the download ends. The
        // download asks for twice the shown size, 132 by 132.
        QPointer<QORRoundImageView> avatar(m_headerImageView);
        ImageLoader::shared().download(
            m_model.avatar_url,
            [avatar](const auto &result) {
                if (avatar && result.ok())
                    avatar->setImage(result.image, Qt::white, 2);
            },
            m_headerImageView, QSize(kAvatar * 2, kAvatar * 2));
    }
    // With no link, the avatar goes back to the placeholder, even if the model before showed a
    // picture.
    if (m_model.avatar_url.isEmpty())
        m_headerImageView->setImage(placeholder, Qt::white, 2);
    const QString name = m_model.user_name;
    m_nicknameLabel->setText(name.isEmpty() || _valueIsSpace(name) ? QStringLiteral("昵称:未设置") : name);
    const QString area = m_model.location;
    m_locationLabel->setText(area.isEmpty() || _valueIsSpace(area) ? QStringLiteral("地区:未设置") : area);
    m_fansLabel->setText(displayCountText(m_model.fans_count));
    m_followLabel->setText(displayCountText(m_model.follow_count));
    m_isVIPCount->setVisible(m_model.is_v != 0);
}

void QORIndividualHeaderView::setDianZanCount(qint64 count)
{
    // Wrapped in a QJsonValue so the likes go through the same formatter as the fans and follow
    // counts.
    m_praiseLabel->setText(displayCountText(QJsonValue(count)));
}

void QORIndividualHeaderView::rightBottomBtnClicked(int tag)
{
    // Example: the fans button, tag 11, reports item 3. Any tag outside 10 to 12 gives 0, and
    // nothing is reported.
    const qint64 item = (tag >= followTag && tag <= praiseTag) ? tag - 8 : 0;
    if (item == 0 || !didClickedItem)
        return;
    // A local copy is called, so the callback can replace didClickedItem without destroying the
    // function that is running.
    const auto callback = didClickedItem;
    callback(item);
}

void QORIndividualHeaderView::_editInformation()
{
    if (didClickedItem) {
        const auto callback = didClickedItem;
        callback(1);
    }
}

void QORIndividualHeaderView::_tapHeaderView()
{
    // One flight at a time: a second tap while the avatar is away would remember the wrong place to come back to.
    if (m_flying)
        return;
    m_flying = true;
    // The start positions are saved before the flight, because the return jumps straight back to
    // them.
    const QPoint avatarPos = m_headerImageView->pos();
    const QPoint markPos = m_isVIPCount->pos();
    const QPoint target = m_editButton->geometry().center();
    QPointer<QORIndividualHeaderView> self(this);
    // Runs once, when the avatar's scale animation ends. It bounces the edit button and restores
    // place, opacity and scale over 250 ms. The QPointer guard covers a header destroyed during
    // the flight.
    const auto comeBack = [self, avatarPos, markPos] {
        if (!self)
            return;
        Bounce::play(self->m_editButton, Bounce::Kind::Grow);
        self->m_headerImageView->move(avatarPos);
        self->m_isVIPCount->move(markPos);
        for (QWidget *view : {static_cast<QWidget *>(self->m_headerImageView), self->m_isVIPCount.data()}) {
            Animations::animate(ViewTransform::of(view), "opacity", 1.0, kReturnMs);
            Animations::animate(ViewTransform::of(view), "scale", 1.0, kReturnMs);
        }
        self->m_flying = false;
    };
    for (QWidget *view : {static_cast<QWidget *>(m_headerImageView), m_isVIPCount.data()}) {
        // Each view is moved so that its centre lands on the edit button's centre.
        Animations::animate(view, "pos", target - QPoint(view->width() / 2, view->height() / 2), kFlightMs);
        Animations::animate(ViewTransform::of(view), "opacity", 0.5, kFlightMs);
    }
    Animations::animate(ViewTransform::of(m_isVIPCount), "scale", 0.1, kFlightMs);
    // Only this animation carries comeBack. The mark's identical 500 ms animation ends at the same
    // time.
    Animations::animate(ViewTransform::of(m_headerImageView), "scale", 0.1, kFlightMs, comeBack);
}

bool QORIndividualHeaderView::eventFilter(QObject *watched, QEvent *event)
{
    // The kind of event is looked at first: the watched views also send events while they are being destroyed,
    // when they can no longer be compared as what they were.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_headerImageView) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release counts as a tap only inside the avatar, so a press dragged off it does
        // nothing. Both press and release are consumed, and the round image view never sees them.
        if (m_headerImageView->rect().contains(mouse->position().toPoint()))
            _tapHeaderView();
        return true;
    }
    // The press is swallowed as well, so no handler of the avatar gets half of the gesture.
    if (event->type() == QEvent::MouseButtonPress && watched == m_headerImageView)
        return true;
    if (event->type() == QEvent::Resize && watched == m_backImageView) {
        if (QWidget *veil = m_backImageView->findChild<QWidget *>(QStringLiteral("headerVeil")))
            veil->setGeometry(m_backImageView->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void QORIndividualHeaderView::scrollViewDidScroll(TableView *tableView)
{
    if (!tableView)
        return;
    const int tableWidth = tableView->width();
    const qreal y = tableView->contentOffset().y();
    if (y < 0) {
        // d is how far the table is pulled beyond its top inset. Example: offset -104 with an
        // inset of 64 gives d = -40. The frame then becomes (-20, -40, tableWidth + 40, 215), so
        // the picture spreads 20 on each side and 40 upward.
        const qreal d = y + tableView->appliedContentInset().top;
        m_initFrame = QRect(int(std::lround(d * 0.5)), int(std::lround(d)), int(std::lround(tableWidth - d)),
                            int(std::lround(viewHeight - d)));
    } else {
        // At rest or pushed up the picture is the header's own again (a pull that ends at once, without bouncing
        // back through the small offsets, leaves no stretched picture behind).
        m_initFrame = QRect(0, 0, tableWidth, viewHeight);
    }
    _placeBackground();
}

void QORIndividualHeaderView::_placeBackground()
{
    if (!m_backImageView)
        return;
    QWidget *host = m_backImageView->parentWidget();
    // While the picture is still this view's child, the frame is used as it is. It is lowered
    // below the avatar, labels and buttons.
    if (host == this) {
        m_backImageView->setGeometry(m_initFrame);
        m_backImageView->lower();
        return;
    }
    if (host)
        m_backImageView->setGeometry(QRect(mapTo(host, m_initFrame.topLeft()), m_initFrame.size()));
}

void QORIndividualHeaderView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Scrolling the table moves the header, and a picture held by the table must be moved with it.
    _placeBackground();
}

void QORIndividualHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layout();
    // The table sets this view's width with its own: the background follows.
    if (m_tableView)
        scrollViewDidScroll(m_tableView);
    else
        m_initFrame.setWidth(width());
    _placeBackground();
}

void QORIndividualHeaderView::_layout()
{
    // During a flight, the avatar and mark must stay on their animated paths. A resize at that
    // moment leaves them alone, and the return puts them back in place.
    if (m_flying)
        return;
    const int w = width();
    m_headerImageView->setGeometry(20, 38, kAvatar, kAvatar);
    // The mark sits on the avatar's bottom-right corner: 20 + 66 - 18 = 68 on both axes.
    m_isVIPCount->setGeometry(20 + kAvatar - kMark, 38 + kAvatar - kMark, kMark, kMark);
    m_isVIPCount->raise();
    const int editWidth = 92;
    m_editButton->setGeometry(w - 15 - editWidth, 57, editWidth, 28);
    const int left = 20 + kAvatar + 14;
    // The labels fill the space between the avatar and the edit button, less an 8-point gap. At a
    // width of 375 the button sits at x 268, so the labels are 268 - 100 - 8 = 160 wide.
    m_nicknameLabel->setGeometry(left, 46, qMax(0, m_editButton->x() - left - 8), 24);
    m_locationLabel->setGeometry(left, 74, qMax(0, m_editButton->x() - left - 8), 18);
    const int third = w / 3;
    for (int i = 0; i < m_countButtons.size(); ++i) {
        QPushButton *button = m_countButtons.at(i);
        // The last button takes the remainder of the division. At a width of 376 the buttons are
        // 125, 125 and 126 wide.
        button->setGeometry(i * third, 118, i == 2 ? w - 2 * third : third, 52);
        if (auto *count = button->findChild<QLabel *>(QStringLiteral("countLabel")))
            count->setGeometry(0, 4, button->width(), 24);
        if (auto *caption = button->findChild<QLabel *>(QStringLiteral("countCaption")))
            caption->setGeometry(0, 28, button->width(), 18);
    }
}
