#pragma once

#include "platform/clock.h"

#include <QAnimationDriver>
#include <QCoreApplication>

// Drives real (not instant) animations by hand, for the duration of a scope: animations started while it lives run
// only as far as step() moves their time.
class ManualAnimations : public QAnimationDriver
{
public:
    ManualAnimations()
    {
        install();
        Animations::setInstant(false);
    }
    ~ManualAnimations() override
    {
        Animations::setInstant(true);
        uninstall();
    }
    // Lets the animations that were just started register, then moves time on.
    void step(qint64 ms)
    {
        QCoreApplication::processEvents();
        m_elapsed += ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};
