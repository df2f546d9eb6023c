#pragma once

#include "frame/LVViewController.h"
#include "sets/LVSetModel.h"

#include <QPointer>
#include <optional>

class ImageView;
class QLabel;
class QORPreviewSetView;
class QPushButton;
class ScrollView;

// The set page: one set as customers see it, loaded again each time the page comes into view. The owner's layout
// (opened from the set list) has a white top bar with the set's name, an edit button and a share button; the public
// layout lays a transparent bar with a share button over the cover. Sharing sends a link to the set's customer page;
// the booking button shows for the set's owner only and explains that one cannot book one's own service.
class QORPreviewSetController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORPreviewSetController(QObject *parent = nullptr);

    QString sid() const { return m_sid; }
    void setSid(const QString &sid) { m_sid = sid; }
    bool editEnable() const { return m_editEnable; }
    void setEditEnable(bool enable) { m_editEnable = enable; }

    const std::optional<LVSetModel> &model() const { return m_model; }
    QORPreviewSetView *preview() const { return m_preview; }
    // The share thumbnail, loaded ahead and never shown.
    ImageView *getWechatShareImage() const { return m_getWechatShareImage; }

    QWidget *naviView() const { return m_naviView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *editButton() const { return m_editButton; }
    QPushButton *leftShareButton() const { return m_leftShareButton; }
    QPushButton *appointmentButton() const;
    ScrollView *scrollView() const { return m_scrollView; }

    // Shares the set to one platform of the share client ("wxsession", "wxtimeline", "qzone", "sina").
    void _shareActionWithPlatformTypes(const QString &platform);

    static constexpr char32_t editGlyph = 0xE9AF;
    static constexpr char32_t shareGlyph = 0xE9B6;
    static QString bookingRefusal();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _customNaviView();
    void _loadData();
    void _customWidget();
    void _editSet();
    void _share();
    void _makeAppointment();
    void _enableRightNavigationItem(bool enable);

    QString m_sid;
    bool m_editEnable = false;
    std::optional<LVSetModel> m_model;
    QORPreviewSetView *m_preview = nullptr;   // made on the first load; lives in the scroll view
    ImageView *m_getWechatShareImage = nullptr;
    ScrollView *m_scrollView = nullptr;
    QWidget *m_naviView = nullptr;
    QWidget *m_naviBottomLineView = nullptr;
    QPushButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_leftShareButton = nullptr;
};
