#pragma once

#include "orders/LVOrderSeriesListModel.h"
#include "platform/activityindicator.h"
#include "schedule/LVOrderDateSelecteViewController.h"

#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class KeyboardAccessoryBar;
class TextField;
class TextFieldDelegate;
class ViewController;

// What the two order forms (editing an order, entering a new one) share: the dimming layer of their wheels and amount
// fields, the date sheet, the set list and the rules of the amounts.

// The dimming layer over the whole window while a wheel or an amount field is open: black at 50 %, faded in and out
// over 0.25 s. It swallows taps, so nothing under it (the navigation bar, other rows) can be touched until the editor
// ends; a wheel and its bar placed on it go with it.
class LVOrderFormMask : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 250;

    // Adds a new layer to the key window (none without a window).
    static LVOrderFormMask *showOnKeyWindow();
    // Puts a wheel at the bottom of the screen, full width and 218 pt high, and the bar right above it.
    void placeAtBottom(QWidget *wheel, KeyboardAccessoryBar *bar);
    // Fades out, then deletes itself with what lies on it.
    void close();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    explicit LVOrderFormMask(QWidget *parent = nullptr);
    bool m_closing = false;
};

// The shooting-date picker as the order forms show it: on a layer of its own (black at 40 %) over the window, in
// the lower half of the screen, its controller a child of the tab bar controller (of the window's root controller
// when the form is in none). The sheet slides up while the layer fades in (0.25 s) and goes the same way. Done with a
// chosen day hands the day over; Done without one, Cancel, and the picker giving up by itself just close it.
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

namespace LVOrderForm {

// The sets of a set-list reply's "datas", in order; none for a reply of another shape.
QList<LVOrderSeriesListModel> seriesOfReply(const QJsonValue &reply);
// The row of the last set of that name; nothing when no set has it.
std::optional<int> lastSeriesNamed(const QList<LVOrderSeriesListModel> &series, const QString &name);
// The id of the first set of that name; "" when no set has it.
QString seriesIdNamed(const QList<LVOrderSeriesListModel> &series, const QString &name);

// Cents of an amount as a row shows it ("1200.00", "0.00") or as typed ("1200"); 0 for any other text ("价格有误",
// "").
qint64 centsOfText(const QString &text);

// The in-place field of an amount or phone row, made over the row's value: borderless and white, right-aligned
// digits at 14 pt in the brand tint, named by the row's title, its placeholder the row's value. It is shown, with
// the form as its delegate; `changed` hears what the row would take at each change (the typed text, or the row's
// value again once the field is emptied). The form adds its dimming layer and bar, then gives it the focus.
TextField *openNumberField(QWidget *content, const QString &objectName, const QString &title, const QString &value,
                           const QRect &geometry, TextFieldDelegate *form, std::function<void(const QString &)> changed);

// Whether an input may replace characters of an amount or phone field at location: the return key (which ends the
// edit as 确定 does), digits only (the empty text, a deletion, passes), and nothing starting at or after limit. A
// refused non-digit shows the validator's message; a refusal for the position shows nothing.
bool numberFieldAccepts(int location, const QString &replacement, int limit);

// The return key of a number field: `done` runs once the key has been handled (the field may go away in it), and
// not at all once the form is gone.
void endOnReturn(QObject *form, std::function<void()> done);

// Which of the two amounts an editor changes.
enum class Amount { Price, Deposit };
// The refusal of a new amount against the other one (a price below the deposit, a deposit above the price):
// "价格不能小于定金" or "定金不能大于价格"; nothing when the two agree. Equal amounts agree.
std::optional<QString> amountRefusal(Amount edited, qint64 newCents, qint64 otherCents);

} // namespace LVOrderForm
