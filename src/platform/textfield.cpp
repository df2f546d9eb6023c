/*
 * A line edit whose edits are put to a delegate before they land. Typed keys, input-method
 * commits, pastes by key, menu or middle click, drops, screen-reader edits and replaceCharacters()
 * each ask textFieldShouldChangeCharacters with the range they would replace; editRange() derives
 * that range from the cursor and selection. Gaining focus asks textFieldShouldBeginEditing once,
 * either in becomeFirstResponder() (m_beginAsked keeps focusInEvent from asking again) or in
 * focusInEvent. The shared Keyboard follows the application's focus: when a writable editor takes
 * focus, it docks that editor's accessory bar above a keyboard frame at the bottom of the screen
 * and posts will/did show and hide notifications with the begin and end frames.
 */
#include "platform/textfield.h"

#include <QEasingCurve>

#include "platform/notificationcenter.h"
#include "platform/pressblocks.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <optional>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

namespace {

// What the screen reader is offered of a text field: what the line edit offers (its text, cursor and selection, read
// and set), except that every change of the text it asks for (its value set whole, text inserted, replaced or deleted)
// is the user's input through the field's one check, never a bare setText past it.
class TextFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit TextFieldAccessible(TextField *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
        // Objects connected to these signals are reported to assistive tools as controlled by the
        // field.
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // One object serves as widget, text and editable-text interface; other interface types fall to
    // the widget's own.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const TextField *f = field();
        // Read-only and editable are set exclusively. Any echo mode but Normal, NoEcho included,
        // counts as a password edit.
        if (f->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.passwordEdit = f->echoMode() != QLineEdit::Normal;
        state.selectable = true;
        state.selected = f->hasSelectedText();
        state.hasPopup = f->contextMenuPolicy() != Qt::NoContextMenu && f->contextMenuPolicy() != Qt::PreventContextMenu;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        QString found;
        const TextField *f = field();
        // Masked text is read as one star per character ("abc" gives "***"). NoEcho gives nothing,
        // so the value then falls back to the widget's text, and an empty description falls back
        // to the placeholder.
        if (t == QAccessible::Value) {
            if (f->echoMode() == QLineEdit::Normal)
                found = f->text();
            else if (f->echoMode() != QLineEdit::NoEcho)
                found = QString(f->text().size(), QLatin1Char('*'));
        }
        if (found.isEmpty())
            found = QAccessibleWidget::text(t);
        if (found.isEmpty() && t == QAccessible::Description)
            found = f->placeholderText();
        return found;
    }

    void setText(QAccessible::Text t, const QString &value) override
    {
        // Only the value is routed as an edit. It replaces the whole text as the range (0, size),
        // so the delegate sees it like any other replacement. A field that is not editable ignores
        // it.
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, value);
            return;
        }
        if (editable())
            field()->replaceCharacters(0, int(field()->text().size()), value);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        // An empty or inverted range deletes nothing and asks no one.
        if (endOffset > startOffset && editable())
            field()->replaceCharacters(startOffset, endOffset - startOffset, QString());
    }
    void insertText(int offset, const QString &text) override
    {
        if (editable())
            field()->replaceCharacters(offset, 0, text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // An inverted range becomes a zero-length insertion at startOffset.
        if (editable())
            field()->replaceCharacters(startOffset, qMax(0, endOffset - startOffset), text);
    }

    // The reader edits what typing could: nothing in a field that is read-only, disabled or held by a spinner's block.
    bool editable() const
    {
        const TextField *f = field();
        return f->isEnabled() && !f->isReadOnly() && !PressBlocks::isBlocked(f);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The offsets are zeroed first, so a field without a selection, or any index but 0,
        // reports (0, 0).
        if (selectionIndex != 0 || !field()->hasSelectedText())
            return;
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    // The line edit holds a single selection, so adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // A masked field hands out no slice of its text, and an inverted range gives nothing.
        if (startOffset > endOffset || field()->echoMode() != QLineEdit::Normal)
            return QString();
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        // Masked fields answer every boundary query with no text and offsets of -1, so word or
        // line reading cannot expose hidden characters.
        if (field()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        if (field()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        if (field()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Where the character is drawn when the whole text fits the field (a scrolled text is off by its scroll).
        const TextField *f = field();
        // Offsets index the displayed text, so a password field measures its mask characters. For
        // example, in an area 200 wide with text 80 wide, right alignment adds 120 to x and
        // centring adds 60.
        const QString shown = f->displayText();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics(f->font());
        const QRect area = f->contentsRect().marginsRemoved(f->textMargins());
        int x = area.x() + metrics.horizontalAdvance(shown.left(offset));
        const int whole = metrics.horizontalAdvance(shown);
        const Qt::Alignment align = QStyle::visualAlignment(f->layoutDirection(), f->alignment());
        if (align & Qt::AlignRight)
            x += area.width() - whole;
        else if (align & Qt::AlignHCenter)
            x += (area.width() - whole) / 2;
        // The box is vertically centred in the text area, one character wide, then mapped to
        // screen coordinates.
        const QRect local(x, area.y() + (area.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(f->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The reader's point is in screen coordinates, so it is mapped into the field first.
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Moving the cursor to the end and then to the start brings the end into view first, then
        // the start.
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;   // one font and colour throughout
        return QString();
    }

private:
    // The factory builds this interface only for a TextField, so the cast holds.
    TextField *field() const { return static_cast<TextField *>(widget()); }
};

QAccessibleInterface *textFieldFactory(const QString &, QObject *object)
{
    // Null lets other factories, or the default, serve every other object.
    if (auto *field = qobject_cast<TextField *>(object))
        return new TextFieldAccessible(field);
    return nullptr;
}

} // namespace

void TextField::installAccessibility()
{
    // A function-local static runs its initialiser once per process, so many fields never install
    // the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(textFieldFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The palette colours are captured once here, so each colour setter changes one role and keeps the
// other two.
TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    Keyboard::install();
    installAccessibility();
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    m_placeholderColor = palette().color(QPalette::PlaceholderText);
    m_textColor = palette().color(QPalette::Text);
    m_tintColor = palette().color(QPalette::Highlight);
    // textEdited fires for user edits and for insert(), not for setText(). Programmatic
    // replacements through replaceCharacters() therefore reach textDidChange, while a plain
    // setText does not.
    connect(this, &QLineEdit::textEdited, this, &TextField::textDidChange);
}

int TextField::tag() const
{
    return ViewTags::tag(this);
}

void TextField::setTag(int tag)
{
    ViewTags::setTag(this, tag);
}

void TextField::setPlaceholder(const QString &placeholder)
{
    setPlaceholderText(placeholder);
    // A name the owner gave (what the field is for) stays; only a name an earlier placeholder gave follows it.
    if (accessibleName().isEmpty() || accessibleName() == m_nameFromPlaceholder) {
        setAccessibleName(placeholder);
        m_nameFromPlaceholder = placeholder;
    }
}

void TextField::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    applyPalette();
}

void TextField::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyPalette();
}

void TextField::setTintColor(const QColor &color)
{
    m_tintColor = color;
    applyPalette();
}

void TextField::applyPalette()
{
    // The current palette is the starting point, so roles not set here stay as they are. All three
    // stored colours are written on each call.
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, m_placeholderColor);
    p.setColor(QPalette::Text, m_textColor);
    p.setColor(QPalette::Highlight, m_tintColor);
    p.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(p);
}

void TextField::setSecureTextEntry(bool secure)
{
    // Password masks the text at all times, unlike the mode that shows it while editing.
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setLeftInset(int points)
{
    // Only the left margin changes; the other margins are kept.
    QMargins margins = textMargins();
    margins.setLeft(points);
    setTextMargins(margins);
}

namespace {

// The clear button's picture: a grey disc with a white cross.
QIcon clearButtonIcon()
{
    // 32 by 32 pixels at ratio 2 draws as 16 by 16 points; the disc spans points 1 to 15 with the
    // cross inside it.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 190, 195));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return QIcon(pixmap);
}

} // namespace

void TextField::setClearButtonShown(bool shown)
{
    // Matching the current state returns early, so repeated calls never stack a second action or
    // its connections.
    if (shown == (m_clearAction != nullptr))
        return;
    if (!shown) {
        // Deleting the action removes it from the field and drops the visibility connection, whose
        // context is the action.
        delete m_clearAction;
        m_clearAction = nullptr;
        return;
    }
    m_clearAction = addAction(clearButtonIcon(), QLineEdit::TrailingPosition);
    m_clearAction->setText(QStringLiteral("清除"));
    // The action starts visible only when there is text, and it then follows every text change,
    // including setText.
    m_clearAction->setVisible(!text().isEmpty());
    connect(m_clearAction, &QAction::triggered, this, &TextField::tapClearButton);
    connect(this, &QLineEdit::textChanged, m_clearAction,
            [this](const QString &now) { m_clearAction->setVisible(!now.isEmpty()); });
}

void TextField::tapClearButton()
{
    if (text().isEmpty())
        return;
    // The delegate may delete the field while it is asked, so the guard is checked before the
    // field is touched again.
    if (m_delegate) {
        QPointer<TextField> self(this);
        const bool allowed = m_delegate->textFieldShouldClear(this);
        if (!self || !allowed)
            return;
    }
    // clear() does not emit textEdited, so the change is announced by hand.
    clear();
    emit textDidChange();
}

bool TextField::becomeFirstResponder()
{
    // A field that already has focus returns true without asking the delegate again.
    if (!isVisible() || !isEnabled())
        return false;
    if (hasFocus())
        return true;
    // A screen that came with the person's typing meant for another gives none of its fields the keyboard of its own
    // accord: what they type goes nowhere until they choose a field.
    if (ViewController::isTypingHeldAway(this))
        return false;
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this))
        return false;
    if (QWidget *w = window())
        w->activateWindow();
    // The flag is raised only while setFocus runs, so the synchronous focusInEvent skips the
    // delegate already asked here.
    m_beginAsked = true;
    setFocus(Qt::OtherFocusReason);
    m_beginAsked = false;
    return true;
}

bool TextField::resignFirstResponder()
{
    // Always true: the field never refuses to give up focus.
    if (hasFocus())
        clearFocus();
    return true;
}

std::pair<int, int> TextField::editRange(const QString &replacement, bool deletingBackward) const
{
    int location = cursorPosition();
    int length = 0;
    // With a selection, any edit replaces it, at its start and length.
    if (hasSelectedText()) {
        location = selectionStart();
        length = int(selectedText().size());
    } else if (replacement.isEmpty()) {
        // A deletion takes the unit before the cursor (backspace) or after it.
        if (deletingBackward && location > 0)
            --location;
        // With cursor 3 and no selection, backspace gives (2, 1) and forward delete gives (3, 1).
        // At position 0, backspace gives (0, 0), and at the end forward delete gives (end, 0). An
        // insertion is (cursor, 0).
        length = deletingBackward ? (cursorPosition() > 0 ? 1 : 0) : (location < text().size() ? 1 : 0);
    }
    return {location, length};
}

bool TextField::shouldChange(const QString &replacement, bool deletingBackward)
{
    // Without a delegate every change is allowed.
    if (!m_delegate)
        return true;
    const auto [location, length] = editRange(replacement, deletingBackward);
    return m_delegate->textFieldShouldChangeCharacters(this, location, length, replacement);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    // A paste by key goes the one way every paste goes.
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        // Accepted so that neither the line edit's own paste nor a parent sees the key.
        event->accept();
        pasteIfAllowed();
        return;
    }
    // Input is vetted before it lands, as the phone asks its field's delegate.
    if (!isReadOnly()) {
        if (const std::optional<KeyEdit> edit = KeyEdit::of(event)) {
            QPointer<TextField> self(this);
            // A refused key is accepted and dropped, so it does not travel to the parent either.
            const bool allowed = shouldChange(edit->replacement, edit->backward);
            if (!self)
                return;
            if (!allowed) {
                event->accept();
                return;
            }
        }
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_delegate) {
        QPointer<TextField> self(this);
        // The delegate's answer is not used: the line edit still handles Return and emits its own
        // signals.
        m_delegate->textFieldShouldReturn(this);
        if (!self)
            return;
    }
    QLineEdit::keyPressEvent(event);   // the line edit's own return signals
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString markedBefore = m_composition.markedText();
    std::optional<QInputMethodEvent> withoutCommit;
    // Only committed text is vetted; preedit text being composed is shown without asking.
    if (!event->commitString().isEmpty()) {
        QPointer<TextField> self(this);
        const bool allowed = shouldChange(event->commitString());
        if (!self)
            return;
        // A refused commit becomes a copy that keeps the preedit and its attributes but drops the
        // commit, so composing goes on while the committed characters never land.
        if (!allowed)
            withoutCommit.emplace(event->preeditString(), event->attributes());
    }
    // The new composition state is in place before the text changes, so that listeners see whether the user is
    // still choosing characters.
    m_composition.update(event);
    const QString textBefore = text();
    QLineEdit::inputMethodEvent(withoutCommit ? &*withoutCommit : event);
    // A change to the marked text alone leaves text() unchanged and emits no textEdited, so
    // listeners are told here.
    if (m_composition.markedText() != markedBefore && text() == textBefore)
        emit textDidChange();
}

QMenu *TextField::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    // The line edit's own "Paste" would put the clipboard in without asking the delegate.
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        // The paste action is found by its object name or by its translated text, and rewired to
        // the vetted paste.
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(paste))
            continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] { pasteIfAllowed(); });
    }
    return menu;
}

void TextField::pasteIfAllowed(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection) {
        // Without a selection clipboard there is nothing to paste. Deselecting makes the text go
        // in at the cursor rather than over the selection.
        if (!clipboard->supportsSelection())
            return;
        deselect();
    }
    QString clip = clipboard->text(mode);
    // An empty clip with a selection still goes ahead as a deletion of the selection.
    if (clip.isEmpty() && !hasSelectedText())
        return;
    QPointer<TextField> self(this);
    if (m_delegate && !clip.isEmpty()) {
        const auto [location, length] = editRange(clip, false);
        // The delegate may trim or rewrite the text it is offered.
        clip = m_delegate->textFieldTextToPaste(this, location, length, clip);
        // Nothing of it fits: the paste leaves the field as it is, the selection too.
        if (!self || clip.isEmpty())
            return;
    }
    // The range is taken again after the delegate, which may have moved the cursor or selection.
    // The delegate is asked once more inside replaceCharacters.
    const auto [location, length] = editRange(clip, false);
    replaceCharacters(location, length, clip);
}

bool TextField::replaceCharacters(int location, int length, const QString &replacement)
{
    if (isReadOnly())
        return false;
    const int size = int(text().size());
    // The range is clamped into the text. With text of size 5, location 7 and length 3 become 5
    // and 0; a negative location becomes 0.
    location = qBound(0, location, size);
    length = qBound(0, length, size - location);
    if (m_delegate) {
        QPointer<TextField> self(this);
        const bool allowed = m_delegate->textFieldShouldChangeCharacters(this, location, length, replacement);
        // False means read-only, refused, or the field was deleted while the delegate was asked.
        if (!self || !allowed)
            return false;
    }
    // An empty edit is still put to the delegate, then succeeds without touching the text.
    if (length == 0 && replacement.isEmpty())
        return true;
    if (length > 0)
        setSelection(location, length);
    else
        setCursorPosition(location);
    insert(replacement);   // the line edit's own edit, as a paste's: undoable, and textEdited tells the listeners
    return true;
}

void TextField::mouseReleaseEvent(QMouseEvent *event)
{
    // The line edit's own middle click would put the selection clipboard in without asking the delegate; the press
    // has already placed the cursor where the text goes.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        pasteIfAllowed(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = createContextMenu()) {
        // The menu deletes itself once closed, so each opening builds a fresh one.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
}

void TextField::dropEvent(QDropEvent *event)
{
    // Dropped text lands where it is dropped, so it is vetted there, as typed or pasted text is.
    if (m_delegate && !isReadOnly() && event->mimeData() && event->mimeData()->hasText()) {
        // Only the insertion at the drop point is put to the delegate, with length 0.
        const int at = cursorPositionAt(event->position().toPoint());
        QPointer<TextField> self(this);
        const bool allowed = m_delegate->textFieldShouldChangeCharacters(this, at, 0, event->mimeData()->text());
        if (!self)
            return;
        if (!allowed) {
            // Ignoring the event refuses the drop, so nothing is inserted.
            event->ignore();
            return;
        }
    }
    QLineEdit::dropEvent(event);
}

void TextField::focusInEvent(QFocusEvent *event)
{
    // A tap that brings the focus asks the delegate as becomeFirstResponder() does.
    if (!m_beginAsked && m_delegate && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason) {
        QPointer<TextField> self(this);
        const bool allowed = m_delegate->textFieldShouldBeginEditing(this);
        if (!self)
            return;
        if (!allowed) {
            clearFocus();
            return;
        }
    }
    QLineEdit::focusInEvent(event);
    // The delegate hears of every focus gain that went through, asked or not.
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    // A composition cut short by losing focus is forgotten, so the next focus starts with no
    // marked text.
    m_composition.clear();
    QLineEdit::focusOutEvent(event);
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
}

// --- Keyboard --------------------------------------------------------------------------------------------------------

Keyboard &Keyboard::shared()
{
    // Never destroyed, so the connections made to it stay valid for the life of the process.
    static Keyboard *keyboard = new Keyboard;
    return *keyboard;
}

void Keyboard::install()
{
    static bool installed = false;
    // Without an application nothing is marked installed, so a later call can still connect.
    if (installed || !qApp)
        return;
    installed = true;
    Keyboard &keyboard = shared();
    connect(qApp, &QApplication::focusChanged, &keyboard,
            [&keyboard](QWidget *old, QWidget *now) { keyboard.focusChanged(old, now); });
}

QRect Keyboard::frame() const
{
    const QSize screen = Screen::size();
    // The bar counts only while docked and the keyboard is shown. With a screen 800 high, a
    // keyboard height of 300 and a bar 44 high, the frame starts at 456 and is 344 tall.
    const int total = height + (m_docked && m_visible ? m_docked->height() : 0);
    return QRect(0, screen.height() - total, screen.width(), total);
}

void Keyboard::setInputAccessoryView(QWidget *input, QWidget *bar)
{
    if (!input)
        return;
    if (bar) {
        // The bar stays hidden until its input takes focus.
        bar->hide();
        // Lives as long as the input, wherever it is docked meanwhile.
        QObject::connect(input, &QObject::destroyed, bar, &QObject::deleteLater);
    }
    // A QPointer is stored so that a bar deleted meanwhile reads back as null; a null bar clears
    // the accessory.
    input->setProperty("lumvaneInputAccessoryView", QVariant::fromValue(QPointer<QWidget>(bar)));
}

QWidget *Keyboard::inputAccessoryView(const QWidget *input)
{
    return input ? input->property("lumvaneInputAccessoryView").value<QPointer<QWidget>>().data() : nullptr;
}

void Keyboard::dock(QWidget *input)
{
    QWidget *bar = inputAccessoryView(input);
    // Only a different field's bar is hidden; the same bar stays up as focus moves within its
    // input.
    if (m_docked && m_docked != bar)
        m_docked->hide();
    m_docked = bar;
    if (!bar)
        return;
    QWidget *window = input->window();
    // The bar is reparented into the focused input's window, so it can be drawn there.
    if (bar->parentWidget() != window)
        bar->setParent(window);
    const QSize screen = Screen::size();
    // The bar sits just above the keyboard's height, across the full width of the screen.
    bar->setGeometry(0, screen.height() - height - bar->height(), screen.width(), bar->height());
    bar->show();
    bar->raise();
}

void Keyboard::focusChanged(QWidget *, QWidget *now)
{
    // Read-only editors are not text input, so focusing one hides the keyboard.
    const bool typing = now && isTextInput(now);
    if (typing) {
        dock(now);
        post(true);   // also when the focus moves from one field to the next, as the phone does
    } else if (m_visible) {
        post(false);
        if (m_docked)
            m_docked->hide();
        m_docked = nullptr;
    }
}

void Keyboard::post(bool show)
{
    const bool wasVisible = m_visible;
    // The shown frame is measured with visibility forced on, so it includes the docked bar even
    // when the keyboard is coming up.
    m_visible = true;   // the frame of the keyboard as it shows, with the bar docked now
    const QRect shown = frame();
    m_visible = wasVisible;
    // The hidden frame is the shown one moved down by its own height, just off the bottom of the
    // screen.
    const QRect hidden = shown.translated(0, shown.height());
    const QVariantMap info{
        {QStringLiteral("frameBegin"), m_visible ? shown : hidden},
        {QStringLiteral("frameEnd"), show ? shown : hidden},
        {QStringLiteral("animationDuration"), 0.25},
        {QStringLiteral("animationCurve"), int(QEasingCurve::InOutQuad)},
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QString::fromLatin1(show ? willShowNotification : willHideNotification), nullptr, info);
    // Visibility changes between the will and did posts, so frame() read by will-listeners gives
    // the old state and by did-listeners the new one.
    m_visible = show;
    center.post(QString::fromLatin1(show ? didShowNotification : didHideNotification), nullptr, info);
}

void endEditing(QWidget *view)
{
    QWidget *focus = QApplication::focusWidget();
    // Focus is cleared only when it lies in the view or one of its descendants; focus elsewhere is
    // left alone.
    if (view && focus && (focus == view || view->isAncestorOf(focus)))
        focus->clearFocus();
}

bool isTextInput(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}
