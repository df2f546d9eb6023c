#pragma once

#include "frame/LVViewController.h"

class QPushButton;

// The follow-us page "关注我们": how to follow the service account, with a "分享" item that opens a WeChat-only
// share sheet (choosing a platform there shares nothing yet).
class QORAttentionViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORAttentionViewController(QObject *parent = nullptr);

    QPushButton *shareButton() const { return m_shareButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customNavView();
    void _customNavigationItem();
    void _customContent();
    void _share();

    QPushButton *m_shareButton = nullptr;
};
