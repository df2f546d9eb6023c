// Keys typed as a screen comes, on every screen that gives a field the keyboard as it comes, each opened as a person
// opens it: a click on its opener, Space on the focused opener, the choice of a sheet or of the identity overlay.
// Whatever the pace and whenever the typing starts, alone or after a click on one of the coming screen's fields, a
// lone Tab or Escape, the text arrives whole in the field that has the keyboard, nothing reaches the screen that
// leaves or another field, and nothing is pressed: the screen that came is the one opened, alone, and the stand-in
// hears nothing but what that screen loads as it comes.
#include "../orders/orderformsupport.h"
#include "../sets/seteditorfixture.h"
#include "../wallet/walletfixture.h"
#include "frame/LVSignInIdentifyView.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORHomeViewController.h"
#include "frame/QORResetPasswordController.h"
#include "frame/QORSignInViewController.h"
#include "frame/QORSignUpViewController.h"
#include "frame/NPLimitText.h"
#include "frame/TKNavigationController.h"
#include "orders/LVEntryCustomerInfoViewController.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVOrderEditTableViewCell.h"
#include "orders/LVOrderEditTableViewController.h"
#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderEditTextViewController.h"
#include "platform/navigationcontroller.h"
#include "platform/reachability.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditInformationController.h"
#include "schedule/DailyOrderSetViewController.h"
#include "schedule/OpenSetingViewController.h"
#include "schedule/ScheduleManagementViewController.h"
#include "sets/QORIntroductionController.h"
#include "wallet/LVReceivingAccountForm.h"
#include "wallet/QORCollectionAccountController.h"
#include "tabstops.h"
#include "testapp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace {

const QString kToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");
const QString kDetails = QStringLiteral("api/p/user/details");

// Where a row starts: the screen the opener lies on, the opener, the class of the screen it opens, and what that
// screen asks the stand-in for as it comes.
struct Stage
{
    QPointer<ViewController> leaving;
    QPointer<QWidget> opener;
    const char *coming = "";
    QStringList loads;
    bool heldLoad = false;   // the coming form's stored account is held back until the typing is over
    std::unique_ptr<orderforms::Page> page;   // the order's details, where a route passes through them
};

// The coming screen's parts a row types into: the field it gives the keyboard as it comes, the field a row clicks,
// and where a lone Tab takes the keyboard while the screen comes.
struct Parts
{
    QPointer<QWidget> named;
    QPointer<QWidget> clicked;
    QPointer<QWidget> tabbed;
};

QString textOf(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->toPlainText();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    return QString();
}

QString describe(QWidget *widget)
{
    return widget ? tabstops::describe(widget) : QStringLiteral("nothing");
}

// Every field of the window as it was when the opener acted: the coming screen's, the leaving screen's and those of
// the screens under them.
struct Field
{
    QPointer<QWidget> widget;
    QString text;
};

QList<Field> fieldsOf(QWidget *window)
{
    QList<Field> fields;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (isTextInput(w))
            fields << Field{w, textOf(w)};
    return fields;
}

// The screens the window shows, one for each on a navigation stack and one for each presented over it (a sheet or
// an alert is no screen).
int screenCount(TestApp &app)
{
    int count = 0;
    for (ViewController *vc = app.window()->rootViewController(); vc; vc = vc->presentedViewController()) {
        if (auto *navigation = qobject_cast<NavigationController *>(vc))
            count += int(navigation->viewControllers().size());
        else if (!qobject_cast<AlertController *>(vc))
            ++count;
    }
    return count;
}

// The focus as it moves from the opener on: every widget of the leaving screen that takes it.
class LeavingFocus : public QObject
{
public:
    explicit LeavingFocus(QWidget *leaving)
        : m_leaving(leaving)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && m_leaving && (now == m_leaving || m_leaving->isAncestorOf(now)))
                m_taken << describe(now);
        });
    }
    QStringList taken() const { return m_taken; }

private:
    QPointer<QWidget> m_leaving;
    QStringList m_taken;
};

// Whether a click at the widget's middle lands on it now (it may still be moving).
bool clickable(TestApp &app, QWidget *widget)
{
    QString why;
    return widget && tabstops::seen(app, widget, &why);
}

// Waits until the stand-in has received the requests the screens on the way send as they come, so that none of them
// arrives only after the opener, where it would count as something a key pressed.
void heard(TestApp &app, const QStringList &paths)
{
    for (const QString &path : paths)
        app.waitFor([&] { return !app.requestsTo(path).isEmpty(); });
}

// The demo photographer signed in.
void signIn()
{
    LVUserSession::addUserWithInformation({{QStringLiteral("token"), kToken}, {QStringLiteral("id"), 10001}});
}

// The landing over a first screen, as a signed-out person sees it at start.
QORHomeViewController *landing(TestApp &app)
{
    auto *first = new ViewController;
    first->setTitle(QStringLiteral("首页"));
    app.setRoot(new NavigationController(first));
    LVUserSession::signIn();
    app.processEvents();
    return qobject_cast<QORHomeViewController *>(app.topViewController());
}

// The new-order form over the orders list, its row at (section, row) in sight.
TableViewCell *orderFormRow(TestApp &app, Stage &stage, int section, int row)
{
    signIn();
    auto *list = new ViewController;
    list->setTitle(QStringLiteral("订单"));
    auto *navigation = new TKNavigationController(list);
    app.setRoot(navigation);
    auto *form = new LVEntryOrderInfoTableViewController(TableView::Style::Grouped);
    navigation->pushViewController(form, false);
    app.advance(400);
    form->tableView()->scrollToRowAtIndexPath(IndexPath(section, row), TableView::ScrollPosition::None, false);
    app.processEvents();
    stage.leaving = form;
    return form->cellAt(section, row);
}

// The current receiving account's screen, reached from the wallet.
QORCollectionAccountController *currentAccount(TestApp &app)
{
    const walletfixture::Wallet shown = walletfixture::showWallet(app);
    if (!app.tap(shown.wallet->paymentAccountView()))
        return nullptr;
    auto *current = walletfixture::waitForTop<QORCollectionAccountController>(app);
    if (!current || !app.waitFor([&] { return !current->typeTipLabel()->text().isEmpty(); }))
        return nullptr;
    app.advance(400);
    return current;
}

// Holds back the stored account the coming form asks for, so that it arrives after what is typed whatever the pace.
void holdTheStoredAccount(TestApp &app, Stage &stage, const QJsonObject &account)
{
    StandinReply held = StandinReply::success(account);
    held.held = true;
    app.server().queueReply(kDetails, held);
    stage.loads = {kDetails};
    stage.heldLoad = true;
}

const QJsonObject kStoredAlipay{{"alipay_account", "13800138000"}, {"alipay_name", QStringLiteral("王小明")}};
const QJsonObject kStoredBank{
    {"bank_card", "6225880137706868"}, {"bank_name", QStringLiteral("招商银行")}, {"card_name", QStringLiteral("王小明")}};

// Builds what lies before the opener of the route on the manual clock, as the other tests reach it.
Stage reach(TestApp &app, const QString &route)
{
    Stage stage;
    if (route == QStringLiteral("登录") || route == QStringLiteral("注册账号") || route == QStringLiteral("忘记密码?")
        || route == QStringLiteral("注册 → 我是摄影师")) {
        QORHomeViewController *home = landing(app);
        if (!home)
            return stage;
        stage.leaving = home;
        if (route == QStringLiteral("登录")) {
            stage.opener = home->logInButton();
            stage.coming = "QORSignInViewController";
        } else if (route == QStringLiteral("注册 → 我是摄影师")) {
            app.tap(home->regist());
            auto *overlay = app.window()->findChild<LVSignInIdentifyView *>();
            stage.opener = overlay ? overlay->photographerBtn() : nullptr;
            stage.coming = "QORSignUpViewController";
        } else {
            app.tap(home->logInButton());
            stage.leaving = qobject_cast<QORSignInViewController *>(app.topViewController());
            stage.opener = app.find(route);
            stage.coming = "QORSignUpViewController";
        }
    } else if (route == QStringLiteral("修改密码")) {
        signIn();
        auto *below = new ViewController;
        below->setTitle(QStringLiteral("我的"));
        auto *navigation = new TKNavigationController(below);
        app.setRoot(navigation);
        auto *settings = qobject_cast<LVTableViewController *>(
            Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("Setting")));
        navigation->pushViewController(settings, false);
        app.advance(400);
        stage.leaving = settings;
        stage.opener = settings ? settings->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)) : nullptr;
        stage.coming = "QORResetPasswordController";
    } else if (route == QStringLiteral("客户")) {
        stage.opener = orderFormRow(app, stage, 1, 0);
        stage.coming = "LVEntryCustomerInfoViewController";
    } else if (route == QStringLiteral("拍摄地点")) {
        stage.opener = orderFormRow(app, stage, 2, 2);
        stage.coming = "LVOrderEditTextViewController";
    } else if (route == QStringLiteral("备注")) {
        stage.opener = orderFormRow(app, stage, 3, 0);
        stage.coming = "LVOrderEditTextViewController";
    } else if (route.startsWith(QStringLiteral("更换收款方式")) || route == QStringLiteral("编辑收款账户")) {
        QORCollectionAccountController *current = currentAccount(app);
        if (!current)
            return stage;
        heard(app, {QStringLiteral("api/p/user/wallet")});
        stage.leaving = current;
        const bool alipay = !route.endsWith(QStringLiteral("银行卡"));
        stage.coming = alipay ? "LVSetAlipayViewController" : "LVSetBankPaymentViewController";
        if (route == QStringLiteral("编辑收款账户")) {
            stage.opener = current->accountRow();
        } else {
            app.tap(current->changeButton());
            app.advance(400);
            stage.opener = app.alert() ? app.find(alipay ? QStringLiteral("支付宝") : QStringLiteral("银行卡")) : nullptr;
        }
        holdTheStoredAccount(app, stage, alipay ? kStoredAlipay : kStoredBank);
    } else if (route.startsWith(QStringLiteral("收款方式"))) {
        walletfixture::setAccount(app, {{"withdraw_type", 0}});
        const walletfixture::Wallet shown = walletfixture::showWallet(app);
        LVPaymentAccountViewController *page = walletfixture::openAccountPage(app, shown);
        if (!page)
            return stage;
        heard(app, {QStringLiteral("api/p/user/wallet")});
        stage.leaving = page;
        const bool alipay = route.endsWith(QStringLiteral("支付宝"));
        stage.opener = alipay ? page->setAlipayView() : page->setBankPaymentView();
        stage.coming = alipay ? "LVSetAlipayViewController" : "LVSetBankPaymentViewController";
        holdTheStoredAccount(app, stage, alipay ? kStoredAlipay : kStoredBank);
    } else if (route == QStringLiteral("订单详情 → 备注") || route == QStringLiteral("修改订单 → 拍摄地点")) {
        signIn();
        const QJsonObject order = orderforms::order(2124, 3001, orderforms::chinaTime(3, 10));
        stage.page = orderforms::openDetails(app, order);
        LVOrderDetailsViewController *details = stage.page->details;
        if (!details)
            return stage;
        stage.coming = "LVOrderEditTextViewController";
        if (route == QStringLiteral("订单详情 → 备注")) {
            details->scrollView()->setContentOffset(details->scrollView()->maximumContentOffset());
            app.processEvents();
            stage.leaving = details;
            stage.opener = details->orderInformationView()->remarkView();
        } else {
            app.tap(app.findByObjectName(QStringLiteral("editOrderButton")));
            app.advance(400);
            heard(app, {QStringLiteral("api/statistics/ios/operate")});
            auto *edit = qobject_cast<LVOrderEditTableViewController *>(app.topViewController());
            if (!edit)
                return stage;
            stage.leaving = edit;
            stage.opener = edit->cellAt(0, 2);
        }
    } else if (route == QStringLiteral("个人简介")) {
        uploadfixture::signInWithUploadToken(app);
        auto *navigation = new TKNavigationController(new ViewController);
        app.setRoot(navigation);
        auto *editor = qobject_cast<QOREditInformationController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
        navigation->pushViewController(editor, false);
        app.waitFor([&] { return editor->dataModel() != nullptr; });
        heard(app, {QStringLiteral("lumvane/qiniu/uptoken")});
        app.advance(400);
        for (auto *cell : app.window()->findChildren<TableViewCell *>())
            if (cell->accessibleName() == route)
                stage.opener = cell;
        // Scrolled down until the row lies wholly in sight, as a finger would.
        TableView *table = editor->tableView();
        for (int step = 0; step < 30 && stage.opener && !clickable(app, stage.opener); ++step) {
            table->setContentOffset(QPointF(0, std::min(step * 60.0, table->maximumContentOffset().y())));
            app.processEvents();
        }
        stage.leaving = editor;
        stage.coming = "QORIntroductionController";
    } else if (route == QStringLiteral("其他成品")) {
        seteditorfixture::Editor e = seteditorfixture::open(app, 301);
        heard(app, {QStringLiteral("lumvane/qiniu/uptoken")});
        QWidget *row = e.editor->otherProducts();
        seteditorfixture::reveal(app, e.editor, row);
        while (row && !qobject_cast<TableViewCell *>(row))
            row = row->parentWidget();
        stage.leaving = e.editor;
        stage.opener = row;
        stage.coming = "QORIntroductionController";
    } else if (route == QStringLiteral("默认饱和单数")) {
        app.server().queueReply(kDetails, StandinReply::success(QJsonObject{{"schedule_state", 1},
                                                                            {"schedule_default_count", 6}}));
        auto *below = new ViewController;
        below->setTitle(QStringLiteral("档期管理"));
        auto *navigation = new TKNavigationController(below);
        app.setRoot(navigation);
        auto *settings = qobject_cast<OpenSetingViewController *>(
            Storyboard::instantiate(QString::fromLatin1(ScheduleManagementViewController::kStoryboard),
                                    QStringLiteral("OpenSetingViewController")));
        navigation->pushViewController(settings, false);
        app.waitFor([&] { return !settings->dailyOrderLabel()->text().isEmpty(); });
        app.advance(400);
        stage.leaving = settings;
        stage.opener = settings->orderCountBaseView();
        stage.coming = "DailyOrderSetViewController";
    }
    return stage;
}

QWidget *buttonIn(QWidget *view, const QString &title)
{
    for (auto *button : view->findChildren<QAbstractButton *>())
        if (button->text() == title || button->accessibleName() == title)
            return button;
    return nullptr;
}

Parts partsOf(ViewController *screen)
{
    if (auto *signIn = qobject_cast<QORSignInViewController *>(screen))
        return {signIn->userAccount(), signIn->userPassword(), signIn->userPassword()};
    if (auto *signUp = qobject_cast<QORSignUpViewController *>(screen))
        return {signUp->userCountField(), signUp->userPasswordField(), signUp->identifyCodeField()};
    if (auto *change = qobject_cast<QORResetPasswordController *>(screen))
        return {change->oldPasswordField(), change->ensureField(), change->intputFiled()};
    if (auto *customer = qobject_cast<LVEntryCustomerInfoViewController *>(screen))
        return {customer->editTextField(), customer->editTextField(), customer->selectedCustomerButton()};
    if (auto *text = qobject_cast<LVOrderEditTextViewController *>(screen))
        return {text->editTextView(), text->editTextView(), text->editTextView()};
    if (auto *form = qobject_cast<LVReceivingAccountForm *>(screen)) {
        const QList<TextField *> fields = form->fields();
        return {fields.value(0), fields.value(fields.size() - 1), fields.value(1)};
    }
    if (auto *intro = qobject_cast<QORIntroductionController *>(screen)) {
        // Tab goes on to the help under the self-introduction; 其他成品 has none, and Tab does not leave the screen.
        QWidget *text = intro->introductionView()->textView();
        QWidget *help = intro->helpButton();
        return {text, text, help && help->isVisible() ? help : text};
    }
    if (auto *count = qobject_cast<DailyOrderSetViewController *>(screen))
        return {count->textField(), count->textField(), buttonIn(count->view(), QStringLiteral("保存"))};
    return {};
}

// The gallery's name of the screen a route opens.
QString galleryName(const QString &route)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("登录"), QStringLiteral("sign-in")},
        {QStringLiteral("注册账号"), QStringLiteral("registration")},
        {QStringLiteral("注册 → 我是摄影师"), QStringLiteral("registration-as-photographer")},
        {QStringLiteral("忘记密码?"), QStringLiteral("recovery")},
        {QStringLiteral("修改密码"), QStringLiteral("change-password")},
        {QStringLiteral("客户"), QStringLiteral("customer-name")},
        {QStringLiteral("拍摄地点"), QStringLiteral("order-place")},
        {QStringLiteral("备注"), QStringLiteral("order-remark")},
        {QStringLiteral("订单详情 → 备注"), QStringLiteral("order-details-remark")},
        {QStringLiteral("修改订单 → 拍摄地点"), QStringLiteral("order-edit-place")},
        {QStringLiteral("更换收款方式 → 支付宝"), QStringLiteral("alipay-form")},
        {QStringLiteral("更换收款方式 → 银行卡"), QStringLiteral("bank-form")},
        {QStringLiteral("其他成品"), QStringLiteral("other-products")},
        {QStringLiteral("个人简介"), QStringLiteral("self-introduction")},
    };
    return names.value(route, QStringLiteral("screen"));
}

void addRow(const QString &route, const QString &how, int msPerKey, int startMs, const QString &before, bool held,
            const QString &typed)
{
    const QString name = QStringLiteral("%1, %2: %3\"%4\" at %5 ms a key from %6 s, %7")
                             .arg(route, how,
                                  before == QStringLiteral("alone") ? QString() : before + QStringLiteral(", then "),
                                  typed)
                             .arg(msPerKey)
                             .arg(startMs / 1000.0, 0, 'f', 2)
                             .arg(held ? QStringLiteral("held open") : QStringLiteral("real clock"));
    QTest::newRow(qPrintable(name)) << route << how << msPerKey << startMs << before << held << typed;
}

} // namespace

class TestTypingAsScreensCome : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Reachability::setOverride(true);
        WebView::setDefaultBackend(WebView::Backend::Light);
    }

    void cleanup()
    {
        LVUserSession::cleanUserInformation();
        Reachability::setOverride(std::nullopt);
    }

    // Each screen by each of its openers, on the real clock with real keys and clicks through the window. A row "held
    // open" keeps the change going while it types (as on a machine too busy to end the slide on time), so that every
    // key comes during it; a row on the real clock types as it comes, during the slide or past its end, and gives the
    // same result either way. Before the text: "click" is a click on one of the coming screen's fields where it is at
    // that moment, "Tab" a lone Tab, "Escape" an Escape, refused while the screen comes (once it has come, Escape
    // leaves it: those rows are held open). The rows typed alone on a pushed screen are the controls: they held before
    // the keyboard rule of a change was what it is now.
    void textTypedAsAScreenComesLandsWholeInTheFocusedField_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("msPerKey");
        QTest::addColumn<int>("startMs");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("typed");

        const QString alone = QStringLiteral("alone");
        const QString click = QStringLiteral("click");
        const QString tab = QStringLiteral("Tab");
        const QString escape = QStringLiteral("Escape");
        const QString byClick = QStringLiteral("click");
        const QString bySpace = QStringLiteral("Space");

        // Sign-in from the landing.
        addRow("登录", byClick, 30, 0, alone, false, "13800138000");
        addRow("登录", bySpace, 12, 100, tab, false, "pw9876");
        addRow("登录", byClick, 100, 50, click, true, "pw9876");
        addRow("登录", bySpace, 100, 0, escape, true, "138001");
        addRow("登录", byClick, 100, 200, tab, true, "123456");
        // Registration from sign-in, and from the landing through the identity overlay.
        addRow("注册账号", byClick, 100, 350, alone, false, "1370013");
        addRow("注册账号", bySpace, 30, 200, click, false, "pw7788");
        addRow("注册账号", byClick, 12, 0, escape, true, "13911112222");
        addRow("注册账号", bySpace, 30, 350, tab, true, "1234");
        addRow("注册 → 我是摄影师", byClick, 30, 0, alone, false, "13700137555");
        addRow("注册 → 我是摄影师", bySpace, 100, 0, alone, false, "1370013");
        addRow("注册 → 我是摄影师", byClick, 12, 0, alone, true, "13700137555");
        addRow("注册 → 我是摄影师", byClick, 100, 150, click, true, "pw5566");
        addRow("注册 → 我是摄影师", bySpace, 30, 0, tab, true, "5678");
        addRow("注册 → 我是摄影师", bySpace, 12, 250, escape, true, "13700137555");
        // Recovery from sign-in.
        addRow("忘记密码?", byClick, 12, 250, tab, false, "4321");
        addRow("忘记密码?", bySpace, 30, 0, alone, false, "13600136000");
        addRow("忘记密码?", bySpace, 100, 0, alone, true, "1360013");
        addRow("忘记密码?", byClick, 30, 100, click, true, "newpw77");
        // The change of password from the settings.
        addRow("修改密码", byClick, 30, 50, alone, false, "pw123456");
        addRow("修改密码", bySpace, 100, 300, click, false, "abc123");
        addRow("修改密码", bySpace, 12, 0, tab, true, "abcdef");
        addRow("修改密码", byClick, 30, 200, escape, true, "old999");
        // The new order's customer, place and remark.
        addRow("客户", byClick, 30, 0, alone, false, "abcdefgh");
        addRow("客户", bySpace, 12, 350, click, false, "abcdefgh");
        addRow("客户", byClick, 100, 100, click, true, "abcdef");
        addRow("客户", bySpace, 30, 0, escape, true, "abcdefgh");
        addRow("客户", byClick, 12, 250, tab, true, "abcdefgh");
        addRow("拍摄地点", byClick, 12, 100, alone, false, "beijing798");
        addRow("拍摄地点", bySpace, 100, 0, alone, false, "haidian");
        addRow("拍摄地点", byClick, 30, 0, click, true, "beijing798");
        addRow("拍摄地点", bySpace, 12, 350, escape, true, "beijing798");
        addRow("备注", byClick, 100, 0, alone, false, "beizhu1");
        addRow("备注", bySpace, 30, 150, click, false, "beizhu2");
        addRow("备注", byClick, 12, 300, tab, true, "beizhu3");
        addRow("备注", bySpace, 100, 50, escape, true, "beizhu4");
        addRow("订单详情 → 备注", byClick, 30, 0, alone, false, "beizhu5");
        addRow("订单详情 → 备注", byClick, 100, 100, click, true, "beizhu6");
        addRow("修改订单 → 拍摄地点", byClick, 12, 0, alone, false, "xihu");
        addRow("修改订单 → 拍摄地点", bySpace, 30, 200, alone, false, "longjing");
        addRow("修改订单 → 拍摄地点", bySpace, 100, 0, escape, true, "xihu");
        // The receiving-account forms: a sheet's choice, a kind chosen on the first setting, the current account.
        addRow("更换收款方式 → 支付宝", byClick, 12, 0, alone, false, "zq7xw3");
        addRow("更换收款方式 → 支付宝", bySpace, 30, 0, alone, false, "zq7xw3");
        addRow("更换收款方式 → 支付宝", byClick, 30, 0, tab, true, "wangxm");
        addRow("更换收款方式 → 支付宝", bySpace, 100, 150, click, true, "wangxm");
        addRow("更换收款方式 → 支付宝", byClick, 12, 350, escape, true, "zq7xw3");
        addRow("更换收款方式 → 银行卡", byClick, 30, 0, alone, false, "6217001234567890123");
        addRow("更换收款方式 → 银行卡", bySpace, 12, 100, alone, false, "6217001234567890123");
        addRow("更换收款方式 → 银行卡", byClick, 100, 0, click, true, "wangxm");
        addRow("更换收款方式 → 银行卡", bySpace, 12, 200, tab, true, "gongshang");
        addRow("收款方式 → 支付宝", byClick, 100, 0, alone, false, "zq7xw3");
        addRow("收款方式 → 支付宝", byClick, 30, 100, escape, true, "zq7xw3");
        addRow("收款方式 → 银行卡", byClick, 12, 350, click, false, "wangxm");
        addRow("收款方式 → 银行卡", byClick, 12, 0, alone, true, "6217001234567890123");
        addRow("编辑收款账户", byClick, 30, 150, alone, false, "zq7xw3");
        addRow("编辑收款账户", byClick, 100, 0, tab, true, "wangxm");
        // The set editor's 其他成品.
        addRow("其他成品", byClick, 30, 0, alone, false, "xiangkuang");
        addRow("其他成品", bySpace, 12, 300, alone, false, "upan");
        addRow("其他成品", byClick, 100, 200, escape, true, "xiangce");
        addRow("其他成品", bySpace, 30, 0, click, true, "xiangkuang");
        addRow("其他成品", byClick, 12, 100, tab, true, "xiangkuang");
        addRow("个人简介", byClick, 100, 0, alone, false, "wopai");
        addRow("个人简介", bySpace, 30, 0, alone, false, "sheying");
        addRow("个人简介", bySpace, 12, 150, tab, true, "sheying");
        addRow("个人简介", byClick, 30, 350, click, true, "sheying");
        // The daily count of the schedule's settings.
        addRow("默认饱和单数", byClick, 100, 0, alone, false, "18");
        addRow("默认饱和单数", bySpace, 30, 350, click, false, "12");
        addRow("默认饱和单数", byClick, 12, 0, escape, true, "15");
        addRow("默认饱和单数", bySpace, 100, 100, tab, true, "20");
    }

    void textTypedAsAScreenComesLandsWholeInTheFocusedField()
    {
        QFETCH(QString, route);
        QFETCH(QString, how);
        QFETCH(int, msPerKey);
        QFETCH(int, startMs);
        QFETCH(QString, before);
        QFETCH(bool, held);
        QFETCH(QString, typed);

        TestApp app;
        Stage stage = reach(app, route);
        QVERIFY2(stage.leaving && stage.opener, "the opener is reached");
        app.useRealTime();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        QVERIFY(clickable(app, stage.opener));

        if (!app.window()->isActiveWindow()) {
            app.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(app.window()));
        }
        const int screensBefore = screenCount(app);
        const qsizetype requestsBefore = app.server().requests().size();
        QWindow *window = app.window()->windowHandle();
        std::unique_ptr<QObject> hold;
        if (how == QStringLiteral("Space")) {
            stage.opener->setFocus(Qt::TabFocusReason);
            QVERIFY(stage.opener->hasFocus());
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              stage.opener->mapTo(app.window(), stage.opener->rect().center()));
        }
        if (held)
            hold = TestApp::holdTheScreenChange();
        // The screen on top from the choice on: the one that comes, which holds the keyboard from then.
        QPointer<ViewController> atTheChoice = app.topViewController();
        const QList<Field> fields = fieldsOf(app.window());
        LeavingFocus leavingFocus(stage.leaving->view());
        auto coming = [&]() -> ViewController * {
            ViewController *top = app.topViewController();
            return top && top->inherits(stage.coming) ? top : nullptr;
        };

        QTest::qWait(startMs);
        QString script = typed;
        if (before == QStringLiteral("click")) {
            // On the field where it is now, moving or still; until it has come into the window, where it will be
            // lies on the screen that leaves.
            QVERIFY(app.waitFor([&] { return coming() && clickable(app, partsOf(coming()).clicked); }));
            QWidget *field = partsOf(coming()).clicked;
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              field->mapTo(app.window(), field->rect().center()));
        } else if (before == QStringLiteral("Tab")) {
            script.prepend(QLatin1Char('\t'));
        } else if (before == QStringLiteral("Escape")) {
            script.prepend(QLatin1Char('\x1b'));
        }
        app.typeKeys(script, msPerKey);
        if (held) {
            QVERIFY2(ScreenChanges::isChanging(), "typed while the screen comes");
            hold.reset();
        }
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        ViewController *came = app.topViewController();
        QVERIFY2(coming(), came ? came->metaObject()->className() : "no screen");
        if (stage.heldLoad) {
            app.server().releaseHeldReplies();
            auto *form = qobject_cast<LVReceivingAccountForm *>(came);
            QVERIFY(app.waitFor([&] { return form->hasLoaded(); }));
            app.processEvents();
        }

        // The text whole in the field that has the keyboard, and in no other field.
        const Parts parts = partsOf(came);
        QPointer<QWidget> target = before == QStringLiteral("click") ? parts.clicked
                                   : before == QStringLiteral("Tab") ? parts.tabbed
                                                                     : parts.named;
        QVERIFY(target);
        QString was;
        for (const Field &field : fields)
            if (field.widget == target)
                was = field.text;
        if (isTextInput(target))
            QCOMPARE(textOf(target), was + typed);
        QCOMPARE(describe(QApplication::focusWidget()), describe(target));
        for (QWidget *widget : app.window()->findChildren<QWidget *>()) {
            if (widget == target || !isTextInput(widget))
                continue;
            QString initially;
            for (const Field &field : fields)
                if (field.widget == widget)
                    initially = field.text;
            // A field the screen fills itself (the stored account, the bank guessed from a card) is no field typed in.
            auto *line = qobject_cast<QLineEdit *>(widget);
            QVERIFY2(textOf(widget) == initially || (line && !line->isModified()),
                     qPrintable(describe(widget) + QStringLiteral(" holds ") + textOf(widget)));
        }
        // The keyboard never went back to the screen that left.
        QVERIFY2(leavingFocus.taken().isEmpty(), qPrintable(leavingFocus.taken().join(QStringLiteral(", "))));

        // The screen opened came from the choice on, alone; nothing pressed sent anything or opened anything more.
        QCOMPARE(atTheChoice.data(), came);
        QCOMPARE(screenCount(app), screensBefore + 1);
        QVERIFY(!app.alert());
        QStringList sent;
        const QList<StandinRequest> requests = app.server().requests();
        for (qsizetype i = requestsBefore; i < requests.size(); ++i) {
            const StandinRequest &request = requests.at(i);
            // The pictures the screens show come when they come (the set's cover may be asked for after the opener);
            // no press asks for one alone.
            const bool picture = request.method == QStringLiteral("GET") && request.path.startsWith(QStringLiteral("demo/"));
            if (!picture && !stage.loads.contains(request.path))
                sent << request.method + QLatin1Char(' ') + request.path;
        }
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QStringLiteral(", "))));
        if (held && before == QStringLiteral("click"))
            app.screenshot(QStringLiteral("typing-as-screens-come_%1").arg(galleryName(route)));
    }
};

QTEST_MAIN(TestTypingAsScreensCome)
#include "tst_typingasscreenscome.moc"
