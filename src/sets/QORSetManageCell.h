#pragma once

#include "platform/tableview.h"
#include "sets/LVSetModel.h"

class QLabel;

// One row of the set list: the cover, the name, the category line and the price of one of the photographer's sets.
class QORSetManageCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORSetManageCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                              QWidget *parent = nullptr);

    const LVSetModel &model() const { return m_model; }
    void setModel(const LVSetModel &model);

    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *title() const { return m_title; }
    QLabel *type() const { return m_type; }
    QLabel *price() const { return m_price; }

    // What the row loads as its cover.
    QString _coverImageUrlString() const;
    // The category line: the tag glyph, then the category's name.
    QString _typeString() const;

    static constexpr char32_t typeGlyph = 0xE95B;

protected:
    void layoutSubviews() override;

private:
    LVSetModel m_model;
    QWidget *m_card = nullptr;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_price = nullptr;
};
