/*
 * Exposes any widget that also inherits Adjustable to the accessibility layer as a value control.
 * The factory, installed once, wraps such widgets. The interface forwards value reads, the spoken
 * value and changes to the control's own methods.
 */
#include "platform/adjustable.h"

#include "platform/pressblocks.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

class AdjustableAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    AdjustableAccessible(QWidget *widget, Adjustable *control)
        : QAccessibleWidget(widget, control->adjustableRole())
        , m_control(control)
    {
    }

    // Answers the value interface itself, so a screen reader finds the minimum, maximum and
    // current value on the same object as the widget's name and role.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the Value text comes from the control; name, description and the rest stay as the
        // widget gives them.
        if (t == QAccessible::Value)
            return m_control->accessibleValue();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return m_control->adjustableValue(); }
    void setCurrentValue(const QVariant &value) override
    {
        // As a finger could not turn it: disabled, or held by a spinner's block.
        if (widget()->isEnabled() && !PressBlocks::isBlocked(widget()))
            m_control->adjust(value.toInt());
    }
    // Clamped to 0, so a control that reports a negative maximum still gives a range of 0 to 0.
    QVariant maximumValue() const override { return qMax(0, m_control->adjustableMaximum()); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    Adjustable *m_control;   // the widget itself, which owns this interface's lifetime
};

QAccessibleInterface *adjustableFactory(const QString &, QObject *object)
{
    // dynamic_cast is needed here because Adjustable is not a QObject, so qobject_cast cannot
    // reach it.
    if (auto *widget = qobject_cast<QWidget *>(object))
        if (auto *control = dynamic_cast<Adjustable *>(widget))
            return new AdjustableAccessible(widget, control);
    return nullptr;
}

} // namespace

void Adjustable::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(adjustableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
