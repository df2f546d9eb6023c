#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class ImageView;
class QLabel;

// The contact card of a photographer, over the whole window on a dimmed mask: the avatar and one line, either the
// real-name state (type 0), the WeChat id (1) or the Weibo name (2); any other type leaves the line empty. Set the
// type first, then the dictionary (which builds the card), then show(). A tap on the mask closes it; a tap on the
// Weibo line closes it and reports the photographer's Weibo personal domain, or toasts when there is none.
class QORHomePopupView : public QWidget
{
    Q_OBJECT
public:
    explicit QORHomePopupView(QWidget *parent = nullptr);
    ~QORHomePopupView() override;

    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }
    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);
    void setPopViewTitleClicked(std::function<void(const QString &)> block) { m_popViewTitleClicked = std::move(block); }

    // Adds the mask and the card to the window and bounces the card in; hide() takes both away at once, and the
    // card is deleted.
    void show();
    void hide();

    QWidget *maskView();
    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *textLabel() const { return m_textLabel; }

private:
    void _customWidget();
    void _setTextLabelTypeVerify();
    void _setTextLabelTypeWechat();
    void _setTextLabelTypeWeibo();
    void _setPrefixed(const QString &prefix, const QString &key);
    void _tapedWeiboName();

    unsigned m_type = 0;
    QJsonObject m_dataDict;
    std::function<void(const QString &)> m_popViewTitleClicked;
    QPointer<QWidget> m_maskView;
    ImageView *m_topbackImageView = nullptr;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_textLabel = nullptr;
    bool m_built = false;
};
