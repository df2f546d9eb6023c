#pragma once

#include "frame/LVViewController.h"

// The photographer's home page, a root of the tab bar. It reloads after a sign-in; while its content scrolls it hides
// and shows the tab bar.
class QORHomePageController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORHomePageController(QObject *parent = nullptr);
    QString placeholderText() const;
    int reloadCount() const { return m_reloadCount; }
    // Whose home page: 0 (the default) is the signed-in photographer's own.
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId) { m_userId = userId; }

private:
    int m_reloadCount = 0;
    qint64 m_userId = 0;

protected:
    void viewDidLoad() override;
};
