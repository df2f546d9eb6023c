/*
 * Builds the report form inside a scroll view, sends it as one request carrying the work's id, and
 * keeps the form reachable above the keyboard. viewDidLoad builds the widgets and subscribes to
 * the keyboard's show and hide notifications. The form's didSelectItem callback joins the checked
 * reason and the description and hands the result to _submitWithReportReason. m_sending lets only
 * one request run at a time: success disables the form's button and leaves the screen after
 * popDelaySeconds, while failure lets the user send again. Every callback holds the controller
 * through a QPointer and does nothing once it is gone.
 */
#include "works/library/QORProReportController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/IsEmpty.h"
#include "platform/window.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "works/library/QORReportView.h"

#include <QScopeGuard>
#include <QJsonObject>

LUMVANE_REGISTER_SCENE("ProductionsManage", "ProManageToReport", QORProReportController);

QORProReportController::QORProReportController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("举报"));
}

QORProReportController::~QORProReportController()
{
    // The observers' closures only hold a QPointer, but removing them here stops the center from
    // calling into a screen that no longer exists.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QORProReportController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    QPointer<QORProReportController> self(this);
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(Keyboard::willShowNotification),
                                                    [self](const Notification &note) {
                                                        if (self)
                                                            self->_keyboardWillShow(note.userInfo);
                                                    });
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(Keyboard::willHideNotification),
                                                    [self](const Notification &) {
                                                        if (self)
                                                            self->_keyboardWillHide();
                                                    });
}

void QORProReportController::_customWidget()
{
    QWidget *root = view();
    fillBackground(root, QColor(239, 239, 244));

    auto *scroll = new ScrollView(root);
    m_scrollView = scroll;
    // The scroll view fills the root, and its content starts at exactly the form's size, so
    // nothing scrolls until a keyboard adds room below the form.
    scroll->setGeometry(root->rect());
    scroll->show();
    auto *report = new QORReportView;
    m_reportView = report;
    report->setParent(scroll->contentView());
    report->move(0, 0);
    report->show();
    scroll->setContentSize(report->size());
    QPointer<QORProReportController> self(this);
    // The report carries the checked reason ahead of the description, so that it says what the user chose.
    report->didSelectItem = [self](qint64, const QString &text) {
        if (!self)
            return;
        // The form may already be gone; the reason then counts as null and only the typed text
        // goes into the content.
        const QORReportView *form = self->reportView();
        const QString content =
            QORReportView::reportContent(form ? form->selectedReason() : QString(), text.isNull() ? QString() : text);
        // A null content is sent as an empty string rather than as null.
        self->_submitWithReportReason(content.isNull() ? QStringLiteral("") : content);
    };
}

void QORProReportController::_submitWithReportReason(const QString &text)
{
    // One report at a time: a second tap while the first is on its way sends nothing.
    if (m_sending)
        return;
    // Only the failure paths clear this flag; after a success it stays set, so a further tap sends
    // nothing until the screen has gone back.
    m_sending = true;
    HUD::show();
    QPointer<QORProReportController> self(this);
    QORHTTPSessionManager::defaultManager()->reportUserProductionWithProductId(
        m_pid, text,
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            if (reply.value(QStringLiteral("status")).toString() != QLatin1String("success")) {
                self->m_sending = false;
                // The screen and the typed text stay, so the user can try again.
                const QString message = reply.value(QStringLiteral("datas")).toString();
                if (IsEmpty::isNonEmpty(message))
                    HUD::showInfo(message);
                else
                    HUD::dismiss();
                return;
            }
            // Reported: the screen sends nothing more in the second before it goes back.
            if (QORReportView *form = self->reportView(); form && form->reportButton())
                form->reportButton()->setEnabled(false);
            HUD::showInfo(QStringLiteral("举报成功"));
            // The screen goes back by itself in a moment, and no tap reaches it meanwhile: what the person types in
            // its field stays there while it shows, and reaches no field of the screen under it.
            auto preparing = ScreenChanges::prepare(self->view());
            Dispatch::after(popDelaySeconds, self.data(), [self, preparing] {
                // The guard ends the prepared change on every path, including the one where the
                // controller is already gone.
                const auto ended = qScopeGuard([preparing] { preparing->end(); });
                if (!self)
                    return;
                NavigationController *navigation = self->navigationController();
                // The screen only goes back if it is still the top one, so a screen pushed over it
                // in the meantime is not popped.
                if (navigation && navigation->topViewController() == self)
                    navigation->popViewController(true);
            });
        },
        [self](const HTTPError &error) {
            if (!self)
                return;
            self->m_sending = false;
            // A cancelled request only dismisses the HUD; any other error shows the network
            // message.
            if (error.kind == HTTPError::Kind::Cancelled)
                HUD::dismiss();
            else
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

ScrollView *QORProReportController::scrollView() const
{
    // Both fields are kept as plain widgets and cast here on each use, so a widget that is midway
    // through destruction comes back as null.
    return qobject_cast<ScrollView *>(m_scrollView.data());
}

QORReportView *QORProReportController::reportView() const
{
    return qobject_cast<QORReportView *>(m_reportView.data());
}

void QORProReportController::_keyboardWillShow(const QVariantMap &userInfo)
{
    ScrollView *scroll = scrollView();
    QORReportView *report = reportView();
    if (!scroll || !report)
        return;
    const QRect keyboard = userInfo.value(QStringLiteral("frameEnd")).toRect();
    // While the keyboard shows, the content grows by the keyboard's height so the lower part of
    // the form can still be scrolled into view.
    scroll->setContentSize(QSizeF(report->width(), report->height() + keyboard.height()));
    // Example: a keyboard whose top is at 300 is above the limit of 437, so the form scrolls to y
    // = 450 − 300 = 150; a keyboard whose top is at 500 leaves the offset as it is.
    if (keyboard.top() < keyboardTopLimit) {
        const QPointF offset(scroll->contentOffset().x(), scrollTarget - keyboard.top());
        scroll->setContentOffset(offset, true);
    }
}

void QORProReportController::_keyboardWillHide()
{
    ScrollView *scroll = scrollView();
    QORReportView *report = reportView();
    // The extra room is dropped again, so the content goes back to the form's own size.
    if (scroll && report)
        scroll->setContentSize(report->size());
}
