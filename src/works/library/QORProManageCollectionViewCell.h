#pragma once

#include "platform/collectionview.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class ImageView;

// One work of the works list: the cover with the view count, a review stamp while the customer still reviews it, a
// dot for unread statistics and a tag for the work on top; below it the title and the day it was made.
class QORProManageCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int stampTag = 937;
    static constexpr char32_t viewsGlyph = 0xE972;
    static constexpr double stampDelaySeconds = 0.01;

    QORProManageCollectionViewCell();

    QVariantMap dataDict() const { return m_dataDict; }
    void setDataDict(const QVariantMap &dataDict);

    ImageView *postImageView() const { return m_postImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *createTimeLabel() const { return m_createTimeLabel; }
    QWidget *messagePointImageView() const { return m_messagePointImageView; }
    QLabel *browseLabel() const { return m_browseLabel; }
    QLabel *topTipLabel() const { return m_topTipLabel; }

    // "2024-05-10T16:30:00" → "2024/05/10"; a text without "T" or three date parts shows as it comes.
    static QString dayText(const QString &createdAt);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _placeStamp();
    void _layout();

    QVariantMap m_dataDict;
    quint64 m_generation = 0;
    ImageView *m_postImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_createTimeLabel = nullptr;
    QWidget *m_messagePointImageView = nullptr;
    QLabel *m_browseLabel = nullptr;
    QLabel *m_topTipLabel = nullptr;
};
