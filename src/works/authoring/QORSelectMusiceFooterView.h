#pragma once

#include <QWidget>

class QLabel;

// Under the photographer's own music: where that music comes from. Two centred grey lines at the top of the footer.
class QORSelectMusiceFooterView : public QWidget
{
    Q_OBJECT
public:
    explicit QORSelectMusiceFooterView(const QRect &frame, QWidget *parent = nullptr);

    QLabel *topLabel() const { return m_topLabel; }
    QLabel *bottomLabel() const { return m_bottomLabel; }

private:
    QLabel *m_topLabel = nullptr;
    QLabel *m_bottomLabel = nullptr;
};
