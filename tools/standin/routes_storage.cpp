// The cloud object storage and the work-creation requests that follow an upload:
//   - upload tokens, issued by "lumvane/qiniu/uptoken" (routes_account.cpp) and kept in the "storage" document;
//   - the upload endpoint: a multipart form POST {"token", "key", "file"} to the root of the upload host;
//   - the image host: GET "/<key>" serves the stored bytes, "/<key><style>" a rendition in one of the host's styles
//     ("-ios" at most 1080 pixels wide, "-iosOrderPhotoThumb", ...: imagestyles.h), and "<url>?imageInfo" answers
//     {"size", "format", "width", "height", "colorModel"};
//   - the file-upload report "lumvane/file/upload";
//   - new works: "api/p/user/work/add" and "api/p/user/order/work/create/v2", appended to the "works" document.
//
// The "storage" document: {"tokens": [{"token", "expires"}], "objects": {key: {"data" (base64), "mime", "width",
// "height", "format", "size", "hash"}}, "reports": [{"urls", "source_type"}]}.

#include "demodata.h"
#include "imagestyles.h"
#include "routes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

using standin::body;
using standin::text;

// The storage document name and the one-hour lifetime given to each issued upload token.
const QString kStorage = QStringLiteral("storage");
constexpr qint64 TokenLifetimeMs = 3600 * 1000;

// A key that ends with a style's suffix could never be fetched as it is.
bool hasImageStyle(QString key)
{
    return standin::takeImageStyle(&key) != nullptr;
}

// Upload and host errors are a bare {"error"} object with the given HTTP status, unlike the
// failure replies of the app routes.
StandinReply storageError(int status, const QString &message)
{
    return StandinReply::json(QJsonObject{{QStringLiteral("error"), message}}, status);
}

QJsonObject storageDocument(const DemoStore &store)
{
    return store.object(kStorage);
}

// Rewrites the whole document with one member replaced. The other members are carried over from
// the same read.
void setStorageMember(DemoStore &store, const QString &key, const QJsonValue &value)
{
    QJsonObject doc = storageDocument(store);
    doc.insert(key, value);
    store.setDocument(kStorage, doc);
}

// --- multipart/form-data ---------------------------------------------------------------------------------------------

struct FormPart
{
    // The name and filename parameters of Content-Disposition, the part's Content-Type, and its
    // raw bytes between the blank line and the next delimiter's CRLF.
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

// Splits on ';' and matches the lowercased piece, so the parameter must be passed in lowercase.
// One pair of surrounding quotes is removed, and an absent parameter gives empty. For `form-data;
// name="file"; filename="a.jpg"`, "name" gives file and "filename" gives a.jpg.
QByteArray headerParameter(const QByteArray &header, const QByteArray &parameter)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (!piece.toLower().startsWith(parameter + '='))
            continue;
        QByteArray value = piece.mid(parameter.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// The parts of a multipart/form-data body; nothing when the body is not one.
std::optional<QList<FormPart>> parseForm(const StandinRequest &request)
{
    const QByteArray type = request.header("content-type");
    if (!type.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = headerParameter(type, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &bytes = request.body;
    QList<FormPart> parts;
    // Anything before the first delimiter is ignored. A body without a closing delimiter fails
    // later, when no next delimiter is found.
    qsizetype pos = bytes.indexOf(delimiter);
    if (pos < 0)
        return std::nullopt;
    while (true) {
        pos += delimiter.size();
        // After each delimiter, "--" ends the body, and anything other than CRLF makes the whole
        // form invalid.
        if (bytes.mid(pos, 2) == "--")
            break;   // the closing delimiter
        if (bytes.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return std::nullopt;
        // The data runs up to the CRLF before the next delimiter, so that CRLF is not part of the
        // file bytes.
        const qsizetype next = bytes.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return std::nullopt;
        FormPart part;
        // Header lines are split on '\n' and trimmed, which removes the trailing '\r'. Lines
        // without a name before a colon are skipped.
        for (const QByteArray &line : bytes.mid(pos, headEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.data = bytes.mid(headEnd + 4, next - headEnd - 4);
        parts.append(part);
        // Steps over the CRLF so pos sits on the next delimiter, which the loop head then skips.
        pos = next + 2;
    }
    return parts;
}

// --- Tokens ----------------------------------------------------------------------------------------------------------

enum class TokenState { Valid, Missing, Unknown, Expired };

// The first entry with this token decides the result. An expiry equal to now already counts as
// expired.
TokenState checkToken(const DemoStore &store, const QString &token)
{
    if (token.isEmpty())
        return TokenState::Missing;
    for (const QJsonValue &value : storageDocument(store).value(QStringLiteral("tokens")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("token")).toString() != token)
            continue;
        return entry.value(QStringLiteral("expires")).toInteger() > QDateTime::currentMSecsSinceEpoch()
                   ? TokenState::Valid
                   : TokenState::Expired;
    }
    return TokenState::Unknown;
}

// --- The upload endpoint ---------------------------------------------------------------------------------------------

StandinReply upload(const StandinRequest &request, DemoStore &store)
{
    const auto form = parseForm(request);
    if (!form)
        return storageError(400, QStringLiteral("invalid multipart format"));
    QByteArray token;
    std::optional<QByteArray> key;
    const FormPart *file = nullptr;
    // When a name repeats, the last part wins. The file pointer points into *form, which lives
    // until the function returns.
    for (const FormPart &part : *form) {
        if (part.name == "token")
            token = part.data;
        else if (part.name == "key")
            key = part.data;
        else if (part.name == "file")
            file = &part;
    }
    // The token is checked before the file, so a request with neither fails with 401, not 400.
    switch (checkToken(store, QString::fromUtf8(token))) {
    case TokenState::Missing:
        return storageError(401, QStringLiteral("token not specified"));
    case TokenState::Unknown:
        return storageError(401, QStringLiteral("bad token"));
    case TokenState::Expired:
        return storageError(401, QStringLiteral("expired token"));
    case TokenState::Valid:
        break;
    }
    if (!file || file->data.isEmpty())
        return storageError(400, QStringLiteral("file is empty"));

    const QString hash = QString::fromLatin1(QCryptographicHash::hash(file->data, QCryptographicHash::Sha1).toHex());
    // Without a "key" part the object is stored under its SHA-1 hex digest. A "key" part that is
    // present but empty is refused below.
    const QString objectKey = key ? QString::fromUtf8(*key) : hash;
    // The GET path is used as the key and '?' starts the query, so keys containing '/' or '?', or
    // ending in a style suffix, could not be fetched as they are.
    if (objectKey.isEmpty() || objectKey.contains(QLatin1Char('/')) || objectKey.contains(QLatin1Char('?'))
        || hasImageStyle(objectKey))
        return storageError(400, QStringLiteral("invalid key"));

    QJsonObject objects = storageDocument(store).value(QStringLiteral("objects")).toObject();
    const QJsonObject existing = objects.value(objectKey).toObject();
    // Uploading identical bytes under the same key overwrites with the same content. Different
    // bytes under that key get status 614.
    if (!existing.isEmpty() && existing.value(QStringLiteral("hash")).toString() != hash)
        return storageError(614, QStringLiteral("file exists"));

    QBuffer buffer;
    buffer.setData(file->data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Only the header is read for the size. With a 90-degree orientation the size is swapped, so
    // the stored size is the displayed one: 4000x3000 becomes 3000x4000.
    QSize size = reader.size();
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    const QString format = QString::fromLatin1(reader.format());
    // The part's own Content-Type is used unless it is empty or octet-stream. Otherwise the format
    // Qt detected gives image/<format>, and an unrecognised file falls back to octet-stream.
    const QString mime = !file->contentType.isEmpty() && file->contentType != "application/octet-stream"
                             ? QString::fromLatin1(file->contentType)
                         : format.isEmpty() ? QStringLiteral("application/octet-stream")
                                            : QStringLiteral("image/") + format;
    // Bytes are kept as base64 inside the JSON document. The width and height are 0 when the
    // reader could not tell the size.
    objects.insert(objectKey, QJsonObject{
                                  {QStringLiteral("data"), QString::fromLatin1(file->data.toBase64())},
                                  {QStringLiteral("mime"), mime},
                                  {QStringLiteral("width"), size.isValid() ? size.width() : 0},
                                  {QStringLiteral("height"), size.isValid() ? size.height() : 0},
                                  {QStringLiteral("format"), format},
                                  {QStringLiteral("size"), double(file->data.size())},
                                  {QStringLiteral("hash"), hash},
                              });
    setStorageMember(store, QStringLiteral("objects"), objects);
    return StandinReply::json(QJsonObject{{QStringLiteral("hash"), hash}, {QStringLiteral("key"), objectKey}});
}

// --- The image host --------------------------------------------------------------------------------------------------

// The stored object a GET names, and the rendition it asks for (nullptr for the stored bytes).
QJsonObject objectFor(const StandinRequest &request, const DemoStore &store, const standin::ImageStyle **style)
{
    // The path is the key, possibly followed by a style suffix. takeImageStyle strips the suffix
    // and returns its style. An empty key finds nothing.
    QString key = request.path;
    *style = standin::takeImageStyle(&key);
    if (key.isEmpty())
        return {};
    return storageDocument(store).value(QStringLiteral("objects")).toObject().value(key).toObject();
}

bool isStoredObject(const StandinRequest &request, const DemoStore &store)
{
    // Only GET and HEAD requests for existing keys match, so other requests fall through to the
    // remaining routes.
    if (request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD"))
        return false;
    const standin::ImageStyle *style = nullptr;
    return !objectFor(request, store, &style).isEmpty();
}

StandinReply serveObject(const StandinRequest &request, DemoStore &store)
{
    const standin::ImageStyle *style = nullptr;
    const QJsonObject object = objectFor(request, store, &style);
    QByteArray data = QByteArray::fromBase64(object.value(QStringLiteral("data")).toString().toLatin1());
    QByteArray mime = object.value(QStringLiteral("mime")).toString().toLatin1();
    int width = object.value(QStringLiteral("width")).toInt();
    int height = object.value(QStringLiteral("height")).toInt();
    QString format = object.value(QStringLiteral("format")).toString();

    const QSize natural(width, height);
    // A rendition is made only with a style, a known stored size, and a styled size that differs
    // from it. Otherwise the stored bytes and mime go out unchanged.
    if (style && !natural.isEmpty() && standin::styledSize(*style, natural) != natural) {
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in);
        reader.setAutoTransform(true);
        const QSize raw = reader.size();
        // The scaled size applies before the orientation is applied, while natural is the
        // displayed size, so the target is transposed for rotated images.
        const bool swap = reader.transformation() & QImageIOHandler::TransformationRotate90;
        // Decoded straight at the size the style needs (covering its box when it cuts), then cut.
        const QSize target = style->crop ? natural.scaled(style->box, Qt::KeepAspectRatioByExpanding)
                                         : standin::styledSize(*style, natural);
        reader.setScaledSize(swap ? target.transposed() : target);
        // An unreadable image gives a null image, and the stored bytes are served instead.
        const QImage image = raw.isValid() ? standin::applyImageStyle(*style, reader.read()) : QImage();
        if (!image.isNull()) {
            QByteArray out;
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            // A rendition is always JPEG at the style's quality. If writing fails, the stored
            // bytes and their mime are kept.
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(style->quality);
            if (writer.write(image)) {
                data = out;
                mime = "image/jpeg";
                width = image.width();
                height = image.height();
                format = QStringLiteral("jpeg");
            }
        }
    }

    // The info describes the data as it would be served, rendition included. colorModel is the
    // same fixed value for every image.
    if (request.query.hasQueryItem(QStringLiteral("imageInfo"))) {
        return StandinReply::json(QJsonObject{
            {QStringLiteral("size"), double(data.size())},
            {QStringLiteral("format"), format},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), height},
            {QStringLiteral("colorModel"), QStringLiteral("ycbcr")},
        });
    }
    return StandinReply::raw(data, mime);
}

// --- The file-upload report ------------------------------------------------------------------------------------------

StandinReply fileUploadReport(const StandinRequest &request, DemoStore &store)
{
    // Requires a non-empty array of non-empty strings and a whole-number source_type from 1 to 6.
    // So 2 and 2.0 pass, while 2.5 and "2" fail.
    const QJsonObject in = body(request);
    const QJsonValue urls = in.value(QStringLiteral("urls"));
    const QJsonValue type = in.value(QStringLiteral("source_type"));
    bool valid = urls.isArray() && !urls.toArray().isEmpty() && type.isDouble()
                 && type.toDouble() == double(type.toInteger()) && type.toInteger() >= 1 && type.toInteger() <= 6;
    for (const QJsonValue &url : urls.toArray())
        valid = valid && url.isString() && !url.toString().isEmpty();
    if (!valid)
        return StandinReply::failure(standin::badRequestMessage());
    QJsonArray reports = storageDocument(store).value(QStringLiteral("reports")).toArray();
    reports.append(QJsonObject{{QStringLiteral("urls"), urls}, {QStringLiteral("source_type"), type.toInteger()}});
    setStorageMember(store, QStringLiteral("reports"), reports);
    return StandinReply::success(QString());
}

// --- New works -------------------------------------------------------------------------------------------------------

// A content list the server takes: the text item first, then image items with a URL and numeric sizes.
bool validContent(const QJsonValue &content)
{
    // A non-array gives an empty array and is refused. A lone text item is valid; every later item
    // must be an image with a URL and numeric width and height.
    const QJsonArray items = content.toArray();
    if (!content.isArray() || items.isEmpty())
        return false;
    const QJsonObject first = items.first().toObject();
    if (first.value(QStringLiteral("type")).toString() != QLatin1String("text")
        || !first.value(QStringLiteral("content")).isString())
        return false;
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        if (item.value(QStringLiteral("type")).toString() != QLatin1String("img")
            || item.value(QStringLiteral("url")).toString().isEmpty()
            || !item.value(QStringLiteral("width")).isDouble() || !item.value(QStringLiteral("height")).isDouble())
            return false;
    }
    return true;
}

// Returns just the id and name. An unknown category keeps the id with an empty name.
QJsonObject categoryRecord(const DemoStore &store, qint64 id)
{
    for (const QJsonValue &value : store.list(QStringLiteral("categories"), QStringLiteral("categories"))) {
        const QJsonObject category = value.toObject();
        if (category.value(QStringLiteral("id")).toInteger(-1) == id)
            return QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("name"), category.value(QStringLiteral("name")).toString()}};
    }
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), QString()}};
}

StandinReply createWork(const StandinRequest &request, DemoStore &store, bool forOrder)
{
    if (!request.json.isObject())
        return StandinReply::failure(standin::badRequestMessage());
    const QJsonObject in = body(request);
    const QString title = text(in, QStringLiteral("title"));
    if (title.trimmed().isEmpty())
        return StandinReply::failure(QStringLiteral("作品标题不能为空"));
    const QString coverUrl = in.value(QStringLiteral("cover_url")).toString();
    const QString oid = text(in, QStringLiteral("oid"));
    if (coverUrl.isEmpty() || !validContent(in.value(QStringLiteral("content"))) || !in.value(QStringLiteral("cid")).isDouble()
        || (forOrder && oid.isEmpty()))
        return StandinReply::failure(standin::badRequestMessage());

    const QJsonObject account = standin::signedInAccount(request, store);
    // New ids start at 30001 or one past the highest existing id: with works 30001 and 30007 the
    // next is 30008.
    qint64 nextId = 30001;
    for (const QJsonValue &work : store.list(QStringLiteral("works"), QStringLiteral("works")))
        nextId = qMax(nextId, work.toObject().value(QStringLiteral("id")).toInteger() + 1);
    // cid was checked above to be a JSON number.
    const qint64 cid = in.value(QStringLiteral("cid")).toInteger();
    QJsonObject record{
        {QStringLiteral("id"), nextId},
        {QStringLiteral("user_id"), account.value(QStringLiteral("id"))},
        {QStringLiteral("title"), title},
        {QStringLiteral("content"), in.value(QStringLiteral("content"))},
        {QStringLiteral("cover_url"), coverUrl},
        {QStringLiteral("cover_url_src"), in.value(QStringLiteral("cover_url_src")).toString(coverUrl)},
        // A work made for an order is shown once the customer allows it.
        {QStringLiteral("view_auth"), forOrder ? 0 : in.value(QStringLiteral("view_auth")).toInteger(1)},
        {QStringLiteral("user_set_category"), text(in, QStringLiteral("user_set_category")).toLongLong()},
        {QStringLiteral("category_id"), cid},
        {QStringLiteral("categorys"), categoryRecord(store, cid)},
        {QStringLiteral("bg_music_id"), in.value(QStringLiteral("bg_music_id")).toInteger()},
        {QStringLiteral("bg_music_url"), in.value(QStringLiteral("bg_music_url")).toString()},
        {QStringLiteral("text_temp_id"), in.value(QStringLiteral("text_temp_id")).toInteger(-1)},
        {QStringLiteral("play_mode"), in.value(QStringLiteral("play_mode")).toInteger(1)},
        {QStringLiteral("play_adaptive_screen"), in.value(QStringLiteral("play_adaptive_screen")).toInteger(1)},
        {QStringLiteral("createdAt"),
         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))},
    };
    // Its author is the photographer who made it, as the demo works name theirs ("photographer" for the lists,
    // "author" for the preview). An account without an avatar of its own shows the one its other works carry.
    QJsonObject author;
    // Keys the account lacks are stored as null, so the author object always has all three keys.
    for (const QString &key : {QStringLiteral("id"), QStringLiteral("user_name"), QStringLiteral("avatar_url")}) {
        const QJsonValue value = account.value(key);
        author.insert(key, value.isUndefined() ? QJsonValue() : value);
    }
    // The first existing work whose photographer has the same id and a non-empty avatar supplies
    // it. If there is none, the avatar stays as the account gave it.
    if (author.value(QStringLiteral("avatar_url")).toString().isEmpty()) {
        const auto authorId = demo::idOf(author.value(QStringLiteral("id")));
        for (const QJsonValue &value : store.list(QStringLiteral("works"), QStringLiteral("works"))) {
            const QJsonObject other = value.toObject().value(QStringLiteral("photographer")).toObject();
            const QString avatar = other.value(QStringLiteral("avatar_url")).toString();
            if (!avatar.isEmpty() && demo::idOf(other.value(QStringLiteral("id"))) == authorId) {
                author.insert(QStringLiteral("avatar_url"), avatar);
                break;
            }
        }
    }
    // The same author object is stored under both names.
    record.insert(QStringLiteral("photographer"), author);
    record.insert(QStringLiteral("author"), author);
    // oid is stored only for order works, the only case where it was required.
    if (forOrder)
        record.insert(QStringLiteral("oid"), oid);
    store.append(QStringLiteral("works"), QStringLiteral("works"), record);
    return demo::ok(request, record);
}

} // namespace

namespace standin {

QString issueUploadToken(DemoStore &store)
{
    // A random 64-bit number in hexadecimal after a fixed prefix.
    const QString token = QStringLiteral("standin-upload:")
                          + QString::number(QRandomGenerator::global()->generate64(), 16);
    QJsonArray tokens = storageDocument(store).value(QStringLiteral("tokens")).toArray();
    // Tokens are appended and never pruned here, so the list keeps every token issued.
    tokens.append(QJsonObject{{QStringLiteral("token"), token},
                              {QStringLiteral("expires"), QDateTime::currentMSecsSinceEpoch() + TokenLifetimeMs}});
    setStorageMember(store, QStringLiteral("tokens"), tokens);
    return token;
}

// Each token is kept but given expiry 0, so checkToken reports Expired rather than Unknown for it.
void expireUploadTokens(DemoStore &store)
{
    QJsonArray tokens = storageDocument(store).value(QStringLiteral("tokens")).toArray();
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QJsonObject entry = tokens.at(i).toObject();
        entry.insert(QStringLiteral("expires"), 0);
        tokens.replace(i, entry);
    }
    setStorageMember(store, QStringLiteral("tokens"), tokens);
}

} // namespace standin

void registerStorageRoutes(RouteTable &table)
{
    // The upload host's root takes the form posts; a GET of the root stays unknown.
    table.addMatching(
        [](const StandinRequest &request, const DemoStore &) {
            return request.path.isEmpty() && request.method == QLatin1String("POST");
        },
        upload);
    table.addMatching(isStoredObject, serveObject);
    table.add(QStringLiteral("lumvane/file/upload"), fileUploadReport);
    table.add(QStringLiteral("api/p/user/work/add"),
              [](const StandinRequest &request, DemoStore &store) { return createWork(request, store, false); });
    table.add(QStringLiteral("api/p/user/order/work/create/v2"),
              [](const StandinRequest &request, DemoStore &store) { return createWork(request, store, true); });
}
