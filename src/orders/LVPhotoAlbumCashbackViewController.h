#pragma once

#include "frame/TKViewController.h"
#include "platform/pagecontrol.h"
#include "platform/scrollview.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

// The printed-album offer of an order with enough retouched photos: the price, what the album is, a button to the
// album's presentation and one that sends the customer the album-order page.
class LVPhotoAlbumCashbackViewController : public TKViewController
{
    Q_OBJECT
public:
    explicit LVPhotoAlbumCashbackViewController(QObject *parent = nullptr);
    QString orderID;

    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    QPushButton *checkButton() const { return m_checkButton; }
    QPushButton *shareButton() const { return m_shareButton; }

    void shareToCustomer();
    void clickCheckPhotoAlbumButton();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void style();

    QPointer<QLabel> m_moneyLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<QPushButton> m_checkButton;
    QPointer<QPushButton> m_shareButton;
};

// The album presented in six full-width pages over a page control; pages one to five lead to the sixth, how the
// album is made, and the bottom button sends the customer the album-order page.
class LVShareAlbumLinkViewController : public TKViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit LVShareAlbumLinkViewController(QObject *parent = nullptr);
    QString orderID;

    QStringList imageArr;
    QStringList titleArr;
    QStringList contentArr;
    QString priceStr;
    QString serviceStr;

    ScrollView *scrollView() const { return m_scrollView; }
    PageControl *pageControl() const { return m_pageControl; }
    QPushButton *shareButton() const { return m_shareButton; }

    void clickCheckButton();
    void clickShareButton();
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void initialize();

    QPointer<ScrollView> m_scrollView;
    QPointer<PageControl> m_pageControl;
    QPointer<QPushButton> m_shareButton;
};
