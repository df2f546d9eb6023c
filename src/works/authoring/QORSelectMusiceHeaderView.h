#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;

// The two tabs above the music list: the library (tag 1) and the photographer's own music, with an underline that
// slides under the chosen one in 0.3 s. A tap reports the tab: 0 for the library, 1 for the own music.
class QORSelectMusiceHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 45;
    static constexpr int slideMs = 300;

    explicit QORSelectMusiceHeaderView(QWidget *parent = nullptr);

    QPushButton *backgroundMusicBtn() const { return m_backgroundMusicBtn; }
    QPushButton *ownMusicBtn() const { return m_ownMusicBtn; }
    QWidget *bttomLineView() const { return m_bttomLineView; }
    std::function<void(quint64 type)> didSelectedBackgroundMusicType;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buttonClicked(QPushButton *sender);
    void _placeLine(QPushButton *under, bool animated);

    QPushButton *m_backgroundMusicBtn = nullptr;
    QPushButton *m_ownMusicBtn = nullptr;
    QWidget *m_bttomLineView = nullptr;
};
