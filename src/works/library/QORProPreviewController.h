#pragma once

#include "frame/LVViewController.h"
#include "works/authoring/QORCreateProStorage.h"
#include "works/library/JMEasyCustomShareView.h"

#include <QPointer>
#include <QSizeF>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QJsonValue;
class QPushButton;
class ImageView;
class LVWorkPreFooterView;
class QORPreviewProFooterView;

// One work as its author and its customers see it: the cover, a text row (title, author, date, description), every
// photo at its own aspect ratio, and below them the footer with the counts, the favourers and the author's top
// works. A bar with the author, play and statistics slides in when the reader scrolls back and out when the reader
// scrolls on. The screen loads everything itself from the work's id.
class QORProPreviewController : public LVViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public JMEasyCustomShareViewDelegate
{
    Q_OBJECT
public:
    static constexpr int unreadPointTag = 1440;
    static constexpr double popDelaySeconds = 1.5;
    static constexpr qreal coverHeightRatio = 0.59375;
    static constexpr qreal unknownPhotoHeight = 276.13;
    // The tallest a photo's row gets, in screen widths.
    static constexpr qreal tallestPhotoScreens = 10;
    static inline const QSizeF coverPixelSize{1200, 712.5};

    explicit QORProPreviewController(QObject *parent = nullptr);
    ~QORProPreviewController() override;

    // Inputs, set before the screen is pushed.
    QString pid() const { return m_pid; }
    void setPid(const QString &pid) { m_pid = pid; }
    qint64 isVerify() const { return m_isVerify; }
    void setIsVerify(qint64 isVerify) { m_isVerify = isVerify; }
    // Yes: the photographer's own details request (works list, order details); no: the public one.
    bool isOrder_or_pro_Page() const { return m_isOrderOrProPage; }
    void setIsOrder_or_pro_Page(bool own) { m_isOrderOrProPage = own; }
    std::optional<IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(IndexPath indexPath) { m_indexPath = indexPath; }
    // Called with indexPath after the screen removed itself because the work is gone, so the opener can reload.
    void setNeedRefeshData(std::function<void(IndexPath)> callback) { m_needRefeshData = std::move(callback); }

    // What the screen holds.
    QVariantMap dataDict() const { return m_dataDict; }
    QVariantList imgArray() const { return m_imgArray; }
    QList<QSizeF> cellSizeValueArray() const { return m_cellSizeValueArray; }
    QVariantMap content() const { return m_content; }
    TableView *tableView() const { return m_tableView; }
    LVWorkPreFooterView *footerView() const;
    QORPreviewProFooterView *tableFooterView() const;
    ImageView *wechatShareImageView() const { return m_getWechatShareImage; }
    QSizeF tableViewContentSize() const { return m_tableViewContentSize; }
    QPushButton *moreButton() const { return m_moreButton; }
    bool rightBarButtonItemsEnabled() const;
    // Yes when the red dot of unread statistics is hidden.
    bool _unreadMessagePointViewStatus() const;
    // The dictionary the text row renders, with its fallbacks.
    QVariantMap textCellDictionary() const;
    // The "more" sheet while it shows.
    JMEasyCustomShareView *moreSheet() const { return m_moreSheet; }

    // The items of the "more" sheet ({"image", "title"}, in sheet order) for a work seen by a user, with the
    // screen's review state; none where the work's state is not one the sheet knows.
    static QVariantList moreItems(const QVariantMap &work, const QString &userId, qint64 isVerify);
    // The model with which the work form edits the loaded work.
    QORCreateProStorage::Ptr _createEditProStorage() const;
    // "createdAt" up to its first "T"; null without one.
    QString _date() const;
    // The sheet's delegate: acts on a tapped item by its title.
    void easyCustomShareViewButtonAction(JMEasyCustomShareView *sheet, const QString &title) override;

    // A work image's URL with the image style of the preview ("-ios", once).
    static QString styledUrl(const QString &url);
    // Each photo of imgArray shows its "url" in that style and keeps under this key the "url" as the work holds it,
    // which is what goes back to the server when the work is edited.
    static constexpr QLatin1String storedUrlKey{"stored_url"};
    // The share thumbnail of a styled cover: the cover without its style, in the share style.
    static QString shareThumbnailUrl(const QString &styledCoverUrl);
    // A photo row's height at a screen width for the photo's pixel size.
    static qreal cellHeightWithSize(const QSizeF &size, qreal screenWidth);

    // The table.
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The screen's actions: the "more" sheet, the footer's and the bar's taps. The preview only wires them here.
    virtual void _more();
    virtual void _report();
    virtual void _changeFollowStatus();
    virtual void _checkPhotographer();
    virtual void _pushToProPreviewWithDataDict(const QVariantMap &work);
    virtual void _statistics();
    virtual void _playing();

private:
    void _share(int type);
    void _shareActionWithPlatformTypes(const QString &platform);
    void _popPro();
    void _excutePopRequest(qint64 workId);
    void _deletePro();
    void _delete();
    void _editViewAuth();
    void _editPro();
    void _presentAlertControllerWithTitle(const QString &title, const QString &message, const QStringList &actionTitles,
                                          std::function<void(const QString &)> completion);
    QImage _coverRowImage() const;

    void _customWidget();
    void _customTableView();
    void _customNavigationRightItem();
    void _loadData();
    void _requestBodyViewData();
    void _processResponse(const QJsonValue &reply);
    void _processingData();
    void _requestDataOutsideContent();
    void _reloadWidget();
    void _requestFooterViewData();
    void _reloadFooterView(const QVariantList &topThree);
    void _requestAll_work_count();
    void _requestUserPraiseList();
    void _customFloatFooterView();
    void _configCell(TableViewCell *cell, int index);
    void _ableRightBarButtonItem(bool enabled);
    void _setunreadMessagePointViewHidden(bool hidden);
    void _popViewControllerAfterDelay(double seconds, bool tellOpener = true);
    void _modifyWorkSuccess();
    qreal _cellHeightWithCGValue(int index) const;

    QString m_pid;
    qint64 m_isVerify = 0;
    bool m_isOrderOrProPage = false;
    std::optional<IndexPath> m_indexPath;
    std::function<void(IndexPath)> m_needRefeshData;

    QVariantMap m_dataDict;
    QVariantList m_imgArray;
    QVariantMap m_content;
    QList<QSizeF> m_cellSizeValueArray;
    qreal m_imageCellHeight = 0;
    quint64 m_loadGeneration = 0;   // a reload makes the answers of the previous load stale
    QPointer<TableView> m_tableView;
    QPointer<ImageView> m_getWechatShareImage;
    QSizeF m_tableViewContentSize;
    QPointer<LVWorkPreFooterView> m_footerView;
    QPushButton *m_moreButton = nullptr;
    QPointer<JMEasyCustomShareView> m_moreSheet;
};
