#pragma once

#include <QWidget>

class ImageView;
class QLabel;

// The work made from the order: a header, the cover, the title and the day it was made. A touch opens the work.
class LVOrderProductView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 247;
    explicit LVOrderProductView(QWidget *parent = nullptr);

    ImageView *coverImageView() const { return m_cover; }
    QLabel *themeLabel() const { return m_theme; }
    QLabel *productTimeLabel() const { return m_time; }
    QLabel *arrowLabel() const { return m_arrow; }
    QWidget *topView() const { return m_top; }
    QWidget *tapView() const { return m_tap; }
    QWidget *titleView() const { return m_titleView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QWidget *m_top = nullptr;
    QLabel *m_topTitle = nullptr;
    QLabel *m_arrow = nullptr;
    QWidget *m_tap = nullptr;
    ImageView *m_cover = nullptr;
    QWidget *m_titleView = nullptr;
    QLabel *m_theme = nullptr;
    QLabel *m_time = nullptr;
};
