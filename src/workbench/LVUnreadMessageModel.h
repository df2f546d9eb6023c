#pragma once

#include "platform/modelmapper.h"

#include <QString>

// The unread counters of the photographer's business: orders that wait for them, pending system tasks and new
// messages about their works. The workbench and the task board read them and send the same two sums to the tab bar.
struct LVUnreadMessageModel
{
    qint64 orderCount = 0;
    qint64 taskCount = 0;
    qint64 workCount = 0;

    // A count below zero means nothing waits; the sums never wrap however large the server's numbers are.
    static qint64 counted(qint64 count) { return count > 0 ? count : 0; }
    static qint64 sum(qint64 a, qint64 b)
    {
        a = counted(a);
        b = counted(b);
        return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
    }
    // The tab bar's pending badge: tasks and orders.
    qint64 pendCount() const { return sum(taskCount, orderCount); }
    // The tab bar's message dot: works and orders.
    qint64 messageCount() const { return sum(workCount, orderCount); }

    // A count badge's text: nothing below 1 (the badge hides), the number up to 99, "99+" from 100.
    static QString badgeText(qint64 count)
    {
        if (count < 1)
            return {};
        return count >= 100 ? QStringLiteral("99+") : QString::number(count);
    }

    static const ModelMapper::Fields<LVUnreadMessageModel> &modelFields()
    {
        using M = LVUnreadMessageModel;
        static const ModelMapper::Fields<M> fields{
            {"orderCount", &M::orderCount},
            {"taskCount", &M::taskCount},
            {"workCount", &M::workCount},
        };
        return fields;
    }
};
