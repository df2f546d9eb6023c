/*
 * Drives a StatusOfDateViewController placed along the bottom of the screen by a Host, which
 * records every count its save callback hands back and counts its cancel callbacks. Each row of
 * presses loads one or more day selections and taps the panel's buttons in order. It then checks
 * the order label's text and colour, the open/close switch, which of minus, add and save are
 * enabled, and what save hands back. Host::show sets the tapped day's count and then calls load,
 * while later selections go through load alone. Two further slots check cancel and take
 * screenshots.
 */
#include "frame/CircleButton.h"
#include "platform/button.h"
#include "schedule/StatusOfDateViewController.h"
#include "testapp.h"

#include <QLabel>
#include <QTest>

namespace {

// The schedule page's side of the panel: it shows the panel at the bottom and loads it with the selected days.
struct Host
{
    // Members are destroyed in reverse order, so app is still alive while root and the panel
    // inside it are torn down.
    TestApp app;
    ViewController root;
    StatusOfDateViewController *panel = nullptr;
    // One entry per save; the callback's bool argument is ignored, so only the count is checked.
    QList<qint64> handed;
    int cancels = 0;

    Host()
    {
        app.setRoot(&root);
        panel = new StatusOfDateViewController(&root);
        root.addChildViewController(panel);
        // Both callbacks capture this, so a Host must not be copied or moved while the panel can
        // still fire them.
        panel->setUpdateCalenderState([this](bool, qint64 count) { handed << count; });
        panel->setCancelButton([this] { ++cancels; });
        QWidget *v = panel->view();
        v->setParent(root.view());
        // Full screen width and kHeight tall, with its bottom edge on the screen's bottom edge.
        v->setGeometry(0, Screen::height() - StatusOfDateViewController::kHeight, Screen::width(),
                       StatusOfDateViewController::kHeight);
        v->show();
        // Lets layout and painting settle before any test reads widget state or taps.
        app.processEvents();
    }

    // The limits of the selected days, 0 for a closed day; the first is the tapped one.
    void show(const QList<qint64> &limits)
    {
        // An empty selection counts as 0. Selections loaded later through load alone keep this
        // first count.
        panel->setCurrentOrderCount(limits.isEmpty() ? 0 : limits.first());
        load(limits);
    }

    void load(const QList<qint64> &limits)
    {
        // Days with a positive limit; a zero or negative limit, INT64_MIN included, counts as
        // closed.
        qsizetype open = 0;
        QList<CalendarDateModel> scope;
        for (qint64 limit : limits) {
            CalendarDateModel day;
            day.open_count = limit;
            scope << day;
            open += limit > 0 ? 1 : 0;
        }
        // Status 0 when no day is open, which includes an empty list; 1 when every day is open; 2
        // when the days are mixed. For example {0,5} has one open day of two, giving 2, and {}
        // gives 0.
        panel->setStatus(open == 0 ? 0 : (open == limits.size() ? 1 : 2));
        panel->setCurrentDateCount(limits.size());
        // One model per day, with only open_count filled in, in the order the limits were given.
        panel->currentOrderCountScope(scope);
        app.processEvents();
    }

    // Folds the two selection flags and the highlight into one word. "undecided" also needs the
    // highlight hidden. Both flags set, or a visible highlight with neither set, gives
    // "inconsistent", which no row expects.
    QString switchState() const
    {
        if (panel->isCloseSelected() && !panel->isOpenSelected())
            return QStringLiteral("closed");
        if (panel->isOpenSelected() && !panel->isCloseSelected())
            return QStringLiteral("open");
        if (!panel->isOpenSelected() && !panel->isCloseSelected() && !panel->isHighlightVisible())
            return QStringLiteral("undecided");
        return QStringLiteral("inconsistent");
    }

    // Names are joined in the fixed order minus, add, save, so the expected strings must keep that
    // order.
    QString enabledButtons() const
    {
        QStringList on;
        if (panel->minusButton()->isEnabled())
            on << QStringLiteral("minus");
        if (panel->addButton()->isEnabled())
            on << QStringLiteral("add");
        if (panel->saveButton()->isEnabled())
            on << QStringLiteral("save");
        return on.join(u' ');
    }

    bool labelIsGrey() const
    {
        // Any colour other than exact black counts as grey.
        return panel->orderLabel()->palette().color(QPalette::WindowText) != QColor(Qt::black);
    }
};

// Splits on commas and skips empty parts, so "" gives an empty list and "3,5" gives {3,5}. A part
// that toLongLong cannot parse becomes 0, which reads as a closed day.
QList<qint64> limitsOf(const QString &text)
{
    QList<qint64> limits;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        limits << part.toLongLong();
    return limits;
}

} // namespace

class TestStatusOfDate : public QObject
{
    Q_OBJECT
private slots:
    void presses_data()
    {
        QTest::addColumn<QString>("loads");   // the selections one after the other, "|" between them
        QTest::addColumn<QString>("presses"); // taps on the panel, in order
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QString>("switchState");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("handed"); // what save hands back, "-" while save is off

        QTest::newRow("one closed day") << "0" << "" << "0单" << true << "closed" << "add save" << "0";
        QTest::newRow("limit 5") << "5" << "" << "5单" << false << "open" << "minus add save" << "5";
        QTest::newRow("limit 5, add") << "5" << "add" << "6单" << false << "open" << "minus add save" << "6";
        QTest::newRow("limit 5, minus") << "5" << "minus" << "4单" << false << "open" << "minus add save" << "4";
        QTest::newRow("at 20 add is off") << "20" << "" << "20单" << false << "open" << "minus save" << "20";
        QTest::newRow("at 20, minus") << "20" << "minus" << "19单" << false << "open" << "minus add save" << "19";
        QTest::newRow("at 1, minus closes") << "1" << "minus" << "0单" << true << "closed" << "add save" << "0";
        QTest::newRow("close then open starts at 1") << "5" << "close,open" << "1单" << false << "open"
                                                     << "add save" << "1";
        // With two different limits the label shows a range, and save stays off until a press
        // settles on one count.
        QTest::newRow("3 and 5 show a range") << "3,5" << "" << "3 - 5单" << false << "open" << "minus add" << "-";
        QTest::newRow("3 and 5, add steps from the smaller") << "3,5" << "add" << "4单" << false << "open"
                                                             << "minus add save" << "4";
        QTest::newRow("3 and 5, minus") << "3,5" << "minus" << "2单" << false << "open" << "minus add save" << "2";
        QTest::newRow("3 and 5, open, add") << "3,5" << "open,add" << "4单" << false << "open" << "minus add save"
                                            << "4";
        // The second selection goes through load only, so the count set by show stays the 3 of the
        // first selection.
        QTest::newRow("3 and 5 narrowed to the 5") << "3,5|5" << "" << "5单" << false << "open" << "minus add" << "-";
        QTest::newRow("closed and 5") << "0,5" << "" << "0 - 5单" << false << "undecided" << "minus add" << "-";
        QTest::newRow("closed and 5, open") << "0,5" << "open" << "5单" << false << "open" << "minus add save" << "5";
        QTest::newRow("closed and 5, close") << "0,5" << "close" << "0单" << true << "closed" << "add save" << "0";
        QTest::newRow("closed and 5, add") << "0,5" << "add" << "1单" << false << "open" << "minus add save" << "1";
        QTest::newRow("closed and 5, minus") << "0,5" << "minus" << "0单" << true << "closed" << "add save" << "0";
        QTest::newRow("several closed days, add opens") << "0,0" << "add" << "1单" << false << "open"
                                                        << "minus add save" << "1";
        QTest::newRow("20, 20, 5 narrowed to the 20s") << "20,20,5|20,20" << "" << "20单" << false << "open"
                                                       << "minus add" << "-";
        QTest::newRow("20, 20, 5 narrowed to the 20s, add") << "20,20,5|20,20" << "add" << "20单" << false << "open"
                                                            << "minus save" << "20";
        // Limits the server sends beyond any the panel shows are held at 0 to 20, and stepping from them stays there.
        QTest::newRow("a limit of INT64_MAX") << "9223372036854775807" << "" << "20单" << false << "open"
                                              << "minus save" << "20";
        QTest::newRow("a limit of INT64_MAX, minus") << "9223372036854775807" << "minus" << "19单" << false << "open"
                                                     << "minus add save" << "19";
        QTest::newRow("3 and INT64_MAX show a range to 20") << "3,9223372036854775807" << "" << "3 - 20单" << false
                                                            << "open" << "minus add" << "-";
        // INT64_MIN is not above 0, so load counts that day as closed and the status is 2.
        QTest::newRow("INT64_MIN and 5, minus") << "-9223372036854775808,5" << "minus" << "0单" << true << "closed"
                                                << "add save" << "0";
        QTest::newRow("INT64_MIN and 5 show a range from 0") << "-9223372036854775808,5" << "" << "0 - 5单" << false
                                                             << "undecided" << "minus add" << "-";
        // The empty step after "|" loads no days, which gives status 0 and a date count of 0.
        QTest::newRow("status 0 without records") << "5|" << "" << "0单" << true << "closed" << "add save" << "0";
    }
    void presses()
    {
        QFETCH(QString, loads);
        QFETCH(QString, presses);
        QFETCH(QString, label);
        QFETCH(bool, grey);
        QFETCH(QString, switchState);
        QFETCH(QString, enabled);
        QFETCH(QString, handed);

        Host host;
        // split keeps empty parts here, so "5|" yields two steps and the second loads nothing.
        const QStringList steps = loads.split(u'|');
        // Only the first selection sets the tapped day's count.
        host.show(limitsOf(steps.first()));
        for (qsizetype i = 1; i < steps.size(); ++i)
            host.load(limitsOf(steps.at(i)));
        for (const QString &press : presses.split(u',', Qt::SkipEmptyParts)) {
            // Any word other than add, minus or open taps close, so a misspelt press taps close.
            QWidget *button = press == "add"     ? static_cast<QWidget *>(host.panel->addButton())
                              : press == "minus" ? static_cast<QWidget *>(host.panel->minusButton())
                              : press == "open"  ? static_cast<QWidget *>(host.panel->openButton())
                                                 : static_cast<QWidget *>(host.panel->closeButton());
            // A tap that fails stops the row, and the message names the press.
            QVERIFY2(host.app.tap(button), qPrintable(press));
        }
        QCOMPARE(host.panel->orderLabel()->text(), label);
        QCOMPARE(host.labelIsGrey(), grey);
        QCOMPARE(host.switchState(), switchState);
        QCOMPARE(host.enabledButtons(), enabled);
        // "-" means the save tap must be refused and nothing handed back. Any other value expects
        // exactly one handed count equal to it.
        if (handed == "-") {
            QVERIFY(!host.app.tap(host.panel->saveButton()));
            QVERIFY(host.handed.isEmpty());
        } else {
            QVERIFY(host.app.tap(host.panel->saveButton()));
            QCOMPARE(host.handed, QList<qint64>{handed.toLongLong()});
        }
    }

    // Cancel reaches the page's callback once and never goes through the save callback.
    void cancelOnlyTellsThePage()
    {
        Host host;
        host.show({5});
        QVERIFY(host.app.tap(host.panel->cancelButton()));
        QCOMPARE(host.cancels, 1);
        QVERIFY(host.handed.isEmpty());
    }

    void screens_data()
    {
        QTest::addColumn<QString>("loads");
        QTest::addColumn<QString>("name");
        QTest::newRow("closed") << "0" << "schedule_status_panel_closed";
        QTest::newRow("range") << "3,5" << "schedule_status_panel_range";
    }
    // Each row loads one selection through show and saves a screenshot under its name.
    void screens()
    {
        QFETCH(QString, loads);
        QFETCH(QString, name);
        Host host;
        host.show(limitsOf(loads));
        host.app.screenshot(name);
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestStatusOfDate)
#include "tst_statusofdate.moc"
