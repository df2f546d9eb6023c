#pragma once

#include "platform/collectionview.h"

class QLabel;
class QPushButton;
class QORRoundImageView;

// The head of a works page: the photographer's avatar and name, and how many works the page holds. The avatar and
// name open the photographer's home page.
class QORProCollectionReusableHeaderView : public CollectionReusableView
{
    Q_OBJECT
public:
    QORProCollectionReusableHeaderView();

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString headerImageUrlString() const { return m_headerImageUrlString; }
    void setHeaderImageUrlString(const QString &url);
    QString nickNameString() const { return m_nickNameString; }
    // A null name shows as "(未设置昵称)".
    void setNickNameString(const QString &name);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *nickName() const { return m_nickName; }
    QORRoundImageView *headerView() const { return m_headerView; }
    QPushButton *headerButton() const { return m_headerButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QString m_headerImageUrlString;
    QString m_nickNameString;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_nickName = nullptr;
    QORRoundImageView *m_headerView = nullptr;
    QPushButton *m_headerButton = nullptr;
};
