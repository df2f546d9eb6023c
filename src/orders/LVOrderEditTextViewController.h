#pragma once

#include "frame/LVViewController.h"
#include "platform/textview.h"

#include <QPointer>
#include <functional>

class QLabel;

// The small editor of one free text of an order (the shooting place, the remark): the opener sets the title, the text
// to start from and what to do with the result; "保存" hands the text back and leaves, the back item drops it. The
// text is kept to 200 UTF-16 units, never splitting a character; a Chinese composition is cut only once committed.
class LVOrderEditTextViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVOrderEditTextViewController(QObject *parent = nullptr);

    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString &text) { m_placeHolder = text; }
    // Called once with the final text when "保存" is tapped, before the editor leaves.
    std::function<void(const QString &)> setText;
    // Shows the hint and hands a blank text back as the empty string.
    bool isShowTip = false;

    TextView *editTextView() const { return m_editTextView; }
    QLabel *tipLabel() const { return m_tipLabel; }

    static constexpr int maximumLength = 200;
    // The first maximumLength units of a text, without a lone half of a surrogate pair.
    static QString limited(const QString &text);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void textDidChange();
    void save();

    QString m_placeHolder;
    QPointer<TextView> m_editTextView;
    QPointer<QLabel> m_tipLabel;
    bool m_observing = false;
};
