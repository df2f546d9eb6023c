// The reply handlers the screens share: what reaches the screen for each kind of reply, and nothing once it is gone.
#include "frame/LVReplyHandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

class TestReplyHandlers : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the raw reply, whether the receiver is still alive when the handler runs, and
    // what the callbacks recorded. An empty string means neither callback ran.
    void success_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("receiverAlive");
        QTest::addColumn<QString>("heard");

        QTest::newRow("success hands over datas")
            << QByteArray(R"({"status":"success","datas":{"n":3}})") << true << QStringLiteral("datas {\"n\":3}");
        QTest::newRow("success without datas hands over nothing")
            << QByteArray(R"({"status":"success"})") << true << QStringLiteral("datas undefined");
        QTest::newRow("refused goes to refused")
            << QByteArray(R"({"status":"error","datas":"登录已过期"})") << true << QStringLiteral("refused");
        // A top-level array has no status field, so it goes to the refusal callback like an error
        // reply.
        QTest::newRow("not an envelope is refused") << QByteArray(R"([1,2])") << true << QStringLiteral("refused");
        QTest::newRow("gone receiver hears nothing")
            << QByteArray(R"({"status":"success","datas":{"n":3}})") << false << QString();
        QTest::newRow("gone receiver hears no refusal")
            << QByteArray(R"({"status":"error"})") << false << QString();
    }

    void success()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, receiverAlive);
        QFETCH(QString, heard);

        // The receiver lives in a unique_ptr, so reset() destroys it before the handler is called,
        // imitating a screen freed while its request was in flight.
        auto receiver = std::make_unique<QObject>();
        QString got;
        const SuccessHandler handler = LVReply::whenSucceeded(
            receiver.get(),
            [&got](const QJsonValue &datas) {
                // A success reply without a datas key passes an undefined value, which is reported
                // apart from a present object. The object is serialised compactly, so {"n":3}
                // reads back as the same text.
                got = datas.isUndefined() ? QStringLiteral("datas undefined")
                                          : QStringLiteral("datas ")
                                                + QString::fromUtf8(QJsonDocument(datas.toObject()).toJson(
                                                    QJsonDocument::Compact));
            },
            [&got](const QJsonValue &) { got = QStringLiteral("refused"); });
        if (!receiverAlive)
            receiver.reset();
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        // The handler takes the whole parsed reply as one value, so both objects and top-level
        // arrays can be fed to it.
        handler(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        QCOMPARE(got, heard);
    }

    void failure_data()
    {
        QTest::addColumn<bool>("receiverAlive");
        QTest::newRow("live receiver hears the failure") << true;
        QTest::newRow("gone receiver hears nothing") << false;
    }

    void failure()
    {
        QFETCH(bool, receiverAlive);
        auto receiver = std::make_unique<QObject>();
        bool failed = false;
        // whenFailed is bound to the receiver in the same way, so a failure reaches the callback
        // only while the receiver exists.
        const FailedHandler handler = LVReply::whenFailed(receiver.get(), [&failed] { failed = true; });
        if (!receiverAlive)
            receiver.reset();
        handler(HTTPError{});
        // The callback ran exactly when the receiver survived, so the expected flag equals
        // receiverAlive.
        QCOMPARE(failed, receiverAlive);
    }
};

// No widgets are involved here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestReplyHandlers)
#include "tst_replyhandlers.moc"
