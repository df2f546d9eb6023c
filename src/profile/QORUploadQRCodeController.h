#pragma once

#include "frame/LVViewController.h"
#include "profile/LVSquarePhotoPicker.h"
#include "profile/LVInfomationModel.h"

#include <QPointer>
#include <functional>

class ImageView;
class QPushButton;
class TextField;

// "上传二维码": the WeChat id that customers see and the picture of the photographer's WeChat QR code, both written
// into the profile editor's model. The picture is uploaded as soon as it is chosen and cropped and its address goes
// into the model at once; the WeChat id goes in with "完成". The profile reaches the server with the editor's save.
class QORUploadQRCodeController : public LVViewController,
                                  public LVInfomationEditing,
                                  public LVSquarePhotoPicker
{
    Q_OBJECT
public:
    explicit QORUploadQRCodeController(QObject *parent = nullptr);

    static constexpr const char *sceneIdentifier = "QORUploadQRCodeController";

    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    // Called when the screen completes with "完成".
    void setNeedRefresh(std::function<void()> needRefresh) { m_needRefresh = std::move(needRefresh); }

    void setInfomationModel(LVInfomationModel *model) override { setDataModel(model); }
    void setInfomationRefresh(std::function<void(bool refresh)> needRefresh) override;

    TextField *weChatTextField() const { return m_weChatTextField; }
    ImageView *imageView() const { return m_imageView; }
    QPushButton *uploadButton() const { return m_uploadButton; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _customNavigationRightItem();
    void _selectQRCodeImage();
    // The QR picture, chosen and cropped: shown at once and uploaded.
    void squarePhotoCropped(const QImage &image) override;
    void _upload();
    void _uploadQRCodeImageURLStringToLumvaneService(const QString &url);
    void _completion();

    QPointer<LVInfomationModel> m_dataModel;
    std::function<void()> m_needRefresh;
    TextField *m_weChatTextField = nullptr;
    ImageView *m_imageView = nullptr;
    QPushButton *m_uploadButton = nullptr;
};
