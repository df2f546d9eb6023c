#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

// The overlay on which a new user picks an identity before registering: photographer (tag 1) or photography
// enthusiast (tag 2). It covers the whole screen; picking reports the button's tag once the overlay has gone,
// cancelling reports nothing.
class LVSignInIdentifyView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int photographerTag = 1;
    static constexpr int enthusiastTag = 2;

    explicit LVSignInIdentifyView(QWidget *parent = nullptr);

    void setDidClickedItem(std::function<void(qint64 tag)> didClickedItem) { m_didClickedItem = std::move(didClickedItem); }

    QPushButton *photographerBtn() const { return m_photographerBtn; }
    QPushButton *enthusiastsBtn() const { return m_enthusiastsBtn; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QWidget *identityBackView() const { return m_identityBackView; }

    // Adds the overlay over the visible screen and fades the panel in.
    void show();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void awakeFromNib();
    void selectedIdentity(QPushButton *sender);
    void dismiss(QObject *sender);
    void _selectedDismiss();

    std::function<void(qint64)> m_didClickedItem;
    QPushButton *m_photographerBtn = nullptr;
    QPushButton *m_enthusiastsBtn = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QWidget *m_identityBackView = nullptr;
    bool m_finished = false;
};
