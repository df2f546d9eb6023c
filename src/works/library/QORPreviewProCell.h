#pragma once

#include "platform/tableview.h"

class QLabel;

// A photo row of the work preview: the picture filling the row, and over the cover a round label that carries
// the lock glyph of a work that may not be shared.
class QORPreviewProCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int viewAuthLabelSide = 20;

    // As wide as the screen, screen width x 0.65625 high.
    explicit QORPreviewProCell(const QString &reuseIdentifier = QString());
    QORPreviewProCell(const QRect &frame, const QString &reuseIdentifier);

    ImageView *postImageView() const { return m_postImageView; }
    QLabel *viewAuthLabel() const { return m_viewAuthLabel; }

protected:
    void layoutSubviews() override;

private:
    void _awake();

    ImageView *m_postImageView = nullptr;
    QLabel *m_viewAuthLabel = nullptr;
};
