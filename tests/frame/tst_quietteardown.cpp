// Screens and models leave nothing in the log when they are freed: the log is for what a developer must read. A
// developer who turns the lifecycle lines on sees each one.
#include "profile/QORPreviewPersonalInfomationController.h"
#include "sets/QORIntroductionController.h"
#include "logcapture.h"
#include "testapp.h"
#include "works/authoring/QORAlbumDataStorage.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"
#include "works/authoring/QORSelectCloudPhotoController.h"

#include <QLoggingCategory>
#include <QScopeGuard>

namespace {

using Factory = std::function<QObject *()>;

} // namespace

// QFETCH can only carry types registered with the meta-type system, so the factory type is
// declared here for use in a data column.
Q_DECLARE_METATYPE(Factory)

class TestQuietTeardown : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a way to create the object, whether it is a screen whose view should be built
    // before it is freed, and the exact lifecycle line expected once that logging is turned on.
    void freeingWritesNothing_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<bool>("isScreen");
        QTest::addColumn<QString>("line");
        QTest::newRow("album storage") << Factory([] { return new QORAlbumDataStorage; }) << false
                                       << QStringLiteral("QORAlbumDataStorage dealloc");
        QTest::newRow("set description") << Factory([] { return new QORIntroductionController; }) << true
                                         << QStringLiteral("description dealloc");
        QTest::newRow("personal information preview")
            << Factory([] { return new QORPreviewPersonalInfomationController; }) << true
            << QStringLiteral("QORPreviewPersonalInfomationController dealloc");
        QTest::newRow("cloud photo preview") << Factory([] { return new QORPreviewCloudPhotoController; }) << true
                                             << QStringLiteral("QORPreviewCloudPhotoController dealloc");
        QTest::newRow("cloud photo picker") << Factory([] { return new QORSelectCloudPhotoController; }) << true
                                            << QStringLiteral("QORSelectCloudPhotoController dealloc");
    }
    // The capture starts only after creation and the first round of events. Only lines written
    // while the object is freed are judged, and any captured line containing "dealloc" fails the
    // test, with the offending lines joined by '|' in the message.
    void freeingWritesNothing()
    {
        QFETCH(Factory, make);
        QFETCH(bool, isScreen);
        TestApp app;
        QObject *object = make();
        // Asking a screen for its view means it is freed with its view in place, so view teardown
        // is covered too.
        if (isScreen)
            QVERIFY(qobject_cast<ViewController *>(object)->view());
        app.processEvents();

        LogCapture log;
        delete object;
        // Processing events after the delete lets deferred deletions run while the capture is
        // still open.
        app.processEvents();
        const QStringList lines = log.linesWith(QStringLiteral("dealloc"));
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('|'))));
    }

    // Both tests run on the same rows, so every object is checked both quiet and verbose.
    void lifecycleLinesWhenTurnedOn_data() { freeingWritesNothing_data(); }

    void lifecycleLinesWhenTurnedOn()
    {
        QFETCH(Factory, make);
        QFETCH(bool, isScreen);
        QFETCH(QString, line);
        TestApp app;
        QObject *object = make();
        if (isScreen)
            QVERIFY(qobject_cast<ViewController *>(object)->view());
        app.processEvents();
        // The rule turns on debug output for the lumvane.lifecycle category. It is set only after
        // the object has been made and its events processed.
        QLoggingCategory::setFilterRules(QStringLiteral("lumvane.lifecycle.debug=true"));
        // The guard resets the rules to an empty string even when a QVERIFY returns early, so
        // later tests run with the default filter.
        const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        LogCapture log;
        delete object;
        app.processEvents();
        // The expected line must appear whole as one captured line, not merely as part of one.
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestQuietTeardown)
#include "tst_quietteardown.moc"
