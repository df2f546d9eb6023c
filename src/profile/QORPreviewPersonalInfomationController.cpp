/*
 * Builds a read-only profile page of a photographer from m_dataDictionary inside a vertical scroll
 * view. The page holds a cover carousel over a random-coloured band, then the avatar, name, V
 * mark, location, follow and fan counts, contact lines, a call button and the self-description.
 * The dictionary is read only while building, so it must be set before the view loads. Every piece
 * is placed by hand from the screen width and the piece above, so the order of steps in
 * _customWidget is the order on the page. The navigation bar is hidden while the page shows, and
 * leaving goes back to the navigation root.
 */
#include "profile/QORPreviewPersonalInfomationController.h"

#include "platform/numbers.h"

#include "frame/LVGlobalHelper.h"
#include "frame/QORRoundImageView.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/lifecycle.h"
#include "platform/navigationcontroller.h"
#include "platform/random.h"
#include "platform/window.h"
#include "profile/QORHomePageTexts.h"
#include "profile/QORProfileTexts.h"
#include "profile/RQNewsView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr char32_t kBackGlyphCode = 0xE90B;
constexpr char32_t kFollowGlyph = 0xE90F;
constexpr char32_t kFansGlyph = 0xE926;
constexpr char32_t kVGlyph = 0xE924;
const QColor kLightGrey(170, 170, 170);
const QColor kVColor = QColor::fromRgbF(0.97f, 0.43f, 0.28f);

int centreY(const QWidget *w)
{
    return w->y() + w->height() / 2;
}

// Moves a widget so that its centre lands on (cx, cy). Its size must be set first, as each call
// below does.
void centreOn(QWidget *w, int cx, int cy)
{
    w->move(cx - w->width() / 2, cy - w->height() / 2);
}

int bottomOf(const QWidget *w)
{
    return w->y() + w->height();
}

// A grey rule one pixel high once resized. The styled-background attribute lets the stylesheet
// colour paint on a plain QWidget.
QWidget *hairline(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(kLightGrey.name()));
    return line;
}

// The :disabled rule keeps the given colour, so the location and contact lines, which are
// disabled, still read in their colours.
QPushButton *textButton(const QString &title, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(font);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;text-align:left;}"
                                         "QPushButton:disabled{color:%1;}")
                              .arg(color.name()));
    return button;
}

} // namespace

QORPreviewPersonalInfomationController::QORPreviewPersonalInfomationController(QObject *parent)
    : LVViewController(parent)
{
}

QORPreviewPersonalInfomationController::~QORPreviewPersonalInfomationController()
{
    // The scroll view is a child and outlives this destructor body, so it must stop calling this
    // object as its delegate.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
    qCDebug(lcLifecycle, "QORPreviewPersonalInfomationController dealloc");
}

void QORPreviewPersonalInfomationController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
}

void QORPreviewPersonalInfomationController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController()) {
        // The bar's state on arrival is kept, so viewWillDisappear restores it rather than forcing
        // the bar shown.
        m_barWasHidden = navigation->isNavigationBarHidden();
        navigation->setNavigationBarHidden(true, animated);
    }
}

void QORPreviewPersonalInfomationController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(m_barWasHidden, animated);
}

QString QORPreviewPersonalInfomationController::countWithKey(const QString &key) const
{
    return displayCountText(m_dataDictionary.value(key));
}

QString QORPreviewPersonalInfomationController::contactText(const QString &key) const
{
    // A value that is missing altogether reads like null.
    const QJsonValue value = m_dataDictionary.value(key);
    // A missing or null value shows "未填写". Any other value goes through textOr, with empty text as
    // its fallback.
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("未填写");
    return QORProfileTexts::textOr(value, QString());
}

QString QORPreviewPersonalInfomationController::numberText() const
{
    // Each glyph is a span in the icon font at size 20, in its own colour, so the counts can share
    // one rich-text label.
    auto glyph = [](char32_t code, const QColor &color) {
        const QFont font = Fonts::icon(20);
        return QStringLiteral("<span style=\"font-family:'%1';font-size:%2;color:%3;\">%4</span>")
            .arg(font.family(), Fonts::cssSize(font), color.name(), Fonts::glyph(code));
    };
    // Blanks that the rich text keeps as they are.
    auto keep = [](const QString &text) { return QString(text).replace(QLatin1Char(' '), QStringLiteral("&nbsp;")); };
    // Rich text collapses runs of blanks, so each blank becomes &nbsp;. With a follow count text
    // of "12", the six blanks after it keep the fan glyph apart.
    return glyph(kFollowGlyph, Qt::red) + keep(QStringLiteral(" %1      ").arg(countWithKey(QStringLiteral("follow_count"))))
           + glyph(kFansGlyph, Qt::green) + keep(QStringLiteral(" %1").arg(countWithKey(QStringLiteral("fans_count"))));
}

void QORPreviewPersonalInfomationController::_customWidget()
{
    // Builds the page only once; a second call returns here.
    if (m_scrollView)
        return;
    QWidget *root = view();
    m_scrollView = new ScrollView(root);
    m_scrollView->setGeometry(root->rect());
    m_scrollView->setDelegate(this);
    m_scrollView->setAlwaysBounceVertical(true);
    ViewTags::setTag(m_scrollView, scrollViewTag);
    fillBackground(m_scrollView, Qt::white);
    // The layout keeps the scroll view as large as the root view. Everything below is placed by
    // fixed geometry inside its content view.
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollView);
    QWidget *content = m_scrollView->contentView();
    const int w = Screen::width();
    const int cx = w / 2;

    m_topBackgroundView = new QWidget(content);
    // Two thirds of the width, the same aspect the carousel uses: a width of 375 gives a height of
    // 250.
    m_topBackgroundView->setGeometry(0, 0, w, qRound(w * 2.0 / 3.0));
    m_topBackgroundView->setAttribute(Qt::WA_StyledBackground);
    // Each channel is next() modulo 255, divided by 256, so it runs from 0 up to 254/256; a
    // remainder of 128 gives 0.5.
    const QColor random = QColor::fromRgbF(float((RandomSource::next() % 255) / 256.0),
                                           float((RandomSource::next() % 255) / 256.0),
                                           float((RandomSource::next() % 255) / 256.0));
    m_topBackgroundView->setStyleSheet(QStringLiteral("background:%1;").arg(random.name()));

    m_backButton = new QPushButton(Fonts::glyph(kBackGlyphCode), content);
    m_backButton->setGeometry(0, 30, 100, 50);
    m_backButton->setFont(Fonts::icon(15));
    m_backButton->setAccessibleName(QStringLiteral("返回"));
    // The right padding keeps the glyph in the left part of the hit area, which is 100 wide.
    m_backButton->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background:transparent;border:none;padding-right:50px;}"));
    m_backButton->setCursor(Qt::PointingHandCursor);
    connect(m_backButton, &QPushButton::clicked, this, [this] { _endPreview(); });

    // About a fifth of the width, 81 on a screen 375 wide, centred on the band's bottom edge so
    // that it half overlaps the band.
    const int side = qRound(w * 0.216);
    m_headerImageView = new QORRoundImageView(content);
    m_headerImageView->resize(side, side);
    centreOn(m_headerImageView, cx, bottomOf(m_topBackgroundView));
    const QJsonValue avatar = m_dataDictionary.value(QStringLiteral("avatar_url"));
    if (avatar.isString() && !avatar.toString().isEmpty()) {
        // The QPointer drops a result that arrives after the avatar view is gone.
        QPointer<QORRoundImageView> target(m_headerImageView);
        ImageLoader::shared().download(avatar.toString(), [target](const ImageLoadResult &result) {
            if (target && result.ok())
                target->setImage(result.image);
        }, m_headerImageView);
    }

    m_nickName = new QLabel(QORProfileTexts::textOr(m_dataDictionary.value(QStringLiteral("user_name")), QString()),
                            content);
    m_nickName->setTextFormat(Qt::PlainText);
    m_nickName->setFont(Fonts::system(20));
    m_nickName->setAlignment(Qt::AlignCenter);
    m_nickName->adjustSize();
    centreOn(m_nickName, cx, bottomOf(m_headerImageView) + 20);

    m_authenticationLabel = new QLabel(Fonts::glyph(kVGlyph), content);
    m_authenticationLabel->setTextFormat(Qt::PlainText);
    m_authenticationLabel->setFont(Fonts::icon(15));
    m_authenticationLabel->setAlignment(Qt::AlignCenter);
    m_authenticationLabel->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(kVColor.name()));
    // A square as high as the nickname, centred one such height to the right of the name's right
    // edge, which leaves a gap of half a height, and on the name's centre line.
    m_authenticationLabel->resize(m_nickName->height(), m_nickName->height());
    centreOn(m_authenticationLabel, m_nickName->x() + m_nickName->width() + m_nickName->height(), centreY(m_nickName));

    m_location = textButton(QORProfileTexts::textOr(m_dataDictionary.value(QStringLiteral("location")), QString()),
                            Fonts::system(12), kLightGrey, content);
    m_location->setIcon(QIcon(Image::named(QStringLiteral("location@2x"), QSize(12, 15))));
    m_location->setIconSize(QSize(12, 15));
    m_location->setEnabled(false);
    m_location->adjustSize();
    // Its centre follows the name's centre, 15 below the name.
    centreOn(m_location, m_nickName->x() + m_nickName->width() / 2, bottomOf(m_nickName) + 15);

    m_topLine = hairline(content);
    m_topLine->resize(w - 40, 1);
    centreOn(m_topLine, cx, bottomOf(m_location) + 20);
    m_topLineY = m_topLine->y();

    m_heart = new QLabel(content);
    m_heart->setTextFormat(Qt::RichText);
    m_heart->setText(numberText());
    m_heart->setAlignment(Qt::AlignCenter);
    m_heart->resize(w, 36);
    centreOn(m_heart, cx, bottomOf(m_topLine) + 25);

    m_bottomLine = hairline(content);
    m_bottomLine->resize(w - 40, 1);
    // Placed from the counts row's centre, 25 below it, which puts it 7 below the bottom edge of
    // that 36-high row.
    centreOn(m_bottomLine, cx, centreY(m_heart) + 25);
    m_bottomLineY = m_bottomLine->y();

    m_contactLabel = new QLabel(QStringLiteral("联系方式"), content);
    m_contactLabel->setTextFormat(Qt::PlainText);
    m_contactLabel->setFont(Fonts::system(18));
    m_contactLabel->adjustSize();
    centreOn(m_contactLabel, cx, bottomOf(m_bottomLine) + 40);

    m_wechat = textButton(QStringLiteral("微信：%1").arg(contactText(QStringLiteral("wx"))), Fonts::system(14), Qt::black,
                          content);
    m_wechat->setEnabled(false);
    m_wechat->adjustSize();
    m_weibo = textButton(QStringLiteral("微博：%1").arg(contactText(QStringLiteral("weibo"))), Fonts::system(14),
                         Qt::black, content);
    m_weibo->setEnabled(false);
    m_weibo->adjustSize();
    // Both as wide as the wider, so that their texts start at the same x.
    const int contactWidth = qMax(m_wechat->width(), m_weibo->width());
    m_wechat->resize(contactWidth, m_wechat->height());
    m_weibo->resize(contactWidth, m_weibo->height());
    // Each contact line is centred from the one above: 40 below the heading's centre, then 30
    // below the WeChat line's centre.
    centreOn(m_wechat, cx, centreY(m_contactLabel) + 40);
    centreOn(m_weibo, cx, centreY(m_wechat) + 30);

    m_cellPhone = new QPushButton(QStringLiteral(" 联系摄影师"), content);
    m_cellPhone->setFont(Fonts::system(14));
    m_cellPhone->setIcon(QIcon(Image::named(QStringLiteral("location@2x"), QSize(12, 15))));
    m_cellPhone->setIconSize(QSize(12, 15));
    m_cellPhone->resize(125, 35);
    m_cellPhone->setCursor(Qt::PointingHandCursor);
    m_cellPhone->setStyleSheet(QStringLiteral("QPushButton{color:black;background:white;border:1px solid %1;"
                                              "border-radius:17px;}")
                                   .arg(kLightGrey.name()));
    centreOn(m_cellPhone, cx, centreY(m_weibo) + 58);
    connect(m_cellPhone, &QPushButton::clicked, this, [this] { _callPhone(); });

    m_aboutMe = new QLabel(QStringLiteral("关于我"), content);
    m_aboutMe->setTextFormat(Qt::PlainText);
    m_aboutMe->setFont(Fonts::system(16));
    m_aboutMe->adjustSize();
    centreOn(m_aboutMe, cx, centreY(m_cellPhone) + 50);

    const QJsonValue description = m_dataDictionary.value(QStringLiteral("description"));
    // A missing or null description shows "无".
    m_detailMe = new QLabel(description.isUndefined() || description.isNull()
                                ? QStringLiteral("无")
                                : QORProfileTexts::textOr(description, QString()),
                            content);
    m_detailMe->setTextFormat(Qt::PlainText);
    m_detailMe->setFont(Fonts::system(15));
    m_detailMe->setWordWrap(true);
    m_detailMe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detailMe->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(kLightGrey.name()));
    const int textWidth = w - 40;
    // The text's one-line width plus 2, capped at w − 40 and kept at least 1. A short text stays
    // one centred line, while a longer one wraps at 335 on a screen 375 wide, and heightForWidth
    // gives the rows it needs.
    const int natural = QFontMetrics(m_detailMe->font()).horizontalAdvance(m_detailMe->text()) + 2;
    const int width = qMax(1, qMin(textWidth, natural));
    m_detailMe->resize(width, m_detailMe->heightForWidth(width));
    m_detailMe->move(cx - width / 2, bottomOf(m_aboutMe) + 40);

    // The content ends 20 below the description, so a long description can be scrolled into view.
    m_scrollView->setContentSize(QSizeF(w, bottomOf(m_detailMe) + 20));
    // The carousel goes onto the band after everything else. The back button is raised last so it
    // stays above the band and the carousel.
    addCarouselFigure();
    m_backButton->raise();
}

void QORPreviewPersonalInfomationController::addCarouselFigure()
{
    QList<RQNews> newses;
    // Each cover is either an object with a string "url" or a plain URL string. Anything else is
    // skipped, so every carousel entry carries a URL.
    for (const QJsonValue &item : m_dataDictionary.value(QStringLiteral("covers")).toArray()) {
        RQNews news;
        if (item.isObject() && item.toObject().value(QStringLiteral("url")).isString())
            news.imageUrlString = item.toObject().value(QStringLiteral("url")).toString();
        else if (item.isString())
            news.imageUrlString = item.toString();
        else
            continue;
        newses.append(news);
    }
    // Its 2/3 aspect matches the band's height, and it is a child of the band, placed at the
    // band's origin.
    m_carousel = RQNewsView::newsViewWithAspectRatio(2.0 / 3.0, m_topBackgroundView);
    m_carousel->move(0, 0);
    m_carousel->setNewses(newses);
    m_carousel->setAutoFillBackground(true);
    QPalette red = m_carousel->palette();
    red.setColor(QPalette::Window, Qt::red);
    m_carousel->setPalette(red);
    // Taps on a cover do nothing.
    m_carousel->setItemClicked([](const QString &) {});
    // Without covers the random colour shows, not the carousel's red.
    m_carousel->setVisible(!newses.isEmpty());
}

void QORPreviewPersonalInfomationController::_callPhone()
{
    const QJsonValue phone = m_dataDictionary.value(QStringLiteral("phone"));
    // A phone value that isEmptyValue rejects ends here with no alert.
    if (QORProfileTexts::isEmptyValue(phone))
        return;
    const QString number = QORProfileTexts::textOr(phone, QString());
    // The same number text goes into the question and into the helper's own number argument.
    LVGlobalHelper::callPhoneAlert(QStringLiteral("提示"), QStringLiteral("确定拨打:%1吗?").arg(number), number, this);
}

void QORPreviewPersonalInfomationController::_endPreview()
{
    // Ends the preview at the navigation root, or dismisses it when it has no navigation
    // controller.
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewController(true);
    else
        dismissViewController(true);
}

void QORPreviewPersonalInfomationController::scrollViewDidEndDragging(ScrollView *scrollView, bool)
{
    // Only this page's scroll view, found by its tag, counts. A pull released with the content
    // more than closingPull below the top ends the preview.
    if (ViewTags::tag(scrollView) == scrollViewTag && scrollView->contentOffset().y() < -closingPull)
        _endPreview();
}
