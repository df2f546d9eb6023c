#pragma once

#include <QString>

// Checks what the user typed before it is sent: user names, passwords, nicknames, SMS codes, mobile numbers and
// digit-only texts. A screen makes a new validator for each run of checks, runs them in its own order and, on the
// first check that answers false, shows validateMessage().
//
// A check that fails sets the message; a check that passes leaves it alone, so the message of an earlier failure
// stays. Lengths are counted in UTF-16 code units, and every pattern must match the whole text.
class QORValidate
{
public:
    QORValidate() = default;

    // 6 to 20 characters, then only ASCII letters, digits and "_". The character rule sets no message of its own.
    bool validateUsername(const QString &username);
    // 6 to 12 characters, then only ASCII letters and digits.
    bool validatePassword(const QString &password);
    // 1 to 20 characters of any kind.
    bool validateNickname(const QString &nickname);
    // Exactly 4 characters, all ASCII digits.
    bool validateIdentifyingCode(const QString &code);
    // A mainland mobile number: 11 ASCII digits, a 1 followed by 3, 4, 5, 7 or 8.
    bool validateCellPhoneNumber(const QString &phoneNumber);
    // ASCII digits only; the empty text passes.
    bool validateNumber(const QString &number);

    // The message of the last check that failed; a null string while none has.
    QString validateMessage() const { return m_validateMessage; }

private:
    bool refuse(const QString &message);

    QString m_validateMessage;
};
