/*
 * Runs the library picker screen. viewDidLoad builds a white root that, on every resize, lays out
 * the bar, the photo grid, a dimming mask and the album list. The album list reports a chosen
 * album through didSelectGroup; the grid reports taps through tapAction and count changes through
 * didTapItemCell. The picker and the grid share one selection list through a shared pointer, and
 * didSelectGroup, reloadData and selectedAll hand the picker's current list to the grid before
 * acting. On "完成" the picker waits finishDelay seconds, wraps the selection into models in its
 * storage and tells the delegate either the photos or that too few were chosen; a
 * "NotAllowedPhoto" notification locks the album list and hides "完成".
 */
#include "works/authoring/KaPhotoPickerViewController.h"

#include "frame/LVViewController.h"
#include "platform/alert.h"
#include "platform/application.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/readerpress.h"
#include "platform/resizingview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QORAlbumDataStorage.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QScopeGuard>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The arrow beside the album title; it turns half a turn while the album list is open.
class TurningGlyph : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
public:
    // The glyph ignores the mouse, so a tap on it goes to whatever lies beneath it.
    explicit TurningGlyph(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("selectTip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    qreal rotation() const { return m_rotation; }
    // This is the setter that the rotation animations drive; each step repaints so the turn is
    // visible.
    void setRotation(qreal degrees)
    {
        m_rotation = degrees;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // After this translate the origin is the widget's centre, so rotating by m_rotation spins
        // the glyph in place rather than swinging it about a corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_rotation);
        p.setPen(LVColors::brand);
        p.setFont(Fonts::icon(15));
        // The text box is centred on that origin and is 8 points wider and taller than the widget.
        const QRectF box(-width() / 2.0 - 4, -height() / 2.0 - 4, width() + 8.0, height() + 8.0);
        p.drawText(box, Qt::AlignCenter, Fonts::glyph(0xE90C));
    }

private:
    qreal m_rotation = 0;
};

// Builds a flat, borderless bar button in the brand text colour; its title doubles as its
// accessible name.
QPushButton *barButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFont(Fonts::system(15));
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(title);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246,98,72); border: none; background: transparent; }"));
    return button;
}


} // namespace

// The filter starts as accept-all and the selection starts as an empty list; that list becomes
// shared with the grid once it is handed over.
KaPhotoPickerViewController::KaPhotoPickerViewController(QObject *parent)
    : ViewController(parent)
    , m_selectionFilter([](const PhotoAsset &) { return true; })
    , m_selection(std::make_shared<QList<PhotoAsset>>())
{
}

// Delegates to the main constructor first, so the shared list exists before the given assets are
// copied into it.
KaPhotoPickerViewController::KaPhotoPickerViewController(const QList<PhotoAsset> &selectedAssets, QObject *parent)
    : KaPhotoPickerViewController(parent)
{
    *m_selection = selectedAssets;
}

KaPhotoPickerViewController::~KaPhotoPickerViewController() = default;

// Allows multiple selection up to maximum; the minimum keeps its default of 0, so any non-empty
// choice passes.
KaPhotoPickerViewController *KaPhotoPickerViewController::libraryPicker(qint64 maximum)
{
    auto *picker = new KaPhotoPickerViewController;
    picker->setMaximumNumberOfSelection(maximum);
    picker->setMultipleSelection(true);
    picker->setAssetsFilter(PhotoAssetFilter::AllPhotos);
    picker->setShowEmptyGroups(false);
    picker->setSelectionFilter([](const PhotoAsset &) { return true; });
    return picker;
}

QList<QORCloudPhotoCellModelPtr>
KaPhotoPickerViewController::selectedPhotosOf(const KaPhotoPickerViewController *picker)
{
    // The storage is filled by _wrapSelection or set by a host; until then there is none and the
    // list is empty.
    return picker && picker->storage() ? picker->storage()->selectedPhoto() : QList<QORCloudPhotoCellModelPtr>();
}

void KaPhotoPickerViewController::setDelegate(KaPhotoPickerProtocol *delegate)
{
    // The no-op deleter means the picker never deletes a delegate passed this way, so the caller
    // must keep it alive.
    m_delegate = std::shared_ptr<KaPhotoPickerProtocol>(delegate, [](KaPhotoPickerProtocol *) {});
}

void KaPhotoPickerViewController::setSelectionFilter(std::function<bool(const PhotoAsset &)> filter)
{
    // A null filter is replaced by accept-all, so m_selectionFilter can always be called.
    m_selectionFilter = filter ? std::move(filter) : [](const PhotoAsset &) { return true; };
}

void KaPhotoPickerViewController::setIndexPathsForSelectedItems(const QList<PhotoAsset> &assets)
{
    // This builds a new list rather than writing into the old one, so the grid keeps the old list
    // until reloadData, selectedAll or didSelectGroup hands it the new one.
    m_selection = std::make_shared<QList<PhotoAsset>>(assets);
}

void KaPhotoPickerViewController::setStorage(QORAlbumDataStorage *storage)
{
    m_storage = storage;
    // A storage with no parent takes the picker as its parent and is deleted with it; m_storage is
    // a QPointer, so it becomes null if the storage is deleted elsewhere.
    if (storage && !storage->parent())
        storage->setParent(this);
}

std::shared_ptr<QORCreateProStorage> KaPhotoPickerViewController::dataStorage()
{
    // The default work is fetched lazily, so a host's setDataStorage made before first use takes
    // precedence.
    if (!m_dataStorage)
        m_dataStorage = QORCreateProStorage::defaultStorage();
    return m_dataStorage;
}

bool KaPhotoPickerViewController::isGroupViewShowing() const
{
    return m_groupShowing;
}

// --- Building the screen ---------------------------------------------------------------------------------------------

void KaPhotoPickerViewController::loadView()
{
    // The root starts at full screen size; the children are placed by the onResize hook set in
    // viewDidLoad.
    auto *root = new ResizingView;
    fillBackground(root, Qt::white);
    root->resize(Screen::size());
    setView(root);
}

void KaPhotoPickerViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();

    m_photoListView = new KaPhotoListView(root);
    m_photoListView->setObjectName(QStringLiteral("photoListView"));
    m_photoListView->setMyDelegate(this);
    // Closures that may outlive the picker capture this guard and do nothing once the picker is
    // gone.
    QPointer<KaPhotoPickerViewController> self(this);
    m_photoListView->didTapItemCell = [self](qint64 count) {
        if (self)
            self->_setCount(count);
    };

    m_bgMaskView = new QWidget(root);
    m_bgMaskView->setObjectName(QStringLiteral("bgMaskView"));
    m_bgMaskView->setAccessibleName(QStringLiteral("关闭相册列表"));
    fillBackground(m_bgMaskView, QColor(0, 0, 0, int(0.4 * 255)));
    m_bgMaskView->hide();
    // The picker's eventFilter closes the list on a mouse release over the mask.
    m_bgMaskView->installEventFilter(this);
    // A tap on the mask closes the album list; a screen reader's press does the same.
    Accessibility::addPressAction(m_bgMaskView, {[this](QPointF) { _hideGroupView(); }});

    m_photoGroupView = new KaPhotoGroupView(root);
    m_photoGroupView->setObjectName(QStringLiteral("photoGroupView"));
    m_photoGroupView->setMyDelegate(this);
    m_photoGroupView->setAssetsFilter(m_assetsFilter);
    m_photoGroupView->setShowEmptyGroups(m_showEmptyGroups);
    m_photoGroupView->hide();

    _buildBar();

    // The bar takes the top 64 points and the grid takes the rest, never a negative height. A
    // closed list is parked at y = 64 − 360 = −296, so it ends exactly at the bar's bottom edge,
    // hidden behind the bar.
    static_cast<ResizingView *>(root)->onResize = [self] {
        if (!self)
            return;
        QWidget *v = self->view();
        self->m_navBar->setGeometry(0, 0, v->width(), barHeight);
        self->m_photoListView->setGeometry(0, barHeight, v->width(), qMax(0, v->height() - barHeight));
        self->m_bgMaskView->setGeometry(v->rect());
        const int y = self->m_groupShowing ? barHeight : barHeight - groupViewHeight;
        self->m_photoGroupView->setGeometry(0, y, v->width(), groupViewHeight);
        self->_layoutTitle();
    };
    // Runs once now, because the root may already have its final size and no resize would follow.
    static_cast<ResizingView *>(root)->onResize();

    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("NotAllowedPhoto"),
                                                    [self](const Notification &) {
                                                        if (self)
                                                            self->_notAllowed();
                                                    });
    // The counter starts from any selection passed to the constructor or set before the view
    // loaded.
    _setCount(m_selection->size());
    // This comes last: if the album list reports an album at once, didSelectGroup needs the grid
    // and the title label to exist already.
    m_photoGroupView->setupGroup();
}

void KaPhotoPickerViewController::_buildBar()
{
    m_navBar = new QWidget(view());
    m_navBar->setObjectName(QStringLiteral("navBar"));
    m_navBar->setAutoFillBackground(true);
    QPalette palette = m_navBar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_navBar->setPalette(palette);
    const int width = Screen::width();

    auto *line = new QWidget(m_navBar);
    fillBackground(line, QColor(204, 204, 204));
    line->setGeometry(0, 63, width, 1);   // 0.5 points on the phone's double-density screen

    m_cancelBtn = barButton(QStringLiteral("取消"), m_navBar);
    m_cancelBtn->setGeometry(0, 20, 60, 44);
    connect(m_cancelBtn, &QPushButton::clicked, this, &KaPhotoPickerViewController::_cancel);

    m_okBtn = barButton(QStringLiteral("完成"), m_navBar);
    // The button is 70 points wide at the right edge; its 10-point left padding keeps the title
    // clear of the 20-point badge placed at x 0.
    m_okBtn->setGeometry(width - 70, 20, 70, 44);
    m_okBtn->setStyleSheet(m_okBtn->styleSheet()
                           + QStringLiteral("QPushButton { padding-left: 10px; }"));
    connect(m_okBtn, &QPushButton::clicked, this, &KaPhotoPickerViewController::_finish);

    auto *badge = new ImageView(m_okBtn);
    badge->setObjectName(QStringLiteral("photoNumberIcon"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setImage(qor_bundleImage(QStringLiteral("photo_number_icon@2x")));
    badge->setGeometry(0, 12, 20, 20);
    m_badge = badge;
    m_counter = new QLabel(badge);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setGeometry(badge->rect());
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setFont(Fonts::system(12));
    m_counter->setStyleSheet(QStringLiteral("color: white;"));
    // The tag lets other code find the counter label by number.
    ViewTags::setTag(m_counter, counterTag);

    m_titleLabel = new QLabel(m_navBar);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Fonts::system(17));
    m_titleLabel->setStyleSheet(QStringLiteral("color: black;"));
    m_selectTip = new TurningGlyph(m_navBar);

    m_titleButton = new QPushButton(m_navBar);
    m_titleButton->setObjectName(QStringLiteral("titleButton"));
    m_titleButton->setFlat(true);
    m_titleButton->setAccessibleName(QStringLiteral("选择相册"));
    m_titleButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_titleButton, &QPushButton::clicked, this, &KaPhotoPickerViewController::_toggleGroupView);
}

void KaPhotoPickerViewController::_layoutTitle()
{
    if (!m_titleLabel)
        return;
    // Before the first layout the bar's width is 0, so the screen width is used instead.
    const int barWidth = m_navBar->width() > 0 ? m_navBar->width() : Screen::width();
    const int textWidth = m_titleLabel->fontMetrics().horizontalAdvance(m_titleLabel->text());
    const int height = m_titleLabel->fontMetrics().height();
    // With barHeight 64 this gives 42, the middle of the 44-point strip from 20 to 64 where the
    // buttons also sit.
    const int centreY = barHeight / 2 + 10;
    m_titleLabel->setGeometry((barWidth - textWidth) / 2, centreY - height / 2, textWidth, height);
    // The arrow sits 10 points clear of the label's right edge, 15 by 10 points, centred on the
    // same line.
    m_selectTip->setGeometry(m_titleLabel->geometry().right() + 1 + 10, centreY - 5, 15, 10);
    // The tap area extends 25 points beyond the text on each side. For example, 80 points of text
    // on a 375-point bar gives a 130-point button starting at x 122.
    const int buttonWidth = textWidth + 50;
    m_titleButton->setGeometry((barWidth - buttonWidth) / 2, centreY - 22, buttonWidth, 44);
}

void KaPhotoPickerViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Back on screen (the next screen was left): the choice may be handed on again.
    m_finishing = false;
    // The picker draws its own bar, so the navigation bar is hidden while it is shown and restored
    // in viewWillDisappear.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void KaPhotoPickerViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void KaPhotoPickerViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Clears the progress HUD that _finish may have shown before the next screen opened.
    HUD::dismiss();
}

// --- Albums and selection --------------------------------------------------------------------------------------------

void KaPhotoPickerViewController::didSelectGroup(const PhotoAlbum &group)
{
    // The grid is given the picker's current list before showing the album, so its ticks match the
    // count even after setIndexPathsForSelectedItems replaced the list.
    m_photoListView->setIndexPathsForSelectedItems(m_selection);
    m_photoListView->setAssetsGroup(group);
    // In the refused state the title keeps its access message instead of an album name.
    if (!m_isNotAllowed) {
        m_titleLabel->setText(group.name());
        _layoutTitle();
    }
    _hideGroupView();
}

void KaPhotoPickerViewController::tapAction(const PhotoAsset &)
{
    if (m_delegate)
        m_delegate->photoPickerTapAction(this);
}

void KaPhotoPickerViewController::_setCount(qint64 count)
{
    if (!m_counter)
        return;
    const QString text = QString::number(count);
    // The accessible name is reset on every call, even when the count has not changed.
    m_okBtn->setAccessibleName(QStringLiteral("完成"));
    // An unchanged count returns early, so the badge bounces only on a real change and only while
    // it is visible.
    if (m_counter->text() == text)
        return;
    m_counter->setText(text);
    if (isViewLoaded() && m_badge && m_badge->isVisible())
        Bounce::play(m_badge);
}

void KaPhotoPickerViewController::reloadData()
{
    if (!isViewLoaded())
        return;
    m_photoListView->setIndexPathsForSelectedItems(m_selection);
    m_photoListView->reloadData();
    _setCount(m_selection->size());
}

void KaPhotoPickerViewController::selectedAll()
{
    if (!isViewLoaded())
        return;
    m_photoListView->setIndexPathsForSelectedItems(m_selection);
    m_photoListView->selectedAll();
}

// --- The album list --------------------------------------------------------------------------------------------------

void KaPhotoPickerViewController::_toggleGroupView()
{
    // After access is refused the album list never opens.
    if (m_isNotAllowed)
        return;
    if (m_groupShowing)
        _hideGroupView();
    else
        _showGroupView();
}

void KaPhotoPickerViewController::_showGroupView()
{
    m_groupShowing = true;
    m_bgMaskView->show();
    // Raising the mask, then the list, then the bar leaves the bar on top, so the list appears to
    // slide out from under it.
    m_bgMaskView->raise();
    m_photoGroupView->show();
    m_photoGroupView->raise();
    m_navBar->raise();
    Animations::animate(m_photoGroupView, "pos", QPoint(0, barHeight), 300);
    Animations::animate(m_selectTip, "rotation", 180.0, 300);
}

void KaPhotoPickerViewController::_hideGroupView()
{
    if (!m_photoGroupView)
        return;
    m_groupShowing = false;
    m_bgMaskView->hide();
    // The mask hides at once, but the list stays visible while it slides up. It is hidden only at
    // the end, and only if it has not been reopened meanwhile; a reopen mid-slide sets
    // m_groupShowing again, so the callback leaves it shown.
    QPointer<KaPhotoPickerViewController> self(this);
    // While the list goes away the window takes no taps: a second tap picks no photo underneath.
    ScreenChanges::holdDuring(
        Animations::animate(m_photoGroupView, "pos", QPoint(0, barHeight - groupViewHeight), 300, [self] {
            if (self && !self->m_groupShowing && self->m_photoGroupView)
                self->m_photoGroupView->hide();
        }));
    Animations::animate(m_selectTip, "rotation", 0.0, 300);
}

bool KaPhotoPickerViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the mask is swallowed as well, so the grid underneath never starts a tap; the
    // list closes on the release.
    if (watched == m_bgMaskView && event->type() == QEvent::MouseButtonRelease) {
        _hideGroupView();
        return true;
    }
    if (watched == m_bgMaskView && event->type() == QEvent::MouseButtonPress)
        return true;
    return ViewController::eventFilter(watched, event);
}

// --- Finishing -------------------------------------------------------------------------------------------------------

void KaPhotoPickerViewController::_wrapSelection()
{
    // The first call builds the storage from the selection; later calls replace its assets with
    // the current selection.
    if (!m_storage)
        setStorage(QORAlbumDataStorage::initWithAssets(*m_selection, this));
    else
        m_storage->setAssets(*m_selection);
    const std::shared_ptr<QORCreateProStorage> work = dataStorage();
    // Each call puts the new models in front of the work's existing content images.
    work->contentImages = m_storage->selectedPhoto() + work->contentImages;
}

void KaPhotoPickerViewController::_finish()
{
    // One hand-over per choice: quick taps would push or add the same photos twice.
    if (m_finishing)
        return;
    // The guard is cleared by viewWillAppear when the screen is shown again, or below when nothing
    // was handed on.
    m_finishing = true;
    if (!m_selection->isEmpty())
        HUD::show();
    // What the choice opens comes once the photos are wrapped up: what is typed meanwhile is for it.
    auto preparing = ScreenChanges::prepare(view());
    QPointer<KaPhotoPickerViewController> self(this);
    // Everything runs finishDelay (0.3) seconds later, after the HUD has had time to show.
    Dispatch::after(finishDelay, this, [self, preparing] {
        if (!self)
            return;
        // The scope guard ends the prepared screen change on every return path, including the
        // early return when there is no delegate.
        const auto ended = qScopeGuard([preparing] { preparing->end(); });
        self->_wrapSelection();
        // The delegate may close the picker; keep it alive through the call.
        const std::shared_ptr<KaPhotoPickerProtocol> delegate = self->m_delegate;
        const QList<PhotoAsset> chosen = *self->m_selection;
        // With nothing handed on the picker stays open and "完成" may be tapped again.
        const bool handedOn = delegate && !chosen.isEmpty() && chosen.size() >= self->m_minimum;
        if (!handedOn)
            self->m_finishing = false;
        if (!delegate)
            return;
        // With minimum 2 and one photo chosen, the delegate hears photoPickerDidMinimum and
        // m_finishing is already false. With minimum 0 and nothing chosen, the delegate gets an
        // empty list, but the picker stays tappable.
        if (chosen.size() < self->m_minimum)
            delegate->photoPickerDidMinimum(self);
        else
            delegate->photoPickerDidSelectAssets(self, chosen);
    });
}

void KaPhotoPickerViewController::_preview()
{
    // The selection is wrapped first, so the delegate can read the models from storage() during
    // its preview.
    _wrapSelection();
    if (const std::shared_ptr<KaPhotoPickerProtocol> delegate = m_delegate)
        delegate->photoPickerPreviewTapAction(this);
}

void KaPhotoPickerViewController::_cancel()
{
    // The delegate hears the cancel before the picker closes. A picker pushed onto a stack of two
    // or more is popped; otherwise the navigation controller is dismissed, or the picker itself
    // when it has none.
    if (const std::shared_ptr<KaPhotoPickerProtocol> delegate = m_delegate)
        delegate->photoPickerDidCancel(this);
    NavigationController *navigation = navigationController();
    if (navigation && navigation->viewControllers().size() >= 2)
        navigation->popViewController(true);
    else if (navigation)
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

// --- Access refused --------------------------------------------------------------------------------------------------

void KaPhotoPickerViewController::_notAllowed()
{
    // This locks the album list (checked in _toggleGroupView), hides the arrow and "完成", and keeps
    // the access message as the title.
    m_isNotAllowed = true;
    m_selectTip->hide();
    m_okBtn->hide();
    m_titleLabel->setText(QStringLiteral("无权限访问相册"));
    _layoutTitle();
    AlertController *alert = AlertController::alertController(
        QStringLiteral("提示"), QStringLiteral("请在“设置”-“隐私”-“照片”中允许访问照片"));
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, {});
    alert->addAction(QStringLiteral("前往"), AlertAction::Style::Default,
                     [](const AlertAction &) { Application::shared()->openURL(Application::openSettingsURL()); });
    presentViewController(alert, true);
}

#include "KaPhotoPickerViewController.moc"
