#pragma once

#include "frame/LVViewController.h"

#include <QJsonObject>
#include <QPointer>

class LVElementTableViewController;

// The discovery plaza "发现": a back button over the discovery feed, which fills the screen. It opens with the
// category "热门" (every category) and hands the current category to the feed.
class LVDiscoveryViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVDiscoveryViewController(QObject *parent = nullptr);

    // {"number": 0, "name": "热门"}.
    static QJsonObject defaultCategory();

    LVElementTableViewController *elementController() const { return m_elementController; }
    QJsonObject currentCategroy() const { return m_currentCategroy; }
    // Makes a category current: the same number again changes nothing; another one restarts the feed's paging and
    // reloads its latest works (banners and hot works stay).
    void setCurrentCategroy(const QJsonObject &category);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setNavigationBarStyle();
    void setDiscoveryController();

    QPointer<LVElementTableViewController> m_elementController;
    QJsonObject m_currentCategroy;
    bool m_hasCategory = false;
};
