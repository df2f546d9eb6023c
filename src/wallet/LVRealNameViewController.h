#pragma once

#include "platform/viewcontroller.h"
#include "works/authoring/KaPhotoPickerViewController.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>

class ActivityIndicatorView;
#include "platform/button.h"
class ImageLoader;
class ImageView;
class QAbstractButton;
class QLabel;

// "实名认证": the state of the photographer's verification from the server, one photo of the ID card chosen from the
// phone's library and submitted (uploaded to the cloud storage, then its URL to the server), and the reason of a
// rejection. The photo and its URL go nowhere else: not to the log, and not to the disk cache of images.
class LVRealNameViewController : public ViewController, public KaPhotoPickerProtocol
{
    Q_OBJECT
public:
    explicit LVRealNameViewController(QObject *parent = nullptr);
    ~LVRealNameViewController() override;

    // -1 rejected (the rejection panel shows at once), 0 not verified, 1 verified. Set before the screen loads.
    int checkState() const { return m_checkState; }
    void setCheckState(int state) { m_checkState = state; }

    ImageView *photoImageView() const { return m_photoImageView; }
    QWidget *photoBackView() const { return m_photoBackView; }
    QWidget *checkStateView() const { return m_checkStateView; }
    QLabel *rejectTitleLabel() const { return m_rejectTitleLabel; }
    QLabel *rejectReasonLabel() const { return m_rejectReasonLabel; }
    QLabel *compltionLabel() const { return m_compltionLabel; }
    Button *ensureButton() const { return m_ensureButton; }
    QImage IDImage() const { return m_IDImage; }
    // The screen's own upload indicator, once made.
    QAbstractButton *progressHUD() const { return m_progressHUD; }

    static constexpr int touchBlockerTag = 1205;
    static constexpr char32_t photoGlyph = 0xE917;
    static constexpr char32_t rejectGlyph = 0xE931;

    // Picks one photo; the picker lives in the presented stack.
    void addPhoto();

    // KaPhotoPickerProtocol
    void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets) override;
    void photoPickerDidCancel(KaPhotoPickerViewController *picker) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customWidget();
    void _loadData();
    void _fillData(const QJsonObject &state);
    void _rejectTitle();
    void setPhoto(const QImage &image);
    void enableUpload();
    void _uploadImageUrlToServes(const QString &url);
    void showProgressHUD();
    void hideProgressHUD();
    void setPhotoTappable(bool tappable);

    int m_checkState = 0;
    bool m_photoTappable = true;
    QImage m_IDImage;
    QPointer<ImageView> m_photoImageView;
    QPointer<QLabel> m_photoIconLabel;
    QPointer<QWidget> m_photoBackView;
    QPointer<QWidget> m_darkLayer;
    QPointer<QWidget> m_checkStateView;
    QPointer<QLabel> m_rejectTitleLabel;
    QPointer<QLabel> m_rejectReasonLabel;
    QPointer<QLabel> m_compltionLabel;
    QPointer<QWidget> m_labelTipView;
    QPointer<Button> m_ensureButton;
    QPointer<QAbstractButton> m_progressHUD;
    QPointer<ActivityIndicatorView> m_HUDIndicatorView;
    ImageLoader *m_photoLoader = nullptr;
    bool m_uploading = false;
};
