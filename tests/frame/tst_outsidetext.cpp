// Text from the server, a customer or a photographer is shown as the characters it holds: a name or a reason that
// looks like markup draws no picture, no bold and no giant letters, on every screen that shows such text. Every label
// of those screens is walked: none is left to Qt's automatic format, and a label that draws its own rich text holds
// the outside text only escaped.
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "orders/LVCancelReasonView.h"
#include "orders/LVCustomerModel.h"
#include "orders/LVCustomerInformationView.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/QORCustomerCell.h"
#include "orders/QORCustomerDetailsController.h"
#include "orders/QORCustomerInfoView.h"
#include "orders/QORCustomerManagementController.h"
#include "orders/QOREvaluationTableViewCell.h"
#include "orders/QOREvaluationViewController.h"
#include "platform/modelmapper.h"
#include "platform/musicplayer.h"
#include "platform/photolibrary.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "profile/QORHomePageController.h"
#include "profile/QORHomePageTopView.h"
#include "testapp.h"
#include "workbench/LVThumbTableViewCell.h"
#include "workbench/LVThumbTableViewController.h"
#include "works/authoring/QORCloudPhotoCellModel.h"
#include "works/library/QORProManageCollectionViewCell.h"
#include "works/library/QORPreviewProTextCell.h"
#include "works/library/QORProPreviewController.h"
#include "works/library/QORProductionsManageController.h"
#include "works/playback/LVPlaySliderModel.h"
#include "works/playback/LVPlayingViewController.h"
#include "works/playback/QORPlaySlideView.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>

namespace {

// What a hostile server or customer sends as a name, a title or a reason.
const QString kMarkup = QStringLiteral("<b>x</b><img src=/tmp/lumvane-outside.png>");

// Registers a session user with id 10001, the same id that work() puts in user_id and the player
// case puts in its model. cleanup() clears this user after each test function.
void signIn()
{
    LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
}

// The characters a label puts on screen: its text as it is, or what its rich text reads as.
QString shownText(const QLabel *label)
{
    // Applies the same rule QLabel uses to pick a format. Any other format counts as not rich, so
    // its text is compared as it stands. Example: an AutoText label given kMarkup starts with a
    // tag, so it is parsed and reads only "x". It then no longer contains kMarkup and is not
    // counted as showing it.
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    // Parsing turns entities back into characters. A RichText label holding the markup escaped as
    // "&lt;b&gt;…" therefore reads as the literal markup and passes.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Every label of the window, of its overlays, and of the stages the named labels are drawn on (the player's panel
// lives on a stage of its own).
QList<QLabel *> labelsOf(TestApp &app, const QList<QLabel *> &named)
{
    // Starts from the window and its overlays. Each named label's top-level window is added when
    // it is not already there. Null labels, from a case that found nothing, are skipped.
    QList<QWidget *> roots{app.window()};
    roots += app.window()->overlays();
    for (QLabel *label : named)
        if (label && !roots.contains(label->window()))
            roots << label->window();
    // A label reachable from more than one root, for example through an overlay inside the window,
    // is kept only once.
    QList<QLabel *> labels;
    for (QWidget *root : roots)
        for (QLabel *label : root->findChildren<QLabel *>())
            if (!labels.contains(label))
                labels << label;
    return labels;
}

// Waits until `count` labels on screen show the markup as characters.
QList<QLabel *> showingTheMarkup(TestApp &app, const QList<QLabel *> &named, int count)
{
    // The list is rebuilt from empty on every pass of the wait. The list handed back is the one
    // from the last pass, and the caller compares its size with count.
    QList<QLabel *> showing;
    app.waitFor([&] {
        showing.clear();
        for (QLabel *label : labelsOf(app, named))
            if (label->isVisible() && shownText(label).contains(kMarkup))
                showing << label;
        // Only visible labels count. isVisible() is false while any ancestor is hidden, so a label
        // on a page pushed underneath another is not counted.
        return showing.size() >= count;
    });
    return showing;
}

// Gives the pushed page a controller beneath it, titled with the given text, and makes the
// navigation controller the app's root. The two controllers are handed over with new and not
// deleted here.
TKNavigationController *stackOver(TestApp &app, const QString &title)
{
    auto *below = new LVViewController;
    below->setTitle(title);
    auto *navigation = new TKNavigationController(below);
    app.setRoot(navigation);
    return navigation;
}

// Every free-text field of the order holds the markup. The id matches the "2018" that openOrder
// asks for and the ID it then waits on.
QJsonObject order(qint64 state)
{
    return {{"id", 2018},
            {"state", state},
            {"execute_time", "2024-05-10T06:00:00.000+0800"},
            {"execute_address", kMarkup},
            {"series_name", kMarkup},
            {"price", 6999},
            {"deposit", 500},
            {"cancel_reason", kMarkup},
            {"wxCustomer", QJsonObject{{"nickname", kMarkup}}},
            {"customer", QJsonObject{{"name", kMarkup}, {"phone", "13571234560"}}}};
}

// The reply is queued before the page exists, so the details request the page makes finds it
// waiting. The state picks which parts of the page are built. Each case then finds its view by
// type.
void openOrder(TestApp &app, qint64 state)
{
    signIn();
    app.server().queueReply("api/p/user/order/details", StandinReply::success(QJsonArray{order(state)}));
    auto *details = new LVOrderDetailsViewController;
    details->setOrderID("2018");
    stackOver(app, "订单")->pushViewController(details, false);
    // Waits until the reply has reached the page's model and its header has stopped refreshing, so
    // the labels hold the order's texts and are no longer changing.
    app.waitFor([&] { return details->insideModel().ID == 2018 && !details->header()->isRefreshing(); });
}

// The id varies, so the customer list case gets two distinct rows. Name, address and nickname
// carry the markup.
QJsonObject customer(qint64 id)
{
    return {{"id", id},
            {"name", kMarkup},
            {"phone", "13800138000"},
            {"address", kMarkup},
            {"createdAt", "2024-03-02T10:00:00.000+0800"},
            {"wxCustomer", QJsonObject{{"nickname", kMarkup}}}};
}

// The title and the photographer's user_name carry the markup. createdAt supplies the "2024-05-10"
// date that textCell() and the by-line checks look for.
QJsonObject work(qint64 id)
{
    return {{"id", id},
            {"user_id", 10001},
            {"title", kMarkup},
            {"createdAt", "2024-05-10T16:30:00.000+0800"},
            {"view_auth", 1},
            {"user_set_category", 1},
            {"isVerify", 2},
            {"read_count", 3},
            {"photographer", QJsonObject{{"user_name", kMarkup}, {"avatar_url", QJsonValue::Null}}}};
}

// The author name is a parameter so the by-line test can vary it. The title and the text content
// stay markup in every call. The reply is built with an explicit status and datas array rather
// than through StandinReply::success.
void openPreview(TestApp &app, const QString &userName)
{
    signIn();
    QJsonObject w = work(1001);
    w.insert("content", QJsonArray{QJsonObject{{"type", "text"}, {"content", kMarkup}}});
    w.insert("author", QJsonObject{{"user_name", userName}, {"avatar_url", ""}});
    w.insert("favor_count", 2);
    w.insert("is_read_statistics", 0);
    app.server().queueReply("api/p/work/p/details",
                            StandinReply::json(QJsonObject{{"status", "success"}, {"datas", QJsonArray{w}}}));
    // The storyboard yields the controller by name. qobject_cast is null if the scene holds
    // another type.
    auto *preview = qobject_cast<QORProPreviewController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("QORProPreviewController")));
    preview->setPid("1001");
    preview->setIsVerify(2);
    preview->setIsOrder_or_pro_Page(true);
    stackOver(app, "作品管理")->pushViewController(preview, false);
}

// Waits for the first text cell whose subtitle already carries the work's date, which shows the
// reply has been applied. If none appears, the last value found is handed back, possibly null, and
// the callers check for it.
QORPreviewProTextCell *textCell(TestApp &app)
{
    QORPreviewProTextCell *cell = nullptr;
    app.waitFor([&] {
        const auto cells = app.window()->findChildren<QORPreviewProTextCell *>();
        cell = cells.isEmpty() ? nullptr : cells.first();
        return cell && cell->subTitleLabel()->text().contains(QStringLiteral("2024-05-10"));
    });
    return cell;
}

// One screen fed markup in its texts, and the labels that must show it as characters.
struct Case
{
    const char *name;
    // Lower bound passed to showingTheMarkup as its count. More visible labels may show the
    // markup; only this many are required.
    int showing;   // labels that show the markup at least
    std::function<QList<QLabel *>(TestApp &)> open;
};

// Built once and kept for the process, so the index stored in each data row picks the same case in
// the test function.
const QList<Case> &cases()
{
    static const QList<Case> all{
        {"order details: cancel reason", 1,
         [](TestApp &app) -> QList<QLabel *> {
             openOrder(app, 3101);
             auto *view = app.window()->findChild<LVCancelReasonView *>();
             return {view ? view->cancelReasonLabel() : nullptr};
         }},
        {"order details: customer box", 1,
         [](TestApp &app) -> QList<QLabel *> {
             openOrder(app, 3003);
             auto *view = app.window()->findChild<LVCustomerInformationView *>();
             return {view ? view->userNameLabel() : nullptr};
         }},
        {"customer list", 2,
         [](TestApp &app) -> QList<QLabel *> {
             signIn();
             app.server().queueReply("api/p/user/customer/list",
                                     StandinReply::success(QJsonArray{customer(1), customer(2)}));
             // The customer list is the root of its own navigation controller, with no page
             // beneath it.
             auto *list = qobject_cast<QORCustomerManagementController *>(
                 Storyboard::instantiate("QORCustomerManagement", "customerManagementVC"));
             app.setRoot(new TKNavigationController(list));
             // Waits for both rows, then processes events so the table lays out and creates the
             // visible cells before one is asked for.
             app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 2; });
             app.processEvents();
             // Only the first row's cell is named. The second row's label is found by the label
             // walk and counts toward the two required.
             auto *cell = qobject_cast<QORCustomerCell *>(list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
             return {cell ? cell->nameLabel() : nullptr};
         }},
        {"customer card", 1,
         [](TestApp &app) -> QList<QLabel *> {
             signIn();
             app.server().queueReply("api/p/user/customer/order/detail", StandinReply::success(QJsonArray{}));
             auto *page = new QORCustomerDetailsController;
             page->setModel(ModelMapper::map<LVCustomerModel>(customer(1)));
             // The page title is markup too, so the navigation bar's title label is also checked
             // by the label walk.
             page->setTitle(kMarkup);
             stackOver(app, "客户管理")->pushViewController(page, false);
             app.processEvents();
             // Unlike the other cases, the label is taken without a null guard on the page's info
             // view.
             return {page->infoView()->nameLabel()};
         }},
        {"evaluations", 2,
         [](TestApp &app) -> QList<QLabel *> {
             signIn();
             // The review text and the customer nickname carry the markup. The row's cell names
             // only the nickname label, and the review text must also show for the count of two.
             const QJsonObject review{{"id", 1},
                                      {"customer_evaluate", kMarkup},
                                      {"customer_evaluate_star", 5},
                                      {"customer_op_time", "2024-05-10T08:00:00.000+0800"},
                                      {"customer", QJsonObject{{"id", 101}, {"nickname", kMarkup}}},
                                      {"work_info", QJsonObject{{"id", 7}, {"cover_url", ""}}}};
             app.server().queueReply("api/p/user/order/evaluation/list", StandinReply::success(QJsonArray{review}));
             auto *reviews = new QOREvaluationViewController;
             stackOver(app, "工作台")->pushViewController(reviews, false);
             app.waitFor([&] { return reviews->tableView()->numberOfRowsInSection(0) == 1; });
             app.processEvents();
             auto *cell = qobject_cast<QOREvaluationTableViewCell *>(
                 reviews->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
             return {cell ? cell->nickNameLabel() : nullptr};
         }},
        {"works list cell", 1,
         [](TestApp &app) -> QList<QLabel *> {
             signIn();
             // Both user-default flags are preset to "YES" before the list is created, so the list
             // sees them when it loads.
             LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsWorkManageShowTipView));
             LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsShowPCManageGuideView));
             app.server().queueReply("api/p/work/p/list", StandinReply::success(QJsonArray{work(1), work(2)}));
             auto *list = qobject_cast<QORProductionsManageController *>(
                 Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("productsManageVC")));
             stackOver(app, "工作台")->pushViewController(list, false);
             QORProManageCollectionViewCell *cell = nullptr;
             // Waits for a cell whose title has been filled, since an empty title means the reply
             // has not reached the cell yet.
             app.waitFor([&] {
                 const auto cells = list->publicCollectionView()->findChildren<QORProManageCollectionViewCell *>();
                 cell = cells.isEmpty() ? nullptr : cells.first();
                 return cell && !cell->titleLabel()->text().isEmpty();
             });
             return {cell ? cell->titleLabel() : nullptr};
         }},
        {"preview title and by-line", 2,
         [](TestApp &app) -> QList<QLabel *> {
             // The markup is passed as the author, so the subtitle's by-line carries it beside the
             // markup title.
             openPreview(app, kMarkup);
             QORPreviewProTextCell *cell = textCell(app);
             return {cell ? cell->titleLabel() : nullptr, cell ? cell->subTitleLabel() : nullptr};
         }},
        {"player title", 2,
         [](TestApp &app) -> QList<QLabel *> {
             // Static, so the directory and the picture in it last for the rest of the process.
             // The asset built from this path stays readable.
             static QTemporaryDir library;
             const QString path = library.filePath("slide.jpg");
             // A 640×480 single-colour JPEG gives the player one real file to show as its slide.
             QImage picture(QSize(640, 480), QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             picture.save(path, "JPEG", 85);
             auto model = std::make_shared<LVPlaySliderModel>();
             // Title and user name carry the markup. user_id matches the signed-in user's id from
             // signIn().
             model->_id = 1001;
             model->user_id = 10001;
             model->title = kMarkup;
             model->user_name = kMarkup;
             model->view_auth = 1;
             // A bare root controller presents the player. The player's panel may sit on a stage
             // of its own, which labelsOf() reaches through the named labels.
             auto *root = new ViewController;
             app.setRoot(root);
             auto *player = new LVPlayingViewController;
             player->slides = {
                 QORCloudPhotoCellModel::initWithALAsset(PhotoAsset::fromFile(path, library.path()), true)};
             player->playingType = 1;
             player->viewModel = model;
             root->presentViewController(player, false);
             app.processEvents();
             // The panel with the title comes with a tap on the playing show.
             app.advance(LVPlayingViewController::loadDelayMs);
             app.waitFor([&] { return !player->imageArr().isEmpty(); });
             // The tap lands at the horizontal centre of the window, 40 pixels above its bottom
             // edge, on the playing show.
             const QPoint slide(app.window()->width() / 2, app.window()->height() - 40);
             app.press(slide);
             app.release(slide);
             // The panel must exist and report itself shown before its labels are taken.
             app.waitFor([&] { return player->slideView() && player->slideView()->isShow(); });
             QORPlaySlideView *slides = player->slideView();
             return {slides ? slides->titleLabel() : nullptr, slides ? slides->nicknameLabel() : nullptr};
         }},
        {"home page name", 1,
         [](TestApp &app) -> QList<QLabel *> {
             // Signs in as user 10002 while the page is opened for user 10001, so the home page
             // shown belongs to another user.
             LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e02"}, {"id", 10002}});
             app.server().queueReply("api/p/user/plaza/photographer",
                                     StandinReply::success(QJsonObject{{"id", 10001},
                                                                       {"user_name", kMarkup},
                                                                       {"avatar_url", ""},
                                                                       {"location", kMarkup},
                                                                       {"is_v", 0},
                                                                       {"is_follow", 0},
                                                                       {"covers", QJsonArray()},
                                                                       {"works", QJsonArray{work(1)}},
                                                                       {"series", QJsonArray()}}));
             auto *page = new QORHomePageController;
             page->setUserId(10001);
             page->setHidesBottomBarWhenPushed(true);
             stackOver(app, "发现")->pushViewController(page, false);
             // Waits until the page is built, then advances the clock by 500 ms before looking for
             // the top view.
             app.waitFor([&] { return page->isBuilt(); });
             app.advance(500);
             auto *top = app.window()->findChild<QORHomePageTopView *>();
             return {top ? top->nickName() : nullptr};
         }},
        {"notification rows: likes", 1,
         [](TestApp &app) -> QList<QLabel *> {
             signIn();
             // The favour list reply pairs with message type 0 below. Both the actor name and the
             // work title carry the markup; only the nickname label is named.
             app.server().queueReply(
                 "api/p/user/notify/favor/list",
                 StandinReply::success(QJsonArray{QJsonObject{{"type", 0},
                                                              {"actor_id", 30505},
                                                              {"actor_name", kMarkup},
                                                              {"work_id", 1002},
                                                              {"work_title", kMarkup},
                                                              {"createdAt", "2016-11-30T12:30:00.000+0800"}}}));
             auto *list = new LVThumbTableViewController;
             list->setMessageType(0);
             stackOver(app, "我的消息")->pushViewController(list, false);
             app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 1; });
             app.processEvents();
             auto *cell = qobject_cast<LVThumbTableViewCell *>(list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
             return {cell ? cell->nickName() : nullptr};
         }},
        {"notification rows: system", 2,
         [](TestApp &app) -> QList<QLabel *> {
             signIn();
             // The system list reply pairs with message type 2 below. Its title and content both
             // carry the markup and are both named.
             app.server().queueReply(
                 "api/p/user/notify/sys/list",
                 StandinReply::success(QJsonArray{QJsonObject{{"id", 1},
                                                              {"title", kMarkup},
                                                              {"content", kMarkup},
                                                              {"createdAt", "2016-11-30T12:30:00.000+0800"}}}));
             auto *list = new LVThumbTableViewController;
             list->setMessageType(2);
             stackOver(app, "我的消息")->pushViewController(list, false);
             app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 1; });
             app.processEvents();
             auto *cell = qobject_cast<LVThumbTableViewCell *>(list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
             return {cell ? cell->systemTitleLabel() : nullptr, cell ? cell->systemLabel() : nullptr};
         }},
    };
    return all;
}

} // namespace

// Each test function builds its own TestApp. Session and music player state live outside it, so
// they are reset here.
class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every run of a test function, once per data row. No row inherits the
    // previous row's user or music player factory.
    void cleanup()
    {
        LVUserSession::cleanUserInformation();
        MusicPlayer::setFactory({});
    }

    void markupIsShownAsCharacters_data()
    {
        // Each row holds only an index into cases(), and the case's name becomes the row's name.
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }
    void markupIsShownAsCharacters()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        TestApp app;
        // The case opens its screen first. Only then does the test wait until at least c.showing
        // visible labels show the markup.
        const QList<QLabel *> named = c.open(app);
        const QList<QLabel *> showing = showingTheMarkup(app, named, c.showing);
        // The screenshot name carries the row number padded to two digits. Index 0 gives
        // "outsidetext-01".
        app.screenshot(QStringLiteral("outsidetext-%1").arg(index + 1, 2, 10, QLatin1Char('0')));
        QVERIFY2(showing.size() >= c.showing,
                 qPrintable(QStringLiteral("%1 labels show the markup as characters").arg(showing.size())));

        // The labels named for the screen show every character of it, in plain text at the label's own size.
        for (QLabel *label : named) {
            // Rich text is allowed here only if the markup reads back as characters, which means
            // the label holds it escaped. Every other label must be PlainText, so AutoText and
            // Markdown fail here.
            QVERIFY(label);
            QVERIFY2(shownText(label).contains(kMarkup), qPrintable(label->text()));
            if (label->textFormat() != Qt::RichText) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                // Drawn as rich text the line would be one bold "x" and a picture: far narrower than the markup.
                if (!label->wordWrap())
                    QVERIFY(label->sizeHint().width() >= QFontMetrics(label->font()).horizontalAdvance(kMarkup));
            }
        }

        // No label of the screen, shown or not, is left to the automatic format (whatever text it may get later),
        // and a label that draws rich text of its own holds outside text only escaped.
        for (QLabel *label : labelsOf(app, named)) {
            // The failure message names the label by object name, its parent's class and its
            // current text, since many labels carry no object name.
            const QString where = label->objectName() + QLatin1Char(' ') + label->parentWidget()->metaObject()->className()
                                  + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
            QVERIFY2(label->textFormat() != Qt::AutoText, qPrintable(where));
            if (label->textFormat() == Qt::RichText)
                QVERIFY2(!label->text().contains(QStringLiteral("<img src=/tmp/")), qPrintable(where));
        }
    }

    // The name's colour ends at the separator the line puts after it, whatever the name holds.
    void byLineColoursTheWholeName_data()
    {
        // Slashes in the name check that the colour is not cut at the first "/" inside the name.
        // The last row adds markup that must stay as characters within the coloured part.
        QTest::addColumn<QString>("name");
        QTest::newRow("a plain name") << QStringLiteral("林小满");
        QTest::newRow("a name with a slash") << QStringLiteral("林/小满");
        QTest::newRow("a name of slashes and markup") << QStringLiteral("a/b/<b>c</b>");
    }
    // Reads the subtitle's rich text back into a document and splits its characters by colour.
    void byLineColoursTheWholeName()
    {
        QFETCH(QString, name);
        TestApp app;
        openPreview(app, name);
        QORPreviewProTextCell *cell = textCell(app);
        QVERIFY(cell);
        QTextDocument document;
        document.setHtml(cell->subTitleLabel()->text());
        QString coloured, rest;
        // Walks the fragments of the first block only, so the by-line is expected as a single
        // block. Example: for "a/b/<b>c</b>" the brand-coloured fragments must join to "by
        // a/b/<b>c</b> ", and everything else must join to "/ 2024-05-10".
        for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().foreground().color() == LVColors::brand)
                coloured += fragment.text();
            else
                rest += fragment.text();
        }
        QCOMPARE(coloured, QStringLiteral("by %1 ").arg(name));
        QCOMPARE(rest, QStringLiteral("/ 2024-05-10"));
        // The accessible name carries the whole line as plain characters, with no colour or
        // markup.
        QCOMPARE(cell->subTitleLabel()->accessibleName(), QStringLiteral("by %1 / 2024-05-10").arg(name));
        // Only the row "a name with a slash" matches, so the slash screenshot is taken once.
        if (name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('<')))
            app.screenshot("outsidetext-byline-slash");
    }
};

// QTEST_MAIN supplies main() for this test class. The moc include is needed because the class with
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
