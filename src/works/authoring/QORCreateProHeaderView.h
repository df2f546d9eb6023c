#pragma once

#include "frame/GVTextView.h"
#include "platform/textfield.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class ImageView;
class QORDashBorderField;

// What the work form hears from its header: every change of the description's editing or height (the form reloads
// its table so that the photos follow the header), and the request for a text template.
class QORCreateProHeaderViewDelegate
{
public:
    virtual ~QORCreateProHeaderViewDelegate() = default;
    virtual void textViewWillBeginEditing() {}
    virtual void textViewWillChangeHeight(qreal height) { Q_UNUSED(height); }
    virtual void textViewDidChangeHeight(qreal height) { Q_UNUSED(height); }
    virtual void selectedTextDescritionButtonClicked() {}
};

// The head of the work form: above, the cover with the dashed title field and the creation date; below, the
// description that grows with its text, with "自动生成" at the right of its first line while it rests and below the
// text while the description is edited or holds text. The header grows and shrinks with the description.
class QORCreateProHeaderView : public QWidget, public GVTextViewDelegate, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit QORCreateProHeaderView(QWidget *parent = nullptr);

    QORCreateProHeaderViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QORCreateProHeaderViewDelegate *delegate) { m_delegate = delegate; }
    // The work shown; setting it fills the title, the description and the cover from it.
    QORCreateProStorage::Ptr dataStorage() const { return m_dataStorage.lock(); }
    void setDataStorage(const QORCreateProStorage::Ptr &storage);
    // Shows a description (a template's or the work's own): the button moves below the text first.
    void setDescriptionText(const QString &text);

    QWidget *topView() const { return m_topView; }
    QWidget *bottomView() const { return m_bottomView; }
    ImageView *postImageView() const { return m_postImageView; }
    QORDashBorderField *titleTextfield() const { return m_titleTextfield; }
    QLabel *createTimeLabel() const { return m_createTimeLabel; }
    GVTextView *textView() const { return m_textView; }
    QPushButton *autoGenerateButton() const { return m_autoGenerateButton; }

    static constexpr qreal heightFactor = 0.828125;
    static constexpr qreal topFactor = 0.671875;
    static constexpr int animationMs = 300;

    // Growing description.
    void textViewDidBeginEditing(TextView *textView) override;
    void textViewDidEndEditing(TextView *textView) override;
    void growingTextViewWillChangeHeight(GVTextView *textView, qreal height) override;
    void growingTextViewDidChangeHeight(GVTextView *textView, qreal height) override;
    // Title.
    void textFieldDidEndEditing(TextField *textField) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _fillFromStorage();
    void _moveButtonBelowText();
    void _moveButtonToRest();
    void _setAreaHeight(int height, bool animated);
    QPoint _restCentre() const;

    QORCreateProHeaderViewDelegate *m_delegate = nullptr;
    std::weak_ptr<QORCreateProStorage> m_dataStorage;
    QWidget *m_topView = nullptr;
    QWidget *m_bottomView = nullptr;
    ImageView *m_postImageView = nullptr;
    QORDashBorderField *m_titleTextfield = nullptr;
    QLabel *m_createTimeLabel = nullptr;
    GVTextView *m_textView = nullptr;
    QPushButton *m_autoGenerateButton = nullptr;
    bool m_buttonBelowText = false;
};
