#include "platform/accessibility.h"

#include "platform/labels.h"
#include "platform/readerpress.h"
#include "platform/viewtransform.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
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

    // A view that makes taps of its own and has no name is read by the texts it shows.
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty() || !Accessibility::hasPressAction(widget()))
            return text;
        QStringList shown;
        const auto labels = widget()->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (Accessibility::isDrawn(label))
                if (QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label))
                    if (const QString name = reader->text(QAccessible::Name).trimmed(); !name.isEmpty())
                        shown << name;
        return shown.join(QLatin1Char(' '));
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Accessibility::canPress(widget()) && !names.contains(pressAction()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && Accessibility::hasPressAction(widget())) {
            Accessibility::press(widget());
            return;
        }
        QAccessibleWidget::doAction(actionName);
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
    return !drawnRect(widget).isEmpty();
}

QRect drawnRect(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || fadedOut(widget))
        return {};
    const QWidget *top = widget->window();
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget *around = widget->parentWidget(); around && !shown.isEmpty(); around = around->parentWidget()) {
        if (fadedOut(around))
            return {};
        shown &= QRect(around->mapTo(top, QPoint(0, 0)), around->size());
        if (around == top)
            break;
    }
    return shown;
}

} // namespace Accessibility
