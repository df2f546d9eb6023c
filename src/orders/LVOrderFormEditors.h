#pragma once

#include "api/QORHTTPSessionManager.h"
#include "orders/LVOrderSeriesListModel.h"
#include "platform/activityindicator.h"
#include "platform/indexpath.h"
#include "schedule/LVOrderDateSelecteViewController.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class KeyboardAccessoryBar;
class NavigationController;
class TextField;
class TextFieldDelegate;
class TimeWheel;
class ValueWheel;
class ViewController;

// What the two order forms (editing an order, entering a new one) share: the dimming layer of their wheels and amount
// fields, the editor open over it, the date sheet, the set list and the rules of the amounts; the bar of 取消 and 确定
// is also the order reason screen's.

// The dimming layer over the whole window while a wheel or an amount field is open: black at 50 %, faded in and out
// over 0.25 s. It swallows taps, so nothing under it (the navigation bar, other rows) can be touched until the editor
// ends; a wheel and its bar placed on it go with it. Only the black fades in: a wheel and its bar are whole from the
// first frame on; on closing, all of it fades out together, and the window takes no taps until it is gone.
class LVOrderFormMask : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal dimming READ dimming WRITE setDimming)
public:
    static constexpr int fadeMs = 250;

    // How far the black has come in: 0 (none) to 1 (50 % black).
    qreal dimming() const { return m_dimming; }
    void setDimming(qreal dimming);

    // Adds a new layer to the key window (none without a window), the form's: it goes with the form, whatever takes
    // the form away. covers: nothing under the layer takes a press while it shows (a wheel lies on it); an in-place
    // field being typed into lies under the layer, so its layer covers nothing.
    static LVOrderFormMask *showOnKeyWindow(ViewController *form, bool covers);
    // Puts a wheel at the bottom of the screen, full width and 218 pt high, and the bar right above it.
    void placeAtBottom(QWidget *wheel, KeyboardAccessoryBar *bar);
    // Fades out, then deletes itself with what lies on it.
    void close();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    explicit LVOrderFormMask(QWidget *parent = nullptr);
    qreal m_dimming = 1;
    bool m_closing = false;
};

// The shooting-date picker as the order forms show it: on a layer of its own (black at 40 %) over the window, in
// the lower half of the screen, its controller a child of the tab bar controller (of the window's root controller
// when the form is in none). The sheet slides up while the layer fades in (0.25 s) and goes the same way. Done with a
// chosen day hands the day over; Done without one, Cancel, and the picker giving up by itself just close it. The
// sheet is the form's: nothing under it takes a press while it shows, and it goes with the form, whatever takes the
// form away.
class LVOrderDateSheet : public QObject
{
    Q_OBJECT
public:
    // preselect: a day the calendar shows as chosen when it lies in the picker's range (else none is chosen).
    static LVOrderDateSheet *open(ViewController *form, const QDate &preselect,
                                  std::function<void(const QDate &day)> chosen);
    LVOrderDateSelecteViewController *picker() const { return m_picker; }
    QWidget *layer() const { return m_layer; }
    void close();

private:
    explicit LVOrderDateSheet(QObject *parent = nullptr);

    QPointer<LVOrderDateSelecteViewController> m_picker;
    QPointer<QWidget> m_layer;
    std::function<void(const QDate &)> m_chosen;
    bool m_closing = false;
};

// The one editor an order form has open at a time over its dimming layer, with the bar of 取消 and 确定: an in-place
// number field over a row (the bar on its keyboard) or a wheel at the bottom of the screen (the bar right above it).
// It keeps the row being edited and what the field would give that row; the form decides what 确定 and 取消 do to its
// rows, then lets the editor end. While the form shows, an extension keyboard going away by itself cancels the field.
class LVOrderFormEditor
{
public:
    // done and cancel: the form's 确定 and 取消 (also the return key, and the keyboard going away by itself); paste:
    // the form's 粘贴, for bars that have it. None of them runs once the form is gone.
    LVOrderFormEditor(QObject *form, std::function<void()> done, std::function<void()> cancel,
                      std::function<void()> paste = {});

    // The row being edited; (-1, -1) between edits.
    IndexPath path{-1, -1};
    // What the open field would give the row: the typed text, or the row's value while the field is empty.
    QString text;

    TextField *field() const { return m_field; }
    QWidget *picker() const { return m_picker; }
    LVOrderFormMask *mask() const { return m_mask; }
    LVOrderDateSheet *dateSheet() const { return m_dateSheet; }
    void setDateSheet(LVOrderDateSheet *sheet) { m_dateSheet = sheet; }
    // Whether a wheel, a field or the date sheet is open, so that a row touched meanwhile opens nothing.
    bool isBusy() const { return m_mask || m_dateSheet; }

    // The bar of 取消 and 确定 (and 粘贴 when asked for), wired to the form.
    KeyboardAccessoryBar *makeBar(bool withPaste = false);
    // Opens the number field over a row (see LVOrderForm::openNumberField), the dimming layer and the bar on its
    // keyboard, and gives it the focus. The form sets path first.
    void openField(QWidget *content, const QString &objectName, const QString &title, const QString &value,
                   const QRect &geometry, TextFieldDelegate *delegate, bool withPaste);
    // The wheel being edited, before it shows (a wheel waiting for its rows).
    void setPicker(QWidget *wheel) { m_picker = wheel; }
    // Opens the dimming layer with the wheel and the bar at the bottom of the screen; false (nothing opened) without a
    // window.
    bool placeWheel(QWidget *wheel);
    // placeWheel, the wheel becoming the editor's; a wheel that cannot show is deleted.
    void showWheel(QWidget *wheel);
    // The return key in the field: 确定, once the key has been handled. Returns false (the field keeps no newline).
    bool returnKey();
    // Takes the field away without its keyboard's going counting as a cancel.
    void dropField();
    // Ends what is open: the layer fades out with the wheel on it, the path and the text are cleared.
    void finish();

    // The form shows: from now on the keyboard going away by itself cancels an open field.
    void formWillAppear();
    // The form is gone from the screen: the keyboard is no longer listened to.
    void formDidDisappear();
    // The form goes away: the layer and the date sheet go with it.
    void formDestroyed();

private:
    void keyboardWillHide();

    QPointer<QObject> m_form;
    std::function<void()> m_done;
    std::function<void()> m_cancel;
    std::function<void()> m_paste;
    QPointer<TextField> m_field;
    QPointer<QWidget> m_picker;
    QPointer<LVOrderFormMask> m_mask;
    QPointer<LVOrderDateSheet> m_dateSheet;
    bool m_ready = false;       // the form has shown and no field is being taken away
    bool m_observing = false;   // listening to the keyboard
};

// The sets of the first set-list reply a form got: mapped once, then kept for the form's life, whatever replies come
// after.
class LVOrderSeriesCache
{
public:
    void setReply(const QJsonValue &reply) { m_reply = reply; }
    // Maps the reply the first time it is asked for after one came; none before.
    QList<LVOrderSeriesListModel> series();
    // The sets mapped so far (none before the first series()).
    QList<LVOrderSeriesListModel> mapped() const { return m_series.value_or(QList<LVOrderSeriesListModel>()); }

private:
    std::optional<QJsonValue> m_reply;
    std::optional<QList<LVOrderSeriesListModel>> m_series;
};

namespace LVOrderForm {

// The sets of a set-list reply's "datas", in order; none for a reply of another shape.
QList<LVOrderSeriesListModel> seriesOfReply(const QJsonValue &reply);
// The row of the set a row showing that name stands for: the held one (a set the person chose before) while it has
// that name, else the last set of that name; nothing when no set has it. Two sets may share a name, so a name alone
// never tells which one was chosen.
std::optional<int> seriesRowNamed(const QList<LVOrderSeriesListModel> &series, const QString &name,
                                  std::optional<int> held = std::nullopt);
// The id of the set at that row of the list; "" for none.
QString seriesIdAt(const QList<LVOrderSeriesListModel> &series, std::optional<int> row);

// Cents of an amount as a row shows it ("1200.00", "0.00") or as typed ("1200"); 0 for any other text ("价格有误",
// "").
qint64 centsOfText(const QString &text);

// The in-place field of an amount or phone row, made over the row's value: borderless and white, right-aligned
// digits at 14 pt in the brand tint, named by the row's title, its placeholder the row's value. It is shown, with
// the form as its delegate; `changed` hears what the row would take at each change (the typed text, or the row's
// value again once the field is emptied). The form adds its dimming layer and bar, then gives it the focus.
TextField *openNumberField(QWidget *content, const QString &objectName, const QString &title, const QString &value,
                           const QRect &geometry, TextFieldDelegate *form, std::function<void(const QString &)> changed);

// Whether an input may replace length characters of an amount or phone field holding current at location: the
// return key (which ends the edit as 确定 does), digits only (the empty text, a deletion, passes), nothing starting at
// or after limit, and nothing after which the field would hold more than limit characters (many digits at once: a
// paste, a drop, an input method's commit). A refused non-digit shows the validator's message; a refusal for the
// position or the length shows nothing.
bool numberFieldAccepts(const QString &current, int location, int length, const QString &replacement, int limit);
// The beginning of a pasted text that a number field holding current takes at location (length characters
// replaced) so that it then holds at most bound characters; the empty text when nothing more fits.
QString pasteThatFits(const QString &current, int location, int length, const QString &pasted, int bound);
// numberFieldAccepts for an amount field, which also refuses (silently, as for the position) a change after which
// the field's text would be an amount beyond what integer cents hold: such a text would otherwise end up as "0.00"
// in the row and in the request. current: the field's text before the change; length: the characters replaced.
bool amountFieldAccepts(const QString &current, int location, int length, const QString &replacement, int limit);

// A bar of 取消 and 确定 (with 粘贴 when a paste handler is given) whose buttons run the handlers, none of them once the
// owner is gone.
KeyboardAccessoryBar *makeBar(QObject *owner, std::function<void()> done, std::function<void()> cancel,
                              std::function<void()> paste = {});

// The time wheel of the shooting time, white behind its rows, showing start.
TimeWheel *makeTimeWheel(const QDateTime &start);
// The set wheel ("预定套系"), white behind its rows, still without rows.
ValueWheel *makeSeriesWheel();
// The sets' names as a wheel lists them.
QStringList seriesNames(const QList<LVOrderSeriesListModel> &series);
// Gives the set wheel the sets and turns it to the set the row showing current stands for (seriesRowNamed, with the
// held set; the first set when none is); returns that set's row, nothing when no set has the name.
std::optional<int> fillSeriesWheel(ValueWheel *wheel, const QList<LVOrderSeriesListModel> &series,
                                   const QString &current, std::optional<int> held = std::nullopt);
// The shooting-date text of a day chosen on the calendar (its noon in GMT+8).
QString dayText(const QDate &day);

// Pushes the text editor with that title and placeholder ("isShowTip" with tip); what is entered goes to entered,
// not once the form is gone.
void pushTextEditor(NavigationController *navigation, QObject *form, const QString &title, const QString &placeholder,
                    bool tip, std::function<void(const QString &text)> entered);

// A request the form keeps so that leaving can drop it (the finished ones are forgotten).
void keepTask(QList<DataTask> &tasks, const DataTask &task);
// Drops every request kept, the list emptied first.
void abortTasks(QList<DataTask> &tasks);

// The return key of a number field: `done` runs once the key has been handled (the field may go away in it), and
// not at all once the form is gone.
void endOnReturn(QObject *form, std::function<void()> done);

// Which of the two amounts an editor changes.
enum class Amount { Price, Deposit };
// The refusal of a new amount against the other one (a price below the deposit, a deposit above the price):
// "价格不能小于定金" or "定金不能大于价格"; nothing when the two agree. Equal amounts agree.
std::optional<QString> amountRefusal(Amount edited, qint64 newCents, qint64 otherCents);
// The text an amount row takes when 确定 ends its field: the typed amount as rows show amounts; nothing, after the
// refusal's message, when it disagrees with the other amount's row, or (after "价格有误" or "定金有误") when the text is
// no amount that integer cents hold.
std::optional<QString> acceptedAmount(Amount edited, const QString &typed, const QString &otherRow);

} // namespace LVOrderForm
