#pragma once

#include "frame/LVViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// Settings "设置": a grouped table of two sections. Section 0: change the password, follow us, and clear the image
// caches (showing their size on disk); section 1: about. Below them the sign-out button, which leaves the screen and
// presents the sign-in landing before the session ends.
class LVSettingTableViewController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit LVSettingTableViewController(QObject *parent = nullptr);

    QLabel *cacheSizeLabel() const { return m_cacheSizeLabel; }
    QPushButton *signOutButton() const { return m_signOutButton; }

    // The cache size as the row shows it: megabytes of 1024 x 1024 bytes with two decimals, "1.50 M".
    static QString cacheSizeText(qint64 bytes);
    static constexpr char32_t arrowGlyph = 0xE90D;
    static constexpr int arrowTag = 2;

    // TableViewDataSource
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // TableViewDelegate
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customRightArrow();
    void _showCacheSize();
    void _cleanCaches();
    void signOut(QObject *sender);

    QPointer<QLabel> m_cacheSizeLabel;
    QPushButton *m_signOutButton = nullptr;
};
