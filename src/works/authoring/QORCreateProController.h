#pragma once

#include "api/QiniuUploadHelper.h"
#include "frame/LVViewController.h"
#include "works/authoring/QORCreateProHeaderView.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class TableView;
class QORSelectedAlertView;

// The work form: the cover, title and description of a work above a strip of its photos at their own proportions,
// and a tool bar for the background music, the play settings (with a trial play) and the photos. A new work goes on
// with "下一步" to its properties; an existing work is saved on the server with "完成".
class QORCreateProController : public LVViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public QORCreateProHeaderViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QORCreateProStorage::Ptr dataStorage READ dataStorage WRITE setDataStorage)
    Q_PROPERTY(QString oid READ oid WRITE setOid)
public:
    explicit QORCreateProController(QObject *parent = nullptr);
    ~QORCreateProController() override;

    QORCreateProStorage::Ptr dataStorage() const { return m_dataStorage; }
    void setDataStorage(const QORCreateProStorage::Ptr &storage);
    QString oid() const { return m_oid; }
    void setOid(const QString &oid) { m_oid = oid; }
    QList<QORCloudPhotoCellModelPtr> selectedImageArray() const { return m_selectedImageArray; }

    TableView *tableView() const { return m_tableView; }
    QORCreateProHeaderView *headerView() const { return m_headerView; }
    QWidget *bottomView() const { return m_bottomView; }
    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *backButton() const { return m_backButton; }

    // The strip's height for a photo's pixel size on a screen of that width (280 when a side is missing or 0).
    static qreal rowHeight(const QSizeF &pixelSize, qreal width);
    // The tallest a photo's row gets, in screen widths.
    static constexpr qreal tallestPhotoScreens = 10;
    // The pixel size of the photo at index: its size in the work when the work lists one there, else its library
    // photo's, else nothing (0 x 0).
    static QSizeF photoPixelSize(const QORCreateProStorage &work, qsizetype index);
    // Whether an order id names an order (its integer value is 1 or more): then saving makes the order's work again.
    static bool isOrderId(const QString &oid);

    static constexpr int imageViewTag = 1957;
    static constexpr int toolBarHeight = 49;

    // Table.
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // Header.
    void textViewWillBeginEditing() override;
    void textViewWillChangeHeight(qreal height) override;
    void textViewDidChangeHeight(qreal height) override;
    void selectedTextDescritionButtonClicked() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void _pop() override;

private:
    void _layout();
    void _toolBarTapped(qreal x);
    void _selectMusic();
    void _showPlaySettings();
    void _trialPlay(qint64 mode);
    void _modifyImages();
    void _nextStep();
    void _saveEditedWork();
    void _sendModification(const QString &coverUrl);

    QORCreateProStorage::Ptr m_dataStorage;
    QString m_oid;
    QList<QORCloudPhotoCellModelPtr> m_selectedImageArray;
    QPointer<TableView> m_tableView;
    QPointer<QORCreateProHeaderView> m_headerView;
    QPointer<QWidget> m_bottomView;
    QPointer<QLabel> m_backgroundMusicLabel;
    QPointer<QLabel> m_playModelLabel;
    QPointer<QLabel> m_imageSortedLabel;
    QPointer<QPushButton> m_nextButton;
    QPointer<QPushButton> m_backButton;
    QiniuUploadHelper::Ptr m_coverUploader;
    bool m_saving = false;
};
