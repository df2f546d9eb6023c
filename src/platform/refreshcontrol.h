#pragma once

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class ScrollView;

// Where a pull-to-refresh header or a load-more footer stands.
enum class RefreshState {
    Idle,         // at rest: the header waits for a pull, the footer for the end of the content or a tap
    Pulling,      // header only: pulled past its height, so letting go starts the refresh
    Refreshing,   // the action has run and the owner has not ended it yet
    NoMoreData,   // footer only: everything is loaded; nothing starts until resetNoMoreData()
};

// What the pull-to-refresh header and the load-more footer share: the scroll view they ride on (they are children of
// it, not of its content view, so that they can stand outside the content), a state with a text for each state, a
// spinner, and the action that runs once each time a refresh starts. The owner ends a refresh when its load is done,
// whatever its outcome.
class RefreshControl : public QWidget
{
    Q_OBJECT
public:
    ~RefreshControl() override;

    ScrollView *scrollView() const { return liveScrollView(); }
    RefreshState state() const { return m_state; }
    bool isRefreshing() const { return m_state == RefreshState::Refreshing; }

    void setRefreshingAction(std::function<void()> action) { m_action = std::move(action); }

    // The state label's text for each state; an empty text shows the indicator alone.
    QString title(RefreshState state) const { return m_titles.value(state); }
    void setTitle(RefreshState state, const QString &title);
    bool isStateLabelHidden() const { return m_stateLabelHidden; }
    void setStateLabelHidden(bool hidden);

    // Shows the loading state and runs the action, as if the user had pulled (header) or reached the end (footer).
    virtual void beginRefreshing() = 0;
    // Back to rest after a load.
    virtual void endRefreshing() = 0;

signals:
    void stateChanged(RefreshState state);

protected:
    RefreshControl(ScrollView *scrollView, std::function<void()> action, int height);

    void setState(RefreshState state);
    // Runs the action; the control may already have been ended (or deleted) by it when it returns.
    void runAction();
    QLabel *stateLabel() const { return m_stateLabel; }
    // The phone's grey activity wheel, turning while the control refreshes.
    QWidget *spinner() const { return m_spinner; }
    void setSpinnerAnimating(bool animating);
    // Where the indicator stands: left of the widest visible text, or in the middle when no text shows.
    static qreal indicatorCentreX(int width, int textWidth);

    // Follow the scroll view: its motion, its size, its content size and the lifting of a finger.
    virtual void scrollViewDidScroll() {}
    virtual void scrollViewWillEndDragging() {}
    // Places the control in the scroll view and lays out its parts.
    virtual void reposition() = 0;
    virtual void relayout() = 0;
    virtual void stateDidChange(RefreshState previous) { Q_UNUSED(previous); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The scroll view while it is whole: during its own destruction it no longer answers as a ScrollView, and the
    // controls must not touch its insets then.
    ScrollView *liveScrollView() const;

private:
    // Held as the widget it still is while it destroys its children (and its controls with them): a guarded pointer
    // to the scroll view's own class would cast to a class the object no longer has.
    QPointer<QWidget> m_scroll;
    std::function<void()> m_action;
    RefreshState m_state = RefreshState::Idle;
    QMap<RefreshState, QString> m_titles;
    bool m_stateLabelHidden = false;
    QLabel *m_stateLabel = nullptr;
    QWidget *m_spinner = nullptr;
};

// The pull-to-refresh header above a scroll view's content: pulled down past its height it reads "松开立即刷新", and
// let go there it stays in view (the top inset widens by its height) with its spinner and runs the action once, until
// endRefreshing() gives the space back. A shorter pull starts nothing. Under the state text a line tells when the
// last refresh ended; both lines can be hidden, leaving the arrow and spinner alone. A header that is hidden starts
// nothing.
class RefreshHeader : public RefreshControl
{
    Q_OBJECT
public:
    static constexpr int Height = 54;

    // Puts a header on the scroll view, replacing the one it had; the scroll view owns it.
    static RefreshHeader *attach(ScrollView *scrollView, std::function<void()> action);
    // The header on the scroll view, if any.
    static RefreshHeader *of(const ScrollView *scrollView);

    ~RefreshHeader() override;

    void beginRefreshing() override;
    void endRefreshing() override;

    bool isLastUpdatedTimeLabelHidden() const { return m_timeLabelHidden; }
    void setLastUpdatedTimeLabelHidden(bool hidden);
    // When a refresh of a header with this key last ended (kept across launches); headers share the default key.
    QString lastUpdatedTimeKey() const { return m_timeKey; }
    void setLastUpdatedTimeKey(const QString &key);
    QDateTime lastUpdatedTime() const;
    // The text of the time line for a moment (invalid: never refreshed); by default "最后更新：今天 15:00".
    void setLastUpdatedTimeText(std::function<QString(const QDateTime &)> text);
    static QString defaultLastUpdatedTimeText(const QDateTime &time);

protected:
    void scrollViewDidScroll() override;
    void scrollViewWillEndDragging() override;
    void reposition() override;
    void relayout() override;
    void stateDidChange(RefreshState previous) override;

private:
    RefreshHeader(ScrollView *scrollView, std::function<void()> action);
    void startRefreshing(bool scrollToShow);
    void updateTimeLabel();

    QLabel *m_timeLabel = nullptr;
    QWidget *m_arrow = nullptr;
    bool m_timeLabelHidden = false;
    QString m_timeKey;
    std::function<QString(const QDateTime &)> m_timeText;
    qreal m_addedTopInset = 0;   // what a running refresh added to the top inset
};

// The load-more footer below a scroll view's content (the bottom inset widens by its height while it shows): when the
// user scrolls to the end of the content, lets go of a pull upwards on content shorter than the view, or taps it, it
// shows its spinner and runs the action once, until endRefreshing(). After endRefreshingWithNoMoreData() it reads
// "已经全部加载完毕" and starts nothing until resetNoMoreData(). It starts nothing while the scroll view's header
// refreshes, nor while it is hidden (a hidden footer gives its space back).
class RefreshFooter : public RefreshControl
{
    Q_OBJECT
public:
    static constexpr int Height = 44;

    // Puts a footer on the scroll view, replacing the one it had; the scroll view owns it.
    static RefreshFooter *attach(ScrollView *scrollView, std::function<void()> action);
    static RefreshFooter *of(const ScrollView *scrollView);

    ~RefreshFooter() override;

    // Starts loading unless it is loading already or has no more data.
    void beginRefreshing() override;
    void endRefreshing() override;
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    void scrollViewDidScroll() override;
    void scrollViewWillEndDragging() override;
    void reposition() override;
    void relayout() override;
    void stateDidChange(RefreshState previous) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    RefreshFooter(ScrollView *scrollView, std::function<void()> action);
    bool mayStart() const;
    void applyInset(bool on);

    bool m_insetApplied = false;
    qreal m_lastOffsetY = 0;
    bool m_pressed = false;
};
