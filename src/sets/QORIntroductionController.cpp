/*
 * Edits one block of text and hands it back: either the profile's self-introduction, or a set's
 * other products when the given title equals otherProductsTitle(). The scene registers itself with
 * the storyboard at load time, and viewDidLoad builds the text area, a live character counter and,
 * for the introduction only, a help link. Pressing 完成 runs _save. The introduction is written into
 * the data model and a refresh callback runs. Other products are sent to the server when the set
 * editor under this screen holds a saved, loaded set, then copied into the caller's text view and
 * passed to the callback. Both paths pop the screen.
 */
#include "sets/QORIntroductionController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORDescriptionView.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/lifecycle.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/textview.h"
#include "platform/window.h"
#include "sets/LVSetTexts.h"
#include "sets/QOREditSetViewController.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

namespace {

const QString kStoryboard = QStringLiteral("EditInformation");
const QString kScene = QStringLiteral("EditIntroduction");

// This lambda runs during static initialisation, so the scene and the profile editor's segue are
// known to the storyboard before any navigation. The flag exists only to force that call.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORIntroductionController); });
    // The profile editor reaches this editor by its own segue.
    Storyboard::registerSegue(kStoryboard, QStringLiteral("EditInformation"), QStringLiteral("editToIntroduction"),
                              kScene);
    return true;
}();

// Grey used for the other-products text handed back into the set editor's field.
const QColor kLightGray(170, 170, 170);

} // namespace

QORIntroductionController::QORIntroductionController(QObject *parent)
    : LVViewController(parent)
{
}

QORIntroductionController::~QORIntroductionController()
{
    qCDebug(lcLifecycle, "description dealloc");
}

QString QORIntroductionController::otherProductsTitle()
{
    return QStringLiteral("其他成品");
}

QString QORIntroductionController::introductionTitle()
{
    return QStringLiteral("个人简介");
}

QString QORIntroductionController::otherProductsSample()
{
    return QStringLiteral("包括相框，U盘等");
}

bool QORIntroductionController::isOtherProducts() const
{
    return m_titleString == otherProductsTitle();
}

void QORIntroductionController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
}

void QORIntroductionController::_customWidget()
{
    // An empty title means the self-introduction. The same fallback names the text area for
    // accessibility below.
    setTitle(m_titleString.isEmpty() ? introductionTitle() : m_titleString);
    _customNavigationRightItem();

    const int width = Screen::width();
    m_textViewBackgroundView = new QWidget(view());
    fillBackground(m_textViewBackgroundView, Qt::white);
    m_textViewBackgroundView->setGeometry(0, 10, width, 160);

    m_introductionView = new NPLimitText(1, m_textViewBackgroundView);
    m_introductionView->setGeometry(15, 20, width - 30, 105);
    m_introductionView->setAccessibleName(m_titleString.isEmpty() ? introductionTitle() : m_titleString);
    if (m_introductionView->labPlaceHolder())
        m_introductionView->labPlaceHolder()->setStyleSheet(QStringLiteral("color:rgb(170,170,170);"));
    m_introductionView->setPlaceholder(m_holderString);
    // An opening text equal to the placeholder or to "无" counts as no text, so the area starts
    // empty and shows the placeholder.
    if (!m_originalText.isEmpty() && m_originalText != m_holderString && m_originalText != QStringLiteral("无"))
        m_introductionView->setText(m_originalText);
    m_introductionView->setDelegate(this);
    m_introductionView->setMaxLength(maxLength);
    m_introductionView->setIsBecomFirstResponder(false);
    // The text is first responder whenever the screen comes.
    setFieldFocusedAsItComes(m_introductionView->textView() ? static_cast<QWidget *>(m_introductionView->textView())
                                                            : m_introductionView->textField());

    // The counter counts what the area holds from the start, the text it opens with included.
    m_countLabel =
        new QLabel(QStringLiteral("%1/%2").arg(currentText().size()).arg(maxLength), m_textViewBackgroundView);
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setFont(Fonts::system(12));
    m_countLabel->setStyleSheet(QStringLiteral("color:rgb(170,170,170);"));
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The counter sits under the 105-high text area, inside the bottom of the 160-high white
    // block.
    m_countLabel->setGeometry(width - 115, 130, 100, 20);
    m_countLabel->raise();

    // The help for the self-introduction: an example of a good one.
    m_bulbLabel = new QLabel(Fonts::glyph(bulbGlyph), view());
    m_bulbLabel->setTextFormat(Qt::PlainText);
    m_bulbLabel->setFont(Fonts::icon(14));
    m_bulbLabel->setStyleSheet(QStringLiteral("color:%1;").arg(LVColors::brand.name()));
    m_bulbLabel->setGeometry(15, 182, 16, 20);
    m_helpButton = Buttons::text(QStringLiteral("如何写好个人简介？"), LVColors::brand, 13, view());
    m_helpButton->setAccessibleName(QStringLiteral("如何写好个人简介？"));
    m_helpButton->setGeometry(33, 177, 160, 30);
    // Appending the rule left-aligns the text and keeps whatever style Buttons::text applied.
    m_helpButton->setStyleSheet(m_helpButton->styleSheet() + QStringLiteral("QPushButton{text-align:left;}"));
    // The tag lets the other-products case find the button through viewWithTag and hide it.
    ViewTags::setTag(m_helpButton, helpTag);
    QObject::connect(m_helpButton, &QPushButton::clicked, this, [this] { bulbButtonClick(); });
    // The help is about writing an introduction, so both the bulb and the button are hidden when
    // editing other products.
    if (isOtherProducts()) {
        m_bulbLabel->hide();
        if (QWidget *help = viewWithTag(helpTag))
            help->hide();
    }
}

void QORIntroductionController::_customNavigationRightItem()
{
    QPushButton *done = Buttons::text(QStringLiteral("完成"), LVColors::brand, 15, nullptr);
    done->setAccessibleName(QStringLiteral("完成"));
    done->setFixedSize(44, 44);
    QObject::connect(done, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(done));
}

// Before the view is built this returns the text passed in. Afterwards a multi-line text view is
// read in preference to the one-line field.
QString QORIntroductionController::currentText() const
{
    if (!m_introductionView)
        return m_originalText;
    if (TextView *textView = m_introductionView->textView())
        return textView->text();
    return m_introductionView->text();
}

void QORIntroductionController::limitTextLimitInput(NPLimitText *limitText, const QString &text)
{
    Q_UNUSED(limitText);
    // Counts UTF-16 units, as QString::size does, the same measure used for the opening count.
    m_countLabel->setText(QStringLiteral("%1/%2").arg(text.size()).arg(maxLength));
}

void QORIntroductionController::bulbButtonClick()
{
    // Focus is released before the example opens as a separate widget.
    m_introductionView->setIsBecomFirstResponder(false);
    auto *example = new QORDescriptionView;
    example->setType(0);
    example->show();
}

void QORIntroductionController::_save()
{
    const QString text = currentText();
    if (!isOtherProducts()) {
        // An empty introduction is refused with a hint, and the screen stays open.
        if (text.isEmpty()) {
            HUD::showInfo(QStringLiteral("请输入个人简介"));
            return;
        }
        // The model is written through a dynamic property named desc. With no model, only the
        // refresh callback and the pop happen.
        if (m_dataModel)
            m_dataModel->setProperty("desc", text);
        if (m_needRefresh)
            m_needRefresh();
        if (NavigationController *navigation = navigationController())
            navigation->popViewController(true);
        return;
    }

    // The set editor just below says whether the set is saved already; a saved set whose load failed has no id to
    // store the text under, so nothing is sent then.
    if (NavigationController *navigation = navigationController()) {
        const QList<ViewController *> stack = navigation->viewControllers();
        const qsizetype here = stack.indexOf(this);
        // Only the screen directly below is checked. If this editor is first in the stack, or
        // something else lies below it, no request is made.
        auto *editor = here > 0 ? qobject_cast<QOREditSetViewController *>(stack.at(here - 1)) : nullptr;
        if (editor && !editor->isCreateNewSet() && editor->editSetDataDict()) {
            const QJsonValue setId = editor->editSetDataDict()->value(QStringLiteral("id"));
            // An id that is absent or null also skips the request, while the local update and the
            // callback below still run.
            if (!setId.isUndefined() && !setId.isNull())
                _uploadSetRelatedDataWithId(setId, text);
        }
    }

    if (m_introView) {
        // Empty text, the sample itself or the default reminder all show the sample in the
        // caller's field.
        const bool sample = text.isEmpty() || text == otherProductsSample() || text == LVSetTexts::defaultReminder();
        m_introView->setPlainText(sample ? otherProductsSample() : text);
        m_introView->setFont(Fonts::system(14));
        m_introView->setTextColor(kLightGray);
        // Selecting everything and colouring again greys the text already inserted, not just text
        // typed later. The selection is then cleared so no highlight remains.
        m_introView->selectAll();
        m_introView->setTextColor(kLightGray);
        QTextCursor cursor = m_introView->textCursor();
        cursor.clearSelection();
        m_introView->setTextCursor(cursor);
    }
    // The callback receives the raw text, even when the field shows the sample.
    if (m_callback)
        m_callback(text);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void QORIntroductionController::_uploadSetRelatedDataWithId(const QJsonValue &setId, const QString &text)
{
    // Empty text is sent as "无", the same value the opening-text check treats as no text.
    const QJsonObject body{{QStringLiteral("id"), setId},
                           {QStringLiteral("other_product"), text.isEmpty() ? QStringLiteral("无") : text}};
    QORHTTPSessionManager::defaultManager()->modifySetInformationWithParam(
        body,
        [](const QJsonValue &reply) {
            // Only failures are reported: a server error shows its own message, and a network
            // failure shows a fixed one. The handlers capture nothing from the screen, so they can
            // run after it has popped.
            if (!LVReply::isSuccess(reply))
                HUD::showInfo(LVReply::message(reply, QString()));
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("网络不给力")); });
}
