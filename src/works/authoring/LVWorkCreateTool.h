#pragma once

#include "works/authoring/KaPhotoPickerViewController.h"

#include <QString>
#include <memory>

class ViewController;

// Carries out the choice of the create-a-work popup: pushes the PC scanner (source 0) or the phone-library picker
// (source 1) on the current screen's stack and, when the picker hands back photos, the arranging screen of a new work.
// The picker keeps the tool alive as its delegate; on the PC path the tool is done once createWork returns.
class LVWorkCreateTool : public KaPhotoPickerProtocol, public std::enable_shared_from_this<LVWorkCreateTool>
{
public:
    static std::shared_ptr<LVWorkCreateTool> create() { return std::shared_ptr<LVWorkCreateTool>(new LVWorkCreateTool); }

    // Whether the screen pushed hides the tab bar.
    bool needHideTabarWhenPushViewController = false;

    // 0 the PC, 1 the phone's album; any other value does nothing.
    void createWork(qint64 source);

    void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets) override;
    void photoPickerPreviewTapAction(KaPhotoPickerViewController *picker) override;

    // The popup's tags as the openers read them: 1 the PC, 2 the album; the flag says whether the tab bar hides.
    // Other tags start nothing.
    static void createWorkWithPopupTag(qint64 tag, bool hideTabBar);
    // Shows the popup, tagged, and starts what it answers.
    static void showPopup(bool hideTabBar);

    static constexpr qint64 pickerMaximum = 10000;

private:
    LVWorkCreateTool() = default;
    void _pushViewControllerWithControllerName(const QString &name, const QList<QORCloudPhotoCellModelPtr> &models,
                                               KaPhotoPickerViewController *picker);
};
