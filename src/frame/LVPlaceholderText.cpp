#include "frame/LVPlaceholderText.h"

#include "platform/fonts.h"
#include "platform/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kObjectName = QStringLiteral("placeholderText");
}

QLabel *LVPlaceholderText::install(QWidget *view, const QString &text)
{
    auto *layout = new QVBoxLayout(view);
    auto *label = new QLabel(view);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(kObjectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Fonts::system(15));
    Labels::setTextColour(label, QColor(153, 153, 153));
    label->setText(text);
    layout->addWidget(label);
    return label;
}

void LVPlaceholderText::update(QWidget *view, const QString &text)
{
    if (auto *label = view ? view->findChild<QLabel *>(kObjectName) : nullptr)
        label->setText(text);
}
