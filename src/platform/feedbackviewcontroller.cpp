/*
 * Builds the feedback conversation screen: a table of message bubbles above a panel holding a text
 * field, a send button and a hold-to-talk button. viewDidLoad creates the widgets, lays them out
 * and asks FeedbackClient for the conversation. m_messages is the one list the table reads, filled
 * by the loaded list and by each message the service confirms. Typed text goes out one request at
 * a time, guarded by m_sendingText; voice is recorded while the button is held, cut off by a clock
 * timer at longestVoiceMs, and dropped below shortestVoiceMs. Every answer is checked against a
 * guard pointer before it touches the screen.
 */
#include "platform/feedbackviewcontroller.h"

#include "platform/audiorecorder.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/navigationcontroller.h"
#include "platform/opusvoice.h"
#include "platform/textfield.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor kBackground(239, 239, 244);
const QColor kBubble(246, 98, 72);
// Room for the field row (10 to 46), the record row (54 to 90) and the microphone note (90 to
// 104), as _layout places them.
constexpr int kPanelHeight = 104;
// Text wraps at this width minus both paddings, 220 points; bubbleSize then adds the padding and 6
// spare, so a full line makes a bubble 246 wide.
constexpr int kBubbleMaxWidth = 240;
constexpr int kBubblePadding = 10;

// Writes a colour in the rgb() form that style sheets take, dropping alpha.
QString stylesheetColor(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A message on the right, in a brand-coloured bubble, with the day it was sent under it.
class BubbleCell : public TableViewCell
{
public:
    // Plain text keeps markup in a message from being rendered, and the label's margin is the
    // padding bubbleSize counts on.
    BubbleCell()
    {
        setBackgroundColor(Qt::transparent);
        setSelectionStyle(SelectionStyle::None);
        m_bubble = new QLabel(contentView());
        m_bubble->setObjectName(QStringLiteral("feedbackBubble"));
        m_bubble->setFont(Fonts::system(15));
        m_bubble->setWordWrap(true);
        m_bubble->setTextFormat(Qt::PlainText);
        // Scoped by object name, the style sheet reaches only the bubble and not the day label.
        m_bubble->setStyleSheet(QStringLiteral("#feedbackBubble{background:%1;color:white;border-radius:8px;}")
                                    .arg(stylesheetColor(kBubble)));
        m_bubble->setMargin(kBubblePadding);
        m_day = new QLabel(contentView());
        m_day->setTextFormat(Qt::PlainText);
        m_day->setFont(Fonts::system(11));
        m_day->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Labels::setTextColour(m_day, QColor(160, 160, 160));
    }

    void setMessage(const QString &text, const QString &day)
    {
        m_bubble->setText(text);
        m_day->setText(day);
        setAccessibleName(text);
        // Lays out again at once, because the bubble's size depends on the new text.
        layoutSubviews();
    }

    static QSize bubbleSize(const QString &text)
    {
        const QFontMetrics metrics(Fonts::system(15));
        const QRect box = metrics.boundingRect(QRect(0, 0, kBubbleMaxWidth - 2 * kBubblePadding, 10000),
                                               Qt::TextWordWrap, text);
        // A few points to spare, so that the label breaks its lines where they were measured.
        return {box.width() + 2 * kBubblePadding + 6, box.height() + 2 * kBubblePadding + 2};
    }

protected:
    // The bubble sits 15 from the right edge and 8 from the top at its measured size; the day
    // label spans the row 2 below it, right-aligned.
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        const QSize size = bubbleSize(m_bubble->text());
        m_bubble->setGeometry(w - 15 - size.width(), 8, size.width(), size.height());
        m_day->setGeometry(15, m_bubble->geometry().bottom() + 2, w - 30, 16);
    }

private:
    QLabel *m_bubble;
    QLabel *m_day;
};

} // namespace

FeedbackViewController::FeedbackViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("意见反馈"));
}

// A recording still under way loses its cut-off timer here.
FeedbackViewController::~FeedbackViewController()
{
    Clock::cancel(m_longestTimer);
}

// False before viewDidLoad has made the recorder.
bool FeedbackViewController::isRecording() const
{
    return m_recorder && m_recorder->isRecording();
}

void FeedbackViewController::loadView()
{
    auto *root = new QWidget;
    fillBackground(root, kBackground);
    setView(root);
}

void FeedbackViewController::viewDidLoad()
{
    QWidget *root = view();
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setBackgroundColor(kBackground);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->registerCellFactory(QStringLiteral("bubble"), [] { return new BubbleCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_emptyLabel = new QLabel(QStringLiteral("有什么意见和建议，欢迎告诉我们"), root);
    m_emptyLabel->setTextFormat(Qt::PlainText);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setFont(Fonts::system(14));
    QPalette grey = m_emptyLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(140, 140, 140));
    m_emptyLabel->setPalette(grey);

    m_panel = new QWidget(root);
    m_panel->setObjectName(QStringLiteral("feedbackPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#feedbackPanel{background:white;border-top:1px solid rgb(220,220,220);}"));
    m_field = new TextField(m_panel);
    m_field->setPlaceholder(QStringLiteral("请输入您的意见或建议"));
    m_field->setFont(Fonts::system(15));
    m_field->setMaxLength(500);
    m_sendButton = new QPushButton(QStringLiteral("发送"), m_panel);
    m_sendButton->setAccessibleName(QStringLiteral("发送"));
    m_sendButton->setFont(Fonts::system(15));
    m_sendButton->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;}"
                                               "QPushButton:disabled{background:rgb(200,200,200);}")
                                    .arg(stylesheetColor(kBubble)));
    m_recordButton = new QPushButton(QStringLiteral("按住 说话"), m_panel);
    m_recordButton->setAccessibleName(QStringLiteral("按住 说话"));
    m_recordButton->setFont(Fonts::system(15));
    m_recordButton->setStyleSheet(QStringLiteral("QPushButton{background:white;color:rgb(51,51,51);"
                                                 "border:1px solid rgb(200,200,200);border-radius:4px;}"
                                                 "QPushButton:pressed{background:rgb(217,217,217);}"
                                                 "QPushButton:disabled{color:rgb(180,180,180);}"));
    m_noInputLabel = new QLabel(QStringLiteral("未检测到麦克风，暂不能发送语音"), m_panel);
    m_noInputLabel->setTextFormat(Qt::PlainText);
    m_noInputLabel->setFont(Fonts::system(11));
    m_noInputLabel->setAlignment(Qt::AlignCenter);
    m_noInputLabel->setPalette(grey);

    // The recorder and the availability check use the same OpusVoice sample rate, so the button is
    // enabled only when input at that rate exists.
    m_recorder = new AudioRecorder(OpusVoice::sampleRate, this);
    const bool hasInput = AudioRecorder::isInputAvailable(OpusVoice::sampleRate);
    m_recordButton->setEnabled(hasInput);
    m_noInputLabel->setVisible(!hasInput);

    // Send and Return both go through _sendText, so the empty check and the one-at-a-time rule
    // hold for each.
    connect(m_sendButton, &QPushButton::clicked, this, [this] { _sendText(); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { _sendText(); });
    // Press starts and release finishes, so the recording lasts exactly as long as the button is
    // held.
    connect(m_recordButton, &QPushButton::pressed, this, [this] { _startRecording(); });
    connect(m_recordButton, &QPushButton::released, this, [this] { _finishRecording(); });
    // The root's resizes reach eventFilter, which lays the screen out again.
    root->installEventFilter(this);
    _layout();
    // The list loads once per loaded view; later messages arrive only through _append.
    _loadMessages();
}

void FeedbackViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

bool FeedbackViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Any resize of the root, including the first real size, moves the panel and the table.
    if (watched == view() && event->type() == QEvent::Resize)
        _layout();
    return ViewController::eventFilter(watched, event);
}

// The panel is pinned 104 high at the bottom with the table above it; on a 375-wide view the field
// is 375 - 30 - 64 - 8 = 273 wide and ends at 288, 8 before the 64-wide send button at 296.
void FeedbackViewController::_layout()
{
    QWidget *root = view();
    const int w = root->width();
    const int h = root->height();
    m_panel->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
    m_table->setGeometry(0, 0, w, h - kPanelHeight);
    m_emptyLabel->setGeometry(0, 40, w, 20);
    m_field->setGeometry(15, 10, w - 30 - 64 - 8, 36);
    m_sendButton->setGeometry(w - 15 - 64, 10, 64, 36);
    m_recordButton->setGeometry(15, 54, w - 30, 36);
    m_noInputLabel->setGeometry(15, 90, w - 30, 14);
}

// Voice shows rounded seconds and never less than 1: 1499 ms gives 1, 1500 gives 2, and 200 gives
// 1.
QString FeedbackViewController::displayText(const FeedbackMessage &message)
{
    if (message.kind == FeedbackMessage::Kind::Voice)
        return QStringLiteral("语音 %1″").arg(qMax<qint64>(1, (message.durationMs + 500) / 1000));
    return message.content;
}

void FeedbackViewController::_loadMessages()
{
    // The client already skips the answer once this is gone; self guards the lambda's own uses of
    // the screen.
    QPointer<FeedbackViewController> self(this);
    FeedbackClient::shared().loadMessages(this, [self](const std::optional<QList<FeedbackMessage>> &messages,
                                                       const FeedbackClient::Failure &failure) {
        if (!self)
            return;
        // A failed load changes nothing but shows a toast, and it is not retried.
        if (!messages) {
            self->_showFailure(failure);
            return;
        }
        // What was sent while the list was on its way stays after it.
        self->m_messages = *messages + self->m_messages;
        self->m_table->reloadData();
        // The prompt shows only when both the loaded list and anything sent meanwhile are empty.
        self->m_emptyLabel->setVisible(self->m_messages.isEmpty());
    });
}

// A network failure gets a fixed toast; otherwise the service's own text is shown, or the generic
// send-failed text when it has none, even for a failed list load.
void FeedbackViewController::_showFailure(const FeedbackClient::Failure &failure)
{
    if (failure.networkFailed)
        HUD::showInfo(QStringLiteral("网络不给力"));
    else
        HUD::showInfo(failure.message.isEmpty() ? QStringLiteral("发送失败") : failure.message);
}

// Scrolls to the new last row; m_messages is non-empty here, so the row index is at least 0.
void FeedbackViewController::_append(const FeedbackMessage &message)
{
    m_messages.append(message);
    m_emptyLabel->hide();
    m_table->reloadData();
    m_table->scrollToRowAtIndexPath(IndexPath{0, int(m_messages.size()) - 1}, TableView::ScrollPosition::Bottom, true);
}

// The trimmed text is what goes out; input that is only whitespace gets a toast and no request.
void FeedbackViewController::_sendText()
{
    const QString text = m_field->text().trimmed();
    if (text.isEmpty()) {
        HUD::showInfo(QStringLiteral("请输入内容"));
        return;
    }
    // One message per tap: the button waits for the answer.
    if (m_sendingText)
        return;
    m_sendingText = true;
    m_sendButton->setEnabled(false);
    QPointer<FeedbackViewController> self(this);
    FeedbackClient::shared().sendText(text, this, [self](const std::optional<FeedbackMessage> &sent,
                                                         const FeedbackClient::Failure &failure) {
        if (!self)
            return;
        // Cleared before the result is checked, so a failure enables sending again too.
        self->m_sendingText = false;
        self->m_sendButton->setEnabled(true);
        if (!sent) {
            // The text stays in the field for another try.
            self->_showFailure(failure);
            return;
        }
        // The field is cleared only after the service has confirmed the message.
        self->m_field->clear();
        self->_append(*sent);
    });
}

// A recorder that fails to start leaves the button text and the timer as they were.
void FeedbackViewController::_startRecording()
{
    if (!m_recorder->start()) {
        HUD::showInfo(QStringLiteral("未检测到麦克风"));
        return;
    }
    m_recordButton->setText(QStringLiteral("松开 结束"));
    QPointer<FeedbackViewController> self(this);
    // Any earlier timer is cancelled first, so only one cut-off is ever pending.
    Clock::cancel(m_longestTimer);
    // After longestVoiceMs on the application clock, the recording ends as if the button had been
    // released, and it is sent.
    m_longestTimer = Clock::schedule(longestVoiceMs, this, [self] {
        if (self)
            self->_finishRecording();
    });
}

// Runs on both the release and the timer; whichever comes second finds the recorder stopped and
// only resets the button.
void FeedbackViewController::_finishRecording()
{
    Clock::cancel(m_longestTimer);
    m_longestTimer = 0;
    m_recordButton->setText(QStringLiteral("按住 说话"));
    if (!m_recorder->isRecording())
        return;
    const QByteArray samples = m_recorder->stop();
    const qint64 durationMs = OpusVoice::durationMs(samples);
    // Too short a recording is dropped with a toast and nothing is sent.
    if (durationMs < shortestVoiceMs) {
        HUD::showInfo(QStringLiteral("说话时间太短"));
        return;
    }
    const QList<QByteArray> packets = OpusVoice::encode(samples);
    // Encoding that yields no packet counts as a failed send.
    if (packets.isEmpty()) {
        HUD::showInfo(QStringLiteral("发送失败"));
        return;
    }
    QPointer<FeedbackViewController> self(this);
    // Voice sends are not held one at a time like text: each finished recording makes its own
    // request.
    FeedbackClient::shared().sendVoice(packets, durationMs, this,
                                       [self](const std::optional<FeedbackMessage> &sent,
                                              const FeedbackClient::Failure &failure) {
                                           if (!self)
                                               return;
                                           if (!sent) {
                                               self->_showFailure(failure);
                                               return;
                                           }
                                           self->_append(*sent);
                                       });
}

int FeedbackViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_messages.size());
}

TableViewCell *FeedbackViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The day is the part of createdAt before 'T', so a yyyy-MM-ddThh:mm:ss stamp shows as
    // yyyy-MM-dd, and a value without a T shows whole.
    auto *cell = static_cast<BubbleCell *>(tableView->dequeueReusableCell(QStringLiteral("bubble"), indexPath));
    if (indexPath.row >= 0 && indexPath.row < m_messages.size()) {
        const FeedbackMessage &message = m_messages.at(indexPath.row);
        cell->setMessage(displayText(message), message.createdAt.section(QLatin1Char('T'), 0, 0));
    }
    return cell;
}

// Matches layoutSubviews: 8 above the bubble, then 20 for the 2-point gap, the 16-point day label
// and 2 to spare. Rows out of range are 0 high.
qreal FeedbackViewController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_messages.size())
        return 0;
    return BubbleCell::bubbleSize(displayText(m_messages.at(indexPath.row))).height() + 8 + 20;
}

// Bubbles take no taps, so no row ever highlights.
bool FeedbackViewController::shouldHighlightRowAtIndexPath(TableView *, IndexPath)
{
    return false;
}
