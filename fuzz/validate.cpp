// The checks of what a person types (QORValidate) on any text, against the rules written out by hand: user names,
// passwords, nicknames, SMS codes, mobile numbers and digit texts; and in one run of checks, where the message stays
// the first failure's until a later failure replaces it.
#include "fuzzapp.h"

#include "frame/QORValidate.h"

#include <functional>

namespace {

bool all(const QString &text, const std::function<bool(char16_t)> &allowed)
{
    for (const QChar c : text) {
        if (!allowed(c.unicode()))
            return false;
    }
    return true;
}

bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool letterOrDigit(char16_t c) { return digit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

struct Rule
{
    bool (QORValidate::*check)(const QString &);
    std::function<bool(const QString &)> expected;
    bool failsWithMessage;   // the user name's character rule says nothing of its own
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // UTF-8 text, or after a leading zero byte raw UTF-16 (lone surrogates and all).
    QString text;
    if (size > 0 && data[0] == 0)
        text = QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
    else
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    static const Rule rules[] = {
        {&QORValidate::validateUsername,
         [](const QString &t) {
             return t.size() >= 6 && t.size() <= 20 && all(t, [](char16_t c) { return letterOrDigit(c) || c == u'_'; });
         },
         false},
        {&QORValidate::validatePassword,
         [](const QString &t) { return t.size() >= 6 && t.size() <= 12 && all(t, letterOrDigit); }, true},
        {&QORValidate::validateNickname, [](const QString &t) { return t.size() >= 1 && t.size() <= 20; }, true},
        {&QORValidate::validateIdentifyingCode, [](const QString &t) { return t.size() == 4 && all(t, digit); }, true},
        {&QORValidate::validateCellPhoneNumber,
         [](const QString &t) {
             return t.size() == 11 && all(t, digit) && t[0] == u'1' && QStringLiteral("34578").contains(t[1]);
         },
         true},
        {&QORValidate::validateNumber, [](const QString &t) { return all(t, digit); }, true},
    };

    QORValidate run;
    for (const Rule &rule : rules) {
        QORValidate alone;
        const bool passed = (alone.*rule.check)(text);
        if (passed != rule.expected(text))
            FuzzApp::fail("a check disagrees with its rule");
        if (passed && !alone.validateMessage().isNull())
            FuzzApp::fail("a check that passed set a message");
        if (!passed && rule.failsWithMessage && alone.validateMessage().isEmpty())
            FuzzApp::fail("a check that failed set no message");

        const QString before = run.validateMessage();
        (run.*rule.check)(text);
        const QString after = run.validateMessage();
        if (after != before && after != alone.validateMessage())
            FuzzApp::fail("a run's message is not its last failure's");
        if (passed && after != before)
            FuzzApp::fail("a check that passed changed the run's message");
    }
    return 0;
}
