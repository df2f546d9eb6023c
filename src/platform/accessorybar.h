#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPushButton;

// The strip of buttons shown right above the keyboard (as an input's accessory view) or above a wheel at the bottom
// of the screen: "取消" at the left, "确定" at the right and, when asked for, "粘贴" just left of "确定", with a
// hairline along its top. It is as wide as the screen and 40 pt high. Its buttons never take the keyboard focus, so
// tapping them leaves the text being edited where it is.
class KeyboardAccessoryBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 40;

    explicit KeyboardAccessoryBar(bool withPaste = false, QWidget *parent = nullptr);

    // White 0.941 unless told otherwise.
    void setBarColor(const QColor &color);
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }
    // Null for a bar without paste.
    QPushButton *pasteButton() const { return m_paste; }

signals:
    void cancelTapped();
    void doneTapped();
    void pasteTapped();

private:
    QPushButton *makeButton(const QString &title, int x);

    QPointer<QPushButton> m_cancel;
    QPointer<QPushButton> m_done;
    QPointer<QPushButton> m_paste;
};
