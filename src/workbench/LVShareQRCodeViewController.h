#pragma once

#include "frame/LVViewController.h"
#include "frame/QORDescriptionView.h"
#include "platform/activityindicator.h"
#include "platform/imageview.h"

#include <QPointer>
#include <utility>

// "绑定微信": the service account's temporary QR code made for the signed-in photographer, three paragraphs on why and
// how to bind, and a share button that sends the binding page to WeChat (chat or moments). The code is asked for
// once, when the screen loads; a new visit asks for a new one.
class LVShareQRCodeViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVShareQRCodeViewController(QObject *parent = nullptr);

    QORParagraphLabel *line1() const { return m_line1; }
    QORParagraphLabel *line2() const { return m_line2; }
    QORParagraphLabel *line3() const { return m_line3; }
    ImageView *QRCodeImageView() const { return m_QRCodeImageView; }
    ActivityIndicatorView *activityIndicatorView() const { return m_activityIndicatorView; }

    static constexpr char32_t shareGlyph = 0xE91C;
    // The run of the first paragraph set in bold: 18 characters from the 12th, cut to what a shorter text has.
    static std::pair<int, int> boldRange(int textLength);
    static QStringList paragraphs();

    // The share button's action: the WeChat-only share sheet.
    void shareToWx();

protected:
    void viewDidLoad() override;

private:
    void _buildContent();
    void rightButton();
    void line1Styel();
    void line2Styel();
    void line3Styel();
    void getQRCode();

    QPointer<QORParagraphLabel> m_line1;
    QPointer<QORParagraphLabel> m_line2;
    QPointer<QORParagraphLabel> m_line3;
    QPointer<ImageView> m_QRCodeImageView;
    QPointer<ActivityIndicatorView> m_activityIndicatorView;
};
