#pragma once

#include "frame/GVTextView.h"
#include "frame/LVViewController.h"
#include "sets/LVSetModel.h"

#include <QJsonArray>
#include <functional>
#include <optional>

class QPushButton;

// "温馨提示": the note that tells customers how to prepare for the shoot, typed freely or taken from the server's
// template of one of eight categories (buttons tagged 1 to 8, the category ids). "保存" hands the text back.
class QORSetReminderController : public LVViewController, public GVTextViewDelegate
{
    Q_OBJECT
public:
    explicit QORSetReminderController(QObject *parent = nullptr);

    LVSetModel model;
    std::function<void(const QString &)> callback;

    GVTextView *textView() const { return m_textView; }
    QPushButton *bulbButton() const { return m_bulbButton; }
    QPushButton *typeButton(int tag) const;
    // The templates as the server sent them; nothing until a load succeeded.
    std::optional<QJsonArray> templateDataArray() const { return m_templateDataArray; }

    static constexpr char32_t bulbGlyph = 0xE9A3;
    static QString helpText();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _customRightNaviItem();
    void _customTextView();
    void _customTypeButton();
    void _customBulbButton();
    void _typeBtnClicked(QPushButton *button);
    void _changeTypeBtnStateWithSelectedBtn(QPushButton *button);
    void _selectedTemplateTextWithCategoryId(int categoryId);
    void _setTemplateTextWithCategoryId(int categoryId);
    void _loadDataWithCompletionHandler(std::function<void(bool, const QJsonValue &)> completion);
    void bulbAction();
    void _save();

    GVTextView *m_textView = nullptr;
    QWidget *m_textViewBackgroundView = nullptr;
    QPushButton *m_bulbButton = nullptr;
    QList<QPushButton *> m_typeButtons;
    std::optional<QJsonArray> m_templateDataArray;
};
