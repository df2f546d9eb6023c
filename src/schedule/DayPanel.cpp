#include "schedule/DayPanel.h"

#include "frame/LVViewController.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/window.h"

#include <QLabel>
#include <QMouseEvent>

namespace DayPanel {

namespace {

constexpr char kLeavingCover[] = "dayPanelLeavingCover";

// Swallows the touches that land on a leaving panel, so that none reaches its buttons nor what lies below.
class LeavingCover : public QWidget
{
public:
    explicit LeavingCover(QWidget *panel)
        : QWidget(panel)
    {
        setObjectName(QString::fromLatin1(kLeavingCover));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

Button *textButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setTitle(title);
    button->setAccessibleName(name);
    button->setFont(Fonts::system(15));
    button->setTitleColor(LVColors::brand);
    return button;
}

QWidget *roundedContainer(const QString &name, QWidget *parent, const QRect &frame)
{
    auto *view = new QWidget(parent);
    view->setObjectName(name);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#%1 { background: rgb(228, 228, 228); border-radius: %2px; }")
                            .arg(name)
                            .arg(frame.height() / 14.0));
    view->setGeometry(frame);
    return view;
}

Panel makePanel(const QString &name, int height)
{
    const int w = Screen::width();
    Panel panel;
    panel.view = new QWidget;
    panel.view->setObjectName(name);
    panel.view->setAttribute(Qt::WA_StyledBackground);
    panel.view->setStyleSheet(
        QStringLiteral("#%1 { background: white; border-top: 1px solid rgb(233, 233, 233); }").arg(name));
    panel.view->resize(w, height);

    panel.cancel = textButton(QStringLiteral("取消"), QStringLiteral("取消"), panel.view);
    panel.cancel->setTitleColor(QColor(102, 102, 102));
    panel.cancel->setGeometry(4, 0, 60, 44);
    panel.save = textButton(QStringLiteral("保存"), QStringLiteral("保存"), panel.view);
    panel.save->setGeometry(w - 64, 0, 60, 44);
    return panel;
}

Stepper makeStepper(const QString &name, QWidget *parent, const QRect &frame)
{
    Stepper stepper;
    stepper.view = roundedContainer(name, parent, frame);
    const int inner = frame.width();
    const int height = frame.height();
    stepper.minus = textButton(QStringLiteral("－"), QStringLiteral("减少单数"), stepper.view);
    stepper.minus->setFont(Fonts::system(22));
    stepper.minus->setGeometry(0, 0, 60, height);
    stepper.add = textButton(QStringLiteral("＋"), QStringLiteral("增加单数"), stepper.view);
    stepper.add->setFont(Fonts::system(22));
    stepper.add->setGeometry(inner - 60, 0, 60, height);
    stepper.count = new QLabel(stepper.view);
    stepper.count->setTextFormat(Qt::PlainText);
    stepper.count->setFont(Fonts::system(16));
    stepper.count->setAlignment(Qt::AlignCenter);
    stepper.count->setGeometry(60, 0, inner - 120, height);
    stepper.count->setStyleSheet(QStringLiteral("background: transparent;"));
    return stepper;
}

void setLeaving(QWidget *panel, bool leaving)
{
    if (!panel)
        return;
    auto *cover = panel->findChild<QWidget *>(QString::fromLatin1(kLeavingCover), Qt::FindDirectChildrenOnly);
    if (!leaving) {
        if (cover)
            cover->hide();
        return;
    }
    if (!cover)
        cover = new LeavingCover(panel);
    cover->setGeometry(panel->rect());
    cover->show();
    cover->raise();
}

} // namespace DayPanel
