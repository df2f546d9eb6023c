#pragma once

#include "frame/LVViewController.h"
#include "profile/LVSquarePhotoPicker.h"
#include "profile/RQNewsView.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class LVInfomationModel;
class QLabel;
class RefreshHeader;
class Switch;
class TextView;
class ImageView;

// "编辑资料": the signed-in photographer's own public profile, loaded from the server into an editable model that the
// one-field editors change in place, and saved as a whole with "保存". The avatar is uploaded when it is chosen, the
// Weibo account is bound here (and unbound at once on the server). Leaving with unsaved changes asks first.
class QOREditInformationController : public LVTableViewController, public LVSquarePhotoPicker
{
    Q_OBJECT
public:
    explicit QOREditInformationController(QObject *parent = nullptr);
    ~QOREditInformationController() override;

    static constexpr const char *storyboardName = "EditInformation";
    static constexpr const char *sceneIdentifier = "EditInformation";
    // The cover editor's scene in the same storyboard, and the segues of the rows.
    static constexpr const char *coverEditorScene = "editCoverImageVC";
    static constexpr const char *nickNameSegue = "editToNickName";
    static constexpr const char *identitySegue = "editToIdentity";
    static constexpr const char *sexSegue = "editToSex";
    static constexpr const char *areaSegue = "editToArea";
    static constexpr const char *qrCodeSegue = "editToQRCode";
    static constexpr const char *introductionSegue = "editToIntroduction";
    static constexpr const char *weiboSegue = "editToWeibo";
    static constexpr const char *phoneNumberSegue = "editToPhoneNumber";

    static constexpr int cameraSymbolTag = 1237;
    static constexpr int arrowLabelTag = 2;
    static constexpr char32_t arrowGlyph = 0xE90D;
    static constexpr char32_t cameraGlyph = 0xE987;
    static constexpr double headerRatio = 0.6133333333333333; // 230 / 375

    // The page that tells how to set a Weibo personal domain.
    static QUrl weiboHelpURL();

    // The last loaded profile, and the editable copy made of it (none before the first load).
    QJsonObject dataSourceDict() const { return m_dataSourceDict; }
    LVInfomationModel *dataModel() const { return m_dataModel; }

    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    QLabel *identifyLabel() const { return m_identifyLabel; }
    QLabel *sexLabel() const { return m_sexLabel; }
    QLabel *areaLabel() const { return m_areaLabel; }
    QLabel *phoneNumberLabel() const { return m_phoneNumberLabel; }
    QLabel *wechatLabel() const { return m_wechatLabel; }
    QLabel *weiboLabel() const { return m_weiboLabel; }
    TextView *introductionTextView() const { return m_introductionTextView; }
    Switch *whetherDisplayContactPhoneSwitch() const { return m_phoneSwitch; }
    RQNewsView *newsView() const { return m_newsView; }

    // Table: a static form.
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldPerformSegue(const QString &identifier, QObject *sender) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;
    void _pop() override;

private:
    void _customWidget();
    void _customNavigationRightItem();
    void _buildCells();
    void _loadData();
    void _pullRefresh();
    void _processData(const QJsonObject &profile);
    void _delayPop();
    void _updateWidget();
    void _showArea();
    void _showAvatar();
    void _refresh();
    void _addCameraLabelSymbol();
    void _removeCameraLabelSymbol();
    void _modifyIsShowPhone();
    void _openCoverEditor();
    void _previewinfromation();

    void _presentAvatarSheet();
    // The avatar, chosen and cropped.
    void squarePhotoCropped(const QImage &image) override;
    void _uploadAvatar(const QImage &image);
    void _sendImageUrlToService(const QString &url);

    void _bingingSinaWeibo();
    void _lookUpWeiboUser(const QString &accessToken, const QString &uid);
    void _showWeiboDomainAlert();
    void _showWeiboHelp();
    void _cancelBindingSinaWeibo();
    void _uploadWeiboDataWoService(const QString &weibo, const QString &weiboName, qint64 isBindingWeibo);

    void _save();
    void _save(std::function<void(bool ok, const QString &message)> completion);
    void _popViewController();

    QJsonObject m_dataSourceDict;
    QPointer<LVInfomationModel> m_dataModel;

    QPointer<RQNewsView> m_newsView;   // the table header; the view may go before the screen
    RefreshHeader *m_refreshHeader = nullptr;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    QLabel *m_identifyLabel = nullptr;
    QLabel *m_sexLabel = nullptr;
    QLabel *m_areaLabel = nullptr;
    QLabel *m_phoneNumberLabel = nullptr;
    QLabel *m_wechatLabel = nullptr;
    QLabel *m_weiboLabel = nullptr;
    QLabel *m_bulbLabel = nullptr;
    TextView *m_introductionTextView = nullptr;
    Switch *m_phoneSwitch = nullptr;
    QList<QList<TableViewCell *>> m_cells;
    QString m_avatarShownFor; // the address whose picture the avatar view shows already (just uploaded)
    bool m_saving = false;
};
