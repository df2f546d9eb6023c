#pragma once

// What the set editor's tests share: the editor on a navigation stack, its field editors reached by tapping rows, and
// a cover chosen through the image picker and the crop screen.

#include "frame/LVGlobalHelper.h"
#include "platform/cropviewcontroller.h"
#include "platform/imagepicker.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "sets/QOREditSetTabelHeaderView.h"
#include "sets/QOREditSetViewController.h"
#include "setsfixture.h"
#include "uploadfixture.h"

#include <QLabel>
#include <QPushButton>

namespace seteditorfixture {

using namespace setsfixture;

// A screen below the editor, so that closing the editor shows as it leaving the stack.
class Below : public LVViewController
{
public:
    Below() { setTitle(QStringLiteral("下面")); }
};

struct Editor
{
    TKNavigationController *navigation = nullptr;
    ViewController *below = nullptr;
    QOREditSetViewController *editor = nullptr;
    bool gone() const { return navigation->topViewController() != editor; }
};

// The help popups of the price editors have been seen already, unless a test wants them.
inline void skipFirstHelp()
{
    LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QStringLiteral("isSetDepositShowTipView"));
    LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QStringLiteral("isSetPriceShowTipView"));
}

// Opens the editor for a new set (cid 0) or for the saved set cid, signed in with an upload token, and waits until the
// form is ready (a saved set loaded, unless a test queued a failing load).
inline Editor open(TestApp &app, qint64 cid, bool waitForLoad = true)
{
    uploadfixture::signInWithUploadToken(app);
    skipFirstHelp();
    Editor e;
    e.below = new Below;
    e.navigation = new TKNavigationController(e.below);
    app.setRoot(e.navigation);
    e.editor = qobject_cast<QOREditSetViewController *>(
        Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementEdit")));
    e.editor->setIsCreateNewSet(cid < 1);
    e.editor->setCid(cid);
    e.navigation->pushViewController(e.editor, false);
    app.advance(400);
    if (cid >= 1 && waitForLoad)
        app.waitFor([&] { return e.editor->model() != nullptr; });
    return e;
}

// Scrolls the form until the row holding this part is in the middle of the screen, as a finger would.
inline void reveal(TestApp &app, QOREditSetViewController *editor, QWidget *rowPart)
{
    TableView *table = editor->tableView();
    if (editor->header()->isAncestorOf(rowPart)) {
        table->setContentOffset(QPointF(0, 0));
        app.processEvents();
        return;
    }
    for (int step = 0; step < 30 && !rowPart->isVisible(); ++step) {
        table->setContentOffset(QPointF(0, std::min(step * 120.0, table->maximumContentOffset().y())));
        app.processEvents();
        app.processEvents();
    }
    QWidget *cell = rowPart;
    while (cell && !qobject_cast<TableViewCell *>(cell))
        cell = cell->parentWidget();
    if (auto *row = qobject_cast<TableViewCell *>(cell)) {
        const IndexPath path = table->indexPathForCell(row);
        if (path.row >= 0)
            table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
    }
    app.processEvents();
}

inline bool tapIn(TestApp &app, QOREditSetViewController *editor, QWidget *rowPart)
{
    reveal(app, editor, rowPart);
    return app.tap(rowPart);
}

template <typename T>
T *tapRow(TestApp &app, QWidget *rowPart)
{
    if (auto *editor = qobject_cast<QOREditSetViewController *>(app.topViewController()))
        reveal(app, editor, rowPart);
    app.tap(rowPart);
    app.advance(400);
    return waitForTop<T>(app);
}

// Types into the top screen's field and taps its "保存".
inline void typeAndSave(TestApp &app, TextField *field, const QString &text)
{
    field->clear();
    app.type(field, text);
    app.tap(QStringLiteral("保存"));
    app.advance(400);
}

inline ImagePickerController *presentedPicker(Editor &e)
{
    if (auto *picker = qobject_cast<ImagePickerController *>(e.navigation->presentedViewController()))
        return picker;
    return qobject_cast<ImagePickerController *>(e.editor->presentedViewController());
}

// Chooses a picture as the cover: the source sheet, the picker (handed the picture as the person would choose it),
// the crop screen's "选取", then waits for the upload's end.
inline bool chooseCover(TestApp &app, Editor &e, const QImage &picture,
                        const QString &source = QStringLiteral("从手机相册选"))
{
    e.editor->tableView()->setContentOffset(QPointF(0, 0));
    app.processEvents();
    if (!app.tap(e.editor->header()->coverButton()))
        return false;
    app.advance(400);
    AlertController *sheet = app.alert();
    if (!sheet || !sheet->tapAction(source))
        return false;
    app.advance(400);
    ImagePickerController *picker = presentedPicker(e);
    if (!picker)
        return false;
    picker->finishPicking(picture);
    app.advance(800);
    if (!waitForTop<CropViewController>(app))
        return false;
    if (!app.tap(QStringLiteral("选取")))
        return false;
    app.advance(400);
    return app.waitFor([&] { return !app.findByTag(QOREditSetViewController::progressViewTag); }, 10000);
}

} // namespace seteditorfixture
