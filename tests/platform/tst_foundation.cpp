// The non-visual core of the platform layer: notifications, user defaults, the clock and dispatch, configuration.
#include "platform/appconfig.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/notificationcenter.h"
#include "platform/userdefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>
#include <unistd.h>

class TestFoundation : public QObject
{
    Q_OBJECT

private slots:
    // Tests that switch to the manual clock rely on this to leave the real one for the next test;
    // aWaitOfWeeksIsNotCutShort needs real time.
    void cleanup() { Clock::setManual(false); }

    void notificationsReachObserversSynchronously()
    {
        auto &center = NotificationCenter::defaultCenter();
        auto observer = std::make_unique<QObject>();
        QObject sender;
        QStringList seen;
        // Registrations are per object and notification name; one observer holds several names
        // here.
        center.addObserver(observer.get(), "signOut", [&](const Notification &n) {
            // A post without userInfo gives an empty pid, hence "signOut:" below.
            seen << n.name + ":" + n.userInfo.value("pid").toString();
        });
        center.addObserver(observer.get(), "modifyWorkSuccess",
                           [&](const Notification &n) { seen << n.name + ":" + n.userInfo.value("pid").toString(); });
        // Given a sender, this registration only hears posts made by that same sender.
        center.addObserver(observer.get(), "fromSender", [&](const Notification &) { seen << "sender"; }, &sender);

        // Handlers run inside post itself: seen is checked with no event loop run in between.
        center.post("signOut");
        center.post("modifyWorkSuccess", nullptr, {{"pid", 42}});
        center.post("unrelated");
        center.post("fromSender");           // another object: not delivered
        center.post("fromSender", &sender);
        QCOMPARE(seen, QStringList({"signOut:", "modifyWorkSuccess:42", "sender"}));

        // Removing one name keeps the others; destroying the observer removes the rest.
        center.removeObserver(observer.get(), "signOut");
        center.post("signOut");
        QCOMPARE(seen.size(), 3);
        QCOMPARE(center.observerCount("modifyWorkSuccess"), 1);
        // Destroying the observer drops all its remaining registrations.
        observer.reset();
        QCOMPARE(center.observerCount("modifyWorkSuccess"), 0);
        center.post("modifyWorkSuccess");
        QCOMPARE(seen.size(), 3);
    }

    void anObserverRemovedDuringAPostIsNotCalled()
    {
        auto &center = NotificationCenter::defaultCenter();
        QObject first;
        auto second = std::make_unique<QObject>();
        int secondCalls = 0;
        // The first handler destroys the second observer while the same post is still being
        // delivered.
        center.addObserver(&first, "HTTP_401_ERROR", [&](const Notification &) { second.reset(); });
        center.addObserver(second.get(), "HTTP_401_ERROR", [&](const Notification &) { ++secondCalls; });
        center.post("HTTP_401_ERROR");
        // The center must notice the removal mid-delivery and skip the destroyed observer instead
        // of calling it.
        QCOMPARE(secondCalls, 0);
        // The default center is shared by every test, so the surviving observer's registrations
        // are removed here.
        center.removeObserver(&first);
    }

    void postsFromABackgroundThreadArriveOnTheMainThread()
    {
        QObject observer;
        QThread *deliveredOn = nullptr;
        NotificationCenter::defaultCenter().addObserver(&observer, "fromThread", [&](const Notification &) {
            deliveredOn = QThread::currentThread();
        });
        // A post from another thread is not handled there: delivery is queued for the main thread.
        std::unique_ptr<QThread> thread(QThread::create([] { NotificationCenter::defaultCenter().post("fromThread"); }));
        thread->start();
        thread->wait();
        // qWaitFor runs the main event loop, where the queued delivery happens.
        QVERIFY(QTest::qWaitFor([&] { return deliveredOn != nullptr; }, 2000));
        QCOMPARE(deliveredOn, QThread::currentThread());
    }

    void userDefaultsRoundTripExactly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Lumvane/userdefaults.json");
        const QVariantMap record{{"token", "abc"}, {"id", 17}, {"ratio", 1.5}, {"avatar_url", ""},
                                 {"nested", QVariantMap{{"list", QVariantList{1, "two", true}}}}};
        {
            UserDefaults defaults(path);
            defaults.setObject("userInfomation", record);
            defaults.setObject("appVersion", "1.0.0");
            defaults.setObject("isWorkManageShowTipView", "YES");
            defaults.setObject("LVCalendarOpenStatus", true);
            defaults.setObject("count", 3);
        }
        UserDefaults reread(path);
        const QVariantMap back = reread.dictionary("userInfomation");
        // A whole number written as int comes back as a 64-bit integer.
        QCOMPARE(back.value("id").typeId(), QMetaType::LongLong);
        QCOMPARE(back.value("id").toLongLong(), 17);
        QCOMPARE(back.value("ratio").toDouble(), 1.5);
        QCOMPARE(back.value("token").toString(), QStringLiteral("abc"));
        QCOMPARE(back.value("avatar_url").toString(), QString());
        QCOMPARE(back.value("nested").toMap().value("list").toList(), (QVariantList{1, "two", true}));
        QCOMPARE(reread.string("appVersion"), QStringLiteral("1.0.0"));
        // The text "YES" reads as true.
        QVERIFY(reread.boolValue("isWorkManageShowTipView"));
        QVERIFY(reread.boolValue("LVCalendarOpenStatus"));
        QCOMPARE(reread.integer("count"), 3);
        QVERIFY(!reread.contains("missing"));
        // A missing key gives an invalid variant, not a default value.
        QVERIFY(!reread.object("missing").isValid());

        reread.removeObject("userInfomation");
        // The removal reaches the file: a fresh instance no longer sees the key but keeps the
        // others.
        QVERIFY(!UserDefaults(path).contains("userInfomation"));
        QVERIFY(UserDefaults(path).contains("appVersion"));
    }

    void userDefaultsIntegers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("whole number") << QVariant(17) << Q_INT64_C(17);
        // The extremes read back exactly, which a double cannot hold for 2^63 - 1, so integers
        // stay integers through the file.
        QTest::newRow("largest integer") << QVariant(std::numeric_limits<qint64>::max())
                                         << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest integer") << QVariant(std::numeric_limits<qint64>::min())
                                          << std::numeric_limits<qint64>::min();
        // Fractions are cut toward zero: -17.9 becomes -17.
        QTest::newRow("fraction cut off") << QVariant(-17.9) << Q_INT64_C(-17);
        QTest::newRow("decimal text") << QVariant("42") << Q_INT64_C(42);
        // Values outside the 64-bit range, as a number or as text, read as 0 rather than being
        // clamped; 2^63 is one past the largest.
        QTest::newRow("1e300") << QVariant(1e300) << Q_INT64_C(0);
        QTest::newRow("-1e300") << QVariant(-1e300) << Q_INT64_C(0);
        QTest::newRow("2^63") << QVariant(9223372036854775808.0) << Q_INT64_C(0);
        QTest::newRow("1e300 as text") << QVariant("1e300") << Q_INT64_C(0);
        // true counts as 1; a list has no number and reads as 0.
        QTest::newRow("true") << QVariant(true) << Q_INT64_C(1);
        QTest::newRow("a list") << QVariant(QVariantList{1}) << Q_INT64_C(0);
    }

    void userDefaultsIntegers()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("Lumvane/userdefaults.json");
        // Each row writes with one instance and reads with a fresh one, so the value goes through
        // the file.
        UserDefaults(path).setObject("n", value);
        QCOMPARE(UserDefaults(path).integer("n"), expected);
    }

    void userDefaultsFileIsOwnerOnlyAndSurvivesDamage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Lumvane/userdefaults.json");
        UserDefaults defaults(path);
        defaults.setObject("userInfomation", QVariantMap{{"token", "secret"}});
        // The user flags are masked out because they mirror the owner flags for the file's owner;
        // what remains must be read and write for the owner only.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFileDevice::Permissions());

        // A file that is not JSON is set aside, not lost, and the store starts empty. The copy may hold a token:
        // it is the owner's alone, whatever mode the damaged file had.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{not json");
        f.close();
        // The damaged file is made readable by group and others, so the check below shows that the
        // set-aside copy does not keep that mode.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        // The warning naming the copy must appear, or the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable store, kept as .*userdefaults.json.damaged"));
        UserDefaults damaged(path);
        QVERIFY(!damaged.contains("userInfomation"));
        QVERIFY(!damaged.lastError().isEmpty());
        QCOMPARE(damaged.setAsidePath(), path + ".damaged");
        QVERIFY(QFile::exists(path + ".damaged"));
        QCOMPARE(QFile::permissions(path + ".damaged") & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Removing the copy deletes it from disk.
        damaged.removeSetAsideCopy();
        QVERIFY(!QFile::exists(path + ".damaged"));
    }

    // Whatever keeps the store from being written is said once and moved out of the way, and the store saved again;
    // when nothing can be moved, the values last in memory and the trouble is still said only once.
    void storeTroubleIsSaidOnceAndTheWayCleared_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("saved");
        QTest::newRow("a folder where the file goes") << "folder" << true;
        QTest::newRow("a link into a missing folder") << "link" << true;
        QTest::newRow("a file that cannot be written") << "read-only file" << true;
        // Only here can nothing be cleared, so the save fails.
        QTest::newRow("the store's folder cannot be made") << "file for folder" << false;
    }

    void storeTroubleIsSaidOnceAndTheWayCleared()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath("Lumvane/userdefaults.json");
        QVERIFY(QDir().mkpath(dir.filePath("Lumvane")));
        if (blocker == "folder") {
            // A non-empty folder at the store's path: no file can be written there, and the folder
            // cannot be removed without its content.
            QVERIFY(QDir().mkpath(path));
            QFile inside(path + "/keep.txt");
            QVERIFY(inside.open(QIODevice::WriteOnly));
        } else if (blocker == "link") {
            // A dangling symbolic link at the store's path, pointing into a folder that does not
            // exist.
            QVERIFY(QFile::link(dir.filePath("missing/userdefaults.json"), path));
        } else if (blocker == "read-only file") {
            // The superuser ignores file modes, so the blocker would not block.
            if (geteuid() == 0)
                QSKIP("the superuser writes any file");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{}");
            file.close();
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        } else {
            // A plain file named like the store's folder, so the folder can never be made.
            QVERIFY(QDir(dir.filePath("Lumvane")).removeRecursively());
            QFile file(dir.filePath("Lumvane"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        // The first warning about the store is expected; failOnWarning turns any further warning
        // with that prefix into a failure, so two writes that both meet trouble must warn only
        // once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^userdefaults: .*userdefaults.json"));
        QTest::failOnWarning(QRegularExpression("^userdefaults: "));
        UserDefaults defaults(path);
        defaults.setObject("userInfomation", QVariantMap{{"token", "secret"}});
        defaults.setObject("appVersion", "1.0.0");
        // The value is served from memory whether or not the file was written.
        QCOMPARE(defaults.string("appVersion"), QStringLiteral("1.0.0"));
        // lastError keeps the trouble even though a later save succeeds.
        QVERIFY(!defaults.lastError().isEmpty());
        // A save retried after the blocker is out of the way succeeds; with no folder possible it
        // fails and the test ends.
        QCOMPARE(defaults.synchronize(), saved);
        if (!saved)
            return;
        QCOMPARE(UserDefaults(path).dictionary("userInfomation").value("token").toString(), QStringLiteral("secret"));
        if (blocker == "folder") {
            // The folder is moved aside to path.blocked with its content intact.
            QVERIFY(QFileInfo(path + ".blocked").isDir());
            QVERIFY(QFile::exists(path + ".blocked/keep.txt"));
        } else if (blocker == "link") {
            // The link itself is moved aside, still a link.
            QVERIFY(QFileInfo(path + ".blocked").isSymLink());
        } else {
            // The read-only file is set aside as .damaged, owner-only like any set-aside copy.
            QCOMPARE(QFile::permissions(path + ".damaged") & ~(QFile::ReadUser | QFile::WriteUser),
                     QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    void standardStoreFollowsTheConfigFolder()
    {
        QTemporaryDir dir;
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        // The standard store's path follows XDG_CONFIG_HOME; resetStandard drops the shared
        // instance so the next call builds one in the temporary folder.
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        UserDefaults::resetStandard();
        UserDefaults::standard().setObject("APNS_TOKEN", "0a1b");
        QCOMPARE(UserDefaults::standard().filePath(), dir.path() + "/Lumvane/userdefaults.json");
        QVERIFY(QFile::exists(dir.path() + "/Lumvane/userdefaults.json"));
        // Puts the variable back and rebuilds again, so later code does not write into the deleted
        // temporary folder.
        qputenv("XDG_CONFIG_HOME", old);
        UserDefaults::resetStandard();
    }

    void manualClockFiresTimersInOrder()
    {
        Clock::setManual(true);
        QObject context;
        QStringList fired;
        // Scheduled out of order: the 100 ms job must still run first.
        Clock::schedule(1500, &context, [&] { fired << "toast"; });
        Clock::schedule(100, &context, [&] { fired << "pop"; });
        Timer countdown;
        int ticks = 0;
        QObject::connect(&countdown, &Timer::timeout, [&] {
            // The third tick stops the timer before it is recorded, so tick3 is still added and no
            // tick4 follows.
            if (++ticks == 3)
                countdown.stop();
            fired << QString("tick%1").arg(ticks);
        });
        countdown.start(1000);

        // At 99 ms nothing is due; one more millisecond reaches the 100 ms job exactly.
        Clock::advance(99);
        QVERIFY(fired.isEmpty());
        Clock::advance(1);
        QCOMPARE(fired, QStringList({"pop"}));
        Clock::advance(5000);
        // Everything fires by due time across schedules and timers: ticks at 1000, 2000 and 3000
        // ms, with the toast at 1500 between the first two.
        QCOMPARE(fired, QStringList({"pop", "tick1", "toast", "tick2", "tick3"}));
        QVERIFY(!countdown.isActive());
        // 99 + 1 + 5000 = 5100: the manual clock counts only what was advanced since it was
        // switched on.
        QCOMPARE(Clock::nowMs(), 5100);
    }

    void aWaitOfWeeksIsNotCutShort()
    {
        // Just past what one Qt timer can count: a careless cast would wake it within moments.
        QObject context;
        bool fired = false;
        // 2^32 + 20 ms is past a 32-bit count; cut to 32 bits it would be 20 ms and fire during
        // the 200 ms wait.
        const int handle = Clock::schedule((qint64(1) << 32) + 20, &context, [&] { fired = true; });
        QTest::qWait(200);
        QVERIFY(!fired);
        QVERIFY(Clock::isScheduled(handle));
        // Cancelled so no job is left scheduled.
        Clock::cancel(handle);
    }

    void delayedWorkDiesWithItsContext()
    {
        Clock::setManual(true);
        int calls = 0;
        auto context = std::make_unique<QObject>();
        // Tied to a context, the job is dropped when the context is destroyed.
        Dispatch::after(0.1, context.get(), [&] { ++calls; });
        // With no context, the returned handle is the only way to stop the job; Clock::cancel
        // takes handles from Dispatch::after.
        const int cancelled = Dispatch::after(0.1, nullptr, [&] { calls += 10; });
        Clock::cancel(cancelled);
        context.reset();
        Clock::advance(1000);
        // Both delays lie well inside the 1000 ms advanced, so calls stays 0 only because the
        // destruction and the cancel stopped them.
        QCOMPARE(calls, 0);
    }

    void backgroundWorkReturnsToTheMainThread()
    {
        QObject context;
        QThread *workThread = nullptr;
        QThread *doneThread = nullptr;
        int result = 0;
        // The work runs off the main thread, and its return value is handed to the completion on
        // the main thread.
        Dispatch::background(
            [&] {
                workThread = QThread::currentThread();
                return 6 * 7;
            },
            &context,
            [&](int value) {
                doneThread = QThread::currentThread();
                result = value;
            });
        // 42 is non-zero, so result doubles as the done flag; qWaitFor spins the event loop that
        // the completion needs.
        QVERIFY(QTest::qWaitFor([&] { return result != 0; }, 2000));
        QCOMPARE(result, 42);
        QVERIFY(workThread != QThread::currentThread());
        QCOMPARE(doneThread, QThread::currentThread());
    }

    void configComesFromFileThenEnvironmentAndSecretsOnlyFromEnvironment()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("config.json");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"api_base_url\": \"http://api.example.test\", \"web_host\": \"http://web.example.test:3002/\","
                " \"wechat_app_secret\": \"from-file\", \"qq_app_id\": \"1234\"}");
        f.close();
        // The file is named by LUMVANE_CONFIG; the variables are read during load and removed
        // right after, so none leaks into other tests.
        qputenv("LUMVANE_CONFIG", file.toLocal8Bit());
        qputenv("LUMVANE_WEB_HOST", "http://127.0.0.1:9999");
        qputenv("LUMVANE_WEIBO_APP_SECRET", "env-secret");
        const AppConfig c = AppConfig::load();
        qunsetenv("LUMVANE_CONFIG");
        qunsetenv("LUMVANE_WEB_HOST");
        qunsetenv("LUMVANE_WEIBO_APP_SECRET");

        // The file's base URL comes back with a trailing slash added.
        QCOMPARE(c.apiBaseUrl, QUrl("http://api.example.test/"));
        // The environment overrides the file's web_host.
        QCOMPARE(c.webHost, QUrl("http://127.0.0.1:9999/"));
        QCOMPARE(c.qqAppId, QStringLiteral("1234"));
        // A secret in the file is ignored: secrets come only from the environment, and the
        // defaults hold none.
        QCOMPARE(c.wechatAppSecret, QString());
        QCOMPARE(c.weiboAppSecret, QStringLiteral("env-secret"));
        QCOMPARE(AppConfig::defaults().wechatAppSecret, QString());
        // resolve gives the same URL whether or not the path has a leading slash.
        QCOMPARE(AppConfig::resolve(c.webHost, "/rule"), QUrl("http://127.0.0.1:9999/rule"));
        QCOMPARE(AppConfig::resolve(c.webHost, "rule"), QUrl("http://127.0.0.1:9999/rule"));
    }
};

// A QCoreApplication main: these tests need an event loop but no GUI.
QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
