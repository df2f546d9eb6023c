#pragma once

#include <QJsonObject>
#include <QWidget>
#include <functional>

// The profile panel of a photographer's home page, the content of its "简介" tab: fed the photographer dictionary
// and the first evaluation, it sizes itself and reports its taps (1 the contact call, 2 the evaluations) and the
// Weibo domain tapped. For now it is an empty white panel with that interface.
class QORProfileView : public QWidget
{
    Q_OBJECT
public:
    explicit QORProfileView(QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);
    QJsonObject firstComment() const { return m_firstComment; }
    void setFirstComment(const QJsonObject &comment);
    void setDidClickedButton(std::function<void(qint64)> block) { m_didClickedButton = std::move(block); }
    void setPopViewTitleClicked(std::function<void(const QString &)> block) { m_popViewTitleClicked = std::move(block); }

private:
    QJsonObject m_dataDict;
    QJsonObject m_firstComment;
    std::function<void(qint64)> m_didClickedButton;
    std::function<void(const QString &)> m_popViewTitleClicked;
};
