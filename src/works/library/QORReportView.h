#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QLabel;
class TextView;

// The report form: five reasons of which one can be checked, a text view for what happened and the report button.
// The form only collects; submitting hands the text to didSelectItem.
class QORReportView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int formHeight = 500;
    static constexpr char32_t checkGlyph = 0xE919;

    QORReportView();

    TextView *textView() const { return m_textView; }
    QPushButton *reportButton() const { return m_reportButton; }
    QList<QPushButton *> indexButtons() const { return m_indexButtons; }
    QPushButton *selectedBtn() const { return m_selectedBtn; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    QLabel *reaseonTipLabel() const { return m_reaseonTipLabel; }
    QWidget *topIndexButtonBackView() const { return m_topIndexButtonBackView; }
    QString pid;
    // Called on submission with -1 and the typed text.
    std::function<void(qint64, const QString &)> didSelectItem;

    // The reasons offered, in order.
    static QStringList reasons();
    // The text of the checked reason; empty while none is.
    QString selectedReason() const;
    // What a report says: the reason first, then what the user described, if anything; either may be empty.
    static QString reportContent(const QString &reason, const QString &description);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void indexButtonAction(QPushButton *button);
    void submint();

    TextView *m_textView = nullptr;
    QPushButton *m_reportButton = nullptr;
    QList<QPushButton *> m_indexButtons;
    QPointer<QPushButton> m_selectedBtn;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_reaseonTipLabel = nullptr;
    QWidget *m_topIndexButtonBackView = nullptr;
};
