/*
 * Builds the hint footer for the own-music list: two centred, wrapping, plain-text grey labels at
 * fixed offsets from the top, sized to the frame it is given.
 */
#include "works/authoring/QORSelectMusiceFooterView.h"

#include "platform/fonts.h"

#include <QLabel>

QORSelectMusiceFooterView::QORSelectMusiceFooterView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QORSelectMusiceFooterView"));
    setGeometry(frame);
    auto makeLabel = [this, &frame](const QString &text, int points, const QColor &color, int top) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(Fonts::system(points));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(color.name()));
        // Each label is inset 15 points on both sides and is 20 high. In a 375-wide frame both are
        // 345 wide, and the second starts 24 points below the first.
        label->setGeometry(15, top, frame.width() - 30, 20);
        return label;
    };
    m_topLabel = makeLabel(QStringLiteral("想用自己的音乐？"), 14, QColor(102, 102, 102), 20);
    m_topLabel->setObjectName(QStringLiteral("topLabel"));
    m_bottomLabel = makeLabel(QStringLiteral("在电脑上登录网页版上传，这里就能选到"), 12, QColor(153, 153, 153), 44);
    m_bottomLabel->setObjectName(QStringLiteral("bottomLabel"));
}
