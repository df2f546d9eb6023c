#pragma once

#include "platform/viewcontroller.h"

#include <QStringList>

class QLabel;
class QPushButton;
namespace LVSignIn {
class Backdrop;
}

// The full-screen sign-in landing that the session presents whenever a screen needs a signed-in photographer:
// a background picture with the ways on (sign in, register, look around without an account).
class QORHomeViewController : public ViewController
{
    Q_OBJECT
public:
    explicit QORHomeViewController(QObject *parent = nullptr);
    ~QORHomeViewController() override;

    // Names of the background pictures; the landing shows the first.
    QStringList imagesNameArray() const { return m_imagesNameArray; }
    void setImagesNameArray(const QStringList &names) { m_imagesNameArray = names; }
    // Starts decoding, off the main thread and at the screen's size, the picture that a landing given these names
    // shows, so that it is ready when the landing loads its view.
    static void prepareImages(const QStringList &names);

    LVSignIn::Backdrop *backImageView() const { return m_backImageView; }
    QPushButton *logInButton() const { return m_logInButton; }
    QPushButton *regist() const { return m_regist; }
    QPushButton *experienceButton() const { return m_experienceButton; }
    QPushButton *backButton() const { return m_backButton; }

    // True while a landing goes away because the user chose to look around without an account: the screen it
    // uncovers must not bring it straight back.
    static bool isLeavingToLookAround();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _customWidget();
    // The buttons' actions.
    void logIn(QObject *sender);
    void experience(QObject *sender);
    void regist(QObject *sender);
    void _presentToSignUp(qint64 identity);

    QStringList m_imagesNameArray;
    LVSignIn::Backdrop *m_backImageView = nullptr;
    QPushButton *m_logInButton = nullptr;
    QPushButton *m_regist = nullptr;
    QPushButton *m_experienceButton = nullptr;
    QPushButton *m_backButton = nullptr;
    bool m_leavingToLookAround = false;
};
