/*
 * Shows one set, fetched by m_sid, inside a scroll view under a top bar the page draws itself.
 * loadView builds the root, scroll view and bar and installs a filter that re-lays them out on
 * every resize; viewDidLoad fills the bar once according to m_editEnable, so setEditEnable must
 * come before the view loads. Each viewWillAppear refetches the set, turns the reply's "datas"
 * into m_model and hands it to a QORPreviewSetView, which is placed and measured 0.1 s later.
 * Share opens a QORShareView whose choice ends in _shareActionWithPlatformTypes; edit pushes the
 * set editor.
 */
#include "sets/QORPreviewSetController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORNotifTipView.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "sets/LVSetTexts.h"
#include "sets/QOREditSetViewController.h"
#include "sets/QORPreviewSetView.h"
#include "works/library/QORShareView.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

LUMVANE_REGISTER_SCENE("QOREditSet", "previewSetVC", QORPreviewSetController);

namespace {

// The bar's buttons sit at y 20 and are 44 tall, so the owner's bar ends at 64; the public bar
// stretches to 100 so its gradient fades over the cover.
constexpr int kBarHeight = 64;
constexpr int kGradientHeight = 100;

// The page's own top bar: opaque white for the owner, a dark-to-clear gradient over the cover for everyone else.
class NaviView : public QWidget
{
public:
    explicit NaviView(QWidget *parent)
        : QWidget(parent)
    {
    }
    bool gradient = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!gradient) {
            painter.fillRect(rect(), Qt::white);
            return;
        }
        // Alpha 102 of 255 is about 40% black at the top, fading to clear at 100 px.
        QLinearGradient fade(0, 0, 0, kGradientHeight);
        fade.setColorAt(0, QColor(0, 0, 0, 102));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRect(0, 0, width(), kGradientHeight), fade);
    }
};

} // namespace

QORPreviewSetController::QORPreviewSetController(QObject *parent)
    : LVViewController(parent)
{
}

QString QORPreviewSetController::bookingRefusal()
{
    return QStringLiteral("抱歉，您不能预约自己的服务。请点击右上角图标分享至微信端，提醒客户下单。");
}

QPushButton *QORPreviewSetController::appointmentButton() const
{
    return m_preview ? m_preview->appointmentButton() : nullptr;
}

void QORPreviewSetController::loadView()
{
    auto *root = new QWidget;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, LVColors::screenBackground);
    root->setPalette(palette);
    m_scrollView = new ScrollView(root);
    m_naviView = new NaviView(root);
    m_naviBottomLineView = new QWidget(m_naviView);
    fillBackground(m_naviBottomLineView, LVColors::tableSeparator);
    m_titleLabel = new QLabel(m_naviView);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(17));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(21,21,21);background:transparent;"));
    setView(root);

    // Re-lays out the root's hand-placed children on each resize; it is parented to the page, and
    // returning false lets the root still handle its own resize.
    struct Relayout : QObject
    {
        QORPreviewSetController *page;
        explicit Relayout(QORPreviewSetController *p) : QObject(p), page(p) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                QWidget *v = static_cast<QWidget *>(watched);
                page->m_scrollView->setGeometry(v->rect());
                // The public bar's gradient reaches a little further down over the cover.
                page->m_naviView->setGeometry(0, 0, v->width(), page->m_editEnable ? kBarHeight : kGradientHeight);
                page->m_naviBottomLineView->setGeometry(0, kBarHeight - 1, v->width(), 1);
                // The title keeps 90 px clear on each side for the back button and the two right
                // buttons: at width 375 it is 195 wide, starting at x 90.
                page->m_titleLabel->setGeometry(90, 20, qMax(0, v->width() - 180), 44);
                // The bar buttons are made in viewDidLoad, so a resize that comes first may find
                // them still null.
                if (page->m_editButton)
                    page->m_editButton->move(v->width() - 44, 20);
                if (page->m_leftShareButton)
                    page->m_leftShareButton->move(v->width() - 88, 20);
            }
            return false;
        }
    };
    root->installEventFilter(new Relayout(this));
}

void QORPreviewSetController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // The page draws its own bar; the stack's bar stays away while it shows.
    navigationItem()->setHidesBackButton(true);
    _customNaviView();
}

void QORPreviewSetController::_customNaviView()
{
    // White glyphs over the dark gradient for the public bar, brand-coloured ones on the owner's
    // white bar.
    const QColor barGlyphs = m_editEnable ? LVColors::brand : QColor(Qt::white);
    m_backButton = Buttons::glyph(kBackGlyph, QStringLiteral("返回"), barGlyphs, 22, m_naviView);
    m_backButton->setGeometry(0, 20, 50, 44);
    QObject::connect(m_backButton, &QPushButton::clicked, this, [this] {
        if (NavigationController *navigation = navigationController())
            navigation->popViewController(true);
    });

    m_leftShareButton = Buttons::glyph(shareGlyph, QStringLiteral("分享"), barGlyphs, 20, m_naviView);
    m_leftShareButton->resize(44, 44);
    QObject::connect(m_leftShareButton, &QPushButton::clicked, this, [this] { _share(); });

    // The cast holds because loadView created m_naviView as a NaviView.
    auto *bar = static_cast<NaviView *>(m_naviView);
    if (m_editEnable) {
        bar->gradient = false;
        m_naviBottomLineView->show();
        m_editButton = Buttons::glyph(editGlyph, QStringLiteral("编辑套系"), LVColors::brand, 20, m_naviView);
        QObject::connect(m_editButton, &QPushButton::clicked, this, [this] { _editSet(); });
    } else {
        // In the public bar the left share button is hidden and m_editButton is itself a share
        // button at the far right, so one share button shows and there is no edit action.
        bar->gradient = true;
        m_naviBottomLineView->hide();
        m_leftShareButton->hide();
        m_editButton = Buttons::glyph(shareGlyph, QStringLiteral("分享"), Qt::white, 20, m_naviView);
        QObject::connect(m_editButton, &QPushButton::clicked, this, [this] { _share(); });
    }
    m_editButton->resize(44, 44);
    // Placed from the screen width for the first show; the resize filter moves them again on later
    // size changes.
    const int width = Screen::width();
    m_editButton->move(width - 44, 20);
    m_leftShareButton->move(width - 88, 20);
    m_naviView->update();
}

void QORPreviewSetController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Refetched on every appearance, so changes made in the pushed editor show on return.
    _loadData();
}

void QORPreviewSetController::viewDidDisappear(bool animated)
{
    LVViewController::viewDidDisappear(animated);
    // Clears a HUD the load may have left up when the page goes away.
    HUD::dismiss();
}

// Edit and share act on m_model, so they stay off while a load is running.
void QORPreviewSetController::_enableRightNavigationItem(bool enable)
{
    if (m_editButton)
        m_editButton->setEnabled(enable);
    if (m_leftShareButton)
        m_leftShareButton->setEnabled(enable);
}

void QORPreviewSetController::_loadData()
{
    HUD::show();
    _enableRightNavigationItem(false);
    // The reply can land after the page is gone; the guard drops it then.
    QPointer<QORPreviewSetController> self(this);
    QORHTTPSessionManager::defaultManager()->requestSetInformationWithId(
        QJsonValue(m_sid),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // On failure the message replaces the spinner, the buttons stay disabled, and any
            // earlier m_model is kept.
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QString()));
                return;
            }
            self->m_model = LVSetModel::fromJson(reply.toObject().value(QStringLiteral("datas")));
            self->_customWidget();
            self->_enableRightNavigationItem(true);
            HUD::dismiss();
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("网络不给力")); });
}

void QORPreviewSetController::_customWidget()
{
    if (!m_model)
        return;
    const LVSetModel &set = *m_model;
    // The preview is made on the first successful load and reused after.
    if (!m_preview) {
        m_preview = new QORPreviewSetView(m_scrollView->contentView());
    }
    // Hidden until the delayed step below has placed it, so it never shows at an old position.
    m_preview->hide();
    // The booking block shows only when the signed-in viewer owns the set.
    m_preview->setAppointmentHidden(!LVSetTexts::viewerOwns(set.user_id()));
    m_preview->setModel(set);
    // Dropping old connections first keeps one click handler however often the set reloads;
    // otherwise each reload would add another alert.
    QObject::disconnect(m_preview->appointmentButton(), nullptr, this, nullptr);
    QObject::connect(m_preview->appointmentButton(), &QPushButton::clicked, this, [this] { _makeAppointment(); });

    // The small share thumbnail loads into a hidden image view; with no cover it keeps whatever an
    // earlier load left.
    if (!set.cover_url().isEmpty()) {
        if (!m_getWechatShareImage) {
            m_getWechatShareImage = new ImageView(view());
            m_getWechatShareImage->hide();
        }
        ImageLoader::shared().setImage(m_getWechatShareImage, LVSetTexts::shareThumbnailUrl(set.cover_url()));
    }

    QPointer<QORPreviewSetController> self(this);
    // Placement runs 0.1 s later and checks again that page, preview and model still exist.
    Dispatch::after(0.1, this, [self] {
        if (!self || !self->m_preview || !self->m_model)
            return;
        const qreal width = self->m_scrollView->width();
        // The page scrolls exactly to the end of its last block.
        const int bottom = self->m_preview->bottomBackView()->geometry().bottom() + 1;
        // The owner's preview starts under the 64 px bar and the content grows by as much; the
        // public preview starts at 0 under the transparent bar, with no title.
        if (self->m_editEnable) {
            self->m_titleLabel->setText(self->m_model->name());
            self->m_preview->move(0, kBarHeight);
            self->m_scrollView->setContentSize(QSizeF(width, bottom + kBarHeight));
        } else {
            self->m_titleLabel->clear();
            self->m_preview->move(0, 0);
            self->m_scrollView->setContentSize(QSizeF(width, bottom));
        }
        self->m_preview->show();
    });
}

void QORPreviewSetController::_editSet()
{
    if (!m_model)
        return;
    // A null result, when the scene cannot be made or is of another type, ends the action quietly.
    auto *editor = qobject_cast<QOREditSetViewController *>(
        Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementEdit")));
    if (!editor)
        return;
    editor->setIsCreateNewSet(false);
    // toLongLong yields 0 for an id that is not a number.
    editor->setCid(m_model->_id().toLongLong());
    // Without a navigation stack nothing takes the editor, so it is deleted here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(editor, true);
    else
        delete editor;
}

void QORPreviewSetController::_share()
{
    auto *sheet = new QORShareView;
    QPointer<QORPreviewSetController> self(this);
    sheet->setDidClickedPlatformItem([self](qint64 item) {
        if (!self)
            return;
        // Binding WeChat shows a tip instead of sharing; an item with no platform name does
        // nothing.
        if (item == QORShareView::BindWechat)
            (new QORNotifTipView)->show();
        else if (const QString platform = QORShareView::sharePlatformOf(item); !platform.isEmpty())
            self->_shareActionWithPlatformTypes(platform);
    });
    sheet->show();
}

void QORPreviewSetController::_shareActionWithPlatformTypes(const QString &platform)
{
    if (!m_model)
        return;
    const LVSetModel &set = *m_model;
    QImage image;
    // Sina gets the large cover shown in the preview, other platforms the small thumbnail; an
    // image not yet loaded falls back to the bundled logo.
    if (platform == QLatin1String(ShareClient::Sina)) {
        if (m_preview)
            image = m_preview->coverImageView()->image();
    } else if (m_getWechatShareImage) {
        image = m_getWechatShareImage->image();
    }
    if (image.isNull())
        image = Image::named(QStringLiteral("logo.png")).toImage();
    const QString description =
        QStringLiteral("与我相遇，在你最美的时刻 [摄影师 %1]").arg(set.photographer_user_name());
    // Link and statistics are built per platform from the set's id, its owner and the signed-in
    // user.
    LVGlobalHelper::shareActionWithPlatformTypes(
        platform, LVGlobalHelper::ShareSet, image, set.name(), description, LVSetTexts::shareLink(platform, set._id()),
        LVSetTexts::shareStatistics(platform, set._id(), set.user_id(), LVSetTexts::signedInUserId()));
}

void QORPreviewSetController::_makeAppointment()
{
    // The booking button only ever leads to this refusal, since it shows just for the owner.
    LVGlobalHelper::presentAlertControllerWithTitle(QStringLiteral("提示"), bookingRefusal(), {QStringLiteral("知道了")});
}
