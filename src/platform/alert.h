#pragma once

#include "platform/viewcontroller.h"

#include <functional>

class QPushButton;

struct AlertAction
{
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    std::function<void(const AlertAction &)> handler;
};

// An alert or action sheet, presented over the screen inside the window (not a blocking dialog): a tapped action
// fades the alert out, and its handler runs after the alert has gone.
class AlertController : public ViewController
{
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };
    static constexpr int closeMs = 200;

    AlertController(const QString &title, const QString &message, Style style = Style::Alert,
                    QObject *parent = nullptr);
    static AlertController *alertController(const QString &title, const QString &message, Style style = Style::Alert)
    {
        return new AlertController(title, message, style);
    }

    void addAction(const AlertAction &action);
    void addAction(const QString &title, AlertAction::Style style, std::function<void(const AlertAction &)> handler)
    {
        addAction(AlertAction{title, style, std::move(handler)});
    }
    QList<AlertAction> actions() const { return m_actions; }
    QString alertTitle() const { return m_title; }
    QString message() const { return m_message; }
    Style preferredStyle() const { return m_style; }

    // Taps the action with this title, as a finger would; false when there is none.
    bool tapAction(const QString &title);

    // What Escape answers: by default the cancel-style action, and nothing when there is none (an update that must be
    // taken stays). Escape keeps the person where they were with what they entered, so a question whose cancel-style
    // answer changes something (leaves without saving) names the answer that changes nothing ("再看看"), or, having
    // none, lets Escape only close the question, leaving the screen as it was.
    void setEscapeAction(const QString &title);
    void setEscapeOnlyCloses();

    // The alert on top of the key window, if one shows.
    static AlertController *visibleAlert();

protected:
    void loadView() override;

private:
    QString m_title;
    QString m_message;
    Style m_style;
    void _close(std::function<void()> after);

    QList<AlertAction> m_actions;
    enum class Escape { CancelAction, NamedAction, OnlyCloses };
    Escape m_escape = Escape::CancelAction;
    QString m_escapeTitle;
    bool m_tapped = false;
};
