/*
 * A camera scanner that reads the PC page's code and sends it to the server for one of two jobs.
 * The setters fill dataDic, and scanResultWithArray adds the scanned text as "auth_token" before
 * calling request(). request() picks the create-work or the upload-order call by m_type and keeps
 * its task in dataTaskArr. A success reply opens the result screen; a refusal or a network error
 * restarts scanning with a toast. viewWillDisappear aborts the pending tasks while
 * m_droppingRequests is set, so their callbacks do nothing. viewWillAppear makes the bar
 * see-through, and viewDidDisappear undoes this through navi.
 */
#include "works/authoring/SubVKTScanViewController.h"

#include "frame/IsEmpty.h"
#include "platform/appconfig.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/modelmapper.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"
#include "works/authoring/LVScanFailureViewController.h"
#include "works/authoring/LVScanResultController.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// Compared with m_type to choose the request, and handed to the result screen as its type.
const QString kCreateWork = QStringLiteral("createWork");
const QString kUploadOrderImg = QStringLiteral("uploadOrderImg");

// What a refused scan reply carries in "datas".
struct ScanRefusal
{
    QString result;

    static const ModelMapper::Fields<ScanRefusal> &modelFields()
    {
        static const ModelMapper::Fields<ScanRefusal> fields{{"result", &ScanRefusal::result}};
        return fields;
    }
};

// The toast for a refused scan: the message of its result code; a reply without a known code shows its own text,
// or a plain request to scan again, so that the photographer is never left under a spinner.
QString refusalMessage(const QJsonValue &datas)
{
    // The two expiry codes share one message; any code not in this table falls through to the
    // checks below.
    static const QHash<QString, QString> messages{
        {QStringLiteral("record is not exist"), QStringLiteral("二维码已过期\n请刷新二维码重试")},
        {QStringLiteral("timeout"), QStringLiteral("二维码已过期\n请刷新二维码重试")},
        {QStringLiteral("invalid params"), QStringLiteral("二维码内容参数失效\n请刷新二维码重试")},
        {QStringLiteral("missing params"), QStringLiteral("二维码内容参数缺失\n请刷新二维码重试")},
    };
    // Checked in order: a known code, then a non-empty string datas, then the fallback. For
    // example, {"result":"timeout"} gives the expired-code text and "" gives "扫描失败，请重试".
    const QString result = ModelMapper::map<ScanRefusal>(datas).result;
    if (messages.contains(result))
        return messages.value(result);
    if (datas.isString() && IsEmpty::isNonEmpty(datas.toString()))
        return datas.toString();
    return QStringLiteral("扫描失败，请重试");
}

// The index of the scanner nearest the top of the stack; -1 when there is none.
qsizetype scannerIndex(const QList<ViewController *> &stack)
{
    // Walks down from the top, so when several scanners are stacked the most recently pushed one
    // is found.
    for (qsizetype i = stack.size() - 1; i >= 0; --i)
        if (qobject_cast<SubVKTScanViewController *>(stack.at(i)))
            return i;
    return -1;
}

} // namespace

SubVKTScanViewController::SubVKTScanViewController(QObject *parent)
    : ScanViewController(parent)
{
}

ScanStyle SubVKTScanViewController::scanStyle()
{
    // Only these fields are set; the rest keep ScanStyle's defaults, including those drawTitle
    // reads through style().
    ScanStyle style;
    style.centerUpOffset = 0;
    style.photoframeAngleStyle = ScanStyle::CornerStyle::Outer;
    style.photoframeLineW = 6;
    style.photoframeAngleW = 24;
    style.photoframeAngleH = 24;
    style.animationStyle = ScanStyle::Animation::LineMove;
    style.animationImage = Image::named(QStringLiteral("qrcode_scan_light_green"), QSize(300, 12));
    return style;
}

void SubVKTScanViewController::setParameter(const QString &key, const QString &value)
{
    // An empty value is never inserted and never removes an earlier one. Setting "" after "5"
    // leaves "5" in dataDic, while the member becomes "".
    if (IsEmpty::isNonEmpty(value))
        dataDic.insert(key, value);
}

void SubVKTScanViewController::setLogin_token(const QString &token)
{
    m_loginToken = token;
    setParameter(QStringLiteral("login_token"), token);
}

void SubVKTScanViewController::setUser_id(const QString &userId)
{
    m_userId = userId;
    setParameter(QStringLiteral("user_id"), userId);
}

void SubVKTScanViewController::setOrder_id(const QString &orderId)
{
    m_orderId = orderId;
    setParameter(QStringLiteral("order_id"), orderId);
}

void SubVKTScanViewController::setOrder_state(const QString &orderState)
{
    m_orderState = orderState;
    setParameter(QStringLiteral("order_state"), orderState);
}

QString SubVKTScanViewController::instructionText()
{
    // The scan page's address is the "scan" path resolved against the web host, so the text
    // follows the configured host.
    const QString page = AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("scan")).toString();
    return QStringLiteral("在电脑浏览器中打开\n%1\n并扫描页面中的二维码").arg(page);
}

void SubVKTScanViewController::viewDidLoad()
{
    ScanViewController::viewDidLoad();
    // A black window behind the camera picture.
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::black);
    view()->setPalette(palette);
    // Kept so that viewDidDisappear can restore the bar on the stack this screen was pushed on.
    navi = navigationController();
    dataTaskArr.clear();
}

void SubVKTScanViewController::viewWillAppear(bool animated)
{
    ScanViewController::viewWillAppear(animated);
    // A see-through bar over the camera picture: nothing behind the bar's items, no line under them.
    if (auto *navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(QImage());
        navigation->navigationBar()->setShadowImage(QImage());
    }
}

void SubVKTScanViewController::viewDidAppear(bool animated)
{
    ScanViewController::viewDidAppear(animated);
    if (auto *navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    // The label is built by the first drawTitle call and then only raised and shown. Without
    // isQQSimulator an existing label is hidden.
    if (isQQSimulator) {
        drawTitle();
        m_topTitle->raise();
        m_topTitle->show();
    } else if (m_topTitle) {
        m_topTitle->hide();
    }
}

void SubVKTScanViewController::viewWillDisappear(bool animated)
{
    ScanViewController::viewWillDisappear(animated);
    // The flag covers the abort loop, so a callback that runs during an abort is ignored instead
    // of showing a toast or opening a screen.
    m_droppingRequests = true;
    for (const DataTask &task : std::as_const(dataTaskArr))
        if (task)
            task->abort();
    m_droppingRequests = false;
}

void SubVKTScanViewController::viewDidDisappear(bool animated)
{
    ScanViewController::viewDidDisappear(animated);
    if (navi) {
        // Undoes the see-through images set in viewWillAppear.
        navi->navigationBar()->setBackgroundImage(std::nullopt);
        navi->navigationBar()->setShadowImage(std::nullopt);
    }
    // A spinner left by a pending request does not stay over the next screen.
    HUD::dismiss();
}

void SubVKTScanViewController::drawTitle()
{
    if (m_topTitle)
        return;
    const int w = Screen::width();
    const int h = Screen::height();
    const ScanStyle s = style();
    // The side of the scan square is the screen width less the offset on both sides. For example,
    // 375 wide with an offset of 60 gives 255.
    const int side = w - 2 * s.xScanRetangleOffset;
    m_topTitle = new QLabel(view());
    m_topTitle->setObjectName(QStringLiteral("scanInstruction"));
    m_topTitle->setAttribute(Qt::WA_TranslucentBackground);
    m_topTitle->setWordWrap(true);
    m_topTitle->setAlignment(Qt::AlignCenter);
    const QFont font = Fonts::system(15);
    m_topTitle->setFont(font);
    m_topTitle->setTextFormat(Qt::RichText);
    // Lines 3 points apart, centred, white.
    const int lineHeight = QFontMetrics(font).height() + 3;
    QString html;
    for (const QString &line : instructionText().split(QLatin1Char('\n')))
        html += QStringLiteral("<div align=\"center\" style=\"line-height:%1px\">%2</div>")
                    .arg(lineHeight)
                    .arg(line.toHtmlEscaped());
    m_topTitle->setText(html);
    m_topTitle->setAccessibleName(instructionText());
    m_topTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // 60 points high as a rule; a font with taller lines than the phone's gets the room its three lines need,
    // around the same centre.
    const int height = qMax(60, m_topTitle->heightForWidth(w));
    m_topTitle->resize(w, height);
    // The label is centred 70 above the top of the vertically centred square, less centerUpOffset.
    // For example, h 667 and side 255 give (667−255)/2−0−70 = 136, so a 60-high label has its top
    // at 106.
    const QPoint centre(w / 2, (h - side) / 2 - s.centerUpOffset - 60 - 10);
    m_topTitle->move(centre.x() - w / 2, centre.y() - height / 2);
}

void SubVKTScanViewController::scanResultWithArray(const QList<ScanResult> &results)
{
    // An empty result list opens the failure screen instead of sending anything.
    if (results.isEmpty()) {
        pushToFailureViewController();
        return;
    }
    const ScanResult &first = results.first();
    // Only the first result is used; its image is kept for the screens that follow.
    strResult = first.strScanned;
    setScanImage(first.imgScanned);
    if (IsEmpty::isNonEmpty(strResult)) {
        // The code holds the PC page's token and nothing else: it goes as it is.
        dataDic.insert(QStringLiteral("auth_token"), strResult);
        request();
    } else {
        pushToFailureViewController();
    }
}

void SubVKTScanViewController::request()
{
    HUD::show();
    QPointer<SubVKTScanViewController> self(this);
    // Any type other than "createWork" takes the upload-order request.
    const bool create = m_type == kCreateWork;
    // The screen is guarded by a QPointer, so a reply that arrives after the screen is destroyed
    // does nothing.
    auto success = [self, create](const QJsonValue &reply) {
        if (!self || self->m_droppingRequests)
            return;
        const QJsonObject envelope = reply.toObject();
        // Success is decided by the envelope's "status" string alone; any other reply becomes a
        // refusal toast built from "datas".
        if (envelope.value(QStringLiteral("status")).toString() == QLatin1String("success")) {
            self->playSuccessSound();
            self->pushToSuccessViewController(create ? kCreateWork : kUploadOrderImg);
            HUD::dismiss();
            return;
        }
        self->requestFailed(refusalMessage(envelope.value(QStringLiteral("datas"))));
    };
    auto failure = [self](const HTTPError &error) {
        // Aborted requests report as Cancelled and stay silent, like any report made while the
        // screen is leaving.
        if (!self || self->m_droppingRequests || error.kind == HTTPError::Kind::Cancelled)
            return;
        self->requestFailed(QStringLiteral("网络不给力"));
    };
    auto *manager = QORHTTPSessionManager::defaultManager();
    DataTask task;
    if (create) {
        // A key that is missing or not a string goes as nullopt. This is the case for login_token
        // when it was never set because it was empty. The upload call receives the raw QJsonValue
        // instead.
        auto value = [this](const char *key) -> std::optional<QString> {
            const QJsonValue v = dataDic.value(QLatin1String(key));
            return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        task = manager->requestCreateWorkWithAuthToken(value("auth_token"), value("login_token"), success, failure);
    } else {
        task = manager->requestUploadOrderImgWithAuthToken(
            dataDic.value(QStringLiteral("auth_token")), dataDic.value(QStringLiteral("login_token")),
            dataDic.value(QStringLiteral("user_id")), dataDic.value(QStringLiteral("order_id")),
            dataDic.value(QStringLiteral("order_state")), success, failure);
    }
    // Null entries are dropped before the new task is appended, so the list does not grow with
    // every scan.
    dataTaskArr.removeIf([](const DataTask &t) { return t.isNull(); });
    dataTaskArr.append(task);
}

void SubVKTScanViewController::requestFailed(const QString &message)
{
    // The spinner goes in every case; the toast takes its place.
    HUD::dismiss();
    // Scanning restarts under the toast, so the same or a refreshed code can be read straight
    // away.
    startScanning();
    HUD::showInfo(message);
}

void SubVKTScanViewController::pushToSuccessViewController(const QString &job)
{
    auto *result = new LVScanResultController;
    // A non-numeric or unset order state gives 0, because toLongLong returns 0 when it cannot
    // convert.
    result->currentState = m_orderState.trimmed().toLongLong();
    result->informationDic = dataDic;
    result->type = job;
    // After creating a work, the result screen has no next-step button and shows the "being
    // generated on the PC" text.
    if (job == kCreateWork) {
        result->isHidenNextStepButton = true;
        result->descriptionStr = QStringLiteral("正在电脑端生成作品");
    }
    // Without a navigation stack, the result screen is deleted instead of being left unowned.
    if (auto *navigation = navigationController())
        navigation->pushViewController(result, true);
    else
        delete result;
}

void SubVKTScanViewController::pushToFailureViewController()
{
    auto *failure = new LVScanFailureViewController;
    if (auto *navigation = navigationController())
        navigation->pushViewController(failure, true);
    else
        delete failure;
}

void SubVKTScanViewController::popToOpener(NavigationController *navigation)
{
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    const qsizetype index = scannerIndex(stack);
    // The opener is the screen directly below the scanner. For example, [root, list, scanner,
    // result] gives index 2, so the stack pops to list. An index of 0 or −1 pops to the root.
    if (index > 0)
        navigation->popToViewController(stack.at(index - 1), true);
    else
        navigation->popToRootViewController(true);
}

void SubVKTScanViewController::popToScanner(NavigationController *navigation)
{
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    const qsizetype index = scannerIndex(stack);
    // The scanner itself stays on top, so the screens pushed after it are removed; with no scanner
    // the stack goes back to the root.
    if (index >= 0)
        navigation->popToViewController(stack.at(index), true);
    else
        navigation->popToRootViewController(true);
}
