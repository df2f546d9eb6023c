/*
 * Shows two side-by-side mode buttons whose selected look starts from isMVMode, which must be set
 * before the view loads. The first tap restyles both buttons, reports through didSelectedShareType
 * whether the image-text mode (tag 1) was chosen, and pops the controller. The styled selection is
 * also stored as a widget property, so isStyledSelected can read it from a plain QAbstractButton.
 */
#include "works/authoring/QORShareTypeViewController.h"

#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "platform/textruns.h"
#include "platform/viewcontroller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("ProductionsManage", "ProManageToShareType", QORShareTypeViewController);

const QColor QORShareTypeViewController::selectedGlyphColor = QColor::fromRgbF(0.298f, 0.776f, 0.859f);
const QColor QORShareTypeViewController::unselectedGlyphColor = QColor::fromRgbF(0.863f, 0.863f, 0.875f);

namespace {

// A mode button: its glyph and its word on one line, in the selected or the unselected style.
class ModeButton : public QAbstractButton
{
public:
    // Fixed at 60 high; the width comes from the row layout, which gives both buttons equal
    // stretch.
    ModeButton(char32_t glyph, const QString &word, QWidget *parent)
        : QAbstractButton(parent), m_glyph(glyph), m_word(word)
    {
        setAccessibleName(word);
        setFixedHeight(60);
        setCursor(Qt::PointingHandCursor);
    }

    // The property mirrors m_selected so that code outside this file can query the state through
    // isStyledSelected.
    void setStyledSelected(bool selected)
    {
        m_selected = selected;
        setProperty("styledSelected", selected);
        update();
    }

    // The glyph is drawn in the icon font and the word in the system font, each coloured by
    // selection; the unselected word is a 30%-alpha dark grey.
    QList<TextRun> runs() const
    {
        const QColor glyphColour = m_selected ? QORShareTypeViewController::selectedGlyphColor
                                              : QORShareTypeViewController::unselectedGlyphColor;
        const QColor wordColour = m_selected ? QColor(Qt::black) : QColor::fromRgbF(0.129f, 0.129f, 0.129f, 0.3f);
        // The icon font has no Chinese; the word falls back to the text font as it does on the phone.
        return {TextRun{Fonts::glyph(m_glyph), Fonts::icon(19), glyphColour, -2, 10},
                TextRun{m_word, Fonts::system(14), wordColour, 1, 0}};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Grey while pressed gives tap feedback, since the button paints itself with no style
        // frame.
        p.fillRect(rect(), isDown() ? QColor(230, 230, 230) : QColor(Qt::white));
        TextRuns::draw(&p, QRectF(rect()), runs(), Qt::AlignCenter);
    }

private:
    char32_t m_glyph;
    QString m_word;
    bool m_selected = false;
};

} // namespace

QORShareTypeViewController::QORShareTypeViewController(QObject *parent)
    : LVViewController(parent)
{
}

bool QORShareTypeViewController::isStyledSelected(const QAbstractButton *button)
{
    return button && button->property("styledSelected").toBool();
}

void QORShareTypeViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("分享模式"));
    QWidget *v = view();
    auto *videoTex = new ModeButton(0xE9AE, QStringLiteral("图文模式"), v);
    videoTex->setObjectName(QStringLiteral("videoTexButton"));
    ViewTags::setTag(videoTex, 1);
    auto *mv = new ModeButton(0xE9AD, QStringLiteral("放映模式"), v);
    mv->setObjectName(QStringLiteral("MVButton"));
    ViewTags::setTag(mv, 2);
    m_videoTexButton = videoTex;
    m_MVButton = mv;
    // A 1-pixel grey rule between the two equally stretched buttons.
    auto *line = new QWidget(v);
    line->setFixedWidth(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:rgb(220,220,220);"));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(videoTex, 1);
    row->addWidget(line);
    row->addWidget(mv, 1);
    auto *layout = new QVBoxLayout(v);
    // The trailing stretch keeps the row at the top, 15 pixels below the view's top edge.
    layout->setContentsMargins(0, 15, 0, 0);
    layout->addLayout(row);
    layout->addStretch();

    mv->setStyledSelected(isMVMode);
    videoTex->setStyledSelected(!isMVMode);
    connect(videoTex, &QAbstractButton::clicked, this, [this] { selectedShareType(m_videoTexButton); });
    connect(mv, &QAbstractButton::clicked, this, [this] { selectedShareType(m_MVButton); });
}

void QORShareTypeViewController::selectedShareType(QAbstractButton *sender)
{
    // m_chosen latches after the first tap, so a second tap during the pop animation cannot report
    // twice.
    if (m_chosen || !sender)
        return;
    m_chosen = true;
    const bool videotex = ViewTags::tag(sender) == 1;
    // The casts hold because viewDidLoad creates both buttons as ModeButton.
    static_cast<ModeButton *>(m_videoTexButton.data())->setStyledSelected(videotex);
    static_cast<ModeButton *>(m_MVButton.data())->setStyledSelected(!videotex);
    // The callback runs before the pop; without a navigation controller the screen stays open but
    // ignores further taps.
    if (didSelectedShareType)
        didSelectedShareType(videotex);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
