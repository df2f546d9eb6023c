#pragma once

#include "frame/LVViewController.h"
#include "platform/textruns.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

class ActivityIndicatorView;
class ImageView;
class QORProgressView;
class TextRunsLabel;

// The last step of making a work, and the place where an existing work's category and privacy change.
//
// A new work (productionType 1, own; 2, for a customer's order) shows its cover, title and description, rows for the
// category, the privacy and, for an own work, the share mode and the platform to share to. The completion button
// publishes the work model with a spinner while the cover goes up and a progress popup with cancel while the photos
// go up, then returns to the works list and, for an own work with a platform chosen, shares the new work's page.
// An existing work (productionType 3, its server record in dataDict) has no completion button: a changed category or
// privacy is saved at once by its choice screen and the changed record is handed back through resetDataDict.
class QORProEditAuthorityController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORProEditAuthorityController(QObject *parent = nullptr);
    ~QORProEditAuthorityController() override;

    // The work model; a plain one is made when it is read before it was set.
    QORCreateProStorage::Ptr storage();
    void setStorage(const QORCreateProStorage::Ptr &storage) { m_storage = storage; }
    QJsonObject dataDict;                                      // the existing work's record (type 3)
    std::function<void(const QJsonObject &record)> resetDataDict;
    bool isShareTypeVideotex = true;                            // share the image-text page, else the slideshow

    // Share platforms by button tag.
    static QString platformName(int tag);   // 1 "wxtimeline", 2 "wxsession", 3 "sina", 4 "qzone"
    QPushButton *selectedPlatformBtn() const { return m_selectedPlatformBtn; }
    QPushButton *platformButton(int tag) const;
    QORProgressView *uploadProgressView();
    // The spinner's widgets (null until it is first shown).
    QWidget *progressHUD() const { return m_progressHUD; }
    QLabel *HUDLable() const { return m_HUDLable; }

    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    TextRunsLabel *typeRightArrow() const { return m_typeRightArrow; }
    TextRunsLabel *privacyRightArrow() const { return m_privacyRightArrow; }
    TextRunsLabel *shareTypeRightArrow() const { return m_shareTypeRightArrow; }
    QPushButton *completionButton() const { return m_completionButton; }
    QWidget *shareTypeBackView() const { return m_shareTypeBackView; }
    QWidget *platformBackView() const { return m_platformBackView; }

    // What a row shows: the text, a blank and the arrow glyph (only the glyph when the text is empty).
    static QList<TextRun> rowValue(const QString &text);
    static constexpr char32_t arrowGlyph = 0xE90D;
    static constexpr char32_t shareGlyph = 0xE9B0;
    static constexpr int blockerTag = 1205;
    // What a description becomes in a share: 100 characters at most, a longer one cut to 100 followed by "...".
    static QString shareDescription(const QString &description);

protected:
    void viewDidLoad() override;

private:
    void _buildInterface();
    void _setUpNewWork();
    void _setUpExistingWork();
    void buttonClicked(int tag);
    void _selectPlatFromBtnClicked(QPushButton *sender);
    void _completion();
    void _start();
    void _uploadSucceeded(const QJsonObject &reply);
    void _showHUD();
    void _hideHUD();
    void _goBackToWorksList();

    QORCreateProStorage::Ptr m_storage;
    QPointer<QPushButton> m_selectedPlatformBtn;
    QList<QPushButton *> m_platformButtons;
    QPointer<QORProgressView> m_uploadProgressView;
    QPointer<QPushButton> m_progressHUD;
    QPointer<QWidget> m_HUDContainer;
    QPointer<ActivityIndicatorView> m_HUDIndicatorView;
    QPointer<QLabel> m_HUDLable;

    ImageView *m_headerImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    TextRunsLabel *m_typeRightArrow = nullptr;
    TextRunsLabel *m_privacyRightArrow = nullptr;
    TextRunsLabel *m_shareTypeRightArrow = nullptr;
    QPushButton *m_completionButton = nullptr;
    QWidget *m_platformBackView = nullptr;
    QLabel *m_shareToTiplabel = nullptr;
    QWidget *m_shareTypeBackView = nullptr;
};
