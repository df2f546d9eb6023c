/*
 * Builds the editor's header at a fixed size taken from the screen width. The top is a cover area:
 * a hint label and a clear tap button are layered over the image view. Below it, a grey strip
 * holds two rows, each with a caption, a value label and a button. Every tap ends in
 * buttonActions, which passes its tag to the callback set through setEditType. setModel refreshes
 * the two labels from the model, and starts a cover load only for a new styled address or for a
 * view that still has no image; the hint hides once that load reports back.
 */
#include "sets/QOREditSetTabelHeaderView.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"
#include "sets/LVSetEditRules.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Paints a widget with the screen's grey so the labels and buttons in the strip blend into it.
void greyBackground(QWidget *widget)
{
    fillBackground(widget, LVColors::screenBackground);
}

} // namespace

QOREditSetTabelHeaderView::QOREditSetTabelHeaderView(QWidget *parent)
    : QWidget(parent)
{
    const int width = Screen::width();
    // With a 320-wide screen this gives int(320 × heightRatio) = 374, so the cover below gets 254
    // and the strip 120.
    const int height = int(width * heightRatio);
    resize(width, height);
    greyBackground(this);

    // The cover takes the width at the phone's 16:10-ish detail ratio; the strip below holds name and category.
    const int coverHeight = height - 120;
    m_topCoverImageView = new ImageView(this);
    m_topCoverImageView->setGeometry(0, 0, width, coverHeight);
    m_topCoverImageView->setContentMode(ImageView::ContentMode::AspectFill);
    fillBackground(m_topCoverImageView, QColor(200, 200, 205));

    // The hint is a child of the image view and fills it, so it sits over the placeholder colour
    // until a load hides it. It lets mouse events pass to the button created after it.
    m_tipLabel = new QLabel(m_topCoverImageView);
    m_tipLabel->setTextFormat(Qt::RichText);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    const QFont glyphFont = Fonts::icon(35);
    m_tipLabel->setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:%2; color:white;\">%3</span>"
                                       "<br><br><span style=\"font-size:%4; color:white;\">添加封面照片</span>")
                            .arg(glyphFont.family(), Fonts::cssSize(glyphFont), Fonts::glyph(addCoverGlyph),
                                 Fonts::cssSize(Fonts::system(14))));
    m_tipLabel->setGeometry(0, 0, width, coverHeight);
    m_tipLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The cover takes taps through a clear button over it.
    m_coverButton = new QPushButton(this);
    m_coverButton->setFlat(true);
    m_coverButton->setAccessibleName(QStringLiteral("封面照片"));
    m_coverButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    m_coverButton->setGeometry(0, 0, width, coverHeight);
    m_coverButton->setCursor(Qt::PointingHandCursor);
    // Tag 3 is the cover in the tag scheme the editor decodes.
    QObject::connect(m_coverButton, &QPushButton::clicked, this, [this] { buttonActions(3); });

    m_bottomView = new QWidget(this);
    m_bottomView->setGeometry(0, coverHeight, width, height - coverHeight);
    greyBackground(m_bottomView);

    // Builds one 50-high row inside the strip at the given top. The caption sits at x 15, the
    // value label runs from x 95 to 100 short of the right edge, and a text button takes the last
    // 100. The created label and button are written back through the reference parameters, and the
    // button's click goes to buttonActions with its tag.
    auto row = [&](int top, const QString &caption, QLabel *&label, QPushButton *&button, const QString &title,
                   int tag) {
        auto *captionLabel = new QLabel(caption, m_bottomView);
        captionLabel->setTextFormat(Qt::PlainText);
        captionLabel->setFont(Fonts::system(15));
        captionLabel->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
        captionLabel->setGeometry(15, top, 80, 50);
        greyBackground(captionLabel);
        label = new QLabel(m_bottomView);
        label->setTextFormat(Qt::PlainText);
        label->setFont(Fonts::system(15));
        label->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
        label->setGeometry(95, top, width - 195, 50);
        greyBackground(label);
        button = Buttons::text(title, LVColors::brand, 15, m_bottomView);
        button->setAccessibleName(title);
        button->setGeometry(width - 100, top + 5, 90, 40);
        greyBackground(button);
        ViewTags::setTag(button, tag);
        QObject::connect(button, &QPushButton::clicked, this, [this, tag] { buttonActions(tag); });
    };
    // Rows at 10 and 65 leave a 5-point gap between the two 50-high rows inside the 120-high
    // strip.
    row(10, QStringLiteral("套系名称"), m_titleLabel, m_editSetNameBtn, QStringLiteral("编辑名称"), 1);
    row(65, QStringLiteral("套系分类"), m_typeLabel, m_selectedTypeBtn, QStringLiteral("选择分类"), 2);
    // Until the form is first filled the labels read as nothing chosen.
    m_titleLabel->setText(LVSetEditRules::notFilled());
    m_typeLabel->setText(LVSetEditRules::notChosen());
}

QString QOREditSetTabelHeaderView::styledCover(const QString &coverUrl)
{
    // Empty stays empty, and an address already ending in the style is left alone so repeated
    // calls never stack it: "a.jpg" becomes "a.jpg-iosSeriesDetailCover" once and stays so.
    if (coverUrl.isEmpty() || coverUrl.endsWith(coverStyle()))
        return coverUrl;
    return coverUrl + coverStyle();
}

void QOREditSetTabelHeaderView::setModel(const LVSetModel &model)
{
    m_titleLabel->setText(model.name().isEmpty() ? LVSetEditRules::notFilled() : model.name());
    m_typeLabel->setText(model.series_name().isEmpty() ? LVSetEditRules::notChosen() : model.series_name());
    // A model without a cover keeps whatever cover and hint are already showing.
    if (model.cover_url().isEmpty())
        return;
    const QString address = styledCover(model.cover_url());
    // The same address with an image already in the view needs no reload. The same address whose
    // earlier load left no image is asked for again.
    if (address == m_coverAddress && m_topCoverImageView->hasImage())
        return;
    m_coverAddress = address;
    // The load may finish after the header is gone; the guarded pointer turns that late callback
    // into a no-op.
    QPointer<QLabel> tip(m_tipLabel);
    ImageLoader::shared().setImage(m_topCoverImageView, address, [tip](const ImageLoadResult &) {
        // A cover that failed to load still counts as chosen: the hint goes either way.
        if (tip)
            tip->hide();
    });
}

// Taps that arrive before setEditType is called are dropped.
void QOREditSetTabelHeaderView::buttonActions(int tag)
{
    if (m_editType)
        m_editType(tag);
}
