#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QInputMethodEvent;
class QKeyEvent;
class QLocale;

// The language the user is typing in, as the phone names the primary language of its keyboard: "zh-Hans" for
// simplified Chinese, "zh-Hant" for traditional Chinese, otherwise language and region ("en-US"). It follows the
// input method's locale; tests pretend a keyboard with an override.
class InputLanguage
{
public:
    static QString primaryLanguage();
    // The phone's name of a locale's language.
    static QString nameOf(const QLocale &locale);
    // An empty text removes the override.
    static void setOverride(const QString &language);

    static constexpr const char *simplifiedChinese = "zh-Hans";
};

// What an input method is composing in one text input: the pre-edit text (the pinyin of a syllable whose characters
// the user has not chosen yet, the phone's "marked text"). The input keeps one and feeds it every input-method event
// after handling it.
class Composition
{
public:
    void update(const QInputMethodEvent *event);
    void clear() { m_markedText.clear(); }
    QString markedText() const { return m_markedText; }
    bool isComposing() const { return !m_markedText.isEmpty(); }

private:
    QString m_markedText;
};

// The edit a key press asks of a text input, so the input can vet it before it lands: the text that takes the place of
// the selection (empty for a deletion; the clipboard's text for a paste) and whether it deletes backwards. Keys that
// edit nothing (arrows, shortcuts) give none.
struct KeyEdit
{
    QString replacement;
    bool backward = false;

    static std::optional<KeyEdit> of(const QKeyEvent *event);
};
