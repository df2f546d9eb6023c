// The background-music picker: the work's music marked on opening, the two tabs with their checks and footers,
// failing and refused lists, the preview of a tapped row, saving and going back.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/musicplayer.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QORSelectMusicViewController.h"
#include "works/authoring/QORSelectMusiceFooterView.h"
#include "works/authoring/QORSelectMusiceHeaderView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kLibrary = QStringLiteral("api/p/user/h5/bgmusic/list");
const QString kOwn = QStringLiteral("api/p/user/music/list");

void signIn(qint64 id, const QString &token)
{
    // Registers the account with the session; init() signs in 10001, and the footer test signs in
    // 10002 before open() when the own list should come back without music.
    LVUserSession::addUserWithInformation({{QStringLiteral("token"), token}, {QStringLiteral("id"), id}});
}

} // namespace

// Each private slot runs against a fresh TestApp that init() builds and cleanup() tears down, so
// no window, session state or player outlives a single test function or data row.
class TestSelectMusic : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;
    // Root of the app's window, set either by open() or directly by the form test; going back is
    // checked through its stack size.
    TKNavigationController *m_nav = nullptr;
    // Guarded pointer, so it reads null if the picker is deleted; cleanup() clears it before the
    // app goes away.
    QPointer<QORSelectMusicViewController> m_picker;
    // The storage handed to the picker as "dataStorage"; tests preset its backgroundMusicUrl and
    // backgroundMusicId, then read them after Save or back.
    QORCreateProStorage::Ptr m_work;
    // Every player the factory built, in creation order; an entry turns null once its player is
    // deleted, which is how tests see a preview stopped and gone.
    QList<QPointer<SilentMusicPlayer>> m_players;
    bool m_ownHasMusic = true;   // the signed-in account has music of its own (10001 has two)

    // The picker as the work form pushes it, with both lists answered.
    void open(bool waitForBoth = true)
    {
        // A plain controller under the picker, so a finished pop leaves a stack of exactly one.
        auto *form = new LVViewController;
        form->setTitle(QStringLiteral("编辑作品"));
        m_nav = new TKNavigationController(form);
        m_app->setRoot(m_nav);
        ViewController *scene =
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditSelectMusic"));
        QVERIFY(scene);
        // The work is attached as a property before the push.
        scene->setProperty("dataStorage", QVariant::fromValue(m_work));
        m_picker = qobject_cast<QORSelectMusicViewController *>(scene);
        QVERIFY(m_picker);
        // Pushed without animation, so only event processing is needed before the picker is on
        // top.
        m_nav->pushViewController(scene, false);
        m_app->processEvents();
        // Both lists are in: each comes with its own reply, and the own one may follow the library's.
        if (waitForBoth)
            QVERIFY(m_app->waitFor([&] {
                // answered() only proves each request went out; the gone spinner and, for an
                // account with music, a filled own list are what show the replies were handled.
                return answered(kLibrary) && answered(kOwn) && !HUD::isSpinning()
                       && (!m_ownHasMusic || !m_picker->customMusicDataSource().isEmpty());
            }));
        // One more pass lets the table take in the last reply before the test reads rows.
        m_app->processEvents();
    }

    bool answered(const QString &path) { return !m_app->requestsTo(path).isEmpty(); }

    // The rows whose check shows.
    QList<int> checkedRows()
    {
        QList<int> rows;
        TableView *table = m_picker->tableView();
        for (TableViewCell *cell : table->visibleCells()) {
            QWidget *check = ViewTags::viewWithTag(cell->contentView(), QORSelectMusicViewController::checkTag);
            // Only visible cells are scanned, and a check counts only when visible relative to its
            // cell, so a hidden check tagged checkTag is ignored.
            if (check && check->isVisibleTo(cell))
                rows.append(table->indexPathForCell(cell).row);
        }
        // Sorted so results compare with a literal list whatever order visibleCells() returns.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QStringList rowTexts()
    {
        QStringList texts;
        TableView *table = m_picker->tableView();
        // Walks section 0; a row with no cell is skipped, so the list can be shorter than the row
        // count.
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
            if (TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(0, row)))
                texts.append(cell->textLabel()->text());
        return texts;
    }

    void tapRow(int row)
    {
        TableViewCell *cell = m_picker->tableView()->cellForRowAtIndexPath(IndexPath(0, row));
        QVERIFY(cell);
        QVERIFY(m_app->tap(cell));
        m_app->processEvents();
    }

    void tapTab(bool own)
    {
        // The cast gives both arms of the conditional a common QWidget type.
        QVERIFY(m_app->tap(own ? static_cast<QWidget *>(m_picker->headerView()->ownMusicBtn())
                               : m_picker->headerView()->backgroundMusicBtn()));
        m_app->processEvents();
    }

    // Reads the bar item; withoutAChoiceSaveStaysDisabled also checks its button.
    bool saveEnabled() { return m_picker->saveItem()->isEnabled(); }

private slots:
    void init()
    {
        // A 375x667 window; the footer widths and the 667 - 218 height below come from this size.
        m_app = std::make_unique<TestApp>(QSize(375, 667));
        signIn(10001, QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"));
        m_work = QORCreateProStorage::defaultStorage();
        m_players.clear();
        m_ownHasMusic = true;
        // Every player the picker asks for is silent and recorded in m_players.
        MusicPlayer::setFactory([this](const QUrl &url, QObject *parent) {
            auto *player = new SilentMusicPlayer(url, parent);
            m_players.append(player);
            return player;
        });
    }
    void cleanup()
    {
        // The factory captures this, so it is reset before the test object's list could be used
        // after the app is gone.
        MusicPlayer::setFactory({});
        m_picker.clear();
        m_app.reset();
        m_work.reset();
    }

    void theWorkFormsMusicToolOpensThePicker()
    {
        // The work gets a type and a description before the form is shown.
        m_work->productionType = 1;
        m_work->descriptionText = QStringLiteral("海风");
        m_nav = new TKNavigationController(new ViewController);
        m_app->setRoot(m_nav);
        ViewController *screen =
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditCreatePro"));
        auto *form = qobject_cast<QORCreateProController *>(screen);
        QVERIFY(form);
        screen->setProperty("dataStorage", QVariant::fromValue(m_work));
        m_nav->pushViewController(screen, false);
        // Lets the push and layout settle before the bottom bar's geometry is read.
        m_app->advance(300);
        QWidget *bar = form->bottomView();
        // A point 30 px in from the bar's left edge at half its height, mapped to window
        // coordinates, where the music tool is pressed.
        const QPoint at = bar->mapTo(m_app->window(), QPoint(30, bar->height() / 2));
        m_app->press(at);
        m_app->release(at);
        m_app->advance(400);
        m_picker = qobject_cast<QORSelectMusicViewController *>(m_nav->topViewController());
        QVERIFY(m_picker);
        QCOMPARE(m_picker->dataStorage(), m_work);
        // The default library has 8 songs; row i carries id i + 1, so row 2 saves id 3 and
        // library-3.mp3.
        QVERIFY(m_app->waitFor([&] { return m_picker->dataSource().size() == 8 && !HUD::isSpinning(); }));
        tapRow(2);
        QVERIFY(m_app->tap(QStringLiteral("保存")));
        m_app->advance(500);
        // Save pops the picker and returns to the same form instance.
        QCOMPARE(m_nav->topViewController(), static_cast<ViewController *>(form));
        QCOMPARE(m_work->backgroundMusicId, qint64(3));
        QVERIFY(m_work->backgroundMusicUrl.endsWith(QStringLiteral("/demo/music/library-3.mp3")));
    }

    void theLibraryOpensAndBothListsAreAsked()
    {
        open();
        QCOMPARE(m_picker->title(), QStringLiteral("背景音乐"));
        QCOMPARE(m_app->requestsTo(kLibrary).size(), 1);
        // The library is asked with an empty id in a JSON body, the own list with no body at all.
        QCOMPARE(m_app->requestsTo(kLibrary).first().json.toObject(), QJsonObject({{"id", ""}}));
        QCOMPARE(m_app->requestsTo(kOwn).size(), 1);
        QVERIFY(m_app->requestsTo(kOwn).first().body.isEmpty());
        QCOMPARE(m_picker->tableView()->numberOfRowsInSection(0), 8);
        QCOMPARE(rowTexts().value(0), QStringLiteral("清晨的光"));
        QCOMPARE(m_picker->tableView()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 50.0);
        QCOMPARE(m_picker->headerView()->height(), 45);
        // Nothing is marked for a default work, so Save starts disabled.
        QVERIFY(!saveEnabled());
        QVERIFY(checkedRows().isEmpty());
        m_app->screenshot(QStringLiteral("selectmusic-library"));
    }

    void theWorksMusicIsMarked_data()
    {
        // idsAsText queues a four-song library whose ids are strings "1".."4", testing that a
        // string "3" still matches the numeric id 3.
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("idsAsText");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("library music is checked") << "http://m/3.mp3" << qint64(3) << false << QList<int>{2};
        QTest::newRow("ids sent as texts still match") << "http://m/3.mp3" << qint64(3) << true << QList<int>{2};
        QTest::newRow("own music leaves nothing checked") << "http://m/101.mp3" << qint64(101) << false << QList<int>{};
        // With an empty URL nothing is marked even though id 3 is in the library, so both the URL
        // and the id take part in marking.
        QTest::newRow("no music URL, even with a library id") << QString() << qint64(3) << false << QList<int>{};
    }
    void theWorksMusicIsMarked()
    {
        QFETCH(QString, url);
        QFETCH(qint64, id);
        QFETCH(bool, idsAsText);
        QFETCH(QList<int>, checked);
        m_work->backgroundMusicUrl = url;
        m_work->backgroundMusicId = id;
        if (idsAsText) {
            QJsonArray library;
            for (int i = 1; i <= 4; ++i)
                library.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("曲目%1").arg(i)},
                                           {"url", QStringLiteral("http://m/%1.mp3").arg(i)}});
            m_app->server().queueReply(kLibrary, StandinReply::success(library));
        }
        open();
        QCOMPARE(checkedRows(), checked);
        // Save is enabled exactly when a row is marked on opening.
        QCOMPARE(saveEnabled(), !checked.isEmpty());
        // Own music is never marked on opening, not even on its own tab.
        tapTab(true);
        QVERIFY(checkedRows().isEmpty());
    }

    void aCheckShowsOnlyOnItsOwnTab()
    {
        open();
        // Rows are zero-based: row 1 is the second library song.
        tapRow(1);
        QCOMPARE(checkedRows(), QList<int>{1});
        m_app->screenshot(QStringLiteral("selectmusic-library-checked"));
        tapTab(true);
        QCOMPARE(m_picker->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(checkedRows().isEmpty());
        tapTab(false);
        QCOMPARE(checkedRows(), QList<int>{1});
        // The underline has gone back under the library's tab.
        QORSelectMusiceHeaderView *header = m_picker->headerView();
        // The underline's horizontal centre must line up with the library button's centre after
        // switching back.
        QCOMPARE(header->bttomLineView()->geometry().center().x(),
                 header->backgroundMusicBtn()->geometry().center().x());
        QVERIFY(header->backgroundMusicBtn()->isChecked());
        QVERIFY(!header->ownMusicBtn()->isChecked());
    }

    void theFooterFollowsTheTabAndTheOwnList_data()
    {
        QTest::addColumn<bool>("ownHasMusic");
        QTest::addColumn<bool>("ownTab");
        // 82 when the own list has songs; 667 - 218 = 449 when it is empty; -1 for the library
        // tab, which has no footer at all.
        QTest::addColumn<int>("footerHeight");   // -1: no footer
        QTest::newRow("own tab with music") << true << true << 82;
        QTest::newRow("own tab without music") << false << true << 667 - 218;
        QTest::newRow("library tab") << true << false << -1;
    }
    void theFooterFollowsTheTabAndTheOwnList()
    {
        QFETCH(bool, ownHasMusic);
        QFETCH(bool, ownTab);
        QFETCH(int, footerHeight);
        if (!ownHasMusic)
            signIn(10002, QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e02"));
        m_ownHasMusic = ownHasMusic;
        open();
        // The own tab is always visited first, so the library case checks that switching back
        // removes the footer rather than never adding it.
        tapTab(true);
        if (!ownTab)
            tapTab(false);
        auto *footer = qobject_cast<QORSelectMusiceFooterView *>(m_picker->tableView()->tableFooterView());
        if (footerHeight < 0) {
            QVERIFY(!m_picker->tableView()->tableFooterView());
            return;
        }
        QVERIFY(footer);
        QCOMPARE(footer->height(), footerHeight);
        QCOMPARE(footer->width(), 375);
        QVERIFY(!footer->topLabel()->text().isEmpty());
        QVERIFY(!footer->bottomLabel()->text().isEmpty());
        m_app->screenshot(ownHasMusic ? QStringLiteral("selectmusic-own") : QStringLiteral("selectmusic-own-empty"));
    }

    void aFailingListToastsWhileTheOtherFills_data()
    {
        QTest::addColumn<bool>("libraryFails");
        QTest::newRow("the own list fails") << false;
        QTest::newRow("the library fails") << true;
    }
    void aFailingListToastsWhileTheOtherFills()
    {
        QFETCH(bool, libraryFails);
        // Only the next reply on one path is dropped; the other list is answered normally.
        m_app->server().queueReply(libraryFails ? kLibrary : kOwn, StandinReply::dropped());
        open(false);
        QVERIFY(m_app->waitFor([&] { return m_app->toast() == QStringLiteral("网络不给力"); }));
        // A failed library still lets the own list arrive, with its 2 songs shown on the own tab.
        if (libraryFails) {
            QVERIFY(m_app->waitFor([&] { return !m_picker->customMusicDataSource().isEmpty(); }));
            tapTab(true);
            QCOMPARE(m_picker->tableView()->numberOfRowsInSection(0), 2);
        } else {
            QVERIFY(m_app->waitFor([&] { return m_picker->tableView()->numberOfRowsInSection(0) == 8; }));
            // The library's arrival keeps the other list's toast on show.
            QCOMPARE(m_app->toast(), QStringLiteral("网络不给力"));
        }
    }

    void aRefusedLibraryShowsTheServersMessage()
    {
        // A refused reply carries the server's own message, which becomes the toast, and the
        // library table stays at 0 rows.
        m_app->server().queueReply(kLibrary, StandinReply::failure(QStringLiteral("曲库维护中")));
        open(false);
        QVERIFY(m_app->waitFor([&] { return m_app->toast() == QStringLiteral("曲库维护中"); }));
        QCOMPARE(m_picker->tableView()->numberOfRowsInSection(0), 0);
    }

    void theOwnListShowsFromTheNextTabSwitch()
    {
        // A one-song own list, delayed 3000 ms so it arrives after the tab switch below.
        StandinReply late = StandinReply::success(
            QJsonArray{QJsonObject{{"id", 101}, {"name", QStringLiteral("我们的歌")}, {"url", "http://m/101.mp3"}}});
        // Late enough that the library and the tab switch come first even on a busy machine.
        late.delayMs = 3000;
        m_app->server().queueReply(kOwn, late);
        open(false);
        QVERIFY(m_app->waitFor([&] { return m_picker->dataSource().size() == 8; }));
        tapTab(true);
        QVERIFY(m_picker->customMusicDataSource().isEmpty());
        // The own tab opens empty while the reply is still out.
        QCOMPARE(m_picker->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(m_app->waitFor([&] { return !m_picker->customMusicDataSource().isEmpty(); }, 15000));
        m_app->processEvents();
        // Data arriving does not refill a tab already showing: the row count stays 0 until the
        // tabs are switched again.
        QCOMPARE(m_picker->tableView()->numberOfRowsInSection(0), 0);
        tapTab(false);
        // Switching away and back rebuilds the rows from the now-filled own list.
        tapTab(true);
        QCOMPARE(rowTexts(), QStringList{QStringLiteral("我们的歌")});
    }

    void twoQuickTapsPlayOnlyTheSecond()
    {
        open();
        // Row 0 then row 3: the second tap must replace the first preview, and row 3 is
        // library-4.mp3.
        tapRow(0);
        tapRow(3);
        QCOMPARE(m_players.size(), 2);
        m_app->processEvents();
        // The first player was deleted, so its guarded pointer reads null.
        QVERIFY(!m_players.at(0));   // paused and gone
        QVERIFY(m_players.at(1) && m_players.at(1)->isPlaying());
        QCOMPARE(m_players.at(1)->url().path(), QStringLiteral("/demo/music/library-4.mp3"));
        QCOMPARE(m_picker->musicPlayer(), m_players.at(1).data());
        // A preview plays once: nothing loops it.
        QCOMPARE(m_players.at(1)->timeObserverCount(), 0);
        QCOMPARE(checkedRows(), QList<int>{3});
        QVERIFY(saveEnabled());
    }

    // A server's music that is not a web address (a file, another scheme) is never read: the tap plays nothing.
    void onlyWebMusicIsPlayed()
    {
        QJsonArray library;
        library.append(QJsonObject{{"id", 1}, {"name", QStringLiteral("文件")}, {"url", "file:///etc/passwd"}});
        library.append(QJsonObject{{"id", 2}, {"name", QStringLiteral("别的应用")}, {"url", "lumvaneverify://song"}});
        library.append(QJsonObject{{"id", 3}, {"name", QStringLiteral("网上的歌")}, {"url", "http://m/3.mp3"}});
        // Row 0 is a file URL, row 1 a custom scheme, row 2 http.
        m_app->server().queueReply(kLibrary, StandinReply::success(library));
        open();
        tapRow(0);
        tapRow(1);
        QVERIFY(m_players.isEmpty());
        // The picker may hold no player or an idle one, but nothing plays.
        QVERIFY(!m_picker->musicPlayer() || !m_picker->musicPlayer()->isPlaying());
        tapRow(2);
        QCOMPARE(m_players.size(), 1);
        // The http row creates exactly one player, with the URL passed through unchanged.
        QCOMPARE(m_players.at(0)->url(), QUrl("http://m/3.mp3"));
    }

    void saveWritesTheChoiceAndGoesBack_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("file");
        // Library row 5 is id 6; own row 1 is the second own song, id 102; the work is preset to
        // id 3 so the save must overwrite it.
        QTest::newRow("library music") << false << 5 << qint64(6) << "library-6.mp3";
        QTest::newRow("own music") << true << 1 << qint64(102) << "own-102.mp3";
    }
    void saveWritesTheChoiceAndGoesBack()
    {
        QFETCH(bool, own);
        QFETCH(int, row);
        QFETCH(qint64, id);
        QFETCH(QString, file);
        m_work->backgroundMusicUrl = QStringLiteral("http://m/3.mp3");
        m_work->backgroundMusicId = 3;
        open();
        if (own)
            tapTab(true);
        tapRow(row);
        // Stops here if tapRow()'s QVERIFY failed, since that only returned from the helper.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_picker->musicPlayer());
        // The preview's URL is what Save must write into the work.
        const QString url = m_picker->musicPlayer()->url().toString();
        QVERIFY(url.endsWith(file));
        QVERIFY(m_app->tap(QStringLiteral("保存")));
        m_app->advance(500);
        QCOMPARE(m_work->backgroundMusicUrl, url);
        QCOMPARE(m_work->backgroundMusicId, id);
        QCOMPARE(m_nav->viewControllers().size(), 1);
        // value(0) reads the first player, or a null pointer if there is none; the wait ends once
        // that player has been deleted.
        QVERIFY(m_app->waitFor([&] { return !m_players.value(0); }));   // leaving stopped the preview
    }

    void backWritesNothingAndStopsThePreview()
    {
        m_work->backgroundMusicUrl = QStringLiteral("http://m/3.mp3");
        m_work->backgroundMusicId = 3;
        open();
        // Row 6 is id 7, a preview different from the work's id 3.
        tapRow(6);
        QPointer<SilentMusicPlayer> preview = m_players.value(0);
        QVERIFY(preview && preview->isPlaying());
        // Back is the custom view of the left bar item, tapped like a button.
        QVERIFY(m_app->tap(m_picker->navigationItem()->leftBarButtonItem()->customView()));
        m_app->advance(500);
        QCOMPARE(m_nav->viewControllers().size(), 1);
        QCOMPARE(m_work->backgroundMusicUrl, QStringLiteral("http://m/3.mp3"));
        QCOMPARE(m_work->backgroundMusicId, qint64(3));
        // The preview player is deleted once the picker has left.
        QVERIFY(m_app->waitFor([&] { return !preview; }));
    }

    void withoutAChoiceSaveStaysDisabled()
    {
        open();
        QVERIFY(!saveEnabled());
        auto *save = qobject_cast<QPushButton *>(m_picker->saveItem()->view());
        QVERIFY(save && !save->isEnabled());
        // Triggering the item directly skips the disabled button, checking that the picker itself
        // refuses to save or pop.
        m_picker->saveItem()->trigger();
        m_app->advance(500);
        QCOMPARE(m_nav->topViewController(), m_picker.data());
        // The default storage's URL stays a null string, not merely empty.
        QVERIFY(m_work->backgroundMusicUrl.isNull());
    }
};

// The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestSelectMusic)
#include "tst_selectmusic.moc"
