/*
 * Builds the report form as a fixed-height panel stacked top to bottom: a tip label, a white block
 * of checkable reason rows, a description label, a text view and a rounded report button, each
 * placed just below the bottom of the one before. The reason rows form a single-choice group kept
 * by hand: indexButtonAction unchecks the earlier choice and checks the pressed row, and each
 * row's toggled signal shows or hides its own check glyph. Submitting hands -1 and the typed text
 * to didSelectItem, while selectedReason and reportContent turn the checked row back into its
 * reason text and join it with the description.
 */
#include "works/library/QORReportView.h"

#include "platform/fonts.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kReasonRowHeight = 44;
const QString kBackground = QStringLiteral("rgb(239,239,244)");
} // namespace

QStringList QORReportView::reasons()
{
    return {QStringLiteral("色情低俗"), QStringLiteral("政治敏感"), QStringLiteral("盗用他人作品"),
            QStringLiteral("广告或欺诈"), QStringLiteral("其他")};
}

QString QORReportView::selectedReason() const
{
    // Rows are built from reasons() in order, so a row's position in m_indexButtons is its
    // reason's index; with nothing selected, data() is null, indexOf gives -1 and the result is
    // empty.
    const qsizetype index = m_indexButtons.indexOf(m_selectedBtn.data());
    return m_selectedBtn && index >= 0 ? reasons().value(index) : QString();
}

QString QORReportView::reportContent(const QString &reason, const QString &description)
{
    // For example, reason "其他" with description "  " gives "其他". A blank description with a
    // non-empty reason is dropped, but with an empty reason the description comes back untouched,
    // even when blank.
    if (reason.isEmpty())
        return description;
    if (description.trimmed().isEmpty())
        return reason;
    return reason + QStringLiteral("：") + description;
}

QORReportView::QORReportView()
{
    const int w = Screen::width();
    resize(w, formHeight);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QORReportView { background: %1; }").arg(kBackground));

    m_reaseonTipLabel = new QLabel(QStringLiteral("请选择举报原因"), this);
    m_reaseonTipLabel->setTextFormat(Qt::PlainText);
    m_reaseonTipLabel->setGeometry(15, 0, w - 30, 36);
    m_reaseonTipLabel->setStyleSheet(QStringLiteral("color: rgb(120,120,120); background: %1;").arg(kBackground));

    m_topIndexButtonBackView = new QWidget(this);
    m_topIndexButtonBackView->setAttribute(Qt::WA_StyledBackground, true);
    m_topIndexButtonBackView->setObjectName(QStringLiteral("reasonBlock"));
    m_topIndexButtonBackView->setStyleSheet(
        QStringLiteral("#reasonBlock { background: white; border-top: 0.5px solid rgb(204,204,204);"
                       " border-bottom: 0.5px solid rgb(204,204,204); }"));
    const QStringList titles = reasons();
    // One row per reason: 5 × 44 = 220, so the block spans y 36 to 255.
    m_topIndexButtonBackView->setGeometry(0, 36, w, kReasonRowHeight * int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(m_topIndexButtonBackView);
        button->setGeometry(0, i * kReasonRowHeight, w, kReasonRowHeight);
        button->setAccessibleName(titles.at(i));
        // Exclusivity comes from indexButtonAction rather than a button group. Pressing the row
        // that is already checked first toggles it off and hides its glyph, then the clicked
        // handler checks it again, so it stays selected.
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        // The reason on the left, the check glyph on the right when selected.
        auto *name = new QLabel(titles.at(i), button);
        name->setTextFormat(Qt::PlainText);
        name->setGeometry(15, 0, w - 60, kReasonRowHeight);
        // The label lets presses through so that a tap on the text reaches the row button
        // underneath.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setStyleSheet(QStringLiteral("color: rgb(51,51,51); background: transparent;"));
        auto *check = new QLabel(Fonts::glyph(checkGlyph), button);
        check->setObjectName(QStringLiteral("check"));
        check->setFont(Fonts::icon(16));
        check->setGeometry(w - 40, 0, 25, kReasonRowHeight);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->setStyleSheet(QStringLiteral("color: rgb(10,187,8); background: transparent;"));
        check->hide();
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none;"
                                             " border-bottom: 0.5px solid rgb(230,230,230); }"));
        connect(button, &QPushButton::toggled, check, &QWidget::setVisible);
        connect(button, &QPushButton::clicked, this, [this, button] { indexButtonAction(button); });
        m_indexButtons.append(button);
    }

    // bottom() is y + height - 1, so adding 1 gives the first free line: 36 + 220 = 256.
    const int below = m_topIndexButtonBackView->geometry().bottom() + 1;
    m_descriptionLabel = new QLabel(QStringLiteral("举报描述（选填）"), this);
    m_descriptionLabel->setTextFormat(Qt::PlainText);
    m_descriptionLabel->setGeometry(15, below, w - 30, 36);
    m_descriptionLabel->setStyleSheet(QStringLiteral("color: rgb(120,120,120); background: %1;").arg(kBackground));

    m_textView = new TextView(this);
    m_textView->setGeometry(0, below + 36, w, 100);
    m_textView->setAccessibleName(QStringLiteral("举报描述"));
    m_textView->setStyleSheet(QStringLiteral("TextView, QTextEdit { background: white; border: 1px solid %1; }")
                                  .arg(kBackground));

    m_reportButton = new QPushButton(QStringLiteral("举报"), this);
    // Traced: the text view spans y 292 to 391, so the button starts at 422 and ends at 466,
    // inside formHeight 500.
    m_reportButton->setGeometry(20, m_textView->geometry().bottom() + 1 + 30, w - 40, 44);
    m_reportButton->setFocusPolicy(Qt::TabFocus);
    m_reportButton->setStyleSheet(QStringLiteral("QPushButton { background: rgb(246,98,72); color: white; border: none;"
                                                 " border-radius: 22px; font-size: 16px; }"));
    connect(m_reportButton, &QPushButton::clicked, this, [this] { submint(); });
}

void QORReportView::indexButtonAction(QPushButton *button)
{
    if (m_selectedBtn && m_selectedBtn != button)
        m_selectedBtn->setChecked(false);
    m_selectedBtn = button;
    button->setChecked(true);
}

void QORReportView::submint()
{
    if (didSelectItem)
        didSelectItem(-1, m_textView->text());
}

void QORReportView::mousePressEvent(QMouseEvent *event)
{
    // Presses that no child control takes land here and call endEditing on the form before the
    // default handling.
    endEditing(this);
    QWidget::mousePressEvent(event);
}
