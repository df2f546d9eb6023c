/*
 * Builds the preview's photo row: a picture view filling the content view and a small round label
 * in the top-right corner that starts hidden. _awake creates both once, and layoutSubviews sizes
 * them on each layout pass.
 */
#include "works/library/QORPreviewProCell.h"

#include "platform/fonts.h"
#include "platform/window.h"

#include <QLabel>

QORPreviewProCell::QORPreviewProCell(const QString &reuseIdentifier)
    : QORPreviewProCell(QRect(0, 0, Screen::width(), qRound(Screen::width() * 0.65625)), reuseIdentifier)
{
}

QORPreviewProCell::QORPreviewProCell(const QRect &frame, const QString &reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setGeometry(frame);
    // Builds the subviews only after the geometry is set, so the layoutSubviews call at the end of
    // _awake sizes them to this frame.
    _awake();
}

void QORPreviewProCell::_awake()
{
    setBackgroundColor(QColor(239, 239, 244));
    setSelectionStyle(SelectionStyle::None);
    m_postImageView = new ImageView(contentView());
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_viewAuthLabel = new QLabel(contentView());
    m_viewAuthLabel->setTextFormat(Qt::PlainText);
    m_viewAuthLabel->setFont(Fonts::icon(11));
    m_viewAuthLabel->setAlignment(Qt::AlignCenter);
    // A radius of half the 20-point side makes the label a circle.
    m_viewAuthLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(204,204,204); color: white; border-radius: %1px; }")
            .arg(viewAuthLabelSide / 2));
    m_viewAuthLabel->setAccessibleName(QStringLiteral("不可分享"));
    m_viewAuthLabel->hide();
    layoutSubviews();
}

void QORPreviewProCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Returns while the subviews are not yet built, as when a layout pass runs before _awake.
    if (!m_postImageView)
        return;
    m_postImageView->setGeometry(contentView()->rect());
    m_viewAuthLabel->setGeometry(contentView()->width() - viewAuthLabelSide - 10, 10, viewAuthLabelSide,
                                 viewAuthLabelSide);
    // Keeps the label above the picture, which is created first and fills the same area.
    m_viewAuthLabel->raise();
}
