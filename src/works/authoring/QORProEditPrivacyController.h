#pragma once

#include "frame/LVViewController.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>

class QLabel;

// Whether a work is shown publicly ("公开") or not ("不公开"). For a new work the choice is only handed back; for an
// existing work it is also saved on the server at once, without waiting. A work whose customer did not allow it to
// be shown stays not public: the public option is off and an explanation says why. The screen closes on a choice.
class QORProEditPrivacyController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORProEditPrivacyController(QObject *parent = nullptr);

    bool isCreateNewProduct = false;
    bool isUserAllowSetting = false;   // the customer allowed the existing work to be shown
    bool isPrivate = false;            // the current setting: not public
    QString pid;
    std::function<void(qint64 isPublic)> didSelectedItem;   // 1 public, 0 not public

    QAbstractButton *publicButton() const { return m_publicButton; }
    QAbstractButton *privateButton() const { return m_privateButton; }
    QLabel *tipTextView() const { return m_tipTextView; }
    bool isLocked() const { return !isUserAllowSetting && !isCreateNewProduct; }

protected:
    void viewDidLoad() override;

private:
    void setPrivacy(QAbstractButton *sender);

    QPointer<QAbstractButton> m_publicButton;
    QPointer<QAbstractButton> m_privateButton;
    QPointer<QLabel> m_tipTextView;
    bool m_chosen = false;
};
