#pragma once

#include "frame/LVViewController.h"
#include "sets/LVSetModel.h"

#include <functional>

class TextField;

// One text field with "保存", for one value of a set: its name (type 0, also any unknown type), the numbers of
// original (1) and retouched (2) photos, or of albums (3). It shows the present value, checks the new one and hands
// the text back; the back button hands nothing back.
class QOREditSetMultiController : public LVViewController
{
    Q_OBJECT
public:
    enum Kind : qint64 { Name = 0, OriginalFilm = 1, RefinementFilm = 2, PhotoAlbum = 3 };

    explicit QOREditSetMultiController(QObject *parent = nullptr);

    qint64 type = Name;
    LVSetModel model;
    std::function<void(const QString &)> callBack;

    TextField *textField() const { return m_textField; }
    static constexpr int nameLimit = 20;

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void _customNavigationRightItem();
    void _initializTitle(const QString &title, bool numberPad, const QString &holder);
    void _setStringValueToFiled(const QString &value);
    void _setNumberValueToField(qint64 value);
    QString _validate() const;
    void _save();

    TextField *m_textField = nullptr;
};
