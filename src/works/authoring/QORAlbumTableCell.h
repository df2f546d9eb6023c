#pragma once

#include "platform/tableview.h"

#include <QJsonObject>
#include <QPointer>

#include <QLabel>

// A row of the cloud-album list: the album's cover and "name(count)".
class QORAlbumTableCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORAlbumTableCell(const QString &reuseIdentifier = QStringLiteral("albumCell"), QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    // Shows the album: "cover_url" through the remote image loader, "%@(%ld)" of "album_name" and "count".
    void setDataDict(const QJsonObject &dataDict);

    ImageView *postImageView() const { return m_postImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QJsonObject m_dataDict;
    QPointer<ImageView> m_postImageView;
    QPointer<QLabel> m_titleLabel;
};
