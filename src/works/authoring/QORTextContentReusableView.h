#pragma once

#include "platform/collectionview.h"

#include <QColor>
#include <QLabel>
#include <QPointer>

// The footer under the photo grids of work authoring: one line of hint text, shrunk to fit the width.
class QORTextContentReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit QORTextContentReusableView(QWidget *parent = nullptr);

    // The grid's footer of that identifier showing text centred in light grey, or none when kind is not the footer's.
    static QORTextContentReusableView *dequeueHintFooter(CollectionView *collectionView, const QString &kind,
                                                         const QString &identifier, IndexPath indexPath,
                                                         const QString &text);

    QLabel *textLabel() const { return m_textLabel; }
    QString textString() const { return m_textString; }
    void setTextString(const QString &text);
    // 0 left, 1 centre, 2 right.
    int aligment() const { return m_aligment; }
    void setAligment(int aligment);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fitFont();

    QPointer<QLabel> m_textLabel;
    QString m_textString;
    int m_aligment = 0;
    QColor m_textColor;
};
