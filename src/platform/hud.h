#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class HudView;
class ViewController;

// The toast and spinner HUD of the whole application: a dark translucent box with white text on the window. A toast
// stays at least the minimum time (longer for long texts, up to a few seconds); the spinner stays until dismissed.
// Without a mask, touches go through to the screen, except that a touch on a message's box is the HUD's own and
// reaches nothing under it: a finger on a message must not press the button it happens to cover. Texts past a sane
// length are cut short with an ellipsis, so that whatever a server sends stays quick to draw and quick to read. Its
// state is readable, so tests can ask what it shows.
//
// The HUD is shared by every screen, and a screen's calls come at times of its own (a reply, its disappearance), so it
// keeps apart what each show put up. A toast is a message and ends the spinner under way (the operation it reports
// on is over); it goes when its time is up or another message takes its place. A spinner shown while a message is on
// screen waits for the message's time to end before it takes the box (a blocking spinner blocks at once). dismiss()
// ends the spinner and never takes down a message, which may have been shown since by another screen.
class HUD : public QObject
{
    Q_OBJECT
public:
    enum class MaskType { None = 1, Clear = 2, Black = 3, Gradient = 4 };

    static HUD &shared();

    static void showInfo(const QString &text);
    static void showSuccess(const QString &text);
    static void showError(const QString &text);
    static void show(MaskType mask);                       // spinner with the given mask
    static void show();                                    // spinner with the default mask
    static void showWithStatus(const QString &status, MaskType mask);
    static void showWithStatus(const QString &status);
    static void dismiss();                                 // ends the spinner; a message stays for its time
    static void dismissWithDelay(double seconds);          // what shows now goes then, unless shown again meanwhile
    static void clear();                                   // takes down everything at once, for a fresh start
    // The blocking spinner, for an operation that must not be started twice: a spinner with the clear mask (no
    // dimming, no touch reaches the screen) that stays until dismissed. The default mask is put back 0.1 s later, so
    // the toasts that follow let touches through again; a toast that ends the spinner sooner takes that default too.
    static void lv_show();
    // The blocking spinner for the screen that waits for the reply, when that is not the screen on top now: a list
    // that the screen over it asks to reload as it leaves for that list. The block is that screen's: it stays over
    // the screens coming and going above it until dismissed, and goes with that screen (its disappearance, its
    // end). Null is the screen on top, as lv_show().
    static void lv_show(ViewController *screen);

    // Style.
    static void setDefaultMaskType(MaskType mask);
    static void setMinimumDismissTimeInterval(double seconds);
    static void setMinimumSize(const QSize &size);
    static void setBackgroundColor(const QColor &color);
    static void setForegroundColor(const QColor &color);
    static void setCornerRadius(int radius);
    static void setShowsStatusImages(bool shows);

    // State.
    static bool isVisible();
    static bool isSpinning();                              // a spinner is up, shown or waiting under a message
    static QString text();                                 // the text in the box: the message's, else the spinner's
    static MaskType currentMaskType();
    static MaskType defaultMaskType();
    static double minimumDismissTimeInterval();
    static QSize minimumSize();
    static QColor backgroundColor();
    static QColor foregroundColor();
    static int cornerRadius();
    static double displayDuration(const QString &text);   // seconds on screen for a toast of this text
    static QString elided(const QString &text);             // the text as the HUD shows it

    static constexpr qsizetype maximumTextLength = 200;     // characters shown; longer texts end in "…"
    static constexpr double maximumDismissTimeInterval = 5.0;

signals:
    void shown(const QString &text);
    void dismissed();

private:
    void showMessage(const QString &text);
    void showSpinner(const QString &status, MaskType mask, ViewController *screen = nullptr);
    void endMessage();
    void endSpinner();
    void refresh();   // puts on screen what the message and the spinner say

    QPointer<HudView> m_view;
    bool m_visible = false;
    QString m_text;
    MaskType m_mask = MaskType::None;

    bool m_messageUp = false;
    QString m_message;
    MaskType m_messageMask = MaskType::None;
    quint64 m_messageShow = 0;             // counts the messages shown, so a late dismiss knows its own
    int m_messageHandle = 0;               // the message's end of time

    bool m_spinnerUp = false;
    QString m_status;
    MaskType m_spinnerMask = MaskType::None;
    quint64 m_spinnerShow = 0;             // counts the spinners shown, so a late dismiss knows its own
    bool m_spinnerForScreen = false;       // put up for a given screen rather than the one on top
    QPointer<ViewController> m_spinnerScreen;

    MaskType m_defaultMask = MaskType::None;
    double m_minimumDismiss = 1.5;
    QSize m_minimumSize{0, 0};
    QColor m_background{21, 21, 21, 179};
    QColor m_foreground{Qt::white};
    int m_cornerRadius = 5;
    bool m_statusImages = false;
    int m_maskRestoreHandle = 0;           // lv_show's pending return to the remembered default mask
    MaskType m_maskToRestore = MaskType::None;
};
