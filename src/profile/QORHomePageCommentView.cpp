/*
 * Builds the full-screen evaluations popup and its rows. Each cell places its avatar, name, time,
 * stars, tags and comment by hand in layoutSubviews. Because rows use AutomaticDimension, the cell
 * also reports its height through heightForWidth, which has to stack the parts the same way. The
 * popup is its table's data source and delegate, and every setComments recomputes the count, the
 * stars and the rate from m_comments. showInView reparents the popup, slides it up and fades it
 * in. dismiss reverses this and deletes it, and the end of the session deletes it at once.
 */
#include "profile/QORHomePageCommentView.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/QORDescriptionView.h"
#include "frame/QORRoundImageView.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "profile/QORProfileTexts.h"
#include "profile/QORStarRow.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QColor kSeparator(220, 220, 220);
const QColor kNameColor(220, 220, 220);
const QColor kTagColor(250, 140, 123);
const QColor kTimeColor(150, 150, 150);
constexpr int kMargin = 15;
constexpr int kAvatar = 40;
constexpr int kHeaderHeight = 150;

// Plain-text format keeps server text such as nicknames and comments from being read as rich text.
// The transparent background lets the row colour show through.
QLabel *plainLabel(const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(color.name()));
    return label;
}

} // namespace

// --- QORHPCommentTableViewCell ---------------------------------------------------------------------------------

QORHPCommentTableViewCell::QORHPCommentTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_headerImageView = new QORRoundImageView(content);
    m_nickNameLabel = plainLabel(Fonts::system(14), kNameColor, content);
    m_starBackView = new QORStarRow(content);
    m_tabLabel = plainLabel(Fonts::system(12), kTagColor, content);
    m_tabLabel->setWordWrap(true);
    m_timeLabel = plainLabel(Fonts::system(12), kTimeColor, content);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_commentLabel = new QORParagraphLabel(content);
    // This comes last because setRowBackground redraws m_starBackView, which must already exist.
    setRowBackground(QORHomePageCommentView::tableBackground);
}

void QORHPCommentTableViewCell::setRowBackground(const QColor &color)
{
    // The colour is kept because each later setStars call, in layout and reload, passes the
    // background along with the count.
    m_background = color;
    setBackgroundColor(color);
    fillBackground(contentView(), color);
    m_starBackView->setStars(m_starBackView->stars(), color);
}

void QORHPCommentTableViewCell::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    _reloadData();
}

void QORHPCommentTableViewCell::_reloadData()
{
    const QJsonObject &row = m_dataDict;
    const QORProfileTexts::Evaluation evaluation =
        QORProfileTexts::splitEvaluation(row.value(QStringLiteral("customer_evaluate")));
    m_tabLabel->setText(QORProfileTexts::tagsText(evaluation.tags));
    m_commentLabel->setParagraph(QORProfileTexts::rowComment(row), Fonts::system(13), 3, Qt::white);
    m_timeLabel->setText(QORProfileTexts::rowDate(row.value(QStringLiteral("customer_op_time"))));
    m_nickNameLabel->setText(QORProfileTexts::rowNickname(row));

    // The circle is drawn for the avatar's size, so the row is laid out before its images are set.
    layoutSubviews();
    // The placeholder goes in first so that a reused cell never shows the previous row's avatar
    // while the new one downloads.
    const QImage placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)).toImage();
    const QString avatar = QORProfileTexts::avatarUrl(row);
    m_headerImageView->setImage(placeholder);
    if (!avatar.isEmpty()) {
        QPointer<QORRoundImageView> view(m_headerImageView);
        // The picture is applied only if the view and the cell still exist and the cell's
        // reuseGeneration still equals the value captured here. A download that finishes after the
        // cell has moved to another row is therefore dropped.
        const quint64 generation = reuseGeneration();
        QPointer<QORHPCommentTableViewCell> self(this);
        ImageLoader::shared().download(avatar, [view, self, generation](const ImageLoadResult &result) {
            if (view && self && self->reuseGeneration() == generation && result.ok())
                view->setImage(result.image);
        }, this);
    }
    // The star row gets its final size before setStars so that the stars are drawn at that size.
    m_starBackView->resize(71, 11);
    m_starBackView->setStars(QORProfileTexts::starsOf(row), m_background);
    // A second layout is needed because the tag and comment texts changed, and their heights come
    // from heightForWidth.
    layoutSubviews();
}

void QORHPCommentTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // m_commentLabel is among the last parts the constructor builds, so a layout pass before then
    // returns early.
    if (!m_commentLabel)
        return;
    // Before the cell is placed its width is 0, so the screen width is used instead.
    const int w = contentView()->width() > 0 ? contentView()->width() : Screen::width();
    m_headerImageView->setGeometry(kMargin, kMargin, kAvatar, kAvatar);
    const int textLeft = kMargin + kAvatar + 10;
    // With w = 375, the time label starts at x = 240 and is 120 wide. The name starts at textLeft
    // = 65 and gets 375 - 65 - 15 - 125 = 170, which keeps it clear of the time.
    m_timeLabel->setGeometry(w - kMargin - 120, kMargin, 120, 18);
    m_nickNameLabel->setGeometry(textLeft, kMargin, qMax(0, w - textLeft - kMargin - 125), 20);
    m_starBackView->setGeometry(textLeft, kMargin + 27, 71, 11);
    m_starBackView->setStars(m_starBackView->stars(), m_background);
    // With w = 375, textWidth is 345. The floor of 1 keeps heightForWidth from being asked about a
    // zero or negative width.
    const int textWidth = qMax(1, w - 2 * kMargin);
    m_tabLabel->setGeometry(kMargin, kMargin + kAvatar + 10, textWidth, m_tabLabel->heightForWidth(textWidth));
    m_commentLabel->setGeometry(kMargin, m_tabLabel->y() + m_tabLabel->height() + 8, textWidth,
                                m_commentLabel->heightForWidth(textWidth));
}

int QORHPCommentTableViewCell::heightForWidth(int width) const
{
    // This has to match layoutSubviews: the top margin, the avatar and a gap of 10, then the tags,
    // a gap of 8, the comment and the bottom margin. With a 17-pixel tag line and a 48-pixel
    // comment that is 15 + 40 + 10 + 17 + 8 + 48 + 15 = 153.
    const int textWidth = qMax(1, width - 2 * kMargin);
    return kMargin + kAvatar + 10 + m_tabLabel->heightForWidth(textWidth) + 8 + m_commentLabel->heightForWidth(textWidth)
           + kMargin;
}

// --- QORHomePageCommentView ------------------------------------------------------------------------------------

QORHomePageCommentView::QORHomePageCommentView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, tableBackground);
    setPalette(palette);
    // The popup starts one screen height down, just off the bottom, so the slide in showInView
    // begins out of sight.
    setGeometry(0, Screen::height(), Screen::width(), Screen::height());
    _customWidgte();
    // The comments on the account's page are not for whoever looks at the phone after its session has ended.
    LVUserSession::observeSessionEnd(this, [this] {
        hide();
        // deleteLater rather than delete, because this runs inside the session-end notification.
        deleteLater();
    });
}

QORHomePageCommentView::~QORHomePageCommentView()
{
    // The table is a child and is deleted only after this body runs, in QWidget's destructor.
    // Clearing its data source and delegate first stops it from calling back into this object once
    // its derived part is gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void QORHomePageCommentView::_customWidgte()
{
    m_cancelButton = Buttons::glyph(0xE91B, QStringLiteral("取消"), Qt::white, 20, this);
    // Cancel goes through dismiss, which ignores repeated taps.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { dismiss(); });

    m_commentCountLabel = plainLabel(Fonts::system(18), Qt::white, this);
    m_commentCountLabel->setAlignment(Qt::AlignCenter);
    m_starBackView = new QORStarRow(this);
    m_praiseRateLabel = plainLabel(Fonts::system(14), QORStarRow::gold, this);
    m_praiseRateLabel->setAlignment(Qt::AlignCenter);
    m_topSeparatorLineView = new QWidget(this);
    fillBackground(m_topSeparatorLineView, kSeparator);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setBackgroundColor(tableBackground);
    m_tableView->setSeparatorColor(kSeparator);
    m_tableView->setEstimatedRowHeight(120);
    m_tableView->setRowHeight(TableView::AutomaticDimension);
    m_tableView->registerCellClass<QORHPCommentTableViewCell>(QStringLiteral("Cell"));
    auto *footer = new QWidget;
    footer->resize(Screen::width(), 0);
    // The zero-height footer leaves no separator lines under the last row.
    m_tableView->setTableFooterView(footer);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    _layout();
    // Until setComments is called, the header shows 0 evaluations, 0 stars and a 0 rate.
    _customStarWithRate(0);
    m_commentCountLabel->setText(QORProfileTexts::commentCountText(0));
    m_praiseRateLabel->setText(QORProfileTexts::praiseRateText(0));
}

void QORHomePageCommentView::_layout()
{
    const int w = width();
    // The button is 44×44 with a 10-pixel right margin (w - 54) and sits just under the status
    // bar.
    m_cancelButton->setGeometry(w - 54, Screen::statusBarHeight, 44, 44);
    m_commentCountLabel->setGeometry(0, 52, w, 26);
    // The 96-wide star row is centred by starting 48 left of the middle.
    m_starBackView->setGeometry(w / 2 - 48, 88, 96, 16);
    m_praiseRateLabel->setGeometry(0, 112, w, 22);
    m_topSeparatorLineView->setGeometry(0, kHeaderHeight - 1, w, 1);
    // The separator takes row 149 and the table fills everything from 150 down. qMax keeps the
    // height at 0 or more when the popup is shorter than the header.
    m_tableView->setGeometry(0, kHeaderHeight, w, qMax(0, height() - kHeaderHeight));
}

void QORHomePageCommentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // showInView resizes the popup to its host, so the parts are laid out again on every resize.
    _layout();
}

void QORHomePageCommentView::setComments(const QJsonArray &comments)
{
    m_comments = comments;
    _reloadData();
}

void QORHomePageCommentView::_reloadData()
{
    m_tableView->reloadData();
    m_commentCountLabel->setText(QORProfileTexts::commentCountText(m_comments.size()));
    // The rate is taken from every comment in m_comments, and both the stars and the per-cent text
    // follow from that one value.
    const double rate = QORProfileTexts::praiseRate(m_comments);
    _customStarWithRate(rate);
    m_praiseRateLabel->setText(QORProfileTexts::praiseRateText(rate));
}

void QORHomePageCommentView::_customStarWithRate(double rate)
{
    // The star row is given the popup's background because it sits on the popup and not on a row.
    m_starBackView->setStars(QORProfileTexts::praiseStars(rate), tableBackground);
}

int QORHomePageCommentView::numberOfRowsInSection(TableView *, int)
{
    return int(m_comments.size());
}

QVariant QORHomePageCommentView::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    return indexPath.row >= 0 && indexPath.row < m_comments.size()
               ? RowFocus::idKey(m_comments.at(indexPath.row).toObject().value(QStringLiteral("id")))
               : QVariant();
}

TableViewCell *QORHomePageCommentView::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<QORHPCommentTableViewCell *>(tableView->dequeueReusableCell(QStringLiteral("Cell"), indexPath));
    // The colour is set again on each dequeue because the cell may have been used elsewhere.
    cell->setRowBackground(tableBackground);
    cell->setDataDict(m_comments.at(indexPath.row).toObject());
    return cell;
}

qreal QORHomePageCommentView::heightForRowAtIndexPath(TableView *, IndexPath)
{
    // AutomaticDimension makes the table ask each cell's heightForWidth.
    return TableView::AutomaticDimension;
}

void QORHomePageCommentView::showInView(QWidget *view)
{
    // A null host gets nothing shown, and the popup is deleted.
    if (!view) {
        deleteLater();
        return;
    }
    setParent(view);
    // A host that has no size yet falls back to the screen size.
    const QSize size = view->size().isEmpty() ? Screen::size() : view->size();
    // The popup is placed one host height down, just below the host's bottom edge. The animation
    // below brings it to (0, 0).
    setGeometry(0, size.height(), size.width(), size.height());
    // Opacity is set to 0 before show so the popup does not flash at full opacity.
    ViewTransform::of(this)->setOpacity(0);
    show();
    raise();
    // Over the whole stack, bar included, which the page that shows it does not own: it goes with that page,
    // whatever takes it away (another tab chosen, the end of the session), and nothing under it takes a press.
    LVGlobalHelper::coverWithScreen(this);
    // The slide and the fade start together and run for the same animationMs (300 ms).
    Animations::animate(this, "pos", QPoint(0, 0), animationMs);
    Animations::animate(ViewTransform::of(this), "opacity", 1.0, animationMs);
}

void QORHomePageCommentView::dismiss()
{
    // A second call while the popup is sliding out returns at once, so only one animation and one
    // deleteLater run.
    if (m_dismissing)
        return;
    m_dismissing = true;
    // The QPointer guards the end callback in case the session ends and deletes the popup before
    // the slide finishes.
    QPointer<QORHomePageCommentView> self(this);
    Animations::animate(ViewTransform::of(this), "opacity", 0.0, animationMs);
    // While the sheet goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(this, "pos", QPoint(0, height()), animationMs, [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    }));
}
