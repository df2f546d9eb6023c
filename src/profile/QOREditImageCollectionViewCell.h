#pragma once

#include "platform/collectionview.h"

#include <QPointer>
#include <functional>

class ImageView;
class QPushButton;

// A cover in the grid of the cover editor: the picture filling the cell, and a round delete button at the top-left
// corner that shows only while the grid is being edited.
class QOREditImageCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit QOREditImageCollectionViewCell(QWidget *parent = nullptr);

    ImageView *imageView() const { return m_imageView; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    qint64 locationInColletionView() const { return m_location; }
    void setLocationInColletionView(qint64 location) { m_location = location; }
    void setDelegateButtonHidden(bool hidden);
    // Gets the cell's index when its delete button is tapped.
    std::function<void(qint64 location)> clickDelegateButtonReturnBlock;

    static constexpr char32_t deleteGlyph = 0xE957;
    static constexpr int deleteButtonSide = 20;

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void deleteButtonClick();

    QPointer<ImageView> m_imageView;
    QPointer<QPushButton> m_deleteButton;
    qint64 m_location = 0;
};
