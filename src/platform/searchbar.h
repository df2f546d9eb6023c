#pragma once

#include "platform/textfield.h"

#include <QColor>
#include <QWidget>

class QPushButton;

// The phone's search bar, as a table shows it in its header: a rounded white field with a placeholder on a grey bar,
// and a cancel button at the right end while the owner wants it. The bar is active from the moment the field gets
// the keyboard until the cancel button ends the search (or the owner calls setActive(false)), which empties the
// field, hides the cancel button and gives the keyboard back. Only a tap (or becomeFirstResponder) puts the keyboard in
// the field: neither the Tab key nor the window passing the keyboard around does.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);

    TextField *textField() const { return m_field; }
    QString text() const;
    void setText(const QString &text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);

    // The cursor's and the cancel button's colour.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    // The bar around the field.
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor &color);

    QPushButton *cancelButton() const { return m_cancel; }
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, bool animated = false);
    void setCancelButtonTitle(const QString &title);

    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The bar's own height at the width it has.
    void sizeToFit();
    QSize sizeHint() const override;

    static constexpr int barHeight = 44;

signals:
    void textDidBeginEditing();
    // The user changed the text (typing, the input method, or ending the search).
    void textChanged(const QString &text);
    void cancelButtonClicked();
    void activeChanged(bool active);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutParts();
    void applyTint();

    TextField *m_field = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_placeholder;
    QColor m_tint{0, 122, 255};
    QColor m_barColor{201, 201, 206};
    bool m_showsCancel = false;
    bool m_active = false;
};
