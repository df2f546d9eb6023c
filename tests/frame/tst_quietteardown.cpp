// Screens and models leave nothing in the log when they are freed: the log is for what a developer must read.
#include "profile/QORPreviewPersonalInfomationController.h"
#include "sets/QORIntroductionController.h"
#include "testapp.h"
#include "works/authoring/QORAlbumDataStorage.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"
#include "works/authoring/QORSelectCloudPhotoController.h"

#include <QScopeGuard>

namespace {

QStringList g_logged;
QtMessageHandler g_previous = nullptr;

void remember(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_logged << message;
    if (g_previous)
        g_previous(type, context, message);
}

using Factory = std::function<QObject *()>;

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestQuietTeardown : public QObject
{
    Q_OBJECT

private slots:
    void freeingWritesNothing_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<bool>("isScreen");
        QTest::newRow("album storage") << Factory([] { return new QORAlbumDataStorage; }) << false;
        QTest::newRow("set description") << Factory([] { return new QORIntroductionController; }) << true;
        QTest::newRow("personal information preview")
            << Factory([] { return new QORPreviewPersonalInfomationController; }) << true;
        QTest::newRow("cloud photo preview") << Factory([] { return new QORPreviewCloudPhotoController; }) << true;
        QTest::newRow("cloud photo picker") << Factory([] { return new QORSelectCloudPhotoController; }) << true;
    }
    void freeingWritesNothing()
    {
        QFETCH(Factory, make);
        QFETCH(bool, isScreen);
        TestApp app;
        QObject *object = make();
        if (isScreen)
            QVERIFY(qobject_cast<ViewController *>(object)->view());
        app.processEvents();

        g_logged.clear();
        g_previous = qInstallMessageHandler(remember);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(g_previous); });
        delete object;
        app.processEvents();
        for (const QString &line : std::as_const(g_logged))
            QVERIFY2(!line.contains(QLatin1String("dealloc")), qPrintable(line));
    }
};

QTEST_MAIN(TestQuietTeardown)
#include "tst_quietteardown.moc"
