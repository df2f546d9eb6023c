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

    // The alert on top of the key window, if one shows.
    static AlertController *visibleAlert();

protected:
    void loadView() override;

private:
    QString m_title;
    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    bool m_tapped = false;
};
