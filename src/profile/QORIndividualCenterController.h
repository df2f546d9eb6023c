#pragma once

#include "frame/LVViewController.h"

class QPushButton;

// The personal centre, a root of the tab bar; it feeds the tab bar's personal count. Until its own rows are built it
// links to the settings, the help page and the follow-us page.
class QORIndividualCenterController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORIndividualCenterController(QObject *parent = nullptr);
    QString placeholderText() const;

protected:
    void viewDidLoad() override;

private:
    QPushButton *_linkButton(const QString &title, QWidget *parent);
    void _push(ViewController *controller);
};
