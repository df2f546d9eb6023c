#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

// The one JSON-to-model mapper: fills the reply models (plain value classes whose member names are the JSON keys)
// straight from a QJsonObject, by a table of fields that each model class declares once.
//
// A model class lists its fields in a static modelFields(): the JSON key (or a dotted path into nested objects) and
// the member it fills. The member's type decides how a value is read; money is declared as such. Defaults are the
// members' own initialisers: an absent, null or mistyped value leaves the member as it was.
//
//     struct LVOrderImageModel
//     {
//         QString url;
//         QString file_name;
//
//         static const ModelMapper::Fields<LVOrderImageModel> &modelFields()
//         {
//             using M = LVOrderImageModel;
//             static const ModelMapper::Fields<M> fields{{"url", &M::url}, {"file_name", &M::file_name}};
//             return fields;
//         }
//     };
//
//     struct LVOrderManagementModel
//     {
//         qint64 ID = 0;
//         QString serial_num;
//         QString schedule_order_state;       // the number 2 reads as "2"
//         qint64 state = 0;
//         qint64 price = 0;                   // cents
//         bool has_remind = false;
//         QString nickname;                   // from "wxCustomer"."nickname"
//         qint64 give_type = 1;               // a default other than zero stays when the key is absent
//         QList<LVOrderImageModel> photos;    // an array of models
//         LVOrderImageModel cover;            // a nested model
//         QStringList tags;                   // an array of texts
//
//         static const ModelMapper::Fields<LVOrderManagementModel> &modelFields()
//         {
//             using M = LVOrderManagementModel;
//             static const ModelMapper::Fields<M> fields{
//                 {"id", &M::ID},
//                 {"serial_num", &M::serial_num},
//                 {"schedule_order_state", &M::schedule_order_state},
//                 {"state", &M::state},
//                 {"price", &M::price, ModelMapper::Money},
//                 {"has_remind", &M::has_remind},
//                 {"wxCustomer.nickname", &M::nickname},
//                 {"give_type", &M::give_type},
//                 {"photos", &M::photos},
//                 {"cover", &M::cover},
//                 {"tags", &M::tags},
//             };
//             return fields;
//         }
//     };
//
//     const auto order = ModelMapper::map<LVOrderManagementModel>(reply.value("datas").toArray().first());
//     const auto orders = ModelMapper::mapList<LVOrderManagementModel>(reply.value("datas"));
//
// How a JSON value is read into a member of each type (anything not listed leaves the member as it was):
//   QString            a text; a number as its shortest decimal text (12 -> "12", 0.5 -> "0.5"); true/false as "1"/"0"
//   integer types      a number, truncated toward zero; a numeric text ("12", "12.5", "1e3"); true/false as 1/0;
//                      a value outside the member's range is left out
//   double             a number; a numeric text; true/false as 1/0
//   bool               true/false; a number (non-zero is true); the texts "1", "0", "true", "false"
//   money (qint64, declared with ModelMapper::Money)
//                      integer cents of an amount in yuan: 6999 -> 699900, "6999.50" -> 699950, 0.29 -> 29 (a double
//                      is taken as its shortest decimal text, so no float error creeps in); half a cent rounds away
//                      from zero; texts are plain decimals ("-12.5"), amounts beyond qint64 cents are left out
//   a model class      an object, mapped over the member's own defaults
//   QList<E>           an array, every element read as an E; elements that do not read (a text in a list of models,
//                      an object in a list of texts) are left out of the list
//   QJsonValue, QJsonObject, QJsonArray   the value as it is, when of that kind
// An object where a list is expected, or a list where an object is, leaves the member as it was.
namespace ModelMapper {

struct MoneyTag
{
};
// Marks a qint64 field as an amount of money, read into integer cents.
inline constexpr MoneyTag Money{};

template <typename T>
class Fields;

// A model class: one with a static modelFields() that lists its fields.
template <typename T>
concept Model = std::is_default_constructible_v<T> && requires {
    { T::modelFields() } -> std::same_as<const Fields<T> &>;
};

namespace detail {

bool readValue(QJsonValueConstRef value, QString &out);
bool readValue(QJsonValueConstRef value, bool &out);
bool readValue(QJsonValueConstRef value, double &out);
bool readValue(QJsonValueConstRef value, QJsonValue &out);
bool readValue(QJsonValueConstRef value, QJsonObject &out);
bool readValue(QJsonValueConstRef value, QJsonArray &out);
bool readInteger(QJsonValueConstRef value, qint64 &out);
bool readMoney(QJsonValueConstRef value, qint64 &cents);

template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
bool readValue(QJsonValueConstRef value, I &out)
{
    qint64 wide = 0;
    if (!readInteger(value, wide))
        return false;
    if constexpr (!std::is_same_v<I, qint64>) {
        if constexpr (std::is_signed_v<I>) {
            if (wide < qint64(std::numeric_limits<I>::min()) || wide > qint64(std::numeric_limits<I>::max()))
                return false;
        } else {
            if (wide < 0 || quint64(wide) > quint64(std::numeric_limits<I>::max()))
                return false;
        }
    }
    out = I(wide);
    return true;
}

// The member types a field can fill.
template <typename M>
struct IsReadable : std::bool_constant<(std::is_integral_v<M> && !std::is_same_v<M, bool>) || Model<M>
                                       || std::is_same_v<M, QString> || std::is_same_v<M, bool>
                                       || std::is_same_v<M, double> || std::is_same_v<M, QJsonValue>
                                       || std::is_same_v<M, QJsonObject> || std::is_same_v<M, QJsonArray>>
{
};
template <typename E>
struct IsReadable<QList<E>> : IsReadable<E>
{
};

template <Model T>
bool readValue(QJsonValueConstRef value, T &out);

template <typename E>
    requires IsReadable<E>::value
bool readValue(QJsonValueConstRef value, QList<E> &out);

} // namespace detail

// One field of a model class: where its value is in the JSON object, and which member it fills.
template <typename T>
class Field
{
public:
    // path: the JSON key, or keys of nested objects joined by dots ("customer.name").
    template <typename M>
    Field(const char *path, M T::*member)
        : m_member(reinterpret_cast<char T::*>(member))
        , m_read(&readMember<M>)
    {
        static_assert(detail::IsReadable<M>::value,
                      "a model field must be QString, an integer, double, bool, a model class, QList of those, "
                      "QJsonValue, QJsonObject or QJsonArray");
        setPath(path);
    }

    // An amount of money, read into integer cents.
    Field(const char *path, qint64 T::*member, MoneyTag)
        : m_member(reinterpret_cast<char T::*>(member))
        , m_read(&readMoneyMember)
    {
        setPath(path);
    }

    // Reads this field's value out of the object into the model; an absent, null or mistyped value changes nothing.
    void fill(T &model, const QJsonObject &object) const { fillFrom(model, object, 0); }

    // The first key of the path.
    const QString &key() const { return m_keys.constFirst(); }

    // Reads this field from the value found under its first key.
    void fillFound(T &model, QJsonValueConstRef value) const
    {
        if (m_keys.size() > 1) {
            if (value.isObject())
                fillFrom(model, value.toObject(), 1);
            return;
        }
        const QJsonValue::Type type = value.type();
        if (type != QJsonValue::Null && type != QJsonValue::Undefined)
            m_read(model, m_member, value);
    }

private:
    // The member pointer is kept as a pointer to a char member and cast back to its own type by the reader made for
    // that type (a round trip the language allows).
    using Reader = void (*)(T &, char T::*, QJsonValueConstRef);

    template <typename M>
    static void readMember(T &model, char T::*member, QJsonValueConstRef value)
    {
        detail::readValue(value, model.*reinterpret_cast<M T::*>(member));
    }

    static void readMoneyMember(T &model, char T::*member, QJsonValueConstRef value)
    {
        detail::readMoney(value, model.*reinterpret_cast<qint64 T::*>(member));
    }

    void setPath(const char *path) { m_keys = QString::fromUtf8(path).split(QLatin1Char('.')); }

    // Values are read in place (QJsonValueConstRef), without a QJsonValue copy of each.
    void fillFrom(T &model, const QJsonObject &object, qsizetype depth) const
    {
        const auto found = object.constFind(m_keys.at(depth));
        if (found == object.constEnd())
            return;
        const QJsonValueConstRef value = *found;
        if (depth + 1 < m_keys.size()) {
            if (value.isObject())
                fillFrom(model, value.toObject(), depth + 1);
            return;
        }
        const QJsonValue::Type type = value.type();
        if (type != QJsonValue::Null && type != QJsonValue::Undefined)
            m_read(model, m_member, value);
    }

    QStringList m_keys;   // the path: one key, or the keys of nested objects
    char T::*m_member;
    Reader m_read;
};

// The field table of a model class, built once (a function-local static of its modelFields()).
template <typename T>
class Fields
{
public:
    Fields(std::initializer_list<Field<T>> fields) : m_fields(fields)
    {
        // A small open hash of the first keys, so that each key of an object is found among the fields with one or
        // two comparisons of equal texts.
        qsizetype size = 16;
        while (size < 4 * m_fields.size())
            size *= 2;
        m_slots.fill(-1, size);
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            qsizetype slot = hash(m_fields[i].key()) & (size - 1);
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & (size - 1);
            m_slots[slot] = i;
        }
    }

    void fill(T &model, const QJsonObject &object) const
    {
        // Walking the object once and finding each key among the fields costs less than a search of the object per
        // field, unless the object is much larger than the model.
        if (object.size() > 2 * m_fields.size()) {
            for (const Field<T> &field : m_fields)
                field.fill(model, object);
            return;
        }
        const qsizetype mask = m_slots.size() - 1;
        for (auto it = object.constBegin(), end = object.constEnd(); it != end; ++it) {
            const QString key = it.key();
            for (qsizetype slot = hash(key) & mask; m_slots[slot] >= 0; slot = (slot + 1) & mask) {
                const Field<T> &field = m_fields[m_slots[slot]];
                if (field.key() == key)
                    field.fillFound(model, *it);
            }
        }
    }

private:
    static size_t hash(const QString &key)
    {
        return key.isEmpty() ? 0 : size_t(key.size()) * 31 + key.front().unicode() * 7 + key.back().unicode();
    }

    QList<Field<T>> m_fields;
    QList<qsizetype> m_slots;   // indexes of m_fields by the hash of their first keys; -1 for none
};

// Fills the model's fields from the object; fields whose values are absent, null or mistyped keep what they held.
template <Model T>
void fill(T &model, const QJsonObject &object)
{
    T::modelFields().fill(model, object);
}

// A model from one object; a default model when the value is not an object.
template <Model T>
T map(const QJsonObject &object)
{
    T model{};
    fill(model, object);
    return model;
}

template <Model T>
T map(const QJsonValue &value)
{
    return value.isObject() ? map<T>(value.toObject()) : T{};
}

// Models from an array of objects; elements that are not objects are left out. Not an array: an empty list.
template <Model T>
QList<T> mapList(const QJsonArray &array)
{
    QList<T> models;
    models.reserve(array.size());
    for (const QJsonValueConstRef element : array) {
        if (element.isObject())
            fill(models.emplaceBack(), element.toObject());
    }
    return models;
}

template <Model T>
QList<T> mapList(const QJsonValue &value)
{
    return value.isArray() ? mapList<T>(value.toArray()) : QList<T>();
}

namespace detail {

template <Model T>
bool readValue(QJsonValueConstRef value, T &out)
{
    if (!value.isObject())
        return false;
    fill(out, value.toObject());
    return true;
}

template <typename E>
    requires IsReadable<E>::value
bool readValue(QJsonValueConstRef value, QList<E> &out)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    QList<E> list;
    list.reserve(array.size());
    for (const QJsonValueConstRef element : array) {
        E item{};
        if (readValue(element, item))
            list.append(std::move(item));
    }
    out = std::move(list);
    return true;
}

} // namespace detail

} // namespace ModelMapper
