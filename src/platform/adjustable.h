#pragma once

#include <QAccessible>
#include <QString>

// A control that screen readers see as one adjustable whole number from 0 to a maximum, changed a step at a time
// (page dots, the focused column of a wheel). The control inherits this beside QWidget and calls install() once.
class Adjustable
{
public:
    virtual ~Adjustable() = default;

    virtual int adjustableValue() const = 0;
    virtual int adjustableMaximum() const = 0;
    // A person's choice through the screen reader: the control reports it as one of its own.
    virtual void adjust(int value) = 0;
    // What the screen reader reads as the value.
    virtual QString accessibleValue() const = 0;
    virtual QAccessible::Role adjustableRole() const = 0;

    // Lets the screen reader find the controls of this kind; any number of calls install it once.
    static void install();
};
