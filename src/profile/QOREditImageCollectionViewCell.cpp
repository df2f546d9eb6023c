/*
 * Builds one cover cell: an image view stretched over the content view on every resize, and a
 * small delete button that stays hidden until setDelegateButtonHidden(false) shows it. A tap on
 * the button hands the cell's stored location to clickDelegateButtonReturnBlock, so the owner must
 * set the location each time it hands out the cell. prepareForReuse drops the old picture.
 */
#include "profile/QOREditImageCollectionViewCell.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageview.h"

#include <QPushButton>

QOREditImageCollectionViewCell::QOREditImageCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    m_imageView = new ImageView(contentView());
    m_imageView->setObjectName(QStringLiteral("coverImage"));
    fillBackground(m_imageView, LVColors::screenBackground);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    // Presses go through to the grid: a tap opens the preview, a long press starts a drag.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_deleteButton = new QPushButton(Fonts::glyph(deleteGlyph), contentView());
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setAccessibleName(QStringLiteral("删除"));
    m_deleteButton->setFont(Fonts::icon(20));
    m_deleteButton->setGeometry(0, 0, deleteButtonSide, deleteButtonSide);
    m_deleteButton->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-radius: 10px;"
                                                 " color: rgb(246, 98, 72); padding: 0; }"));
    m_deleteButton->hide();
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteButtonClick(); });
}

void QOREditImageCollectionViewCell::setDelegateButtonHidden(bool hidden)
{
    m_deleteButton->setVisible(!hidden);
    // Raising keeps the button above its sibling image view, so the picture never covers it while
    // editing.
    if (!hidden)
        m_deleteButton->raise();
}

void QOREditImageCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    m_imageView->setImage(QImage());
}

void QOREditImageCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The image view is not in a layout, so it is sized by hand to the whole content view each
    // time the cell changes size.
    m_imageView->setGeometry(contentView()->rect());
}

void QOREditImageCollectionViewCell::deleteButtonClick()
{
    // With no callback set, the tap does nothing.
    if (clickDelegateButtonReturnBlock)
        clickDelegateButtonReturnBlock(m_location);
}
