#pragma once

#include "frame/QORDescriptionView.h"
#include "platform/tableview.h"

#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;
class QORRoundImageView;

// The text row of the work preview: "- title -", the author line with the round avatar (a tap on either opens the
// author), and the description, centred when it fits on one line.
class QORPreviewProTextCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int buttonTag = 952;
    // Above and below the description: the row is the description's height plus this.
    static constexpr int fixedHeight = 155;
    static constexpr int descriptionMargin = 45;   // the description is screen width - 45 wide

    explicit QORPreviewProTextCell(const QString &reuseIdentifier = QString());

    // The dictionary the preview builds ("title", "user_name", "createdAt", "content", "avatar_url",
    // "view_auth"); setting it renders the cell.
    QVariantMap dataDict() const { return m_dataDict; }
    void setDataDict(const QVariantMap &dataDict);
    void setDidClickedUserName(std::function<void()> callback) { m_didClickedUserName = std::move(callback); }

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QWidget *subTitleBackView() const { return m_subTitleBackView; }
    QORParagraphLabel *descriptionLabel() const { return m_descriptionLabel; }
    QORRoundImageView *headerImageView() const { return m_headerImageView; }

    // Shown when a work has no text.
    static QString placeholderDescription() { return QStringLiteral("这个作品还没有文字介绍"); }
    static constexpr qreal lineSpacing = 3.0;
    // The font of the description (system 14.5), which the row height is worked out with.
    static QFont descriptionFont();
    // The description's height at a width, and whether it fits on one line there.
    static qreal descriptionHeight(const QString &text, qreal width);
    static bool fitsOneLine(const QString &text, qreal width);
    // The row's height for a description at a screen width.
    static qreal heightForDescription(const QString &text, int screenWidth);

protected:
    void layoutSubviews() override;

private:
    void _render();

    QVariantMap m_dataDict;
    std::function<void()> m_didClickedUserName;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_subTitleBackView = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    QORRoundImageView *m_headerImageView = nullptr;
    QPushButton *m_userButton = nullptr;
    QORParagraphLabel *m_descriptionLabel = nullptr;
};
