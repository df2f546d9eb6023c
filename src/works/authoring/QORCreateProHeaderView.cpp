/*
 * The header of the work form: a cover image with a centred title field and the creation date over
 * it, above a white description area with a growing text view and an "自动生成" button. It fills its
 * fields from the shared work storage and writes the title and description back into it when their
 * editing ends. Editing and height changes are passed on to the delegate so the table can lay
 * itself out again. The button rests at the right of the description's first line while there is
 * no text, and moves below the text once editing begins or a description is set.
 */
#include "works/authoring/QORCreateProHeaderView.h"

#include "frame/LVViewController.h"
#include "frame/QORDashBorderField.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/window.h"

#include <QMouseEvent>
#include <QTimeZone>

namespace {

// Formats as four-digit year, month and day joined by dots; both the constructor and the deferred
// refill use it for the creation label.
QString today()
{
    // Days are those of the photographers' own zone, whatever the phone's clock says.
    return Clock::currentDateTime().toTimeZone(QTimeZone(8 * 3600)).toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace

QORCreateProHeaderView::QORCreateProHeaderView(QWidget *parent)
    : QWidget(parent)
{
    // The header's and the cover's heights both scale with the screen width, rounded to the
    // nearest pixel, so the proportions are the same on every screen.
    const int width = Screen::width();
    resize(width, int(std::lround(width * heightFactor)));
    const int topHeight = int(std::lround(width * topFactor));

    // The upper part: the cover, the title field over it and the date.
    m_topView = new QWidget(this);
    m_topView->setGeometry(0, 0, width, topHeight);
    m_postImageView = new ImageView(m_topView);
    m_postImageView->setObjectName(QStringLiteral("postImageView"));
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_postImageView->setGeometry(m_topView->rect());
    fillBackground(m_postImageView, QColor(120, 120, 120));

    m_titleTextfield = new QORDashBorderField(m_topView);
    m_titleTextfield->setObjectName(QStringLiteral("titleTextfield"));
    m_titleTextfield->setPlaceholder(QStringLiteral("添加标题"));
    m_titleTextfield->setPlaceholderColor(Qt::white);
    m_titleTextfield->setTextColor(Qt::white);
    m_titleTextfield->setTintColor(LVColors::brand);
    m_titleTextfield->setFont(Fonts::system(18));
    m_titleTextfield->setAlignment(Qt::AlignCenter);
    // The empty left view of the nib: the text keeps clear of the dashes.
    m_titleTextfield->setTextMargins(10, 0, 0, 0);
    m_titleTextfield->setFrame(false);
    m_titleTextfield->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // 44 high with its top 22 above the cover's middle, so the field is centred vertically, inset
    // 30 on each side.
    m_titleTextfield->setGeometry(30, topHeight / 2 - 22, width - 60, 44);
    m_titleTextfield->setDelegate(this);

    m_createTimeLabel = new QLabel(m_topView);
    m_createTimeLabel->setTextFormat(Qt::PlainText);
    m_createTimeLabel->setObjectName(QStringLiteral("createTimeLabel"));
    m_createTimeLabel->setFont(Fonts::system(12));
    m_createTimeLabel->setAlignment(Qt::AlignCenter);
    m_createTimeLabel->setStyleSheet(QStringLiteral("color: white;"));
    // Starts 30 below the cover's middle, 8 below the title field's bottom edge.
    m_createTimeLabel->setGeometry(0, topHeight / 2 + 30, width, 20);
    m_createTimeLabel->setText(QStringLiteral("创建于%1").arg(today()));

    // The description area.
    m_bottomView = new QWidget(this);
    fillBackground(m_bottomView, Qt::white);
    // Fills the rest of the header below the cover.
    m_bottomView->setGeometry(0, topHeight, width, height() - topHeight);

    m_textView = new GVTextView(m_bottomView);
    m_textView->setObjectName(QStringLiteral("descriptionTextView"));
    // Starts one line high (33), inset 10 on each side; it grows as text is added.
    m_textView->setGeometry(10, 10, width - 20, 33);
    m_textView->setPlaceholder(QStringLiteral("添加文字描述"));
    m_textView->setFont(Fonts::system(14));
    // The tint marks the selection, as in the title field.
    m_textView->setStyleSheet(QStringLiteral("background: white; color: rgb(170, 170, 170);"
                                             " selection-background-color: rgb(246, 98, 72); selection-color: white;"));
    m_textView->setIsCanExtend(true);
    m_textView->setExtendLimitRow(1000);
    m_textView->setExtendDirection(1);
    m_textView->setDelegate(this);

    m_autoGenerateButton = new QPushButton(QStringLiteral("自动生成"), m_bottomView);
    m_autoGenerateButton->setObjectName(QStringLiteral("autoGenerateButton"));
    m_autoGenerateButton->setAccessibleName(QStringLiteral("自动生成"));
    m_autoGenerateButton->setFont(Fonts::system(14));
    m_autoGenerateButton->setFlat(true);
    m_autoGenerateButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(246, 98, 72); background: transparent; border: none; padding: 0; }"));
    // Sized to its text before placing it, because _restCentre uses the button's width; the text
    // view's geometry must already be set too.
    m_autoGenerateButton->resize(m_autoGenerateButton->sizeHint());
    m_autoGenerateButton->move(_restCentre() - QPoint(m_autoGenerateButton->width() / 2, m_autoGenerateButton->height() / 2));
    m_autoGenerateButton->raise();
    connect(m_autoGenerateButton, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->selectedTextDescritionButtonClicked();
    });
}

// x puts the button's right edge 20 from the area's right; y is the text view's centre. Example:
// area 375 wide, button 60, text at y 10 and 33 high: centre (325, 26).
QPoint QORCreateProHeaderView::_restCentre() const
{
    const QRect text = m_textView->geometry();
    const int half = m_autoGenerateButton->width() / 2;
    return QPoint(m_bottomView->width() - 20 - half, text.center().y());
}

// The area animates to its new height; the header's own height is set at once, to the area's top
// plus that height. A duration of 0 applies the geometry without animating.
void QORCreateProHeaderView::_setAreaHeight(int areaHeight, bool animated)
{
    const QRect area(m_bottomView->x(), m_bottomView->y(), m_bottomView->width(), areaHeight);
    Animations::animate(m_bottomView, "geometry", area, animated ? animationMs : 0);
    resize(width(), area.top() + areaHeight);
}

// Example: text at y 10 and 33 high (bottom 42): the button's top is 48, 5 below the text; with a
// 30-high button its bottom is 77, so the area becomes 85, leaving 7 below the button.
void QORCreateProHeaderView::_moveButtonBelowText()
{
    const QRect text = m_textView->geometry();
    const QSize button = m_autoGenerateButton->size();
    // Straight down from its place at the right: only the height changes.
    const QRect target(_restCentre().x() - button.width() / 2, text.bottom() + 1 + 5, button.width(), button.height());
    m_buttonBelowText = true;
    Animations::animate(m_autoGenerateButton, "geometry", target, animationMs);
    _setAreaHeight(target.bottom() + 1 + 7, true);
}

// Back beside the first line; the area shrinks to 7 below the text.
void QORCreateProHeaderView::_moveButtonToRest()
{
    const QSize button = m_autoGenerateButton->size();
    const QPoint centre = _restCentre();
    const QRect target(centre.x() - button.width() / 2, centre.y() - button.height() / 2, button.width(),
                       button.height());
    m_buttonBelowText = false;
    Animations::animate(m_autoGenerateButton, "geometry", target, animationMs);
    _setAreaHeight(m_textView->geometry().bottom() + 1 + 7, true);
}

// A null storage is kept, but the fields keep what they showed.
void QORCreateProHeaderView::setDataStorage(const QORCreateProStorage::Ptr &storage)
{
    m_dataStorage = storage;
    if (storage)
        _fillFromStorage();
}

void QORCreateProHeaderView::_fillFromStorage()
{
    const auto storage = dataStorage();
    if (!storage)
        return;
    // Only a work with a title is filled after the delay; the guarded pointer drops the call if
    // the header is gone, and the storage is read again when it fires.
    if (!storage->productionTitle.isEmpty()) {
        QPointer<QORCreateProHeaderView> self(this);
        Dispatch::after(0.05, this, [self] {
            const auto model = self ? self->dataStorage() : nullptr;
            if (!model)
                return;
            self->m_createTimeLabel->setText(QStringLiteral("创建于%1").arg(today()));
            // The work is filled in again when its photos come back from the editor, just as the keys typed meanwhile
            // reach the form: a field the person has typed in keeps what was typed, which goes into the work when its
            // editing ends.
            if (!self->m_titleTextfield->isEditedByUser())
                self->m_titleTextfield->setText(model->productionTitle);
            if (!self->m_textView->isEditedByUser())
                self->setDescriptionText(model->descriptionText);
            // The delegate gets the text view's current height so the table can size the header
            // row to it.
            if (self->m_delegate)
                self->m_delegate->textViewWillChangeHeight(self->m_textView->height());
        });
    }
    // An image in memory wins over its URL; with neither, the grey background stays.
    if (storage->coverImageInfo && !storage->coverImageInfo->image.isNull())
        m_postImageView->setImage(storage->coverImageInfo->image);
    else if (storage->coverImageInfo && !storage->coverImageInfo->imageUrl.isEmpty())
        ImageLoader::shared().setImage(m_postImageView, storage->coverImageInfo->imageUrl);
}

// The button moves below the text even when the text given is empty.
void QORCreateProHeaderView::setDescriptionText(const QString &text)
{
    _moveButtonBelowText();
    m_textView->setText(text);
}

// The delegate hears of it before the button starts to move.
void QORCreateProHeaderView::textViewDidBeginEditing(TextView *)
{
    if (m_delegate)
        m_delegate->textViewWillBeginEditing();
    _moveButtonBelowText();
}

void QORCreateProHeaderView::textViewDidEndEditing(TextView *)
{
    if (m_delegate)
        m_delegate->textViewWillBeginEditing();
    // The button returns to its rest place only when the description is left empty.
    const QString text = m_textView->text();
    // An emptied description is still a description the photographer has set.
    if (const auto storage = dataStorage())
        storage->descriptionText = text.isNull() ? QString(QLatin1String("")) : text;
    if (text.isEmpty())
        _moveButtonToRest();
}

void QORCreateProHeaderView::growingTextViewWillChangeHeight(GVTextView *textView, qreal height)
{
    if (m_delegate)
        m_delegate->textViewWillChangeHeight(height);
    // Example: the text grows from 33 to 52.5: ceil gives 53, so the area and the header each grow
    // by 20.
    const int difference = int(std::ceil(height)) - textView->height();
    if (difference != 0) {
        // The cover part keeps its height; the description area and the header take the difference.
        m_bottomView->resize(m_bottomView->width(), m_bottomView->height() + difference);
        resize(width(), QWidget::height() + difference);
    }
    QRect button = m_autoGenerateButton->geometry();
    // Below the text the button keeps 7 under the new height; at rest it is centred within that
    // height.
    if (m_buttonBelowText) {
        button.moveTop(textView->y() + int(std::ceil(height)) + 7);
    } else {
        // Resting in the first line, the button stays there, centred on it.
        button.moveTop(textView->y() + (int(std::ceil(height)) - button.height()) / 2);
    }
    Animations::animate(m_autoGenerateButton, "geometry", button, animationMs);
}

void QORCreateProHeaderView::growingTextViewDidChangeHeight(GVTextView *, qreal height)
{
    if (m_delegate)
        m_delegate->textViewDidChangeHeight(height);
}

// The title reaches the work only when editing ends, and only when there is a work.
void QORCreateProHeaderView::textFieldDidEndEditing(TextField *textField)
{
    if (const auto storage = dataStorage())
        storage->productionTitle = textField->text();
}

// A press anywhere on the header ends any editing in it before the normal handling.
void QORCreateProHeaderView::mousePressEvent(QMouseEvent *event)
{
    endEditing(this);
    QWidget::mousePressEvent(event);
}
