/*
 * Builds the batch-setting screen: four choice rows, a row that shows the default daily order
 * count and opens the count editor, a note and a save button. On load it fetches the account's
 * stored pattern and count and marks the pattern through changeOpenStatus, the same path a tap on
 * a row takes. That method is the only place that records m_openStatus and enables saving. Saving
 * first asks for confirmation in an alert, then sends the pattern and the count label's text, and
 * pops back to the previous screen on success. The count editor reached by segue writes its result
 * straight into that label.
 */
#include "schedule/OpenSetingViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVViewController.h"
#include "platform/alert.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/numbers.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "schedule/DailyOrderSetViewController.h"

#include <QJsonArray>
#include <QLabel>

namespace {

// Height of every row; the choice rows are stacked kRowHeight + 1 apart, so a 1-pixel strip of
// background shows between them.
constexpr int kRowHeight = 50;
// Diameter of the round check; styleCheck uses half of it as the corner radius to make a disc.
constexpr int kCheckSize = 22;
constexpr char32_t kCheckGlyph = 0xE91A;

// Opaque grey with all three channels set to the same 0 to 1 value; for example, 0.8 gives about
// 204 on each channel.
QColor grey(qreal white)
{
    return QColor::fromRgbF(float(white), float(white), float(white), 1.0f);
}

// A whole row that takes a tap: its title at the left, whatever the caller adds at the right.
Button *rowButton(const QString &title, QWidget *parent, int y, QLabel **titleLabel = nullptr)
{
    // The title label runs from x 15 to w - 105, leaving the right part of the row for the check
    // or count label the caller adds. The label ignores mouse events so a tap anywhere on the row
    // reaches the button.
    const int w = Screen::width();
    auto *row = new Button(parent);
    row->setAccessibleName(title);
    row->setBackgroundColor(Qt::white);
    row->setGeometry(0, y, w, kRowHeight);
    auto *label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(15));
    label->setGeometry(15, 0, w - 120, kRowHeight);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    if (titleLabel)
        *titleLabel = label;
    return row;
}

} // namespace

OpenSetingViewController::OpenSetingViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("批量设置"));
}

void OpenSetingViewController::loadView()
{
    const int w = Screen::width();
    auto *view = new QWidget;
    view->resize(w, Screen::height());
    fillBackground(view, LVColors::screenBackground);

    // The position in this list becomes the row's tag, and changeOpenStatus compares that tag with
    // the ScheduleBatchType values 0 to 3, so this order must match the enum.
    const QStringList titles{QStringLiteral("全部关闭"), QStringLiteral("全部开启"), QStringLiteral("仅工作日开启"),
                             QStringLiteral("仅周末开启")};
    int y = 15;
    for (const QString &title : titles) {
        Button *row = rowButton(title, view, y);
        auto *check = new QLabel(row);
        check->setTextFormat(Qt::PlainText);
        // Sits 15 from the right edge and is centred vertically: (50 - 22) / 2 = 11 from the row's
        // top.
        check->setGeometry(w - 15 - kCheckSize, (kRowHeight - kCheckSize) / 2, kCheckSize, kCheckSize);
        check->setAlignment(Qt::AlignCenter);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        // m_rows and m_checks are filled together, so index i of each list belongs to the same
        // row; initialze and changeOpenStatus rely on this pairing.
        m_rows.append(row);
        m_checks.append(check);
        y += kRowHeight + 1;
    }
    QLabel *dailyTitle = nullptr;
    // The count row starts 14 below the last choice row. With four rows y ends at 15 + 4 * 51 =
    // 219, so this row starts at 233.
    m_orderCountBaseView = rowButton(QStringLiteral("默认饱和单数"), view, y + 14, &dailyTitle);
    m_dailyTitleLabel = dailyTitle;
    auto *count = new QLabel(m_orderCountBaseView);
    count->setTextFormat(Qt::PlainText);
    count->setFont(Fonts::system(15));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starting at w - 115 with width 100, it ends at w - 15, in line with the checks above it.
    count->setGeometry(w - 115, 0, 100, kRowHeight);
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    count->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    m_dailyOrderLabel = count;

    auto *note = new QLabel(QStringLiteral("批量设置会重置一年内每一天的档期，单日的设置请在档期页面进行。"), view);
    note->setWordWrap(true);
    note->setFont(Fonts::system(12));
    note->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    // The note and the save button are placed from the same base as the count row, so moving that
    // row means changing these offsets too.
    note->setGeometry(15, y + 14 + kRowHeight + 6, w - 30, 36);

    m_saveButton = new Button(view);
    m_saveButton->setTitle(QStringLiteral("保存"));
    m_saveButton->setFont(Fonts::system(16));
    m_saveButton->setTitleColor(Qt::white);
    m_saveButton->setBackgroundColor(LVColors::brand);
    m_saveButton->setCornerRadius(4);
    m_saveButton->setGeometry(15, y + 14 + kRowHeight + 56, w - 30, 44);
    setView(view);
}

void OpenSetingViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setNavigationStyle();
    // initialze styles every check as unmarked and disables save before the request below can mark
    // a stored choice.
    initialze();
    getScheduleState();
}

void OpenSetingViewController::setNavigationStyle()
{
    auto *cancel = new Button;
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setFont(Fonts::system(16));
    // The cancel title uses this colour, and the same colour at half opacity while pressed.
    const QColor brand = QColor::fromRgbF(0.97f, 0.38f, 0.24f, 1.0f);
    QColor dimmed = brand;
    dimmed.setAlphaF(0.5f);
    cancel->setTitleColor(brand);
    cancel->setHighlightedTitleColor(dimmed);
    // 20 pixels wider than its text, giving a larger tap area.
    cancel->setFixedSize(cancel->sizeHint() + QSize(20, 0));
    // Leaving this way sends nothing; the screen writes to the server only from the confirmation
    // alert.
    QObject::connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (NavigationController *navigation = navigationController())
            navigation->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(cancel));
}

void OpenSetingViewController::initialze()
{
    // Each row and its check get their index as tag. The click handler captures a copy of the
    // index, so each row reports its own index.
    for (qsizetype i = 0; i < m_checks.size(); ++i) {
        m_checks.at(i)->setFont(Fonts::icon(15));
        ViewTags::setTag(m_checks.at(i), int(i));
        ViewTags::setTag(m_rows.at(i), int(i));
        styleCheck(m_checks.at(i), false);
        const int tag = int(i);
        QObject::connect(m_rows.at(i), &QAbstractButton::clicked, this, [this, tag] { changeOpenStatus(tag); });
    }
    // Opens the editor through the "orderSet" segue, with the count label as sender;
    // prepareForSegue connects the editor's result to that label.
    QObject::connect(m_orderCountBaseView, &QAbstractButton::clicked, this,
                     [this] { performSegue(QStringLiteral("orderSet"), m_dailyOrderLabel); });
    QObject::connect(m_saveButton, &QAbstractButton::clicked, this, [this] { clickSaveButton(); });
    // Nothing is chosen yet: saving now would close the whole year by default.
    m_saveButton->setEnabled(false);
    m_saveButton->setBackgroundColor(grey(0.8));
}

void OpenSetingViewController::styleCheck(QLabel *check, bool marked)
{
    // A marked check shows the glyph on the brand colour; an unmarked one is an empty light-grey
    // disc.
    check->setText(marked ? QString::fromUcs4(&kCheckGlyph, 1) : QString());
    check->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: %2px;")
                             .arg(marked ? LVColors::brand.name() : grey(0.894).name())
                             .arg(kCheckSize / 2));
}

// Unwraps the guarded pointers; a label that has been deleted comes out as null instead of being
// dropped from the list.
QList<QLabel *> OpenSetingViewController::checkArray() const
{
    QList<QLabel *> checks;
    for (const QPointer<QLabel> &check : m_checks)
        checks.append(check);
    return checks;
}

QList<Button *> OpenSetingViewController::choiceRows() const
{
    QList<Button *> rows;
    for (const QPointer<Button> &row : m_rows)
        rows.append(row);
    return rows;
}

// Marks exactly one check, records the choice and enables save. For all closed (0) the count row
// is greyed out and disabled, because no count applies; any open pattern restores the row to white
// and makes it active.
void OpenSetingViewController::changeOpenStatus(int tag)
{
    // A pattern the screen does not know marks nothing and leaves the screen as it was.
    if (tag < ScheduleBatchAllClosed || tag > ScheduleBatchWeekends)
        return;
    const bool open = tag != ScheduleBatchAllClosed;
    m_orderCountBaseView->setBackgroundColor(open ? QColor(Qt::white) : grey(0.871));
    const QString text = QStringLiteral("color: %1; background: transparent;").arg(open ? "black" : grey(0.733).name());
    m_dailyOrderLabel->setStyleSheet(text);
    m_dailyTitleLabel->setStyleSheet(text);
    m_orderCountBaseView->setEnabled(open);
    // Only i == tag stays marked; for example, tag 2 unmarks rows 0, 1 and 3.
    for (qsizetype i = 0; i < m_checks.size(); ++i)
        styleCheck(m_checks.at(i), i == tag);
    m_openStatus = tag;
    m_saveButton->setEnabled(true);
    m_saveButton->setBackgroundColor(LVColors::brand);
}

void OpenSetingViewController::getScheduleState()
{
    // The reply may arrive after the screen is gone; the guarded pointer is then null, and both
    // callbacks do nothing.
    QPointer<OpenSetingViewController> weakSelf(this);
    QORHTTPSessionManager::defaultManager()->requestUserSpecifiedDataWithOnlyFields(
        QJsonArray{QStringLiteral("schedule_state"), QStringLiteral("schedule_default_count")},
        [weakSelf](const QJsonValue &reply) {
            if (!weakSelf)
                return;
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                return;
            }
            const QJsonObject datas = reply.toObject().value(QStringLiteral("datas")).toObject();
            const QJsonValue count = datas.value(QStringLiteral("schedule_default_count"));
            // The count is shown only when it is a JSON number that integerPart accepts; otherwise
            // the label keeps its current text.
            if (const std::optional<qint64> n = count.isDouble() ? integerPart(count.toDouble()) : std::nullopt)
                weakSelf->m_dailyOrderLabel->setText(QString::number(*n));
            // A reply without a usable pattern leaves m_openStatus at -1, so save stays disabled
            // until the user taps a row.
            const QJsonValue state = datas.value(QStringLiteral("schedule_state"));
            const std::optional<qint64> pattern = state.isDouble() ? integerPart(state.toDouble()) : std::nullopt;
            // Only a whole number names a pattern; one the screen does not know marks nothing.
            if (pattern && double(*pattern) == state.toDouble() && *pattern >= ScheduleBatchAllClosed &&
                *pattern <= ScheduleBatchWeekends)
                weakSelf->changeOpenStatus(int(*pattern));
        },
        [weakSelf](const HTTPError &) {
            // A transport failure only shows a generic message and leaves the screen as it was.
            if (weakSelf)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void OpenSetingViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    // Only the count editor is hooked up. The label is held by a guarded pointer so a late result
    // is dropped if the label has gone.
    if (auto *editor = qobject_cast<DailyOrderSetViewController *>(segue.destination)) {
        QPointer<QLabel> label = m_dailyOrderLabel;
        editor->setOrderCountBlock([label](const QString &count) {
            if (label)
                label->setText(count);
        });
    }
}

void OpenSetingViewController::clickSaveButton()
{
    // This check stops the request from going out with the initial -1, even though the button is
    // already disabled until a choice exists.
    if (!hasChoice())
        return;
    // The change resets the schedule for a whole year, so it waits for confirmation; the cancel
    // action does nothing.
    auto *alert = AlertController::alertController(QStringLiteral("提示"),
                                                   QStringLiteral("批量设置将会重置您一年内的所有档期设置，您确定保存吗？"));
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, {});
    QPointer<OpenSetingViewController> self(this);
    // Only the confirm action starts the request, and not at all if the screen closed while the
    // alert was up.
    alert->addAction(QStringLiteral("确定"), AlertAction::Style::Destructive, [self](const AlertAction &) {
        if (self)
            self->modifyScheduleStateAndDefaultOrderCount();
    });
    presentViewController(alert, true);
}

void OpenSetingViewController::modifyScheduleStateAndDefaultOrderCount()
{
    // The type is the pattern number as text, for example "2". The count is sent empty for all
    // closed; otherwise it is whatever the label shows, from the server or from the editor.
    const QString type = QString::number(m_openStatus);
    const QString count = m_openStatus == ScheduleBatchAllClosed ? QString() : m_dailyOrderLabel->text();
    QPointer<OpenSetingViewController> self(this);
    QORHTTPSessionManager::defaultManager()->modifyScheduleStateAndOrderCountWithType(
        type, count,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                return;
            }
            // Success leaves the screen; a failure keeps it open so the user can try saving again.
            HUD::showSuccess(QStringLiteral("修改成功"));
            if (NavigationController *navigation = self->navigationController())
                navigation->popViewController(true);
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}
