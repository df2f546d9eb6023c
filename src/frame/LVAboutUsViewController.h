#pragma once

#include "frame/LVViewController.h"

class QLabel;
class QPushButton;

// About "关于我们": the application's name and version, and how to reach its makers.
class LVAboutUsViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVAboutUsViewController(QObject *parent = nullptr);

    QPushButton *contactButton() const { return m_contactButton; }
    QLabel *versionLabel() const { return m_versionLabel; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setNavigationBarStyle();

    QPushButton *m_contactButton = nullptr;
    QLabel *m_versionLabel = nullptr;
};
