#pragma once

#include "sets/LVSetModel.h"

#include <QWidget>
#include <functional>
#include <optional>

class ImageView;
class QLabel;
class QPushButton;

// The top of the set editor: the cover photo (with the add-cover hint until one has loaded), the set's name and its
// category. Touches on them are told to the editor by tag: 1 the name, 2 the category, 3 the cover.
class QOREditSetTabelHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit QOREditSetTabelHeaderView(QWidget *parent = nullptr);

    // Shows the set: its name or "未填写", its category or "未选择", and its cover when it has one.
    void setModel(const LVSetModel &model);
    void setEditType(std::function<void(int tag)> editType) { m_editType = std::move(editType); }

    ImageView *topCoverImageView() const { return m_topCoverImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *typeLabel() const { return m_typeLabel; }
    QLabel *tipLabel() const { return m_tipLabel; }
    QPushButton *editSetNameBtn() const { return m_editSetNameBtn; }
    QPushButton *selectedTypeBtn() const { return m_selectedTypeBtn; }
    QPushButton *coverButton() const { return m_coverButton; }
    // The address the cover was last asked for, with its style.
    QString coverAddress() const { return m_coverAddress; }

    static constexpr char32_t addCoverGlyph = 0xE93E;
    static constexpr qreal heightRatio = 1.16875;
    static QString coverStyle() { return QStringLiteral("-iosSeriesDetailCover"); }
    // The cover's address as the header loads it: the style appended unless it is there already.
    static QString styledCover(const QString &coverUrl);

private:
    void buttonActions(int tag);

    std::function<void(int)> m_editType;
    ImageView *m_topCoverImageView = nullptr;
    QPushButton *m_coverButton = nullptr;
    QLabel *m_tipLabel = nullptr;
    QWidget *m_bottomView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_typeLabel = nullptr;
    QPushButton *m_editSetNameBtn = nullptr;
    QPushButton *m_selectedTypeBtn = nullptr;
    QString m_coverAddress;
};
