#include "platform/accessibility.h"

#include "platform/labels.h"
#include "platform/viewtransform.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QWidget>

namespace {

bool fadedOut(const QWidget *widget)
{
    QGraphicsEffect *effect = widget->graphicsEffect();
    if (!effect || !effect->isEnabled())
        return false;
    if (auto *transform = qobject_cast<ViewTransform *>(effect))
        return transform->opacity() <= 0 || transform->scale() <= 0;
    if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(effect))
        return fade->opacity() <= 0;
    return false;
}

// The children the screen reader may meet, as Qt lists them for any widget: windows, focus frames, menus and Qt's
// own helper widgets are none of them.
QList<QWidget *> childWidgets(const QWidget *widget)
{
    QList<QWidget *> found;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || qobject_cast<QFocusFrame *>(child) || qobject_cast<QMenu *>(child))
            continue;
        const QString name = child->objectName();
        if (name == QLatin1String("qt_rubberband") || name == QLatin1String("qt_qmainwindow_extended_splitter")
            || name == QLatin1String("qt_spinbox_lineedit"))
            continue;
        found << child;
    }
    return found;
}

// A plain view (what Qt would offer as a bare widget) that offers only the children that are drawn; a hidden child is
// listed as Qt lists it, as invisible.
class ViewAccessible : public QAccessibleWidget
{
public:
    explicit ViewAccessible(QWidget *widget)
        : QAccessibleWidget(widget)
    {
    }

    int childCount() const override { return int(offered().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = offered();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(offered().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> offered() const
    {
        QList<QWidget *> children = childWidgets(widget());
        children.removeIf([](const QWidget *child) { return !child->isHidden() && !Accessibility::isDrawn(child); });
        return children;
    }
};

QAccessibleInterface *viewFactory(const QString &className, QObject *object)
{
    // Asked with "QWidget" only when no more particular class of the object has an interface of its own.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    return new ViewAccessible(static_cast<QWidget *>(object));
}

} // namespace

namespace Accessibility {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(viewFactory);
        return true;
    }();
    Q_UNUSED(installed);
    Labels::installAccessibility();
}

bool isDrawn(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || fadedOut(widget))
        return false;
    const QWidget *top = widget->window();
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget *around = widget->parentWidget(); around && !shown.isEmpty(); around = around->parentWidget()) {
        if (fadedOut(around))
            return false;
        shown &= QRect(around->mapTo(top, QPoint(0, 0)), around->size());
        if (around == top)
            break;
    }
    return !shown.isEmpty();
}

} // namespace Accessibility
