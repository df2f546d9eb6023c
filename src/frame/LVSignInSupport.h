#pragma once

#include <QColor>
#include <QJsonValue>
#include <QPixmap>
#include <QPushButton>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class TextField;
class ViewController;

// Pieces shared by the sign-in landing, the sign-in, registration and recovery screens and the password change.
namespace LVSignIn {

inline QColor brandColor() { return QColor(246, 98, 72); }
inline QColor backgroundColor() { return QColor(239, 239, 244); }

// A field on the dark sign-in backdrop: the glyph in front, the field, and a white hairline along the bottom.
class FieldRow : public QWidget
{
    Q_OBJECT
public:
    FieldRow(char32_t glyph, const QString &placeholder, QWidget *parent = nullptr);
    QLabel *symbol() const { return m_symbol; }
    TextField *field() const { return m_field; }
    // A control at the right end of the row (the SMS-code and show-password buttons).
    void setAccessory(QWidget *accessory);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_symbol;
    TextField *m_field;
    QWidget *m_accessory = nullptr;
};

// The sign-in screens' backdrop: a picture of the bundle filling the view (cropped, not stretched), darkened.
class Backdrop : public QWidget
{
    Q_OBJECT
public:
    explicit Backdrop(QWidget *parent = nullptr);
    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }
    void setDim(int alpha);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    int m_dim = 0;
};

// Closes a sign-in screen after a session exists: it and every sign-in screen under it (sign-in, registration, the
// landing) are dismissed together, back to the screen the landing was shown over.
void closeSignInScreens(ViewController *screen);

// Finishes a sign-in whose screen was closed while its request ran: the record is kept all the same, the callback
// runs, a landing left on screen closes and "signInSuccess" is posted.
void finishSignInWithoutScreen(const QVariantMap &record, const std::function<void()> &signInSuccessCallBack);

} // namespace LVSignIn
