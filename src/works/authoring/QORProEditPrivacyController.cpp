/*
 * Builds the privacy choice as two checkable rows with a divider and a tip label. It checks one
 * row from isPrivate or, when locked, forces the not-public row. On the first accepted tap it
 * stores the choice in isPrivate, saves it at once for an existing work, reports 1 or 0 through
 * didSelectedItem and pops the screen.
 */
#include "works/authoring/QORProEditPrivacyController.h"

#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "works/authoring/QORWorkQuickSave.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("ProductionsManage", "ProManageToPrivacy", QORProEditPrivacyController);

namespace {

// One option of the choice: a white row with its text and, while selected, the check mark at the right end.
class OptionRow : public QAbstractButton
{
public:
    // Checkable so that isChecked drives the mark; the fixed 50-pixel height keeps every option
    // the same height in the vertical layout.
    OptionRow(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setFixedHeight(50);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Light grey only while pressed; the checked state is shown by the mark alone, not by the
        // fill.
        p.fillRect(rect(), isDown() ? QColor(217, 217, 217) : QColor(Qt::white));
        p.setFont(Fonts::system(15));
        // A disabled row, such as the public option on a locked screen, draws its text in a
        // lighter grey.
        p.setPen(isEnabled() ? QColor(21, 21, 21) : QColor(187, 187, 187));
        p.drawText(rect().adjusted(15, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (isChecked()) {
            p.setFont(Fonts::icon(16));
            p.setPen(LVColors::brand);
            // The mark sits in a 20-pixel box ending 15 pixels from the right edge, matching the
            // text's 15-pixel inset.
            p.drawText(QRect(width() - 35, 0, 20, height()), Qt::AlignCenter, Fonts::glyph(0xE91A));
        }
    }
};

} // namespace

QORProEditPrivacyController::QORProEditPrivacyController(QObject *parent)
    : LVViewController(parent)
{
}

void QORProEditPrivacyController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("隐私设置"));
    QWidget *v = view();
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->setSpacing(0);
    m_publicButton = new OptionRow(QStringLiteral("公开"), v);
    m_publicButton->setObjectName(QStringLiteral("publicButton"));
    auto *line = new QWidget(v);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:rgb(220,220,220);"));
    m_privateButton = new OptionRow(QStringLiteral("不公开"), v);
    m_privateButton->setObjectName(QStringLiteral("privateButton"));
    m_tipTextView = new QLabel(QStringLiteral("客户没有同意公开展示这个作品，它只能保持不公开。"), v);
    m_tipTextView->setTextFormat(Qt::PlainText);
    m_tipTextView->setObjectName(QStringLiteral("tipTextView"));
    m_tipTextView->setWordWrap(true);
    m_tipTextView->setFont(Fonts::system(13));
    m_tipTextView->setStyleSheet(QStringLiteral("color:rgb(153,153,153);background:transparent;"));
    m_tipTextView->setContentsMargins(15, 10, 15, 0);
    layout->addWidget(m_publicButton);
    layout->addWidget(line);
    layout->addWidget(m_privateButton);
    layout->addWidget(m_tipTextView);
    layout->addStretch();

    // Locked means an existing work whose customer did not allow showing it; a new work is never
    // locked, so its tip stays hidden.
    if (isLocked()) {
        m_privateButton->setChecked(true);
        m_publicButton->setChecked(false);
        m_publicButton->setEnabled(false);
        m_tipTextView->show();
    } else {
        m_privateButton->setChecked(isPrivate);
        m_publicButton->setChecked(!isPrivate);
        m_tipTextView->hide();
    }
    connect(m_publicButton, &QAbstractButton::clicked, this, [this] { setPrivacy(m_publicButton); });
    connect(m_privateButton, &QAbstractButton::clicked, this, [this] { setPrivacy(m_privateButton); });
}

void QORProEditPrivacyController::setPrivacy(QAbstractButton *sender)
{
    // A checkable button turns itself off when tapped while on; the choice decides what is on.
    if (isLocked() || m_chosen || !sender) {
        // On a locked screen only the private row can be tapped; that tap has already toggled its
        // check, so both checks are set back and the screen stays open.
        if (isLocked()) {
            m_privateButton->setChecked(true);
            m_publicButton->setChecked(false);
        }
        return;
    }
    // Set before popping so that a second tap during the pop animation is ignored.
    m_chosen = true;
    const bool isPublic = sender == m_publicButton;
    m_publicButton->setChecked(isPublic);
    m_privateButton->setChecked(!isPublic);
    isPrivate = !isPublic;
    // Only an existing work is saved here, with user_set_category 1 for public and 0 for not
    // public; no reply is handled. A new work's choice travels only through didSelectedItem.
    if (!isCreateNewProduct)
        QORWorkQuickSave::send(QJsonObject{{QStringLiteral("id"), pid},
                                           {QStringLiteral("user_set_category"), isPublic ? 1 : 0}});
    if (didSelectedItem)
        didSelectedItem(m_publicButton->isChecked() ? 1 : 0);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
