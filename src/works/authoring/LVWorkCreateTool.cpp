/*
 * Turns the create-a-work popup's answer into navigation on the current screen's stack. showPopup
 * wires the popup to createWorkWithPopupTag, which makes a fresh tool through create and calls
 * createWork with the tag mapped to a source. The tool must live in a shared_ptr because
 * createWork hands shared_from_this to the picker. When the picker reports a selection or a
 * preview tap, the tool pushes the arranging or preview screen with the picker's stored selection.
 * A screen built when no navigation stack is found is released with deleteLater instead of shown.
 */
#include "works/authoring/LVWorkCreateTool.h"

#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/viewcontroller.h"
#include "works/authoring/QOREditSelectedCloudPhotoController.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"
#include "works/authoring/QORProSelectPhotoPositionView.h"
#include "works/authoring/SubVKTScanViewController.h"

void LVWorkCreateTool::createWork(qint64 source)
{
    ViewController *current = LVGlobalHelper::currentViewController();
    // A missing current screen, or one outside a stack, leaves navigation null; the screen built
    // below is then deleted instead of pushed.
    NavigationController *navigation = current ? current->navigationController() : nullptr;
    ViewController *next = nullptr;
    if (source == 0) {
        auto *scanner = new SubVKTScanViewController;
        scanner->setStyle(SubVKTScanViewController::scanStyle());
        // The scanner is told it serves a new work through both emitEvent and its type, and it
        // carries the signed-in user's token.
        scanner->isQQSimulator = true;
        scanner->setOpenInterestRect(true);
        scanner->emitEvent = QStringLiteral("createWork");
        scanner->setType(QStringLiteral("createWork"));
        scanner->setLogin_token(LVUserSession::userInforDict().value(QStringLiteral("token")).toString());
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::CreateWorkOnPC));
        // The scanner draws its own see-through bar.
        if (navigation)
            navigation->setNavigationBarHidden(true, false);
        next = scanner;
    } else if (source == 1) {
        auto *picker = KaPhotoPickerViewController::libraryPicker(pickerMaximum);
        // shared_from_this needs the tool to be owned by a shared_ptr, which the private
        // constructor and create ensure.
        picker->setDelegate(shared_from_this());
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::CreateWorkFromAlbum));
        next = picker;
    } else {
        return;
    }
    // Set before the push so it applies to this push.
    next->setHidesBottomBarWhenPushed(needHideTabarWhenPushViewController);
    if (navigation)
        navigation->pushViewController(next, true);
    else
        next->deleteLater();
}

void LVWorkCreateTool::photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &)
{
    // The selection comes from the picker's storage, not from the assets argument; without storage
    // nothing is pushed.
    if (!picker || !picker->storage())
        return;
    _pushViewControllerWithControllerName(QStringLiteral("QOREditSelectedCloudPhotoController"),
                                          picker->storage()->selectedPhoto(), picker);
}

void LVWorkCreateTool::photoPickerPreviewTapAction(KaPhotoPickerViewController *picker)
{
    if (!picker || !picker->storage())
        return;
    _pushViewControllerWithControllerName(QStringLiteral("QORPreviewCloudPhotoController"),
                                          picker->storage()->selectedPhoto(), picker);
}

void LVWorkCreateTool::_pushViewControllerWithControllerName(const QString &name,
                                                             const QList<QORCloudPhotoCellModelPtr> &models,
                                                             KaPhotoPickerViewController *picker)
{
    // An empty selection pushes nothing.
    if (models.isEmpty())
        return;
    ViewController *next = nullptr;
    if (name == QLatin1String("QOREditSelectedCloudPhotoController")) {
        next = Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditSelectedPH"));
        if (!next)
            return;
        next->setProperty("models", QVariant::fromValue(models));
        if (auto *arranging = qobject_cast<QOREditSelectedCloudPhotoController *>(next)) {
            arranging->indexPathFromSelectedItems = picker->indexPathsForSelectedItems();
            QPointer<KaPhotoPickerViewController> guard(picker);
            // When the arranging screen pops, its assets become the picker's selection and the
            // grid reloads; the guard skips this if the picker is already gone.
            arranging->didPop = [guard](const QList<PhotoAsset> &assets) {
                if (!guard)
                    return;
                guard->setIndexPathsForSelectedItems(assets);
                guard->reloadData();
            };
        }
    } else if (name == QLatin1String("QORPreviewCloudPhotoController")) {
        next = Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proPreviewSelectedPH"));
        if (!next)
            return;
        if (auto *preview = qobject_cast<QORPreviewCloudPhotoController *>(next))
            preview->setDataSource(models);
    } else {
        return;
    }
    ViewController *current = LVGlobalHelper::currentViewController();
    NavigationController *navigation = current ? current->navigationController() : nullptr;
    // If the current screen has no stack, the picker's own stack is tried.
    if (!navigation && picker)
        navigation = picker->navigationController();
    if (navigation)
        navigation->pushViewController(next, true);
    else
        next->deleteLater();
}

void LVWorkCreateTool::createWorkWithPopupTag(qint64 tag, bool hideTabBar)
{
    if (tag != 1 && tag != 2)
        return;
    auto tool = create();
    tool->needHideTabarWhenPushViewController = hideTabBar;
    // Tag 1 becomes source 0 and tag 2 becomes source 1; each answer gets a fresh tool.
    tool->createWork(tag == 1 ? 0 : 1);
}

void LVWorkCreateTool::showPopup(bool hideTabBar)
{
    auto *popup = new QORProSelectPhotoPositionView;
    ViewTags::setTag(popup, QORProSelectPhotoPositionView::popupTag);
    // hideTabBar is captured by value, so the answer uses the flag given when the popup opened.
    popup->selectIndexReturn = [hideTabBar](qint64 tag) { createWorkWithPopupTag(tag, hideTabBar); };
    popup->show();
}
