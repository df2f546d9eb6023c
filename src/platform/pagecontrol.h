#pragma once

#include "platform/adjustable.h"

#include <QColor>
#include <QWidget>

// A row of page dots: one per page, the current one in a colour of its own. A tap on the left half steps one page back,
// on the right half one page on, and reports the new page with valueChanged (setting the page by code reports
// nothing). It can hide itself while there is only one page. For accessibility it is an adjustable control whose
// value reads "第2页，共4页"; the Tab key stops at it, and the arrows step it, only while something follows valueChanged.
class PageControl : public QWidget, public Adjustable
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);            // negative counts as 0; the current page is kept inside the range
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);               // clamped into 0 .. pages - 1

    QColor pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    // While set, the control is hidden whenever it has fewer than two pages.
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    // The size the dots of that many pages need (the control's height is fixed).
    static QSize sizeForNumberOfPages(int pages);
    QSize sizeHint() const override;

    void setVisible(bool visible) override;
    QString accessibleValue() const override;    // "第%1页，共%2页"
    int adjustableValue() const override { return m_current; }
    int adjustableMaximum() const override { return m_pages - 1; }
    void adjust(int page) override;
    QAccessible::Role adjustableRole() const override { return QAccessible::Slider; }

signals:
    void valueChanged(int page);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void stepBy(int delta);                      // a person's step: reports the change
    void applyVisibility();
    void valueDidChange();

    int m_pages = 0;
    int m_current = 0;
    QColor m_tint;
    QColor m_currentTint;
    bool m_hidesForSinglePage = false;
    bool m_wantsVisible = true;                  // what the owner asked for with show()/hide()
    bool m_pressed = false;
    QPoint m_pressPos;
    bool m_focusCheckPending = false;            // whether the dots still take Tab is asked after a disconnection
};
