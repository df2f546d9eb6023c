// The work form: going on with its checks, saving an edited work, the photo strip and the growing header, text
// templates, leaving, and the play settings with the trial play.

#include "frame/QORDashBorderField.h"
#include "frame/TKNavigationController.h"
#include "platform/imageview.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/window.h"
#include "works/authoring/QORCreateProHeaderView.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QORProEditAuthorityController.h"
#include "works/authoring/QORProSelectTextDesController.h"
#include "works/authoring/QORSelectedAlertView.h"
#include "works/playback/LVPlayingViewController.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <limits>

namespace {

// Stands in for the works list.
class QORProductionsManageController : public ViewController
{
    Q_OBJECT
};

// Drives the work form, pushed from a storyboard with a QORCreateProStorage as its dataStorage
// property, through a TestApp whose test server answers uploads, saves and template lists. Form
// builds each fixture: it signs in with an upload token, lets the test's factory make the work,
// stacks a root, an optional works list and the form, and advances 300 ms. newWork makes a work of
// two library photos, editedWork one with a pid and two server photos sized by imageCellHeight.
// Tests tap through the form and check the model, the screens pushed and the request bodies, with
// the clock advanced by hand unless a test asks for real time.
QString demoUrl(TestApp &app, const QString &name)
{
    return app.server().baseUrl().toString() + QStringLiteral("demo/works/") + name;
}

// A new own work of two library photos, with everything the checks ask for but the title.
QORCreateProStorage::Ptr newWork(const QString &libraryRoot)
{
    auto work = QORCreateProStorage::defaultStorage();
    work->productionType = 1;
    // makeLibrary writes one picture per size under libraryRoot, 400x300 and 300x600, and each
    // becomes a library photo model; stripHeights relies on the second's 1:2 shape.
    for (const PhotoAsset &asset : uploadfixture::makeLibrary(libraryRoot, {QSize(400, 300), QSize(300, 600)}))
        work->contentImages.append(QORCloudPhotoCellModel::initWithALAsset(asset, false));
    // Description and music are set so that goingOn can take one of them away and expect its
    // message; the title is left to be typed.
    work->descriptionText = QStringLiteral("海风");
    work->backgroundMusicUrl = QStringLiteral("https://music.example/sea.mp3");
    return work;
}

// An existing work as the preview hands it over for editing.
QORCreateProStorage::Ptr editedWork(TestApp &app)
{
    // pid, title, category, music, play settings and cover are all set, since the save posts each
    // of them; the cover points at the server's demo a.jpg.
    auto work = QORCreateProStorage::create();
    work->productionType = 3;
    work->pid = QStringLiteral("5001");
    work->productionTitle = QStringLiteral("春日海边");
    work->descriptionText = QStringLiteral("海风吹过的下午");
    work->backgroundMusicUrl = QStringLiteral("https://music.example/sea.mp3");
    work->backgroundMusicId = 7;
    work->userSetCategory = QStringLiteral("1");
    work->cid = 2;
    work->play_mode = 1;
    work->play_adaptive_screen = 1;
    CoverImageInfo cover;
    cover.imageUrl = demoUrl(app, QStringLiteral("a.jpg"));
    work->coverImageInfo = cover;
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")})
        work->contentImages.append(QORCloudPhotoCellModel::initWithImageURLString(demoUrl(app, name), false));
    // One size per photo, in order: 800x600 for a.jpg and 600x900 for b.jpg; the save sends 900 as
    // the last content height.
    work->imageCellHeight = {QSizeF(800, 600), QSizeF(600, 900)};
    return work;
}

// Owns the app and the temporary photo library for the length of a test; form is a QPointer, so it
// reads null once the form has been deleted.
struct Form
{
    TestApp app;
    QTemporaryDir library;
    TKNavigationController *nav = nullptr;
    QPointer<QORCreateProController> form;
    QORCreateProStorage::Ptr work;

    // Manual time moves only when a test advances it; Real lets timers run on the wall clock, for
    // the typing test.
    enum class Time { Manual, Real };

    explicit Form(const std::function<QORCreateProStorage::Ptr(Form &)> &make, const QString &oid = QString(),
                  bool fromWorksList = false, Time time = Time::Manual)
    {
        if (time == Time::Real)
            app.useRealTime();
        // The upload token is in place before make runs, so aSaveThatFails can clear it from
        // inside make to fail the cover upload.
        uploadfixture::signInWithUploadToken(app);
        work = make(*this);
        nav = new TKNavigationController(new ViewController);
        // The works-list controller sits under the form so that leaving can be seen to stop on it.
        if (fromWorksList)
            nav->pushViewController(new QORProductionsManageController, false);
        app.setRoot(nav);
        ViewController *screen =
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditCreatePro"));
        screen->setProperty("dataStorage", QVariant::fromValue(work));
        // oid is set only when not null, so an empty string still reaches the form while QString()
        // leaves it unset; savingAnEditedWork covers both.
        if (!oid.isNull())
            screen->setProperty("oid", oid);
        form = qobject_cast<QORCreateProController *>(screen);
        nav->pushViewController(screen, false);
        // 300 ms lets the form settle on screen before a test looks at it.
        app.advance(300);
    }
    static Form own() { return Form([](Form &f) { return newWork(f.library.path()); }); }

    void typeInto(QWidget *field, const QString &text)
    {
        // Taps first so the field has focus, then types into it.
        app.tap(field);
        app.type(field, text);
    }
    // Taps the tool bar at x.
    void tapToolBar(int x)
    {
        QWidget *bar = form->bottomView();
        // x is in the tool bar's own coordinates, mapped into the window at half its height; the
        // 400 ms lets the screen it opens finish coming in.
        const QPoint at = bar->mapTo(app.window(), QPoint(x, bar->height() / 2));
        app.press(at);
        app.release(at);
        app.advance(400);
    }
    QORSelectedAlertView *dialog()
    {
        // The first visible alert view among the window's children, null when none is visible; the
        // play settings dialog is found this way.
        for (QORSelectedAlertView *view : app.window()->findChildren<QORSelectedAlertView *>())
            if (view->isVisible())
                return view;
        return nullptr;
    }
};

QStringList actionTitles(AlertController *alert)
{
    // Titles in the alert's action order, to compare the buttons offered.
    QStringList titles;
    for (const AlertAction &action : alert->actions())
        titles.append(action.title);
    return titles;
}

} // namespace

class TestWorkForm : public QObject
{
    Q_OBJECT

private slots:
    void aNewWorkLooksLikeANewWork()
    {
        Form f([](Form &form) { return newWork(form.library.path()); });
        // A new work is titled 新建作品, offers 下一步 and a back glyph, has two table sections and shows
        // a creation time in its header.
        QCOMPARE(f.form->title(), QStringLiteral("新建作品"));
        QCOMPARE(f.form->nextButton()->text(), QStringLiteral("下一步"));
        QCOMPARE(f.form->backButton()->text(), QStringLiteral(" ") + QString(QChar(0xE994)));
        QVERIFY(f.form->headerView()->createTimeLabel()->text().startsWith(QStringLiteral("创建于")));
        QCOMPARE(f.form->tableView()->numberOfSections(), 2);
        // The back swipe would leave without the question.
        QVERIFY(!f.nav->interactivePopGestureRecognizer()->isEnabled());
        // Waits until the image view found by its tag in section 0, row 0 has an image, so the
        // screenshot shows the first photo.
        QVERIFY(f.app.waitFor([&] {
            auto *image = ViewTags::viewWithTag(f.form->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)),
                                                QORCreateProController::imageViewTag);
            return image && static_cast<ImageView *>(image)->hasImage();
        }));
        f.app.screenshot(QStringLiteral("workform_new"));
    }

    void goingOn_data()
    {
        // title is typed into the field, none when empty; message is the alert expected, empty
        // when the form goes on.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");   // "never", "set", "cleared"
        QTest::addColumn<bool>("music");
        QTest::addColumn<QString>("message");
        // Rows follow the order of the checks: an empty title is reported although everything else
        // is there.
        QTest::newRow("an empty title") << QString() << "set" << true << "标题不能为空";
        QTest::newRow("a description never set") << "海边" << "never" << true << "您还没有填写文字描述";
        QTest::newRow("no music") << "海边" << "set" << false << "您还没有选择背景音乐";
        QTest::newRow("a description set and cleared passes") << "海边" << "cleared" << true << QString();
        QTest::newRow("everything there") << "海边" << "set" << true << QString();
    }
    void goingOn()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, music);
        QFETCH(QString, message);
        Form f([&](Form &form) {
            auto work = newWork(form.library.path());
            work->descriptionText = description == QLatin1String("never") ? QString() : QStringLiteral("海风");
            if (!music)
                work->backgroundMusicUrl = QString();
            return work;
        });
        QORCreateProHeaderView *header = f.form->headerView();
        if (description == QLatin1String("cleared")) {
            // The model starts empty, then ab is typed and erased: a description that was edited
            // lets the form go on even when it ends empty.
            f.work->descriptionText = QString();
            f.typeInto(header->textView(), QStringLiteral("ab"));
            QTest::keyClick(header->textView(), Qt::Key_Backspace);
            QTest::keyClick(header->textView(), Qt::Key_Backspace);
            QVERIFY(header->textView()->text().isEmpty());
        }
        // The title is still being typed when the button is tapped.
        if (!title.isEmpty())
            f.typeInto(header->titleTextfield(), title);
        QVERIFY(f.app.tap(f.form->nextButton()));
        f.app.advance(400);
        // A failed check shows a 提示 alert with one 知道了 button and keeps the form on top.
        if (!message.isEmpty()) {
            AlertController *alert = f.app.alert();
            QVERIFY(alert);
            QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
            QCOMPARE(alert->message(), message);
            QCOMPARE(actionTitles(alert), QStringList{QStringLiteral("知道了")});
            QVERIFY(alert->tapAction(QStringLiteral("知道了")));
            f.app.advance(400);
            QCOMPARE(f.nav->topViewController(), f.form.data());
            return;
        }
        // Going on pushes the properties screen with the very same storage pointer, and the title
        // typed but never confirmed has reached the model.
        auto *properties = qobject_cast<QORProEditAuthorityController *>(f.nav->topViewController());
        QVERIFY(properties);
        QCOMPARE(properties->storage(), f.work);
        QCOMPARE(f.work->productionTitle, title);
    }

    void savingAnEditedWork_data()
    {
        // oid is the form's order id property; among these rows only 1 switches the save to the
        // recreate path, while null, empty, non-numeric and 0 all modify.
        QTest::addColumn<QString>("oid");
        QTest::addColumn<QString>("path");
        const QString modify = QStringLiteral("api/p/user/work/modify");
        QTest::newRow("no order id") << QString() << modify;
        QTest::newRow("an empty order id") << "" << modify;
        QTest::newRow("an order id that is no number") << "abc" << modify;
        QTest::newRow("order id 0") << "0" << modify;
        QTest::newRow("order id 1 makes the order's work again") << "1" << "api/p/user/order/work/recreate/v2";
    }
    void savingAnEditedWork()
    {
        QFETCH(QString, oid);
        QFETCH(QString, path);
        Form f([](Form &form) { return editedWork(form.app); }, oid);
        QCOMPARE(f.form->title(), QStringLiteral("编辑作品"));
        QCOMPARE(f.form->backButton()->text(), QStringLiteral("  取消"));
        QVERIFY(f.app.waitFor([&] { return f.form->headerView()->titleTextfield()->text() == f.work->productionTitle; }));
        // The reply's text is what the form toasts on success.
        f.app.server().queueReply(path, StandinReply::success(QStringLiteral("修改成功")));
        QVariantMap posted;
        QObject observer;
        // The form posts modifyWorkSuccess; its userInfo is kept to check the pid's type and
        // value.
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("modifyWorkSuccess"),
                                                        [&](const Notification &n) { posted = n.userInfo; });
        QVERIFY(f.app.tap(QStringLiteral("完成")));
        QVERIFY(f.app.waitFor([&] { return f.app.toast() == QStringLiteral("修改成功"); }));
        const QList<StandinRequest> sent = f.app.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json.toObject();
        QStringList keys = body.keys();
        keys.sort();
        // The body holds exactly these ten keys, sorted to compare.
        QCOMPARE(keys, (QStringList{"bg_music_id", "bg_music_url", "cid", "content", "cover_url", "id", "play_adaptive_screen",
                                    "play_mode", "title", "user_set_category"}));
        QCOMPARE(body.value("cover_url").toString(), f.work->coverImageInfo->imageUrl);
        // Two photos give three content entries; the third carries the second photo's height, 900,
        // from imageCellHeight.
        QCOMPARE(body.value("content").toArray().size(), 3);
        QCOMPARE(body.value("content").toArray().at(2).toObject().value("height").toDouble(), 900.0);
        // The other save path must not have been asked as well.
        const QString other = path.contains(QLatin1String("recreate")) ? QStringLiteral("api/p/user/work/modify")
                                                                        : QStringLiteral("api/p/user/order/work/recreate/v2");
        QVERIFY(f.app.requestsTo(other).isEmpty());
        // The pid goes out as a qint64 5001, not as the model's string.
        QCOMPARE(posted.value("pid").typeId(), QMetaType::LongLong);
        QCOMPARE(posted.value("pid").toLongLong(), 5001);
        f.app.advance(600);
        // A successful save takes the form off the top.
        QVERIFY(f.nav->topViewController() != f.form.data());
    }

    void aNewCoverIsUploadedFirst()
    {
        // With no URL but a local image, the cover is uploaded before the save, which then posts
        // the uploaded http URL as cover_url; the wait allows 15 s for both.
        Form f([](Form &form) {
            auto work = editedWork(form.app);
            work->coverImageInfo->imageUrl.clear();
            work->coverImageInfo->image = uploadfixture::picture(QSize(320, 190), QColor(60, 120, 200));
            return work;
        });
        f.app.server().queueReply(QStringLiteral("api/p/user/work/modify"), StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(f.app.tap(QStringLiteral("完成")));
        QVERIFY2(f.app.waitFor([&] { return f.app.toast() == QStringLiteral("修改成功"); }, 15000), qPrintable(f.app.toast()));
        const QString cover = f.app.server().lastRequestTo(QStringLiteral("api/p/user/work/modify"))
                                  .json.toObject().value("cover_url").toString();
        QVERIFY(!cover.isEmpty());
        QVERIFY(cover.startsWith(QStringLiteral("http")));
        // The model keeps its local cover: a later save would upload it again rather than lose it.
        QVERIFY(f.work->coverImageInfo->imageUrl.isEmpty());
    }

    void theDemoKeepsASavedWork()
    {
        // With no reply queued, the test server handles the save itself and keeps the new title
        // under id 1001 in its works store.
        Form f([](Form &form) {
            auto work = editedWork(form.app);
            work->pid = QStringLiteral("1001");
            work->productionTitle = QStringLiteral("西溪的初冬");
            return work;
        });
        QVERIFY(f.app.tap(QStringLiteral("完成")));
        QVERIFY2(f.app.waitFor([&] { return f.app.toast() == QStringLiteral("修改成功"); }), qPrintable(f.app.toast()));
        QString stored;
        for (const QJsonValue &work : f.app.server().store().list(QStringLiteral("works"), QStringLiteral("works")))
            if (work.toObject().value("id").toInteger() == 1001)
                stored = work.toObject().value("title").toString();
        QCOMPARE(stored, QStringLiteral("西溪的初冬"));
    }

    void aSaveThatFails_data()
    {
        // failure picks what goes wrong and sent says whether the modify request went out; the
        // three failures before any request share one toast.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the server refuses") << "refused" << "作品不存在" << true;
        QTest::newRow("the network fails") << "network" << "修改失败,网络不给力" << true;
        QTest::newRow("the new cover cannot be uploaded") << "cover" << "修改失败,请稍后再试" << false;
        QTest::newRow("no cover URL at all") << "nocover" << "修改失败,请稍后再试" << false;
        QTest::newRow("no work id") << "noid" << "修改失败,请稍后再试" << false;
    }
    void aSaveThatFails()
    {
        QFETCH(QString, failure);
        QFETCH(QString, toast);
        QFETCH(bool, sent);
        Form f([&](Form &form) {
            auto work = editedWork(form.app);
            if (failure == QLatin1String("cover")) {
                work->coverImageInfo->imageUrl.clear();
                work->coverImageInfo->image = uploadfixture::picture(QSize(320, 190), Qt::darkGreen);
                // An empty upload token makes the cover upload fail, so no save is sent.
                uploadfixture::setUploadToken(QString());
            } else if (failure == QLatin1String("nocover")) {
                work->coverImageInfo.reset();
            } else if (failure == QLatin1String("noid")) {
                work->pid = QVariant();
            }
            return work;
        });
        const QString path = QStringLiteral("api/p/user/work/modify");
        if (failure == QLatin1String("refused"))
            f.app.server().queueReply(path, StandinReply::failure(QStringLiteral("作品不存在")));
        else if (failure == QLatin1String("network"))
            f.app.server().queueReply(path, StandinReply::dropped(StandinReply::DropPoint::BeforeAnyByte));
        // Copies taken before the tap: a failed save must leave title, photos and cover as they
        // were.
        const QString title = f.work->productionTitle;
        const auto cover = f.work->coverImageInfo;
        const auto photos = f.work->contentImages;
        QVERIFY(f.app.tap(QStringLiteral("完成")));
        QVERIFY(f.app.waitFor([&] { return f.app.toast() == toast; }, 15000));
        QCOMPARE(f.app.requestsTo(path).size(), sent ? 1 : 0);
        f.app.advance(600);
        // After any failure the form stays on top.
        QCOMPARE(f.nav->topViewController(), f.form.data());
        QCOMPARE(f.work->productionTitle, title);
        QCOMPARE(f.work->contentImages, photos);
        QCOMPARE(f.work->coverImageInfo.has_value(), cover.has_value());
        if (cover)
            QCOMPARE(f.work->coverImageInfo->imageUrl, cover->imageUrl);
    }

    void stripHeights_data()
    {
        // sizes becomes imageCellHeight for a work of two library photos and one server photo;
        // index is the section whose single row is measured.
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("height");
        // Photos scale to 375 points wide: 800x600 gives 375*600/800 = 281.25.
        QTest::newRow("in proportion to the screen") << QList<QSizeF>{QSizeF(800, 600)} << 0 << qreal(281.25);
        QTest::newRow("a side of 0 gives 280") << QList<QSizeF>{QSizeF(0, 600)} << 0 << qreal(280);
        // Index 1 is the 300x600 library photo, measured from its file: 375*600/300 = 750.
        QTest::newRow("a size list too short uses the library photo") << QList<QSizeF>{QSizeF(800, 600)} << 1
                                                                     << qreal(750);
        // The server photo at index 2 has no size in the list, so it takes 280.
        QTest::newRow("a server photo past the sizes gives 280") << QList<QSizeF>{QSizeF(800, 600)} << 2 << qreal(280);
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("an infinite height gives 280") << QList<QSizeF>{QSizeF(800, inf)} << 0 << qreal(280);
        QTest::newRow("an infinite width gives 280") << QList<QSizeF>{QSizeF(inf, 600)} << 0 << qreal(280);
        QTest::newRow("a NaN side gives 280") << QList<QSizeF>{QSizeF(nan, 600)} << 0 << qreal(280);
        QTest::newRow("a negative side gives 280") << QList<QSizeF>{QSizeF(-800, 600)} << 0 << qreal(280);
        // Tall shapes stop at 3750, ten times the 375 width, where 375*100000 would be 37.5
        // million.
        QTest::newRow("a 1:100000 photo is ten screens tall") << QList<QSizeF>{QSizeF(1, 100000)} << 0 << qreal(3750);
        QTest::newRow("a 1e300 height is ten screens tall") << QList<QSizeF>{QSizeF(800, 1e300)} << 0 << qreal(3750);
        // 375/100000 is below 1 and is raised to the 1-point floor.
        QTest::newRow("a 100000:1 photo is a point tall") << QList<QSizeF>{QSizeF(100000, 1)} << 0 << qreal(1);
    }
    void stripHeights()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(int, index);
        QFETCH(qreal, height);
        Form f([&](Form &form) {
            auto work = newWork(form.library.path());
            work->contentImages.append(QORCloudPhotoCellModel::initWithImageURLString(demoUrl(form.app, "a.jpg"), false));
            work->imageCellHeight = sizes;
            return work;
        });
        // Each photo is its own section with one row.
        QCOMPARE(f.form->tableView()->rectForRowAtIndexPath(IndexPath(index, 0)).height(), height);
        // A 3-point gap between photos.
        const QRectF first = f.form->tableView()->rectForRowAtIndexPath(IndexPath(0, 0));
        // Measured between sections 0 and 1 whatever row is under test.
        const QRectF second = f.form->tableView()->rectForRowAtIndexPath(IndexPath(1, 0));
        QVERIFY(qAbs(second.top() - first.bottom() - 3.1) < 0.01);
    }

    void theHeaderGrowsWithTheDescription()
    {
        Form f([](Form &form) { return editedWork(form.app); });
        QORCreateProHeaderView *header = f.form->headerView();
        // Waits for the header to show the description, then 400 ms more so its height has settled
        // before it is read.
        QVERIFY(f.app.waitFor([&] { return header->textView()->text() == f.work->descriptionText; }));
        f.app.advance(400);
        const int headerBefore = header->height();
        header->textView()->ensurePolished();
        // The highlight color is read after polishing, once the style has applied its palette.
        QCOMPARE(header->textView()->palette().color(QPalette::Highlight), QColor(246, 98, 72));
        const qreal rowBefore = f.form->tableView()->rectForRowAtIndexPath(IndexPath(0, 0)).top();
        f.app.tap(header->textView());
        for (const QString &line : {QStringLiteral("第二行"), QStringLiteral("第三行"), QStringLiteral("第四行")}) {
            // Return plus a line, three times, adds three lines, enough to grow the header.
            QTest::keyClick(header->textView(), Qt::Key_Return);
            f.app.type(header->textView(), line);
        }
        f.app.advance(400);
        QVERIFY(header->height() > headerBefore);
        // The header ends at its bottom view: geometry().bottom() is the last pixel row, hence the
        // +1.
        QCOMPARE(header->height(), header->bottomView()->geometry().bottom() + 1);
        // The grown header pushes the first photo row down.
        QVERIFY(f.form->tableView()->rectForRowAtIndexPath(IndexPath(0, 0)).top() > rowBefore);
        // "自动生成" sits below the text while it is edited.
        QVERIFY(header->autoGenerateButton()->y() > header->textView()->geometry().bottom());
        // Straight below its resting place: 20 points in from the right edge.
        QVERIFY(qAbs(header->autoGenerateButton()->geometry().right() + 1 - (header->bottomView()->width() - 20)) <= 1);
        // The screenshot waits for the table to carry the header and for its cover image to load.
        QVERIFY(f.app.waitFor([&] {
            return f.form->tableView()->tableHeaderView() && header->postImageView()->hasImage();
        }));
        f.app.screenshot(QStringLiteral("workform_edited_grown"));
    }

    void aTemplateFillsTheDescription()
    {
        Form f([](Form &form) {
            auto work = newWork(form.library.path());
            work->descriptionText = QString();
            return work;
        });
        // 自动生成 opens the template chooser, whose list comes from the server.
        QVERIFY(f.app.tap(QStringLiteral("自动生成")));
        f.app.advance(500);
        auto *chooser = qobject_cast<QORProSelectTextDesController *>(f.app.topViewController());
        QVERIFY(chooser);
        QVERIFY(f.app.waitFor([&] { return !chooser->dataSource().isEmpty(); }));
        const QORTextTemplateModel chosen = chooser->dataSource().first();
        TableViewCell *cell = chooser->tableView()->cellForRowAtIndexPath(IndexPath(0, 0));
        QVERIFY(f.app.tap(cell));
        f.app.advance(600);
        // Choosing a template sets the model's text and template id and shows the text in the
        // header.
        QCOMPARE(f.work->descriptionText, chosen.content);
        QCOMPARE(f.work->text_temp_id, chosen.ID);
        QCOMPARE(f.form->headerView()->textView()->text(), chosen.content);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("fromWorksList");
        QTest::newRow("back to the works list") << true;
        QTest::newRow("back to the root") << false;
    }
    void leaving()
    {
        QFETCH(bool, fromWorksList);
        // Leaving asks 退出此次编辑？ with 取消 and 确认; 取消 keeps the form, 确认 pops it to whatever lies
        // below.
        Form f([](Form &form) { return newWork(form.library.path()); }, QString(), fromWorksList);
        QVERIFY(f.app.tap(f.form->backButton()));
        f.app.advance(300);
        QVERIFY(f.app.alert());
        QCOMPARE(f.app.alert()->message(), QStringLiteral("退出此次编辑？"));
        QCOMPARE(actionTitles(f.app.alert()), (QStringList{QStringLiteral("取消"), QStringLiteral("确认")}));
        QVERIFY(f.app.alert()->tapAction(QStringLiteral("取消")));
        f.app.advance(500);
        QCOMPARE(f.nav->topViewController(), f.form.data());
        QVERIFY(f.app.tap(f.form->backButton()));
        f.app.advance(300);
        QVERIFY(f.app.alert()->tapAction(QStringLiteral("确认")));
        f.app.advance(800);
        // Two controllers remain with the works list below, one with only the root.
        QCOMPARE(f.nav->viewControllers().size(), fromWorksList ? 2 : 1);
    }

    void theToolBarByThirds()
    {
        Form f([](Form &form) { return newWork(form.library.path()); });
        // x 40, 187 and 330 reach the bar's left, middle and right items: a screen given the same
        // work, the play settings dialog, and the photo editor.
        f.tapToolBar(40);
        QCOMPARE(f.nav->topViewController()->property("dataStorage").value<QORCreateProStorage::Ptr>(), f.work);
        f.nav->popViewController(false);
        f.app.advance(300);
        f.tapToolBar(187);
        QVERIFY(f.dialog());
        f.app.screenshot(QStringLiteral("workform_playsettings"));
        QVERIFY(f.app.tap(QStringLiteral("确定")));
        f.app.advance(500);
        f.tapToolBar(330);
        // Checked by class name alone.
        QCOMPARE(QLatin1String(f.app.topViewController()->metaObject()->className()),
                 QLatin1String("QORModifyProImageController"));
    }

    // A description still being typed when 修改图片 opens is kept once the photos come back with 完成: the editor works
    // on a copy of the work, which must hold it.
    void aDescriptionBeingTypedSurvivesModifyingThePhotos()
    {
        Form f([](Form &form) { return newWork(form.library.path()); });
        QWidget *description = f.form->headerView()->textView();
        f.typeInto(description, QStringLiteral("海边的黄昏"));
        QVERIFY(description->hasFocus());
        f.tapToolBar(330);
        // Waits out the push before tapping the editor's 完成.
        QVERIFY(f.app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        QVERIFY(f.app.tap(QStringLiteral("完成")));
        QVERIFY(f.app.waitFor([&] {
            // Time is manual, so each poll advances 50 ms for the pop to complete.
            f.app.advance(50);
            return f.app.topViewController() == f.form.data() && !ScreenChanges::isChanging();
        }));
        const QORCreateProStorage::Ptr now = f.form->dataStorage();
        QCOMPARE(f.form->headerView()->textView()->text(), QStringLiteral("海边的黄昏"));
        // The model is checked only when the form has a storage to read.
        if (now)
            QCOMPARE(now->descriptionText, QStringLiteral("海边的黄昏"));
    }

    // What is typed as the form comes back from 修改图片 lands whole and goes on with the work: the form fills its
    // fields from the work again a moment after the editor hands it back, just as the keys typed since 完成 reach it.
    void keysTypedAsThePhotosComeBack_data()
    {
        QTest::addColumn<bool>("byKeyboard");   // 完成 by Tab and Space, else by a click
        QTest::addColumn<QString>("field");     // the field Tab reaches: "title" (once) or "description" (twice)
        QTest::addColumn<int>("msPerKey");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // Tab selects the title's text, so that the keys replace it; the description takes them at its end.
        QTest::newRow("clicked, the title at once") << false << "title" << 0 << "K9" << "Sea";
        QTest::newRow("clicked, the title a key every 12 ms") << false << "title" << 12 << "K9" << "Sea";
        QTest::newRow("Tab and Space, the title at once") << true << "title" << 0 << "K9" << "Sea";
        QTest::newRow("Tab and Space, the title a key every 12 ms") << true << "title" << 12 << "K9" << "Sea";
        QTest::newRow("clicked, the description at once") << false << "description" << 0 << "ABC" << "SeaK9";
        QTest::newRow("Tab and Space, the description a key every 12 ms")
            << true << "description" << 12 << "ABC" << "SeaK9";
    }
    void keysTypedAsThePhotosComeBack()
    {
        QFETCH(bool, byKeyboard);
        QFETCH(QString, field);
        QFETCH(int, msPerKey);
        QFETCH(QString, title);
        QFETCH(QString, description);
        // Real time, so the form's refill and the typed keys race as they would for a user.
        Form f([](Form &form) { return newWork(form.library.path()); }, QString(), false, Form::Time::Real);
        QORCreateProHeaderView *header = f.form->headerView();
        TextField *titleField = header->titleTextfield();
        GVTextView *descriptionView = header->textView();
        // ABC and Sea are what the form holds before the photo editor opens.
        f.typeInto(titleField, QStringLiteral("ABC"));
        f.typeInto(descriptionView, QStringLiteral("Sea"));
        f.tapToolBar(330);
        QVERIFY(f.app.waitFor([&] {
            return f.app.topViewController() != f.form.data() && !ScreenChanges::isChanging();
        }));
        QWidget *done = f.app.find(QStringLiteral("完成"));
        QVERIFY(done);
        if (byKeyboard) {
            // Tabs at most 20 times until 完成 has focus, then presses it with Space.
            for (int i = 0; i < 20 && QApplication::focusWidget() != done; ++i)
                f.app.key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), done);
            f.app.key(Qt::Key_Space);
        } else {
            QVERIFY(f.app.tap(done));
        }
        // At once: the editor makes the photos ready, then the form comes back and takes what was typed meanwhile.
        f.app.key(Qt::Key_Tab);
        if (field == QLatin1String("description"))
            f.app.key(Qt::Key_Tab);
        // typeKeys sends K9 with msPerKey between keys; 0 sends both at once.
        f.app.typeKeys(QStringLiteral("K9"), msPerKey);
        // The form fills itself again 0.05 s after the photos came back, while it slides back in.
        QVERIFY(f.app.waitFor([&] {
            return f.app.topViewController() == f.form.data() && !ScreenChanges::isChanging();
        }));
        // Focus stays in the field Tab reached: the refill neither moves it nor undoes the keys.
        QCOMPARE(QApplication::focusWidget(), field == QLatin1String("title") ? static_cast<QWidget *>(titleField)
                                                                              : descriptionView);
        QCOMPARE(titleField->text(), title);
        QCOMPARE(descriptionView->text(), description);
        f.app.screenshot(QStringLiteral("workform_typed_as_the_photos_come_back"));

        // The work that goes on holds what the form shows.
        QVERIFY(f.app.tap(f.form->nextButton()));
        QVERIFY(f.app.waitFor([&] {
            return qobject_cast<QORProEditAuthorityController *>(f.nav->topViewController())
                   && !ScreenChanges::isChanging();
        }));
        // The properties screen got the form's current storage, which holds the typed title and
        // description.
        const QORCreateProStorage::Ptr gone =
            qobject_cast<QORProEditAuthorityController *>(f.nav->topViewController())->storage();
        QCOMPARE(gone, f.form->dataStorage());
        QCOMPARE(gone->productionTitle, title);
        QCOMPARE(gone->descriptionText, description);
    }

    void playSettings()
    {
        // With play_mode and play_adaptive_screen both 0, the dialog opens on choice 0 with fill
        // screen on.
        Form f([](Form &form) {
            auto work = newWork(form.library.path());
            work->play_mode = 0;
            work->play_adaptive_screen = 0;
            return work;
        });
        f.tapToolBar(187);
        QORSelectedAlertView *dialog = f.dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->defaultSelect(), 0);
        QVERIFY(dialog->fillScreenSize());
        // Landscape and fit, confirmed: only the model changes.
        QVERIFY(f.app.tap(dialog->leftButton()));
        QVERIFY(f.app.tap(dialog->adaptScreenButton()));
        QVERIFY(f.app.tap(QStringLiteral("确定")));
        f.app.advance(600);
        // leftButton sets play_mode 1 and adaptScreenButton sets play_adaptive_screen 1, with the
        // form still on top.
        QCOMPARE(f.work->play_mode, 1);
        QCOMPARE(f.work->play_adaptive_screen, 1);
        QCOMPARE(f.app.topViewController(), f.form.data());

        // A trial play: the player gets the settings, and the dialog comes back when it closes.
        f.tapToolBar(187);
        QVERIFY(f.app.tap(QStringLiteral("试播")));
        f.app.advance(600);
        QPointer<LVPlayingViewController> player = qobject_cast<LVPlayingViewController *>(f.app.topViewController());
        QVERIFY(player);
        // The player is handed kOrientation 1, playingType 0 and no adaptScreenSize, with the
        // work's music and the form's selected images as slides.
        QCOMPARE(player->kOrientation, 1u);
        QCOMPARE(player->playingType, 0u);
        QVERIFY(!player->adaptScreenSize);
        QCOMPARE(player->back_music_url_string, f.work->backgroundMusicUrl);
        QCOMPARE(player->slides, f.form->selectedImageArray());
        // The dismiss callback is copied first, since the player is dismissed before the callback
        // is run here.
        const std::function<void()> closed = player->playingControllerDismiss;
        QVERIFY(closed);
        player->dismissViewController(false);
        f.app.advance(300);
        closed();
        f.app.advance(400);
        // Running it brings the play settings dialog back.
        QVERIFY(f.dialog());
    }

    // The trial player closes with Escape as with its "^", and the play settings come back.
    void theTrialPlayerClosesWithEscape()
    {
        Form f([](Form &form) { return newWork(form.library.path()); });
        f.tapToolBar(187);
        QVERIFY(f.app.tap(QStringLiteral("试播")));
        f.app.advance(600);
        QPointer<LVPlayingViewController> player = qobject_cast<LVPlayingViewController *>(f.app.topViewController());
        QVERIFY(player);
        // Escape after a Tab still closes the player.
        f.app.key(Qt::Key_Tab);
        f.app.key(Qt::Key_Escape);
        f.app.advance(600);
        // player is a QPointer, null once the player has been deleted.
        QVERIFY(f.app.waitFor([&] { return !player; }));
        QVERIFY(f.dialog());
    }

    void aTrialWithoutMusic()
    {
        Form f([](Form &form) {
            auto work = newWork(form.library.path());
            work->backgroundMusicUrl = QString();
            return work;
        });
        f.tapToolBar(187);
        QVERIFY(f.app.tap(QStringLiteral("试播")));
        // At 100 ms the toast asks for music and no player opens: the form stays on top.
        f.app.advance(100);
        QCOMPARE(f.app.toast(), QStringLiteral("选择一首背景音乐效果更好哦"));
        f.app.advance(600);
        QCOMPARE(f.app.topViewController(), f.form.data());
    }
};

QTEST_MAIN(TestWorkForm)
#include "tst_workform.moc"
