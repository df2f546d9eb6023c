#pragma once

#include "platform/tableview.h"

#include <QJsonObject>

class QLabel;

// A set on a photographer's public home page: the cover, the name, the price and a summary line of category,
// originals and duration. It reads the set as the page's list holds it, with "uid", the page owner's id, added.
class QORHomePageSetCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORHomePageSetCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                                QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);

    ImageView *postImageView() const { return m_postImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *captureCountLabel() const { return m_captureCountLabel; }

    // "<category> |  <n>张底片 | <duration>拍摄".
    static QString summaryText(const QJsonObject &set);
    static QString priceText(const QJsonObject &set);

protected:
    void layoutSubviews() override;

private:
    void _customWidget();
    void _reloadData();

    QJsonObject m_dataDict;
    QWidget *m_card = nullptr;
    ImageView *m_postImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_captureCountLabel = nullptr;
};
