/*
 * Holds the shared pieces of the order forms' in-place editors. LVOrderFormMask dims the key
 * window under a wheel or number field, swallows taps, and fades out and deletes itself on close.
 * LVOrderDateSheet slides the booking calendar up on its own dimming layer and reports the chosen
 * day. LVOrderFormEditor ties these to one form: it opens a number field or a wheel over a mask
 * and routes the bar's and the keys' 确定 and 取消 to the form's done and cancel callbacks; finish
 * resets it once the form has applied or dropped the edit. The LVOrderForm functions hold the
 * rules: amount vetting, set lookup by name, text formatting and request bookkeeping.
 */
#include "orders/LVOrderFormEditors.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVViewController.h"
#include "frame/QORValidate.h"
#include "orders/LVOrderEditTextViewController.h"
#include "orders/LVOrderTime.h"
#include "platform/accessorybar.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/keylayers.h"
#include "platform/modelmapper.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/tabbarcontroller.h"
#include "platform/textfield.h"
#include "platform/viewtransform.h"
#include "platform/wheel.h"
#include "platform/window.h"
#include "schedule/LVOrderDateSelecteViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimeZone>

// --- LVOrderFormMask -----------------------------------------------------------------------------------------------

LVOrderFormMask::LVOrderFormMask(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("orderFormMask"));
}

void LVOrderFormMask::setDimming(qreal dimming)
{
    // Clamped to 0..1 so the fill alpha stays within 0..128. A value equal to the current one
    // skips the repaint.
    dimming = qBound<qreal>(0, dimming, 1);
    if (qFuzzyCompare(dimming, m_dimming))
        return;
    m_dimming = dimming;
    update();
}

void LVOrderFormMask::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At full dimming the fill is black at alpha 128. At 0.5 it is qRound(64) = 64.
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(128 * m_dimming)));
}

// Returns null when there is no key window, so callers must check it before placing anything on
// the mask (see placeWheel and openField).
LVOrderFormMask *LVOrderFormMask::showOnKeyWindow(ViewController *form, bool covers)
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return nullptr;
    auto *mask = new LVOrderFormMask;
    mask->setGeometry(QRect(QPoint(0, 0), Screen::size()));
    // The black fades in under what is placed on it: fading the whole layer would leave a wheel and its bar
    // see-through, the form showing through them, on their first frames.
    mask->setDimming(0);
    window->addOverlay(mask);
    if (covers)
        LVGlobalHelper::coverWithScreen(mask, form);
    else
        LVGlobalHelper::keepWithScreen(mask, form);
    Animations::animate(mask, "dimming", 1.0, fadeMs);
    return mask;
}

// Both pieces sit at the bottom edge: the wheel takes the last standardHeight pixels and the bar
// sits right above it. For example, with a screen 800 high, a wheel 216 and a bar 44, the wheel
// spans y 584..800 and the bar spans y 540..584.
void LVOrderFormMask::placeAtBottom(QWidget *wheel, KeyboardAccessoryBar *bar)
{
    const int width = Screen::width();
    const int height = Screen::height();
    if (wheel) {
        // Reparented to the mask, the wheel and the bar are deleted along with it.
        wheel->setParent(this);
        wheel->setGeometry(0, height - ValueWheel::standardHeight, width, ValueWheel::standardHeight);
        wheel->show();
    }
    if (bar) {
        bar->setParent(this);
        bar->setGeometry(0, height - ValueWheel::standardHeight - KeyboardAccessoryBar::barHeight, width,
                         KeyboardAccessoryBar::barHeight);
        bar->show();
    }
}

void LVOrderFormMask::close()
{
    // close can be reached from both the bar and a key. The flag turns any later call into a
    // no-op, so the fade and the deletion happen once.
    if (m_closing)
        return;
    m_closing = true;
    // The keys go back to the form at once, as the touches do.
    ModalCovers::release(this);
    // Gone for touches at once; only the picture fades, and while it does the window takes no taps, so the second tap
    // of a double tap on 确定 or 取消 opens nothing on the form.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<LVOrderFormMask> self(this);
    ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(this), "opacity", 0.0, fadeMs, [self] {
        // The mask may already be gone when the fade ends, for example after formDestroyed deleted
        // it. The guard then skips the cleanup.
        if (self) {
            // Hidden at once, so that the form under it takes the next press.
            self->hide();
            self->deleteLater();
        }
    }));
}

// Presses on the dimming are taken and dropped: they neither reach the form beneath nor close the
// edit.
void LVOrderFormMask::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LVOrderFormMask::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

// --- LVOrderDateSheet ----------------------------------------------------------------------------------------------

LVOrderDateSheet::LVOrderDateSheet(QObject *parent)
    : QObject(parent)
{
}

// Returns null, and opens nothing, without a form or a key window. The picker controller is added
// to the tab bar controller, else to the window's root controller, else to the form itself. Its
// view lives on a full-screen overlay layer. The sheet object is a child of the form, so it is
// deleted with the form.
LVOrderDateSheet *LVOrderDateSheet::open(ViewController *form, const QDate &preselect,
                                         std::function<void(const QDate &day)> chosen)
{
    AppWindow *window = AppWindow::keyWindow();
    if (!form || !window)
        return nullptr;
    ViewController *host = form->tabBarController();
    if (!host)
        host = window->rootViewController();
    if (!host)
        host = form;
    auto *sheet = new LVOrderDateSheet(form);
    sheet->m_chosen = std::move(chosen);

    auto *layer = new QWidget;
    layer->setObjectName(QStringLiteral("orderDateLayer"));
    layer->setAttribute(Qt::WA_StyledBackground);
    layer->setStyleSheet(QStringLiteral("#orderDateLayer { background: rgba(0, 0, 0, 102); }"));
    const int width = Screen::width();
    const int height = Screen::height();
    layer->setGeometry(0, 0, width, height);
    sheet->m_layer = layer;

    auto *picker = new LVOrderDateSelecteViewController;
    sheet->m_picker = picker;
    host->addChildViewController(picker);
    QWidget *view = picker->view();
    view->setParent(layer);
    // The picker starts just below the screen at half the screen height and slides to height -
    // height / 2. For an odd height such as 801, that is 801 - 400 = 401, so it ends flush with
    // the bottom edge.
    view->setGeometry(0, height, width, height / 2);
    view->show();
    // An invalid preselect, or one outside the calendar's range, leaves the calendar's own
    // selection in place.
    if (preselect.isValid() && picker->calendar() && picker->calendar()->isDateInRange(preselect))
        picker->calendar()->selectDate(preselect);
    QPointer<LVOrderDateSheet> self(sheet);
    picker->setDoneButton([self](QAbstractButton *) {
        // A done tap during the closing fade is ignored, so chosen runs at most once per opening.
        if (!self || self->m_closing)
            return;
        const QDate day = self->m_picker && self->m_picker->calendar() ? self->m_picker->calendar()->selectedDate()
                                                                        : QDate();
        // An invalid selection closes the sheet without calling chosen.
        if (day.isValid() && self->m_chosen)
            self->m_chosen(day);
        // chosen may itself close or delete the sheet, so the guard is checked again.
        if (self)
            self->close();
    });
    picker->setCancelButton([self](QAbstractButton *) {
        if (self)
            self->close();
    });

    // The layer starts transparent and fades in while the picker slides up, both over fadeMs.
    ViewTransform::of(layer)->setOpacity(0);
    window->addOverlay(layer);
    LVGlobalHelper::coverWithScreen(layer, form);
    KeyLayers::Keys keys;
    keys.cancel = [self] {
        if (self)
            self->close();
    };
    KeyLayers::holdWhileShown(layer, std::move(keys));
    // The layer taken away with the form (the picker's view with it), the picker leaves the controller it was added
    // to, and the sheet ends.
    QPointer<LVOrderDateSelecteViewController> pickerGuard(picker);
    // Runs however the layer goes, including when the form takes it away while the sheet is still
    // open. pickerGuard skips a picker that close has already deleted.
    QObject::connect(layer, &QObject::destroyed, sheet, [sheet, pickerGuard] {
        if (pickerGuard) {
            pickerGuard->removeFromParentViewController();
            pickerGuard->deleteLater();
        }
        sheet->deleteLater();
    });
    Animations::animate(ViewTransform::of(layer), "opacity", 1.0, LVOrderFormMask::fadeMs);
    Animations::animate(view, "pos", QPoint(0, height - height / 2), LVOrderFormMask::fadeMs);
    return sheet;
}

void LVOrderDateSheet::close()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_layer)
        ModalCovers::release(m_layer);   // the keys go back to the form as it fades
    QPointer<LVOrderDateSheet> self(this);
    auto finish = [self] {
        if (!self)
            return;
        if (self->m_picker) {
            self->m_picker->removeFromParentViewController();
            self->m_picker->deleteLater();
        }
        if (self->m_layer) {
            // Hidden at once, so that the form under it takes the next press.
            self->m_layer->hide();
            self->m_layer->deleteLater();
        }
        self->deleteLater();
    };
    // With no layer or no picker there is nothing to animate, so the cleanup runs at once.
    if (!m_layer || !m_picker) {
        finish();
        return;
    }
    // The fade and the slide share fadeMs. Only the slide's end runs finish, so the cleanup waits
    // until the picker is off screen.
    m_layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    Animations::animate(ViewTransform::of(m_layer), "opacity", 0.0, LVOrderFormMask::fadeMs);
    // Like any sheet going away, it leaves the window without taps until it is gone.
    ScreenChanges::holdDuring(
        Animations::animate(m_picker->view(), "pos", QPoint(0, Screen::height()), LVOrderFormMask::fadeMs, finish));
}

// --- LVOrderFormEditor ---------------------------------------------------------------------------------------------

LVOrderFormEditor::LVOrderFormEditor(QObject *form, std::function<void()> done, std::function<void()> cancel,
                                     std::function<void()> paste)
    : m_form(form)
    , m_done(std::move(done))
    , m_cancel(std::move(cancel))
    , m_paste(std::move(paste))
{
}

// The paste handler is passed only when asked for. An empty function tells makeBar to wire no
// paste.
KeyboardAccessoryBar *LVOrderFormEditor::makeBar(bool withPaste)
{
    return LVOrderForm::makeBar(m_form, m_done, m_cancel, withPaste ? m_paste : std::function<void()>());
}

void LVOrderFormEditor::openField(QWidget *content, const QString &objectName, const QString &title,
                                  const QString &value, const QRect &geometry, TextFieldDelegate *delegate,
                                  bool withPaste)
{
    // The callback keeps text at the field's visible value, or at its placeholder when the field
    // is empty. It captures this; the form guard stops it once the form is gone.
    QPointer<QObject> form(m_form);
    TextField *field = LVOrderForm::openNumberField(content, objectName, title, value, geometry, delegate,
                                                    [this, form](const QString &current) {
                                                        if (form)
                                                            text = current;
                                                    });
    // A number field's mask is shown with covers false, while a wheel's mask uses true (see
    // placeWheel).
    m_mask = LVOrderFormMask::showOnKeyWindow(qobject_cast<ViewController *>(m_form.data()), false);
    Keyboard::setInputAccessoryView(field, makeBar(withPaste));
    // Without a key window no mask exists, and the field opens with no dimming and no key layer.
    if (m_mask) {
        // The field and its bar hold the keyboard as the dimming holds the mouse: Tab stays in the field, Escape is
        // 取消, and its own Return is 确定.
        KeyLayers::Keys keys;
        keys.cancel = [form, cancel = m_cancel] {
            if (form && cancel)
                cancel();
        };
        keys.alsoInside = {field};
        keys.focus = field;
        KeyLayers::holdWhileShown(m_mask, std::move(keys));
    }
    m_field = field;
    // text starts as the old value, which the field shows as its placeholder, so an untouched
    // field reports that value.
    text = field->placeholderText();
    field->becomeFirstResponder();
}

bool LVOrderFormEditor::placeWheel(QWidget *wheel)
{
    // Without a mask nothing is placed and false is returned, and showWheel then deletes the
    // wheel.
    m_mask = LVOrderFormMask::showOnKeyWindow(qobject_cast<ViewController *>(m_form.data()), true);
    if (!m_mask)
        return false;
    m_mask->placeAtBottom(wheel, makeBar(false));
    // The wheel takes the keys: the arrows turn it, Return is 确定 and Escape 取消.
    QPointer<QObject> form(m_form);
    KeyLayers::Keys keys;
    keys.confirm = [form, done = m_done] {
        if (form && done)
            done();
    };
    keys.cancel = [form, cancel = m_cancel] {
        if (form && cancel)
            cancel();
    };
    keys.focus = wheel;
    KeyLayers::holdWhileShown(m_mask, std::move(keys));
    return true;
}

void LVOrderFormEditor::showWheel(QWidget *wheel)
{
    if (!placeWheel(wheel))
        wheel->deleteLater();
    m_picker = wheel;
}

bool LVOrderFormEditor::returnKey()
{
    // done runs queued, after the key event is over, and only if a field is still open by then. A
    // Return that lands after the edit has closed therefore does nothing.
    LVOrderForm::endOnReturn(m_form, [this] {
        if (m_field && m_done)
            m_done();
    });
    return false;
}

// m_field is cleared, and m_ready is false, before the field resigns. A keyboardWillHide raised by
// resignFirstResponder therefore sees no open field and cancels nothing.
void LVOrderFormEditor::dropField()
{
    if (!m_field)
        return;
    m_ready = false;
    TextField *field = m_field;
    m_field = nullptr;
    field->resignFirstResponder();
    field->hide();
    field->deleteLater();
    m_ready = true;
}

// Closes the mask, which fades and deletes itself, and resets the editor: no picker, empty text,
// and path (-1, -1) for no row in edit. The field is left to dropField.
void LVOrderFormEditor::finish()
{
    if (m_mask)
        m_mask->close();
    m_mask = nullptr;
    m_picker = nullptr;
    text.clear();
    path = IndexPath(-1, -1);
}

// The keyboard-hide observer is added once per appearance. formDidDisappear removes it and clears
// the flag, so the next appearance adds it again.
void LVOrderFormEditor::formWillAppear()
{
    m_ready = true;
    if (m_observing || !m_form)
        return;
    m_observing = true;
    QPointer<QObject> form(m_form);
    NotificationCenter::defaultCenter().addObserver(m_form, QString::fromLatin1(Keyboard::willHideNotification),
                                                    [this, form](const Notification &) {
                                                        if (form)
                                                            keyboardWillHide();
                                                    });
}

void LVOrderFormEditor::formDidDisappear()
{
    NotificationCenter::defaultCenter().removeObserver(m_form);
    m_observing = false;
}

// On destruction the mask is hidden and deleted at once, without a fade, and an open date sheet is
// closed.
void LVOrderFormEditor::formDestroyed()
{
    NotificationCenter::defaultCenter().removeObserver(m_form);
    if (m_mask) {
        m_mask->hide();
        m_mask->deleteLater();
    }
    if (m_dateSheet)
        m_dateSheet->close();
}

// A disappearing keyboard cancels the edit only when all three hold: the form is ready, the
// keyboard is an extension, and a number field is open. The HUD is dismissed first.
void LVOrderFormEditor::keyboardWillHide()
{
    // An extension keyboard may go away by itself; the edit must not leave the dimming behind without its bar.
    if (!m_ready || !Keyboard::shared().isExtensionInputMode() || !m_field)
        return;
    HUD::dismiss();
    if (m_cancel)
        m_cancel();
}

// --- LVOrderSeriesCache --------------------------------------------------------------------------------------------

QList<LVOrderSeriesListModel> LVOrderSeriesCache::series()
{
    // Models are built from the stored reply only on first demand. Without a reply they stay
    // unset.
    if (!m_series && m_reply)
        m_series = LVOrderForm::seriesOfReply(*m_reply);
    return mapped();
}

// --- Rules ---------------------------------------------------------------------------------------------------------

namespace LVOrderForm {

QList<LVOrderSeriesListModel> seriesOfReply(const QJsonValue &reply)
{
    return ModelMapper::mapList<LVOrderSeriesListModel>(reply[QStringLiteral("datas")]);
}

std::optional<int> seriesRowNamed(const QList<LVOrderSeriesListModel> &series, const QString &name,
                                  std::optional<int> held)
{
    // The held row wins while it still carries the name, so of two sets sharing a name, the one
    // chosen before stays chosen. Otherwise the last row with that name is taken. For example,
    // with names [A, B, A], name A and held 0 give 0, held 1 gives 2, and name C gives none.
    if (held && *held >= 0 && *held < series.size() && series.at(*held).name == name)
        return held;
    for (int i = int(series.size()) - 1; i >= 0; --i)
        if (series.at(i).name == name)
            return i;
    return std::nullopt;
}

QString seriesIdAt(const QList<LVOrderSeriesListModel> &series, std::optional<int> row)
{
    // No row, or a row out of range, gives an empty ID.
    return row && *row >= 0 && *row < series.size() ? series.at(*row).ID : QString();
}

qint64 centsOfText(const QString &text)
{
    // Never fails: the trimmed text is read through Money::fromJsonOrZero, so callers that must
    // refuse a bad amount vet it first (see acceptedAmount).
    return Money::fromJsonOrZero(QJsonValue(text.trimmed()));
}

TextField *openNumberField(QWidget *content, const QString &objectName, const QString &title, const QString &value,
                           const QRect &geometry, TextFieldDelegate *form, std::function<void(const QString &)> changed)
{
    auto *field = new TextField(content);
    field->setObjectName(objectName);
    field->setAccessibleName(title);
    field->setFont(Fonts::system(14));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setTintColor(LVColors::brand);
    field->setFrame(false);
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    // The field starts empty and shows the old value as its placeholder. The callback reports the
    // typed text, or the placeholder again once the field is emptied.
    field->setPlaceholder(value);
    field->setGeometry(geometry);
    field->setDelegate(form);
    QPointer<TextField> guard(field);
    QObject::connect(field, &TextField::textDidChange, field, [guard, changed] {
        if (guard && changed)
            changed(guard->text().isEmpty() ? guard->placeholderText() : guard->text());
    });
    field->show();
    return field;
}

namespace {

// How many characters a field holding current keeps when length of them at location are replaced.
int keptAround(const QString &current, int location, int length)
{
    // For example, with current 12345, location 1 and length 2, the field keeps 3 characters. The
    // bounds keep out-of-range input from going negative: location 9 becomes 5, the length is
    // clamped to 0, and 5 are kept.
    const int size = int(current.size());
    const int from = qBound(0, location, size);
    return size - qBound(0, length, size - from);
}

} // namespace

bool numberFieldAccepts(const QString &current, int location, int length, const QString &replacement, int limit)
{
    // A lone newline is accepted before any vetting.
    if (replacement == QLatin1String("\n"))
        return true;
    QORValidate validate;
    // Anything QORValidate does not take as a number is refused, with its message when it gives
    // one.
    if (!validate.validateNumber(replacement)) {
        if (!validate.validateMessage().isEmpty())
            HUD::showInfo(validate.validateMessage());
        return false;
    }
    // The edit must start before limit, and an insert must not grow the kept text past limit. A
    // deletion passes anywhere below limit. For example, with limit 8 and 1234567, inserting 89 at
    // 7 gives 9 characters and is refused, while 8 gives 8 and is kept.
    return location < limit
           && (replacement.isEmpty() || keptAround(current, location, length) + replacement.size() <= limit);
}

QString pasteThatFits(const QString &current, int location, int length, const QString &pasted, int bound)
{
    // For example, with bound 8 and 6 characters kept, a pasted 12345 is cut to 12. When nothing
    // is left, qMax gives an empty string.
    return pasted.left(qMax(0, bound - keptAround(current, location, length)));
}

bool amountFieldAccepts(const QString &current, int location, int length, const QString &replacement, int limit)
{
    if (!numberFieldAccepts(current, location, length, replacement, limit))
        return false;
    if (replacement == QLatin1String("\n"))
        return true;
    // The same bounding as keptAround, so a location or length past the end cannot throw the
    // replace off.
    const int from = qBound(0, location, int(current.size()));
    const QString result = QString(current).replace(from, qBound(0, length, int(current.size()) - from), replacement);
    // Every amount the field keeps is one that centsOfText reads back as typed.
    return result.isEmpty() || Money::fromJson(QJsonValue(result)).has_value();
}

KeyboardAccessoryBar *makeBar(QObject *owner, std::function<void()> done, std::function<void()> cancel,
                              std::function<void()> paste)
{
    // bool(paste) tells the bar whether a paste handler is given.
    auto *bar = new KeyboardAccessoryBar(bool(paste));
    QPointer<QObject> self(owner);
    // Each tap is connected with owner as context, and the QPointer check skips the handler once
    // owner is gone.
    auto wire = [bar, owner, self](void (KeyboardAccessoryBar::*tapped)(), std::function<void()> handler) {
        QObject::connect(bar, tapped, owner, [self, handler] {
            if (self && handler)
                handler();
        });
    };
    wire(&KeyboardAccessoryBar::doneTapped, std::move(done));
    wire(&KeyboardAccessoryBar::cancelTapped, std::move(cancel));
    if (paste)
        wire(&KeyboardAccessoryBar::pasteTapped, std::move(paste));
    return bar;
}

TimeWheel *makeTimeWheel(const QDateTime &start)
{
    auto *wheel = new TimeWheel;
    wheel->setObjectName(QStringLiteral("timeWheel"));
    fillBackground(wheel, Qt::white);
    wheel->setDateTime(start);
    return wheel;
}

ValueWheel *makeSeriesWheel()
{
    auto *wheel = new ValueWheel;
    wheel->setObjectName(QStringLiteral("seriesWheel"));
    wheel->setAccessibleName(QStringLiteral("预定套系"));
    fillBackground(wheel, Qt::white);
    return wheel;
}

QStringList seriesNames(const QList<LVOrderSeriesListModel> &series)
{
    QStringList names;
    for (const LVOrderSeriesListModel &set : series)
        names << set.name;
    return names;
}

std::optional<int> fillSeriesWheel(ValueWheel *wheel, const QList<LVOrderSeriesListModel> &series,
                                   const QString &current, std::optional<int> held)
{
    wheel->setRows(seriesNames(series));
    const std::optional<int> found = seriesRowNamed(series, current, held);
    // With no match the wheel opens on row 0, but the empty return still tells the caller that no
    // row was found.
    wheel->selectRow(found.value_or(0), 0, true);
    return found;
}

QString dayText(const QDate &day)
{
    // The day is built at noon at a fixed UTC+8 offset and read back through
    // LVOrderTime::shootTexts, so it is worded the same way as the shoot date.
    const QDateTime noon(day, QTime(12, 0), QTimeZone(8 * 3600));
    return LVOrderTime::shootTexts(noon).date;
}

void pushTextEditor(NavigationController *navigation, QObject *form, const QString &title, const QString &placeholder,
                    bool tip, std::function<void(const QString &text)> entered)
{
    auto *editor = new LVOrderEditTextViewController;
    editor->setTitle(title);
    if (tip)
        editor->isShowTip = true;
    editor->setPlaceHolder(placeholder);
    QPointer<QObject> self(form);
    // The result is passed on only while the form still exists.
    editor->setText = [self, entered](const QString &text) {
        if (self && entered)
            entered(text);
    };
    navigation->pushViewController(editor, true);
}

void keepTask(QList<DataTask> &tasks, const DataTask &task)
{
    // Entries that report isNull are dropped before each append, so the list does not grow with
    // every request.
    tasks.removeIf([](const DataTask &t) { return t.isNull(); });
    tasks.append(task);
}

void abortTasks(QList<DataTask> &tasks)
{
    // The list is copied and cleared before aborting, so an abort that calls back into keepTask or
    // abortTasks finds an empty list.
    const QList<DataTask> dropped = tasks;
    tasks.clear();
    for (const DataTask &task : dropped)
        if (task)
            task->abort();
}

void endOnReturn(QObject *form, std::function<void()> done)
{
    // Queued, so done runs after the current event, such as the Return key, has been handled.
    if (form && done)
        QMetaObject::invokeMethod(form, std::move(done), Qt::QueuedConnection);
}

std::optional<QString> amountRefusal(Amount edited, qint64 newCents, qint64 otherCents)
{
    // Equal amounts pass both ways. For example, a price of 10000 cents against a deposit of 15000
    // is refused, while a deposit of 10000 against a price of 10000 is kept.
    if (edited == Amount::Price && newCents < otherCents)
        return QStringLiteral("价格不能小于定金");
    if (edited == Amount::Deposit && otherCents < newCents)
        return QStringLiteral("定金不能大于价格");
    return std::nullopt;
}

std::optional<QString> acceptedAmount(Amount edited, const QString &typed, const QString &otherRow)
{
    // A text the field's own vetting never saw (dropped on it, pasted from its context menu) that is no amount
    // integer cents hold is refused, never taken as 0.
    if (!typed.trimmed().isEmpty() && !Money::fromJson(QJsonValue(typed.trimmed()))) {
        HUD::showInfo(edited == Amount::Price ? QStringLiteral("价格有误") : QStringLiteral("定金有误"));
        return std::nullopt;
    }
    // An empty text reads as 0 cents and is still checked against the other row.
    const qint64 cents = centsOfText(typed);
    if (const auto refusal = amountRefusal(edited, cents, centsOfText(otherRow))) {
        HUD::showInfo(*refusal);
        return std::nullopt;
    }
    // The accepted amount comes back in Money::display form, not as it was typed.
    return Money::display(cents);
}

} // namespace LVOrderForm
