// The one-field editors of the profile: nickname, area (provinces and towns), gender, identity and the yes/no
// choice. Each is pushed over a stand-in of the profile editor, changes the profile model in place and leaves.
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "platform/bundle.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditCoverImageController.h"
#include "profile/QOREditInformationController.h"
#include "profile/QOREnsureViewController.h"
#include "profile/RQNewsView.h"
#include "profile/QORIdentifyViewController.h"
#include "profile/QORMultiplexController.h"
#include "profile/QORSelectAreaController.h"
#include "profile/QORSelectGenderController.h"
#include "profile/QORSelectTownController.h"
#include "testapp.h"
#include "uploadfixture.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// Where the field editors come back to: it records what the area pickers tell it.
class EditorStandIn : public LVViewController, public SelectedAreaDelegate
{
    Q_OBJECT
public:
    // Only the title is set here; the tests compare this screen by pointer and read nothing else
    // of it.
    EditorStandIn() { setTitle(QStringLiteral("编辑资料")); }
    // Each call is appended in order, so a test can check both how often the area pickers reported
    // and what they sent; an overseas choice arrives with an empty town.
    void selectedResultAndTown(const QString &province, const QString &town) override
    {
        told.append({province, town});
    }
    // Filled only by selectedResultAndTown; an empty list means no picker reported back.
    QList<QPair<QString, QString>> told;
};

// Builds a navigation three screens deep: a plain root, the EditorStandIn, then the screen under
// test, so a single pop from that screen lands on the editor.
struct Stack
{
    // All three pointers are set once in the constructor; tests that make their own
    // LVInfomationModel leave this model unused.
    TKNavigationController *navigation = nullptr;
    EditorStandIn *editor = nullptr;
    LVInfomationModel *model = nullptr;

    // The screen pushed over the editor stand-in (over a screen below it, so that the town list's way back has the
    // depth the profile editor gives it).
    Stack(TestApp &app, ViewController *screen)
    {
        editor = new EditorStandIn;
        // The model is made with the editor as its constructor argument; tests that need a model
        // on the screen still have to hand it over themselves.
        model = new LVInfomationModel(editor);
        // The plain LVViewController at the bottom gives the stack its depth, so a screen that
        // pops two levels still stops at the editor rather than at the root.
        navigation = new TKNavigationController(new LVViewController);
        app.setRoot(navigation);
        // Both pushes are unanimated; the 400 ms advance that follows lets the screen under test
        // finish appearing before any test touches it.
        navigation->pushViewController(editor, false);
        navigation->pushViewController(screen, false);
        app.advance(400);
    }
    // Tests compare this with the editor or the screen to tell whether a tap made the screen
    // leave.
    ViewController *top() const { return navigation->topViewController(); }
};

// Reads the model's own modify flag, which the field editors set when they write a value.
bool modified(LVInfomationModel *model)
{
    return model->isModify();
}

// Clears the flag after a test has seeded the model, so a later true comes only from the editor
// under test.
void setClean(LVInfomationModel *model)
{
    model->setIsModify(false);
}

// A row of a table screen, scrolled into view.
TableViewCell *rowCell(TableView *table, int row)
{
    // The row is scrolled into view first and events are processed, because a row off screen may
    // have no cell; a null cell is passed on to the caller.
    table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::None, false);
    QCoreApplication::processEvents();
    return table->cellForRowAtIndexPath(IndexPath(0, row));
}

bool tapRow(TestApp &app, TableView *table, int row)
{
    // No cell means nothing to tap, and false is returned without letting any time pass.
    TableViewCell *cell = rowCell(table, row);
    if (!cell)
        return false;
    // The 400 ms advance comes after the tap so any push or pop it starts has finished before the
    // caller checks the top screen; the result is whether the tap landed, not what it did.
    const bool tapped = app.tap(cell);
    app.advance(400);
    return tapped;
}

QStringList rowTexts(TableView *table)
{
    // Every row of section 0 is scrolled to in turn, which leaves the table scrolled to its last
    // row; rows that still give no cell are skipped, so the list can be shorter than the row
    // count.
    QStringList texts;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
        if (TableViewCell *cell = rowCell(table, row))
            texts.append(cell->textLabel()->text());
    return texts;
}

} // namespace

class TestProfileFieldEditors : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so a cityData.plist override made by unreadableAreaTable
    // never reaches the tests that follow.
    void cleanup() { Bundle::clearResourceOverrides(); }

    // --- Nickname -------------------------------------------------------------------------------------------------

    void nickname_data()
    {
        // The 1-20 length rule applies only under the title "昵称"; under any other title the text
        // is stored as typed, even empty or 30 characters long.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        // Twenty copies of one character; the next row adds a single further copy to reach 21, one
        // past the limit.
        const QString twenty = QString(20, QChar(0x5149));
        QTest::newRow("20 characters are stored") << "昵称" << twenty << true;
        QTest::newRow("21 characters are refused") << "昵称" << twenty + QChar(0x5149) << false;
        QTest::newRow("an empty nickname is refused") << "昵称" << "" << false;
        QTest::newRow("another title takes the text unchecked") << "备注" << "" << true;
        QTest::newRow("another title takes 30 characters") << "备注" << QString(30, QLatin1Char('a')) << true;
    }

    void nickname()
    {
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        TestApp app;
        auto *screen = new QORMultiplexController;
        screen->setTitle(title);
        int refreshed = 0;
        // Counts calls to the screen's refresh callback, which should fire once on a stored value
        // and not at all on a refused one.
        screen->needRefresh = [&] { ++refreshed; };
        Stack stack(app, screen);
        // The old name is set and the flag cleared before the model is handed over, so the refused
        // rows can show the model unchanged and unflagged.
        stack.model->setUser_name(QStringLiteral("旧名字"));
        setClean(stack.model);
        screen->setDataModel(stack.model);
        // The field is cleared first so the typed text replaces whatever the screen showed; an
        // empty row leaves the field empty.
        screen->inputTextField()->clear();
        if (!typed.isEmpty())
            app.type(screen->inputTextField(), typed);
        QVERIFY(app.tap(QStringLiteral("完成")));
        app.advance(400);
        // A stored value goes into user_name, sets the modify flag, fires the refresh once and
        // pops back to the editor.
        if (stored) {
            QCOMPARE(stack.model->user_name(), typed);
            QVERIFY(modified(stack.model));
            QCOMPARE(refreshed, 1);
            QCOMPARE(stack.top(), stack.editor);
        } else {
            // A refused value raises an alert with exactly one action and leaves the model, the
            // flag and the refresh count alone.
            AlertController *alert = app.alert();
            QVERIFY(alert);
            QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
            QCOMPARE(alert->message(), QStringLiteral("昵称长度为1-20位"));
            QCOMPARE(alert->actions().size(), 1);
            QCOMPARE(alert->actions().first().title, QStringLiteral("知道了"));
            QCOMPARE(stack.model->user_name(), QStringLiteral("旧名字"));
            QVERIFY(!modified(stack.model));
            QCOMPARE(refreshed, 0);
            // Dismissing the alert keeps the nickname screen on top, so the user can correct the
            // text.
            QVERIFY(alert->tapAction(QStringLiteral("知道了")));
            app.advance(400);
            QCOMPARE(stack.top(), screen);
        }
    }

    void nicknameShowsTheModelOrThePlaceholder()
    {
        TestApp app;
        // The model is given to the screen before it is pushed, and the field shows its name as
        // soon as the screen appears.
        LVInfomationModel named;
        named.setUser_name(QStringLiteral("光影小王"));
        auto *screen = new QORMultiplexController;
        screen->setTitle(QORMultiplexController::nicknameTitle());
        screen->setDataModel(&named);
        Stack stack(app, screen);
        QCOMPARE(screen->inputTextField()->text(), QStringLiteral("光影小王"));
        app.screenshot(QStringLiteral("profile_nickname"));
        // The same text again still counts as a change.
        named.setIsModify(false);
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(named.isModify());

        // This second screen gets the stack's own model, which has no user name, so its field
        // stays empty and the placeholder "请输入昵称" shows instead.
        auto *unnamed = new QORMultiplexController;
        unnamed->setTitle(QORMultiplexController::nicknameTitle());
        unnamed->setDataModel(stack.model);
        stack.navigation->pushViewController(unnamed, false);
        app.advance(400);
        QVERIFY(unnamed->inputTextField()->text().isEmpty());
        QVERIFY(app.find(QStringLiteral("请输入昵称")));
    }

    // --- Area -----------------------------------------------------------------------------------------------------

    void provincesInOrderWithArrowsButOverseas()
    {
        TestApp app;
        auto *area = new QORSelectAreaController;
        Stack stack(app, area);
        QCOMPARE(area->title(), QStringLiteral("地区"));
        // rowTexts reads all 35 rows, so the list must match provinces() exactly and in the same
        // order.
        const QStringList rows = rowTexts(area->tableView());
        // 34 provinces from the bundle's table plus the final "海外" row.
        QCOMPARE(rows.size(), 35);
        QCOMPARE(rows, QORSelectAreaController::provinces());
        QCOMPARE(rows.first(), QStringLiteral("北京"));
        QCOMPARE(rows.at(17), QStringLiteral("广东"));
        QCOMPARE(rows.last(), QStringLiteral("海外"));
        // Every province of the bundle's table has towns, and the table has no other keys.
        QCOMPARE(area->area().size(), 34);
        for (const QString &province : rows.mid(0, 34))
            QVERIFY2(!QORSelectAreaController::townsOf(area->area(), province).isEmpty(), qPrintable(province));
        for (int row : {0, 17, 33, 34}) {
            TableViewCell *cell = rowCell(area->tableView(), row);
            // Rows 0, 17, 33 and 34 cover the first, a middle, the last province and the overseas
            // row; only row 34 hides its arrow.
            QWidget *arrow = ViewTags::viewWithTag(cell->contentView(), QORSelectAreaController::arrowTag);
            QVERIFY(arrow);
            QCOMPARE(arrow->isVisible(), row != 34);
            // Centred 25 points from the right edge of the screen.
            if (row != 34)
                QCOMPARE(arrow->mapTo(area->tableView(), arrow->rect().center()).x() + 1, area->tableView()->width() - 25);
        }
        // rowTexts left the table at its last row; it is scrolled back to the top so the
        // screenshot shows the list from its start.
        area->tableView()->setContentOffset(QPointF(0, 0));
        app.processEvents();
        app.screenshot(QStringLiteral("profile_area"));
    }

    // The list as it first shows, before anything scrolls: every row's arrow at the right edge, the first row's too.
    void arrowsAtTheRightEdgeAsTheListFirstShows_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("375 wide") << QSize(375, 667);
        QTest::newRow("320 wide") << QSize(320, 568);
    }

    void arrowsAtTheRightEdgeAsTheListFirstShows()
    {
        QFETCH(QSize, screen);
        // Each row of the data sets the window size, so the table must fill the screen's width in
        // both cases.
        TestApp app(screen);
        auto *area = new QORSelectAreaController;
        Stack stack(app, area);
        TableView *table = area->tableView();
        QCOMPARE(table->width(), screen.width());
        // Only the cells shown right after the push are checked, with no scroll first, so the
        // first layout itself must place the arrows correctly.
        const QList<TableViewCell *> cells = table->visibleCells();
        QVERIFY(cells.size() > 5);
        bool first = false;
        for (TableViewCell *cell : cells) {
            const QString name = cell->textLabel()->text();
            // Set once the "北京" row is met; the final check proves the list opened at its top and
            // that its first row was among those checked.
            first = first || name == QStringLiteral("北京");
            QWidget *arrow = ViewTags::viewWithTag(cell->contentView(), QORSelectAreaController::arrowTag);
            QVERIFY2(arrow && arrow->isVisible(), qPrintable(name));
            const int centre = arrow->mapTo(table, arrow->rect().center()).x() + 1;
            // The failure message carries the row's name and the measured centre, so a single
            // misplaced arrow can be told apart from a shifted column.
            QVERIFY2(centre == table->width() - 25, qPrintable(QStringLiteral("%1: %2").arg(name).arg(centre)));
        }
        QVERIFY(first);
        app.screenshot(QStringLiteral("profile_area_first_showing_%1").arg(screen.width()));
    }

    void overseas_data()
    {
        // Overseas is tapped in both rows; what differs is whether the screen has a delegate to
        // report to.
        QTest::addColumn<bool>("withDelegate");
        QTest::newRow("with the editor told") << true;
        QTest::newRow("without a delegate the location stays cleared") << false;
    }

    void overseas()
    {
        QFETCH(bool, withDelegate);
        TestApp app;
        auto *area = new QORSelectAreaController;
        Stack stack(app, area);
        // A province and town are stored first so the test can see the overseas choice overwrite
        // them.
        stack.model->setLocation(QStringLiteral("浙江 杭州"));
        setClean(stack.model);
        area->setDataModel(stack.model);
        if (withDelegate)
            area->setDelegate(stack.editor);
        // Row 34 is the overseas row; it pushes no town list and pops straight back to the editor.
        QVERIFY(tapRow(app, area->tableView(), 34));
        QCOMPARE(stack.top(), stack.editor);
        QVERIFY(modified(stack.model));
        // With a delegate the location becomes "海外" and the editor is told once, with an empty
        // town.
        if (withDelegate) {
            QCOMPARE(stack.model->location(), QStringLiteral("海外"));
            QCOMPARE(stack.editor->told.size(), 1);
            QCOMPARE(stack.editor->told.first(), qMakePair(QStringLiteral("海外"), QString()));
        } else {
            QCOMPARE(stack.model->location(), QString());
            QVERIFY(stack.editor->told.isEmpty());
        }
    }

    void provinceAndTownGoStraightBackToTheEditor()
    {
        TestApp app;
        auto *area = new QORSelectAreaController;
        Stack stack(app, area);
        area->setDataModel(stack.model);
        area->setDelegate(stack.editor);
        // Row 17 is "广东"; the tap pushes the town list titled with that province.
        QVERIFY(tapRow(app, area->tableView(), 17));
        auto *towns = qobject_cast<QORSelectTownController *>(stack.top());
        QVERIFY(towns);
        QCOMPARE(towns->title(), QStringLiteral("广东"));
        // At this step the province alone is already written into the location, before any town is
        // picked.
        QCOMPARE(stack.model->location(), QStringLiteral("广东"));
        const QStringList expected = QORSelectAreaController::townsOf(area->area(), QStringLiteral("广东"));
        // The town list gets exactly the bundle's towns for that province, and its rows show them
        // in the same order.
        QCOMPARE(towns->townArray(), expected);
        QCOMPARE(rowTexts(towns->tableView()), expected);
        towns->tableView()->setContentOffset(QPointF(0, 0));
        app.processEvents();
        app.screenshot(QStringLiteral("profile_towns"));
        // The town's row is looked up by name instead of a fixed index, so the test follows the
        // order of the bundle's table.
        const int shenzhen = int(expected.indexOf(QStringLiteral("深圳")));
        QVERIFY(shenzhen >= 0);
        // The flag is cleared after the province step, so it shows that the town tap on its own
        // marks the change.
        setClean(stack.model);
        QVERIFY(tapRow(app, towns->tableView(), shenzhen));
        // The location becomes province and town joined by one space, the delegate gets both
        // parts, and both the town list and the area list are popped at once.
        QCOMPARE(stack.model->location(), QStringLiteral("广东 深圳"));
        QVERIFY(modified(stack.model));
        QCOMPARE(stack.editor->told.size(), 1);
        QCOMPARE(stack.editor->told.first(), qMakePair(QStringLiteral("广东"), QStringLiteral("深圳")));
        QCOMPARE(stack.top(), stack.editor);
        // Only the root and the editor remain on the stack, which shows two screens left together.
        QCOMPARE(stack.navigation->viewControllers().size(), 2);
    }

    void backFromTheTownsKeepsTheProvince()
    {
        TestApp app;
        auto *area = new QORSelectAreaController;
        Stack stack(app, area);
        // The stored "广东 深圳" is replaced by "广东" as soon as the province is tapped, and leaving
        // the town list by "返回" does not bring the town back.
        stack.model->setLocation(QStringLiteral("广东 深圳"));
        setClean(stack.model);
        area->setDataModel(stack.model);
        area->setDelegate(stack.editor);
        QVERIFY(tapRow(app, area->tableView(), 17));
        QVERIFY(qobject_cast<QORSelectTownController *>(stack.top()));
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        QCOMPARE(stack.top(), area);
        QCOMPARE(stack.model->location(), QStringLiteral("广东"));
        QVERIFY(modified(stack.model));
        // The delegate is told only when a town or overseas is chosen, never on the way back.
        QVERIFY(stack.editor->told.isEmpty());
    }

    void unreadableAreaTable_data()
    {
        QTest::addColumn<QByteArray>("content");   // empty: no file at all
        QTest::newRow("no cityData.plist") << QByteArray();
        QTest::newRow("not a property list") << QByteArray("这不是一个列表 <dict>");
        QTest::newRow("a list at the top") << QByteArray("<plist version=\"1.0\"><array><string>广东</string></array></plist>");
        QTest::newRow("towns of the wrong kind")
            << QByteArray("<plist version=\"1.0\"><dict><key>广东</key><string>广州</string></dict></plist>");
    }

    void unreadableAreaTable()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QString path;
        // An empty content row writes no file, so the path stays empty and the resource is
        // overridden with no file at all.
        if (!content.isEmpty()) {
            path = dir.filePath(QStringLiteral("cityData.plist"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The override lasts until cleanup() clears it, and it is set before the area screen is
        // built so that screen reads the overridden table.
        Bundle::overrideResource(QStringLiteral("cityData.plist"), path);
        TestApp app;
        auto *area = new QORSelectAreaController;
        Stack stack(app, area);
        area->setDataModel(stack.model);
        area->setDelegate(stack.editor);
        // The province list does not depend on the table, so all 35 rows still show whatever the
        // file holds.
        QCOMPARE(area->tableView()->numberOfRowsInSection(0), 35);
        QVERIFY(tapRow(app, area->tableView(), 17));
        auto *towns = qobject_cast<QORSelectTownController *>(stack.top());
        QVERIFY(towns);
        // An unusable table gives the province no towns: the town list still opens, with no rows,
        // and the province alone is stored.
        QCOMPARE(towns->tableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(stack.model->location(), QStringLiteral("广东"));
    }

    void townsOnAShallowStackGoBackToTheRoot()
    {
        TestApp app;
        // The town list is set up by hand, with its province, towns, model and delegate, instead
        // of through the area screen.
        LVInfomationModel model;
        model.setLocation(QStringLiteral("广东"));
        EditorStandIn told;
        auto *towns = new QORSelectTownController;
        towns->setTitle(QStringLiteral("广东"));
        towns->setProvience(QStringLiteral("广东"));
        towns->setTownArray({QStringLiteral("广州"), QStringLiteral("深圳")});
        towns->setDataModel(&model);
        towns->setDelegate(&told);
        auto *root = new LVViewController;
        auto *navigation = new TKNavigationController(root);
        app.setRoot(navigation);
        // Here the town list sits right on the root, one level deep, so the pop after a pick can
        // only go back to the root.
        navigation->pushViewController(towns, false);
        app.advance(400);
        // Row 1 is "深圳" in the two-town list given above.
        QVERIFY(tapRow(app, towns->tableView(), 1));
        QCOMPARE(model.location(), QStringLiteral("广东 深圳"));
        QCOMPARE(told.told.size(), 1);
        QCOMPARE(navigation->topViewController(), root);
    }

    // --- Gender, identity, yes or no --------------------------------------------------------------------------------

    void gender_data()
    {
        // before is the stored gender; row is the row tapped, and the stored value afterwards
        // equals the row index.
        QTest::addColumn<qint64>("before");
        QTest::addColumn<int>("row");
        QTest::newRow("male picks female, row 0") << qint64(1) << 0;
        QTest::newRow("female picks male, row 1") << qint64(0) << 1;
        QTest::newRow("female again still counts") << qint64(0) << 0;
        // Any stored value other than 1 shows the tick on the female row, as 7 does here.
        QTest::newRow("an unknown value shows female") << qint64(7) << 1;
    }

    void gender()
    {
        QFETCH(qint64, before);
        QFETCH(int, row);
        TestApp app;
        auto *gender = new QORSelectGenderController;
        int told = 0;
        // Every pick calls selectedSex with an invalid QVariant; the count checks it is called
        // exactly once.
        gender->selectedSex = [&](const QVariant &value) {
            QVERIFY(!value.isValid());
            ++told;
        };
        LVInfomationModel model;
        model.setGender(before);
        setClean(&model);
        gender->setDataModel(&model);
        Stack stack(app, gender);
        QCOMPARE(gender->title(), QStringLiteral("性别"));
        // The tick label's text is one fixed character, compared by code point.
        QCOMPARE(gender->maleStatusLabel()->text(), QString(QChar(0xE91A)));
        // The male tick shows only for gender 1; the female tick for every other value.
        QCOMPARE(gender->maleStatusLabel()->isVisible(), before == 1);
        QCOMPARE(gender->femaleStatusLabel()->isVisible(), before != 1);
        if (before == 1)
            app.screenshot(QStringLiteral("profile_gender"));
        // QPointer is used because the labels may be destroyed once the screen is popped; the last
        // check runs only while both still exist.
        QPointer<QLabel> male = gender->maleStatusLabel();
        QPointer<QLabel> female = gender->femaleStatusLabel();
        // Every tap writes the row, sets the flag, reports and leaves, even when the row was
        // already ticked.
        QVERIFY(tapRow(app, gender->tableView(), row));
        QCOMPARE(model.gender(), qint64(row));
        QVERIFY(modified(&model));
        QCOMPARE(told, 1);
        QCOMPARE(stack.top(), stack.editor);
        // The tick had moved to the tapped row as the screen left.
        if (male && female) {
            QCOMPARE(male->isVisibleTo(male->parentWidget()), row == 1);
            QCOMPARE(female->isVisibleTo(female->parentWidget()), row == 0);
        }
    }

    void identity_data()
    {
        // changes is false when the tapped row is the one already ticked; such a tap leaves
        // everything as it was.
        QTest::addColumn<qint64>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("changes");
        QTest::newRow("photographer taps amateur") << qint64(0) << 1 << true;
        QTest::newRow("amateur taps photographer") << qint64(1) << 0 << true;
        QTest::newRow("the ticked photographer does nothing") << qint64(0) << 0 << false;
        QTest::newRow("the ticked amateur does nothing") << qint64(1) << 1 << false;
        // Identity 5 counts as row 0, so tapping row 0 is a tap on the ticked row and changes
        // nothing.
        QTest::newRow("an unknown value ticks photographer") << qint64(5) << 0 << false;
    }

    void identity()
    {
        QFETCH(qint64, before);
        QFETCH(int, row);
        QFETCH(bool, changes);
        TestApp app;
        auto *identity = new QORIdentifyViewController;
        int told = 0;
        // The callback fires once for a real change and not at all when the ticked row is tapped
        // again.
        identity->didModifyIdentityData = [&] { ++told; };
        LVInfomationModel model;
        model.setIdentity(before);
        setClean(&model);
        identity->setDataModel(&model);
        Stack stack(app, identity);
        QCOMPARE(identity->title(), QStringLiteral("身份"));
        // currentRow is 1 only for identity 1; every other stored value maps to row 0.
        QCOMPARE(identity->currentRow(), before == 1 ? 1 : 0);
        QCOMPARE(identity->amateur()->isVisible(), before == 1);
        QCOMPARE(identity->photographer()->isVisible(), before != 1);
        if (before == 0 && row == 1)
            app.screenshot(QStringLiteral("profile_identity"));
        QVERIFY(tapRow(app, identity->tableView(), row));
        // A change writes the row as the identity, sets the flag and pops back to the editor.
        if (changes) {
            QCOMPARE(model.identity(), qint64(row));
            QVERIFY(modified(&model));
            QCOMPARE(told, 1);
            QCOMPARE(stack.top(), stack.editor);
        } else {
            QCOMPARE(model.identity(), before);
            QVERIFY(!modified(&model));
            QCOMPARE(told, 0);
            QCOMPARE(stack.top(), identity);
        }
    }

    void ensure_data()
    {
        QTest::addColumn<qint64>("defaultIndex");
        QTest::addColumn<int>("row");
        QTest::newRow("default 0 ticks yes, row 1 chosen") << qint64(0) << 1;
        QTest::newRow("default 1 ticks no, row 0 chosen") << qint64(1) << 0;
        QTest::newRow("default 0, the ticked row chosen again") << qint64(0) << 0;
    }

    void ensure()
    {
        QFETCH(qint64, defaultIndex);
        QFETCH(int, row);
        TestApp app;
        // The screen comes from the "EditInformation" storyboard; qobject_cast gives null if the
        // scene is not of this class.
        auto *ensure = qobject_cast<QOREnsureViewController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("ensureVC")));
        QVERIFY(ensure);
        // defaultSelectedIndex 0 ticks the positive row; any other value ticks the negative one.
        ensure->defaultSelectedIndex = defaultIndex;
        QList<qint64> chosen;
        // Every tap reports the tapped row, the one already ticked included, exactly once before
        // the screen pops.
        ensure->selectedIndex = [&](qint64 index) { chosen.append(index); };
        Stack stack(app, ensure);
        QCOMPARE(ensure->positiveSymbol()->isVisible(), defaultIndex == 0);
        QCOMPARE(ensure->negativeSymbol()->isVisible(), defaultIndex != 0);
        QCOMPARE(ensure->positiveSymbol()->text(), QString(QChar(0xE91A)));
        if (defaultIndex == 0 && row == 1)
            app.screenshot(QStringLiteral("profile_ensure"));
        QVERIFY(tapRow(app, ensure->tableView(), row));
        QCOMPARE(chosen, QList<qint64>{row});
        QCOMPARE(stack.top(), stack.editor);
    }

    // The profile editor hands every field editor its model and one refresh callback through the same interface.
    void theEditorsHandOverTheModelAndAskForARefresh_data()
    {
        // Each scene is built from the storyboard and driven only through the LVInfomationEditing
        // interface, not its own class.
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("row");   // the row tapped; -1: the nickname's "完成"
        QTest::newRow("nickname") << "editNickName" << -1;
        QTest::newRow("gender") << "editSex" << 1;
        QTest::newRow("identity") << "editIdentity" << 1;
        QTest::newRow("area, overseas") << "editArea" << 34;
    }

    void theEditorsHandOverTheModelAndAskForARefresh()
    {
        QFETCH(QString, scene);
        QFETCH(int, row);
        TestApp app;
        ViewController *screen = Storyboard::instantiate(QStringLiteral("EditInformation"), scene);
        // dynamic_cast is used because the interface is reached by cast from the screen, not
        // through qobject_cast.
        auto *editing = dynamic_cast<LVInfomationEditing *>(screen);
        QVERIFY(editing);
        LVInfomationModel model;
        // The name "阿光" is within the 1-20 limit, so the nickname scene accepts it unchanged when
        // "完成" is tapped.
        model.setUser_name(QStringLiteral("阿光"));
        model.setIsModify(false);
        QList<bool> refreshes;
        editing->setInfomationModel(&model);
        editing->setInfomationRefresh([&](bool refresh) { refreshes.append(refresh); });
        // The title "昵称" is set on every scene; for the nickname scene it turns on the length
        // check.
        editing->setInfomationTitle(QStringLiteral("昵称"));
        Stack stack(app, screen);
        if (row < 0)
            QVERIFY(app.tap(QStringLiteral("完成")));
        else
            QVERIFY(tapRow(app, static_cast<LVTableViewController *>(screen)->tableView(), row));
        app.advance(400);
        // Each scene calls the refresh callback once, with true, and leaves the model flagged.
        QCOMPARE(refreshes, QList<bool>{true});
        QVERIFY(model.isModify());
        QCOMPARE(stack.top(), stack.editor);
    }

    // The whole way from the profile editor's rows, for the signed-in demo photographer.
    void fromTheProfileEditorsRows()
    {
        TestApp app;
        // The fixture signs in first; the editor loads its model itself, so the test waits until a
        // non-empty user name arrives.
        uploadfixture::signInWithUploadToken(app);
        auto *navigation = new TKNavigationController(new LVViewController);
        app.setRoot(navigation);
        auto *editor = qobject_cast<QOREditInformationController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
        QVERIFY(editor);
        navigation->pushViewController(editor, false);
        QVERIFY(app.waitFor([&] { return editor->dataModel() && !editor->dataModel()->user_name().isEmpty(); }));
        LVInfomationModel *model = editor->dataModel();
        QVERIFY(!model->isModify());
        // Opens one of the editor's rows by section and row, scrolled into view first, with 500 ms
        // to finish the push.
        const auto openRow = [&](int section, int row) {
            editor->tableView()->scrollToRowAtIndexPath(IndexPath(section, row), TableView::ScrollPosition::None, false);
            app.processEvents();
            TableViewCell *cell = editor->tableView()->cellForRowAtIndexPath(IndexPath(section, row));
            QVERIFY(cell);
            QVERIFY(app.tap(cell));
            app.advance(500);
        };

        // Section 0 row 1 is the nickname; the field starts with the loaded name and the editor's
        // label shows the new one after "完成".
        openRow(0, 1);
        auto *nickname = qobject_cast<QORMultiplexController *>(navigation->topViewController());
        QVERIFY(nickname);
        QCOMPARE(nickname->title(), QStringLiteral("昵称"));
        QCOMPARE(nickname->inputTextField()->text(), model->user_name());
        nickname->inputTextField()->clear();
        app.type(nickname->inputTextField(), QStringLiteral("光影阿杰"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        app.advance(500);
        QCOMPARE(navigation->topViewController(), editor);
        QCOMPARE(editor->nickNameLabel()->text(), QStringLiteral("光影阿杰"));
        QVERIFY(model->isModify());

        openRow(0, 3);
        auto *gender = qobject_cast<QORSelectGenderController *>(navigation->topViewController());
        QVERIFY(gender);
        // Gender row 1 stores 1, which the editor's label shows as "男".
        QVERIFY(tapRow(app, gender->tableView(), 1));
        QCOMPARE(navigation->topViewController(), editor);
        QCOMPARE(editor->sexLabel()->text(), QStringLiteral("男"));

        openRow(0, 2);
        auto *identity = qobject_cast<QORIdentifyViewController *>(navigation->topViewController());
        QVERIFY(identity);
        // The row not currently ticked is tapped, since tapping the ticked row would not leave the
        // screen.
        const int other = model->identity() == 1 ? 0 : 1;
        QVERIFY(tapRow(app, identity->tableView(), other));
        QCOMPARE(navigation->topViewController(), editor);
        QCOMPARE(editor->identifyLabel()->text(), other == 1 ? QStringLiteral("摄影爱好者") : QStringLiteral("摄影师"));

        openRow(1, 0);
        auto *area = qobject_cast<QORSelectAreaController *>(navigation->topViewController());
        QVERIFY(area);
        // Province row 17, then town row 2, which must be "深圳" in the bundle's table for the
        // location and label to read "广东 深圳".
        QVERIFY(tapRow(app, area->tableView(), 17));
        auto *towns = qobject_cast<QORSelectTownController *>(navigation->topViewController());
        QVERIFY(towns);
        QVERIFY(tapRow(app, towns->tableView(), 2));
        QCOMPARE(navigation->topViewController(), editor);
        QCOMPARE(model->location(), QStringLiteral("广东 深圳"));
        QCOMPARE(editor->areaLabel()->text(), QStringLiteral("广东 深圳"));

        // The cover header opens the cover editor on the same model.
        const QPoint header = editor->newsView()->mapTo(app.window(), editor->newsView()->rect().center());
        app.press(header);
        app.advance(50);
        app.release(header);
        app.advance(600);
        auto *covers = qobject_cast<QOREditCoverImageController *>(navigation->topViewController());
        QVERIFY(covers);
        // The cover editor gets the model's covers, and the signed-in account must have at least
        // one.
        QCOMPARE(covers->dataSource().size(), model->covers().size());
        QVERIFY(!covers->dataSource().isEmpty());
        QVERIFY(app.tap(QStringLiteral("完成")));
        app.advance(600);
        QCOMPARE(navigation->topViewController(), editor);
    }

    // In the shown profile editor on the phone's own clock, a double click (two clicks 50 ms apart) on a field editor's
    // way back leaves it once: the second click lands on nothing of the profile editor coming back underneath (its
    // "保存" stands where "完成" stood, its rows where the choices stood).
    // The same with the keyboard: Space pressed twice 0.15 s apart on the focused 完成 or choice; the second key comes
    // while the screens change and reaches nothing, so the edits are kept and 返回 still asks to save them.
    void aDoubleClickOnAFieldEditorLeavesItOnce_data()
    {
        QTest::addColumn<int>("row");   // of the profile editor's first section
        QTest::addColumn<bool>("byKey");
        QTest::newRow("nickname, 完成") << 1 << false;
        QTest::newRow("gender, a choice") << 3 << false;
        QTest::newRow("nickname, Space twice on 完成") << 1 << true;
        QTest::newRow("gender, Space twice on a choice") << 3 << true;
    }

    void aDoubleClickOnAFieldEditorLeavesItOnce()
    {
        QFETCH(int, row);
        QFETCH(bool, byKey);
        TestApp app;
        // Real time is used here, so the waits are real waits and both presses arrive on the
        // actual clock.
        app.useRealTime();
        uploadfixture::signInWithUploadToken(app);
        auto *navigation = new TKNavigationController(new LVViewController);
        app.setRoot(navigation);
        auto *editor = qobject_cast<QOREditInformationController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
        QVERIFY(editor);
        navigation->pushViewController(editor, false);
        QVERIFY(app.waitFor([&] { return editor->dataModel() && !editor->dataModel()->user_name().isEmpty(); }));
        TableViewCell *cell = editor->tableView()->cellForRowAtIndexPath(IndexPath(0, row));
        QVERIFY(cell);
        QVERIFY(app.tap(cell));
        // The target is looked for only once the field editor is on top and no screen change is
        // still running.
        QVERIFY(app.waitFor([&] { return navigation->topViewController() != editor && !ScreenChanges::isChanging(); }));
        QWidget *target = nullptr;
        if (auto *nickname = qobject_cast<QORMultiplexController *>(navigation->topViewController())) {
            nickname->inputTextField()->clear();
            app.type(nickname->inputTextField(), QStringLiteral("光影阿杰"));
            target = app.find(QStringLiteral("完成"));
        } else if (auto *gender = qobject_cast<QORSelectGenderController *>(navigation->topViewController())) {
            // Row 1 of the gender list is chosen as the target.
            target = gender->tableView()->cellForRowAtIndexPath(IndexPath(0, 1));
        }
        QVERIFY(target);

        if (byKey) {
            target->setFocus(Qt::OtherFocusReason);
            app.key(Qt::Key_Space);
            QTest::qWait(150);
            app.key(Qt::Key_Space);
        } else {
            app.doubleTap(target, 50);
        }
        // The wait ends once the editor is back on top and settled; the extra half second follows
        // it.
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == editor && !ScreenChanges::isChanging(); }));
        QTest::qWait(500);   // room for what a second click would open or send
        app.processEvents();
        QCOMPARE(navigation->topViewController(), editor);
        QVERIFY(editor->dataModel()->isModify());
        QVERIFY(!app.alert());
        // No save request may have gone out, which shows the second press did not reach the
        // editor's save.
        QCOMPARE(app.requestsTo(QStringLiteral("api/p/user/modify")).size(), qsizetype(0));
        if (byKey) {
            // The editor has the focus itself: a third Space presses nothing of it, and 返回 still asks.
            app.key(Qt::Key_Space);
            QTest::qWait(500);
            QCOMPARE(navigation->topViewController(), editor);
            QVERIFY(!app.alert());
            QVERIFY(app.tap(QStringLiteral("返回")));
            QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
            QCOMPARE(app.alert()->message(), QStringLiteral("您还未保存设置，是否保存?"));
        }
    }

    void theEditorsSeguesReachTheirScreens_data()
    {
        QTest::addColumn<QString>("segue");
        QTest::addColumn<QString>("className");
        QTest::newRow("nickname") << "editToNickName" << "QORMultiplexController";
        QTest::newRow("area") << "editToArea" << "QORSelectAreaController";
        QTest::newRow("gender") << "editToSex" << "QORSelectGenderController";
        QTest::newRow("identity") << "editToIdentity" << "QORIdentifyViewController";
    }

    void theEditorsSeguesReachTheirScreens()
    {
        QFETCH(QString, segue);
        QFETCH(QString, className);
        TestApp app;
        auto *editor = Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation"));
        QVERIFY(editor);
        const StoryboardSegue made = Storyboard::_makeSegue(editor, segue);
        QVERIFY(made.destination);
        QCOMPARE(made.destination->className(), className);
        delete made.destination;
        delete editor;
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, feeding every _data row
// to the slot of the same name.
QTEST_MAIN(TestProfileFieldEditors)
#include "tst_profilefieldeditors.moc"
