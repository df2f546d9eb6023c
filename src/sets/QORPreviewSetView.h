#pragma once

#include "sets/LVSetModel.h"

#include <QWidget>

class ImageView;
class QLabel;
class QORParagraphLabel;
class QPushButton;

// The content of the set page: the cover, the photographer, name and category, price and deposit, what the package
// contains, the other products, the reminder for the customer, the refund policy and, for the owner, the booking
// button. Giving it a model lays it out again; its height follows the content.
class QORPreviewSetView : public QWidget
{
    Q_OBJECT
public:
    explicit QORPreviewSetView(QWidget *parent = nullptr);

    const LVSetModel &model() const { return m_model; }
    void setModel(const LVSetModel &model);

    ImageView *coverImageView() const { return m_coverImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *typeLabel() const { return m_typeLabel; }
    QLabel *grapherLabel() const { return m_grapherLabel; }
    ImageView *avatarView() const { return m_avatar; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *earnestMoneyLabel() const { return m_earnestMoneyLabel; }
    QLabel *captureTimeLabel() const { return m_captureTimeLabel; }
    QLabel *sendCountLabel() const { return m_sendCountLabel; }
    QLabel *sendLabel() const { return m_sendLabel; }
    QLabel *delicateFilmLabel() const { return m_delicateFilmLabel; }
    QLabel *clothingLabel() const { return m_clothingLabel; }
    QLabel *dressingLabel() const { return m_dressingLabel; }
    QORParagraphLabel *otherProductionsLabel() const { return m_otherProductionsLabel; }
    QORParagraphLabel *reminderTipsLabel() const { return m_reminderTipsLabel; }
    QPushButton *checkPolicyButton() const { return m_checkPolicyButton; }
    QPushButton *appointmentButton() const { return m_appointmentButton; }
    QWidget *bottomBackView() const { return m_bottomBackView; }

    // The glyphs of the six content icons: top left, centre, right, then bottom left, centre, right.
    static QList<char32_t> contentGlyphs();
    static constexpr int avatarTag = 1154;

    // The booking block, shown to the set's owner only.
    void setAppointmentHidden(bool hidden);
    bool isAppointmentHidden() const;

    // The refund-policy popup.
    void _showPolicyView();

private:
    void _reloadData();
    void _alignParagraphs();
    void _layout();

    LVSetModel m_model;
    ImageView *m_coverImageView = nullptr;
    QWidget *m_middleBackView = nullptr;
    QWidget *m_nickNameBackView = nullptr;
    QLabel *m_grapherLabel = nullptr;
    ImageView *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_priceCaption = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_earnestCaption = nullptr;
    QLabel *m_earnestMoneyLabel = nullptr;
    QWidget *m_contentBackView = nullptr;
    QList<QLabel *> m_iconLabels;
    QLabel *m_captureTimeLabel = nullptr;
    QLabel *m_sendCountLabel = nullptr;
    QLabel *m_sendLabel = nullptr;
    QLabel *m_delicateFilmLabel = nullptr;
    QLabel *m_clothingLabel = nullptr;
    QLabel *m_dressingLabel = nullptr;
    QWidget *m_productsBackView = nullptr;
    QLabel *m_productsCaption = nullptr;
    QORParagraphLabel *m_otherProductionsLabel = nullptr;
    QWidget *m_reminderBackView = nullptr;
    QLabel *m_reminderCaption = nullptr;
    QORParagraphLabel *m_reminderTipsLabel = nullptr;
    QWidget *m_appointmentBackView = nullptr;
    QPushButton *m_appointmentButton = nullptr;
    QWidget *m_bottomBackView = nullptr;
    QLabel *m_policyCaption = nullptr;
    QPushButton *m_checkPolicyButton = nullptr;
};
