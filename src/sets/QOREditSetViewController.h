#pragma once

#include "frame/LVViewController.h"
#include "platform/cropviewcontroller.h"
#include "platform/imagepicker.h"
#include "sets/LVSetModel.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <optional>

class ActivityIndicatorView;
class QLabel;
class QOREditSetTabelHeaderView;
class QPushButton;
class Switch;
class TextView;

// A row of the set editor's form: a white card inset on the grey screen.
class QOREditSetTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QOREditSetTableViewCell(QWidget *parent = nullptr);

protected:
    void layoutSubviews() override;
};

// "新建套系" / "编辑套系": the one screen on which a photographer creates a set or changes a saved one. The header shows
// cover, name and category; the grouped form below holds price, details, products, the reminder and the home-page
// switch. Each value is changed in a small editor of its own that hands it back; "保存" sends the whole set (a saved
// set only when something was changed), and leaving with changes asks first. A saved set can be deleted.
class QOREditSetViewController : public LVTableViewController,
                                 public ImagePickerControllerDelegate,
                                 public CropViewControllerDelegate
{
    Q_OBJECT
public:
    explicit QOREditSetViewController(QObject *parent = nullptr);
    ~QOREditSetViewController() override;

    // Inputs, set before the screen loads.
    bool isCreateNewSet() const { return m_isCreateNewSet; }
    void setIsCreateNewSet(bool create) { m_isCreateNewSet = create; }
    qint64 cid() const { return m_cid; }
    void setCid(qint64 cid) { m_cid = cid; }
    void setDidClickedSaveButton(std::function<void()> block) { m_didClickedSaveButton = std::move(block); }
    // The set as loaded from the server; nothing for a new set or before a load succeeded.
    std::optional<QJsonObject> editSetDataDict() const { return m_editSetDataDict; }
    void setEditSetDataDict(const std::optional<QJsonObject> &set) { m_editSetDataDict = set; }

    // The form's values; nothing while a saved set has not loaded.
    const LVSetModel *model() const { return m_model ? &*m_model : nullptr; }
    // A create or modify request is running.
    bool isSaving() const { return m_saving; }

    QOREditSetTabelHeaderView *header() const { return m_header; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *earnestMoneyLabel() const { return m_earnestMoneyLabel; }
    QLabel *policyLabel() const { return m_policyLabel; }
    QLabel *captureTimeLabel() const { return m_captureTimeLabel; }
    QLabel *originalFilmLabel() const { return m_originalFilmLabel; }
    QLabel *delicateFilmLabel() const { return m_delicateFilmLabel; }
    QLabel *clothingLabel() const { return m_clothingLabel; }
    QLabel *albumLabel() const { return m_albumLabel; }
    TextView *otherProducts() const { return m_otherProducts; }
    TextView *reminderTips() const { return m_reminderTips; }
    Switch *sendOriginalFilmSwitch() const { return m_sendOriginalFilmSwitch; }
    Switch *provideDressingSwitch() const { return m_provideDressingSwitch; }
    Switch *showSetSwitch() const { return m_showSetSwitch; }

    // Opens the set's public page above the editor.
    void preview();

    static constexpr int progressViewTag = 1205;
    static constexpr char32_t arrowGlyph = 0xE90D;

    // Table.
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

    // Cover flow.
    void imagePickerDidFinishPicking(ImagePickerController *picker, const QImage &image) override;
    void imagePickerDidCancel(ImagePickerController *picker) override;
    void cropViewControllerDidCrop(CropViewController *crop, const QImage &image) override;
    void cropViewControllerDidCancel(CropViewController *crop) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;
    void _pop() override;

private:
    enum class Row {
        Price, Deposit, Policy,
        Duration, Originals, SendOriginals, Retouched, Clothing, Makeup,
        Albums, OtherProducts,
        Reminder,
        ShowSet,
        None
    };
    Row rowAt(IndexPath indexPath) const;

    void _requestSetInformation();
    void _customWidget();
    void _customNavigationRightItem();
    void _customTabelView();
    void _customTableFooterView();
    void _buildCells();
    TableViewCell *_valueCell(const QString &title, QLabel **label, bool arrow);
    TableViewCell *_switchCell(const QString &title, Switch **control);
    TableViewCell *_textCell(TextView **textView);
    void _reloadData();
    QJsonObject _fillData() const;
    QString _validateSetInfomation() const;
    void _save();
    void _completion();
    void _create();
    void _close();
    void _deleteServer();
    void _ensureDelete();
    void _modifyData(Switch *control, bool on);
    void _modifyShowType(bool on);
    void _editType(int tag);
    void _pushEditTypeController();
    void _pushToEditSetMultiViewControllerWithControllerType(qint64 type);
    void _editOtherProducts();
    void _setTextViewText(TextView *textView, const QString &text);
    bool _modelReady() const { return m_model.has_value(); }

    // Cover.
    void _selectCoverImage();
    void _presentAlertSheet();
    bool _cameraPermission() const;
    void _selectImageWithSourceType(ImagePickerController::SourceType source);
    void _openEditor(const QImage &image);
    void _updateTabelHeaderTopImageViewWithImage(const QImage &image);
    void showProgressHUD();
    void hideProgressHUD();

    bool m_isCreateNewSet = false;
    qint64 m_cid = 0;
    std::function<void()> m_didClickedSaveButton;
    std::optional<QJsonObject> m_editSetDataDict;
    std::optional<LVSetModel> m_model;
    bool m_saving = false;
    bool m_loading = false;

    QOREditSetTabelHeaderView *m_header = nullptr;
    QHash<int, TableViewCell *> m_cells;   // by Row
    QLabel *m_priceLabel = nullptr;
    QLabel *m_earnestMoneyLabel = nullptr;
    QLabel *m_policyLabel = nullptr;
    QLabel *m_captureTimeLabel = nullptr;
    QLabel *m_originalFilmLabel = nullptr;
    QLabel *m_delicateFilmLabel = nullptr;
    QLabel *m_clothingLabel = nullptr;
    QLabel *m_albumLabel = nullptr;
    TextView *m_otherProducts = nullptr;
    TextView *m_reminderTips = nullptr;
    Switch *m_sendOriginalFilmSwitch = nullptr;
    Switch *m_provideDressingSwitch = nullptr;
    Switch *m_showSetSwitch = nullptr;

    // The upload overlay, built on first use.
    QPointer<QWidget> m_progressHUD;
    QPointer<QWidget> m_HUDContainer;
    QPointer<ActivityIndicatorView> m_HUDIndicatorView;
    QPointer<QLabel> m_HUDLable;
};
