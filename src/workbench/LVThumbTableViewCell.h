#pragma once

#include "platform/tableview.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>

class ImageView;
class QLabel;
class QPushButton;

// One notice of a list: for a like or a new fan the actor's avatar, name, what happened and the day; for a system
// message its title, text and day. The kind (0 likes, 1 fans, 2 system) is set before the notice.
class LVThumbTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LVThumbTableViewCell(TableViewCell::Style style = TableViewCell::Style::Default,
                                  const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);
    // Called when the avatar is tapped, when set. Only an avatar that opens something is a stop of the Tab key.
    std::function<void()> didClickHeaderView() const { return m_didClickHeaderView; }
    void setDidClickHeaderView(std::function<void()> callback);

    ImageView *headerImageView() const { return m_headerImageView; }
    QPushButton *headerButton() const { return m_headerButton; }
    QLabel *nickName() const { return m_nickName; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    QLabel *createTimeLabel() const { return m_createTimeLabel; }
    QLabel *rightArrowLabel() const { return m_rightArrowLabel; }
    QWidget *systemBackView() const { return m_systemBackView; }
    QLabel *systemTitleLabel() const { return m_systemTitleLabel; }
    QLabel *systemLabel() const { return m_systemLabel; }

    // An integer field of a notice: 0 when missing, null or unreadable.
    static qint64 integerOf(const QJsonObject &row, const QString &key);
    // The like row's text, without its colours.
    QString descriptionText() const;
    // The bundle picture that stands in for a missing avatar: "<n>.png", n from 1 to 15.
    static QString randomAvatarName();

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void _reloadData();
    void _reloadForThumb();
    void _reloadForFollow();
    void _reloadForSystem();
    void _showActor(bool arrowForNamedPhotographer);
    void _setAvatar(const QString &placeholderName);
    QString _time() const;
    bool _valueIsNullWithKey(const QString &key) const;
    qint64 _integer(const QString &key) const;
    void _headerViewClick();
    void _updateHeaderButton();

    qint64 m_type = 0;
    QJsonObject m_dataDict;
    std::function<void()> m_didClickHeaderView;
    QPointer<ImageView> m_headerImageView;
    QPointer<QPushButton> m_headerButton;
    QPointer<QLabel> m_nickName;
    QPointer<QLabel> m_descriptionLabel;
    QPointer<QLabel> m_createTimeLabel;
    QPointer<QLabel> m_rightArrowLabel;
    QPointer<QWidget> m_systemBackView;
    QPointer<QLabel> m_systemTitleLabel;
    QPointer<QLabel> m_systemLabel;
};
