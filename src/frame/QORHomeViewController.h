#pragma once

#include "platform/viewcontroller.h"

#include <QStringList>

class QPushButton;

// The full-screen sign-in landing that the session presents whenever a screen needs a signed-in photographer:
// a background picture with the ways on (sign in, register, look around without an account).
class QORHomeViewController : public ViewController
{
    Q_OBJECT
public:
    explicit QORHomeViewController(QObject *parent = nullptr);

    QStringList imagesNameArray() const { return m_imagesNameArray; }
    void setImagesNameArray(const QStringList &names) { m_imagesNameArray = names; }

protected:
    void viewDidLoad() override;

private:
    void experience();

    QStringList m_imagesNameArray;
    QPushButton *m_experienceButton = nullptr;
};
