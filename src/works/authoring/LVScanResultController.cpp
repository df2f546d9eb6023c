/*
 * Shows the shared success layout after a scan and, for an order's photos, reloads the order on
 * demand until its state moves off the scanned one. _nextStep starts one reload at a time, keeps
 * it in task and greys the next button until a reply comes. dropReload aborts that reload and,
 * through m_droppingReload, makes both callbacks ignore anything arriving meanwhile.
 * viewWillDisappear, _back and the destructor all drop the reload, and viewWillDisappear also
 * lifts the pop block that viewDidLoad puts on the stack. type, currentState, informationDic and
 * descriptionStr are read in viewDidLoad, so they must be set before the view loads.
 */
#include "works/authoring/LVScanResultController.h"

#include "frame/IsEmpty.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "platform/hud.h"
#include "platform/modelmapper.h"
#include "works/authoring/LVScanScreenLayout.h"
#include "works/authoring/SubVKTScanViewController.h"

#include <QLabel>
#include <QPushButton>

#include <limits>

namespace {

// The part of a reloaded order that tells whether the PC has moved it on.
struct ScannedOrderState
{
    // Marks a state that was missing or did not map; the check in _nextStep treats it like an
    // unchanged state.
    static constexpr qint64 unknown = std::numeric_limits<qint64>::min();
    qint64 state = unknown;

    static const ModelMapper::Fields<ScannedOrderState> &modelFields()
    {
        // Maps the order's "state" key onto the field; nothing else of the order is read here.
        static const ModelMapper::Fields<ScannedOrderState> fields{{"state", &ScannedOrderState::state}};
        return fields;
    }
};

const QColor kWaitingGrey(200, 200, 204);

} // namespace

LVScanResultController::LVScanResultController(QObject *parent)
    : ViewController(parent)
{
}

LVScanResultController::~LVScanResultController()
{
    // While this destructor runs, the QPointer held by the callbacks is still set, since it is
    // cleared only in QObject's own destructor. The flag raised by dropReload is therefore what
    // keeps a reply produced by the abort away.
    dropReload();
}

void LVScanResultController::dropReload()
{
    // Raised around abort, so a callback run by the abort finds the flag and returns; it is
    // lowered again so a later reload is heard.
    m_droppingReload = true;
    if (task)
        task->abort();
    m_droppingReload = false;
}

void LVScanResultController::viewDidLoad()
{
    ViewController::viewDidLoad();
    _customWidget();
    if (type == QLatin1String("uploadOrderImg")) {
        naviController = qobject_cast<TKNavigationController *>(navigationController());
        if (naviController) {
            // While this screen is up the stack refuses to pop, so the upload job can be left only
            // through the screen's own buttons.
            naviController->setIsShouldPop([] { return false; });
            // The swipe asks the stack itself, which asks isShouldPop (a screen below may have taken the question).
            naviController->interactivePopGestureRecognizer()->setDelegate(naviController);
        }
    }
    // A scanned state of 3008 hides the next button and replaces the hint. A non-empty
    // descriptionStr is checked after it, so its text wins when both apply.
    if (currentState == 3008) {
        nexStepButon->hide();
        decriptionLabel->setText(QStringLiteral("您正在从电脑端上传照片"));
    }
    if (IsEmpty::isNonEmpty(descriptionStr)) {
        nexStepButon->hide();
        decriptionLabel->setText(descriptionStr);
    }
}

void LVScanResultController::_customWidget()
{
    const auto w = LVScanScreenLayout::build(this, QStringLiteral("扫描成功"), LVScanScreenLayout::Symbol::Success,
                                             QStringLiteral("请在电脑端上传照片\n上传完成后点击下一步"),
                                             QStringLiteral("下一步"), QStringLiteral("返回"));
    symbolImageView = w.symbolImageView;
    decriptionLabel = w.decriptionLabel;
    nexStepButon = w.nexStepButon;
    backButton = w.backButton;
    connect(nexStepButon, &QPushButton::clicked, this, &LVScanResultController::_nextStep);
    connect(backButton, &QPushButton::clicked, this, &LVScanResultController::_back);
}

void LVScanResultController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Lifts the pop block so it does not outlive this screen on the shared stack.
    if (naviController)
        naviController->setIsShouldPop(nullptr);
    dropReload();
}

void LVScanResultController::enableNextStep()
{
    LVScanScreenLayout::setButtonBackground(nexStepButon, LVColors::brand);
    nexStepButon->setEnabled(true);
}

void LVScanResultController::_nextStep()
{
    // Ignores taps while a reload is running, so task holds one request at a time.
    if (!nexStepButon->isEnabled())
        return;
    nexStepButon->setEnabled(false);
    LVScanScreenLayout::setButtonBackground(nexStepButon, kWaitingGrey);
    HUD::show();
    QPointer<LVScanResultController> self(this);
    task = QORHTTPSessionManager::defaultManager()->requestOrderDeatilsWithOrderId(
        informationDic.value(QStringLiteral("order_id")),
        [self](const QJsonValue &reply) {
            if (!self || self->m_droppingReload)
                return;
            const QJsonObject envelope = reply.toObject();
            const QJsonValue datas = envelope.value(QStringLiteral("datas"));
            if (envelope.value(QStringLiteral("status")).toString() == QLatin1String("success")) {
                // An order that is missing, or whose state does not read as a number, tells nothing: the
                // photographer stays and may ask again.
                const auto order = ModelMapper::map<ScannedOrderState>(datas.toArray().at(0));
                // With a scanned state of 5, a reply of 5 or a missing state shows the not-yet
                // message and re-enables the button. A reply of 6 refreshes the order details,
                // closes the HUD and pops back to the opener.
                if (order.state == ScannedOrderState::unknown || order.state == self->currentState) {
                    HUD::showInfo(QStringLiteral("PC端尚未提交成功"));
                } else {
                    self->refreshOrderDetail();
                    HUD::dismiss();
                    self->enableNextStep();
                    // Returns here because the button was re-enabled just above; the
                    // enableNextStep at the end covers the cases that stay.
                    SubVKTScanViewController::popToOpener(self->navigationController());
                    return;
                }
            } else {
                // On a non-success status, the server's "datas" is shown when it is a non-empty
                // string; otherwise a generic network message is shown.
                HUD::showInfo(datas.isString() && IsEmpty::isNonEmpty(datas.toString())
                                  ? datas.toString()
                                  : QStringLiteral("网络不给力"));
            }
            self->enableNextStep();
        },
        [self](const HTTPError &error) {
            // A cancelled request is treated as no news; any other failure re-enables the button
            // for another try.
            if (!self || self->m_droppingReload || error.kind == HTTPError::Kind::Cancelled)
                return;
            HUD::showInfo(QStringLiteral("网络不给力"));
            self->enableNextStep();
        });
}

void LVScanResultController::_back()
{
    HUD::dismiss();
    // Dropped before popping, so the reply cannot act on the order details after this screen has
    // gone.
    dropReload();
    if (type == QLatin1String("uploadOrderImg"))
        refreshOrderDetail();
    SubVKTScanViewController::popToOpener(navigationController());
}

void LVScanResultController::refreshOrderDetail()
{
    auto *navigation = navigationController();
    if (!navigation)
        return;
    for (ViewController *controller : navigation->viewControllers()) {
        // Only the first details screen in viewControllers order is refreshed; enableOrderOpration
        // is a callback and is called only when set.
        if (controller->isMemberOfClass("LVOrderDetailsViewController")) {
            auto *details = static_cast<LVOrderDetailsViewController *>(controller);
            details->autoRefreshData();
            if (details->enableOrderOpration)
                details->enableOrderOpration();
            return;
        }
    }
}
