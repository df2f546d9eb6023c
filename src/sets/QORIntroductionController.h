#pragma once

#include "frame/LVViewController.h"
#include "frame/NPLimitText.h"

#include <QPointer>
#include <QTextEdit>
#include <functional>

class QLabel;
class QPushButton;

// A full-screen editor for one text of at most 120 characters, with a live counter. Its title sets what "完成" does:
// "其他成品" (a set's other products) stores the text of a saved set on the server at once, shows it in the set
// editor's text view and hands it back; "个人简介" (the default) writes the photographer's self-introduction into the
// profile model, which the profile editor sends later.
class QORIntroductionController : public LVViewController, public NPLimitTextDelegate
{
    Q_OBJECT
public:
    explicit QORIntroductionController(QObject *parent = nullptr);
    ~QORIntroductionController() override;

    // Inputs, set before the screen loads.
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString &title) { m_titleString = title; }
    QString holderString() const { return m_holderString; }
    void setHolderString(const QString &holder) { m_holderString = holder; }
    QString originalText() const { return m_originalText; }
    void setOriginalText(const QString &text) { m_originalText = text; }
    // The caller's text view that shows the saved other products.
    QTextEdit *introView() const { return m_introView; }
    void setIntroView(QTextEdit *view) { m_introView = view; }
    // The profile model: the self-introduction goes into its "desc" property.
    QObject *dataModel() const { return m_dataModel; }
    void setDataModel(QObject *model) { m_dataModel = model; }
    void setNeedRefresh(std::function<void()> needRefresh) { m_needRefresh = std::move(needRefresh); }
    void setCallback(std::function<void(const QString &)> callback) { m_callback = std::move(callback); }

    NPLimitText *introductionView() const { return m_introductionView; }
    QLabel *countLabel() const { return m_countLabel; }
    QLabel *bulbLabel() const { return m_bulbLabel; }
    QPushButton *helpButton() const { return m_helpButton; }
    // What the text area holds now.
    QString currentText() const;

    static constexpr int maxLength = 120;
    static constexpr int helpTag = 1228;
    static constexpr char32_t bulbGlyph = 0xE916;
    static QString otherProductsTitle();
    static QString introductionTitle();
    static QString otherProductsSample();

    void limitTextLimitInput(NPLimitText *limitText, const QString &text) override;

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void _customNavigationRightItem();
    void bulbButtonClick();
    void _save();
    void _uploadSetRelatedDataWithId(const QJsonValue &setId, const QString &text);
    bool isOtherProducts() const;

    QString m_titleString;
    QString m_holderString;
    QString m_originalText;
    QPointer<QTextEdit> m_introView;
    QPointer<QObject> m_dataModel;
    std::function<void()> m_needRefresh;
    std::function<void(const QString &)> m_callback;

    NPLimitText *m_introductionView = nullptr;
    QWidget *m_textViewBackgroundView = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_bulbLabel = nullptr;
    QPushButton *m_helpButton = nullptr;
};
