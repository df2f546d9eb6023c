#pragma once

#include <QJsonValue>
#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;

// The popup that invites the photographer to bind WeChat to the service account: the server's explanation, a fresh
// temporary QR code that binds the signed-in photographer when scanned in WeChat, and a share button that sends the
// binding page to WeChat. One of three layouts by screen width: 0 narrower than 375 points, 2 exactly 375, 1 wider.
// Callers make it with new and call show(); the window keeps it until it removes itself.
class QORNotifTipView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int qrCodeImageViewTag = 1146;   // the QR view of the layouts that do not name it otherwise
    static constexpr int indicatorTag = 1116;         // the loading wheel inside the QR view
    static constexpr char32_t closeGlyph = 0xE91B;
    static constexpr char32_t shareGlyph = 0xE9B6;

    QORNotifTipView();

    // Opens the popup and starts both loads: the QR code and the tip.
    void show();

    // The layout for the main screen's width.
    static int _nibIndex();
    int nibIndex() const { return m_nibIndex; }

    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    ImageView *qrCodeImageView() const { return m_qrCodeImageView; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *contentLabel() const { return m_content; }

    // What the share sends.
    static QString shareTitle();
    static QString shareText();
    static QString shareImageName();
    static QString shareLink();   // the photographer host's binding page for the signed-in user
    // The WeChat-only share sheet that sends the invitation above; the work-bench's QR code page opens it too.
    static void showShareSheet();

    // The cancel buttons' action; also closes the popup after a failed load. Reports "61007" every time it closes.
    void _dismiss(QObject *sender);
    // The share buttons' action.
    void _share(QObject *sender);

private:
    void awakeFromNib();
    void _loadData();
    void _setImageViewWithURLString(const QString &urlString);
    void _requestTipViewData();
    void _processTipData(const QJsonValue &datas);
    void _layoutCard();
    void _addIndicatorView();
    void _removeIndicatorView();
    static void _shareActionWithPlatformTypes(const QString &platformType);

    int m_nibIndex = 0;
    QWidget *m_card = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_shareButton = nullptr;
    ImageView *m_qrCodeImageView = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_content = nullptr;
    QWidget *m_texts = nullptr;         // the title and the content, shown whole or scrolling
    QWidget *m_textsHolder = nullptr;   // their place in the card
    bool m_dismissing = false;
};
