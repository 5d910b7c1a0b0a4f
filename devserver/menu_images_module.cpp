/*
 * Hands out upload forms for product and category pictures, keeps the posted files in memory and
 * links them to their records. presign() remembers a form in m_pending under a fresh key,
 * receive() compares a posted form with that entry and turns it into an entry of m_objects, and
 * attach() then writes the object's address into the record. serve() finds the bytes by the same
 * key. The three API handlers share openTarget() for the permission check and the record lookup,
 * while storage() answers the store's paths without resolving a Caller. Both maps live until
 * reset(), so a key means nothing after it.
 */
#include "menu_images_module.h"

#include "multipart_form.h"
#include "session_registry.h"
#include "table_service_json.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace {

const QString kStoragePath = QStringLiteral("/storage");

// The match is exact and case-sensitive: "image/jpg" and "IMAGE/PNG" are both refused. The
// accepted text is later compared again with the type of the posted file.
bool knownImageType(const QString &type) {
  return type == QLatin1String("image/jpeg") || type == QLatin1String("image/png") ||
         type == QLatin1String("image/webp");
}

HttpReply storageRefusal(int status, const QString &code, const QString &message) {
  return HttpReply::error(status, code, message);
}

HttpReply invalidImage(const QString &message) {
  return TableServiceAccess::invalid(QStringLiteral("invalid_image"), message);
}

}  // namespace

// SignedIn covers only the sign-in; "menu.manage" is checked in openTarget(). Each handler
// captures `kind` by value because it runs long after the loop variable is gone. The same text
// serves as the path segment, the selector in findTarget() and the first half of an upload's
// target.
void MenuImagesModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  const QStringList kinds = {QStringLiteral("products"), QStringLiteral("categories")};
  for (const QString &kind : kinds) {
    const QString item = QStringLiteral("/%1/{id}").arg(kind);
    routes.add(
        "POST", item + QStringLiteral("/image-upload"), signedIn,
        [this, kind](const RouteContext &c) { return presign(c, kind); },
        BodyShape{{"content_type", JsonKind::Text}});
    routes.add(
        "PUT", item + QStringLiteral("/image"), signedIn,
        [this, kind](const RouteContext &c) { return attach(c, kind); },
        BodyShape{{"key", JsonKind::Text}});
    routes.add("DELETE", item + QStringLiteral("/image"), signedIn,
               [this, kind](const RouteContext &c) { return detach(c, kind); });
  }
}

// Forms handed out earlier are refused as unknown afterwards, and addresses of stored pictures
// answer 404.
void MenuImagesModule::reset() {
  m_pending.clear();
  m_objects.clear();
}

// The slash in the prefix test keeps a path such as "/storagex" out, while "/storage" itself and
// "/storage/a/b" belong to the store.
bool MenuImagesModule::isStoragePath(const QString &path) {
  return path == kStoragePath || path.startsWith(kStoragePath + u'/');
}

// On success `imageUrl` points into the record inside the tenant's table, so writing through it
// changes the menu directly. The pointer holds only as long as no product or category is added or
// removed, so use it before any such change. A kind other than "products" is looked up among the
// categories, which suffices because addRoutes() passes just these two.
std::optional<HttpReply> MenuImagesModule::findTarget(Caller &caller, const QString &kind,
                                                      const QString &id, QString **imageUrl) {
  if (kind == QLatin1String("products")) {
    auto &products = caller.data->products;
    auto it = std::find_if(products.begin(), products.end(),
                           [&](const ProductRecord &p) { return p.id == id; });
    if (it == products.end())
      return TableServiceAccess::notFound(QStringLiteral("product_not_found"),
                                          QStringLiteral("No such product."));
    *imageUrl = &it->imageUrl;
    return std::nullopt;
  }
  auto &categories = caller.data->categories;
  auto it = std::find_if(categories.begin(), categories.end(),
                         [&](const CategoryRecord &c) { return c.id == id; });
  if (it == categories.end())
    return TableServiceAccess::notFound(QStringLiteral("category_not_found"),
                                        QStringLiteral("No such category."));
  *imageUrl = &it->imageUrl;
  return std::nullopt;
}

std::optional<HttpReply> MenuImagesModule::openTarget(const RouteContext &context,
                                                      const QString &kind, Caller *caller,
                                                      QString *id, QString **imageUrl) {
  // resolve() has to come first because it fills the caller that require() and findTarget() read.
  // The permission check precedes the lookup, so a caller without "menu.manage" is refused the
  // same way whether or not the record exists.
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  if (auto refusal = TableServiceAccess::require(*caller, {QStringLiteral("menu.manage")}))
    return refusal;
  *id = context.request.params.value(QStringLiteral("id"));
  return findTarget(*caller, kind, *id, imageUrl);
}

// The lookups are dereferenced without a null test. Call this only with an id that openTarget()
// has just found in the same request.
Json MenuImagesModule::recordJson(const Caller &caller, const QString &kind,
                                  const QString &id) const {
  if (kind == QLatin1String("products")) {
    const ProductRecord *product = caller.data->product(id);
    return table_service_json::product(*product, caller.data->category(product->categoryId), {});
  }
  return table_service_json::category(*caller.data->category(id));
}

HttpReply MenuImagesModule::presign(const RouteContext &context, const QString &kind) {
  Caller caller;
  QString id;
  QString *imageUrl = nullptr;
  if (auto refusal = openTarget(context, kind, &caller, &id, &imageUrl)) return *refusal;
  const QString contentType = trimmedText(context.request.jsonObject(), "content_type");
  if (!knownImageType(contentType))
    return TableServiceAccess::invalid(QStringLiteral("invalid_content_type"),
                                       QStringLiteral("Pictures are JPEG, PNG or WebP."));
  PendingUpload upload;
  upload.tenantId = caller.tenant->id;
  // The target ties the upload to one record, for example "products/p-1"; attach() builds the same
  // text from its own path and compares.
  upload.target = kind + u'/' + id;
  upload.contentType = contentType;
  // The key is the tenant id, the target and a random token joined by slashes, so asking twice for
  // the same record gives two separate forms. The three-argument arg() fills all places in one
  // pass, so a percent sign inside a value is not taken for another place.
  const QString key = QStringLiteral("%1/%2/%3")
                          .arg(caller.tenant->id, upload.target,
                               QString::fromLatin1(SessionRegistry::randomToken()));
  const QByteArray policy = QByteArray::fromStdString(Json{{"key", stdString(key)},
                                                           {"content_type", stdString(contentType)},
                                                           {"max_bytes", kMaxImageBytes}}
                                                          .dump())
                                .toBase64();
  // The HMAC key is a fresh random token that is not kept, so the signature cannot be computed
  // again later. receive() instead compares it, like the policy, with the text stored in the
  // pending upload.
  const QByteArray signature =
      QMessageAuthenticationCode::hash(policy, SessionRegistry::randomToken(),
                                       QCryptographicHash::Sha256)
          .toHex();
  // The order here is part of the contract: receive() compares the posted parts with this list
  // position by position.
  upload.fields = {{QStringLiteral("key"), key},
                   {QStringLiteral("Content-Type"), contentType},
                   {QStringLiteral("policy"), QString::fromLatin1(policy)},
                   {QStringLiteral("x-signature"), QString::fromLatin1(signature)}};
  Json fields = Json::object();
  // The reply is built from the same list that is stored, so the client is given exactly the
  // values receive() will expect.
  for (const auto &[name, value] : upload.fields) fields[stdString(name)] = stdString(value);
  m_pending.insert(key, upload);
  return HttpReply::json({{"url", stdString(storageOrigin() + kStoragePath)},
                          {"fields", fields},
                          {"key", stdString(key)}});
}

HttpReply MenuImagesModule::attach(const RouteContext &context, const QString &kind) {
  Caller caller;
  QString id;
  QString *imageUrl = nullptr;
  if (auto refusal = openTarget(context, kind, &caller, &id, &imageUrl)) return *refusal;
  // The key comes from the client, so finding an object is not enough; its tenant and target must
  // also match the path's record. A form that was requested but never posted is still in m_pending
  // and is not found here.
  const QString key = jsonText(context.request.jsonObject(), "key");
  const auto object = m_objects.constFind(key);
  // Only what was uploaded for this very record of this company.
  if (object == m_objects.cend() || object->tenantId != caller.tenant->id ||
      object->target != kind + u'/' + id)
    return invalidImage(QStringLiteral("No uploaded picture has this key."));
  *imageUrl = storageOrigin() + kStoragePath + u'/' + key;
  // The event goes out after the address is written, so whoever reads the menu because of it sees
  // the new picture.
  m_access.emitEvent(caller, QStringLiteral("catalog.changed"), std::nullopt, Json::object());
  return HttpReply::json(recordJson(caller, kind, id));
}

HttpReply MenuImagesModule::detach(const RouteContext &context, const QString &kind) {
  Caller caller;
  QString id;
  QString *imageUrl = nullptr;
  if (auto refusal = openTarget(context, kind, &caller, &id, &imageUrl)) return *refusal;
  // Only the record's link goes. The bytes stay in m_objects, so the same key can be attached to
  // this record again until reset().
  imageUrl->clear();
  m_access.emitEvent(caller, QStringLiteral("catalog.changed"), std::nullopt, Json::object());
  return HttpReply::json(recordJson(caller, kind, id));
}

HttpReply MenuImagesModule::storage(const HttpRequest &request) {
  // An upload goes to the bare path and a download needs a key after the slash; other
  // combinations, such as GET on "/storage", get 405.
  if (request.method == "POST" && request.path == kStoragePath) return receive(request);
  if (request.method == "GET" && request.path.startsWith(kStoragePath + u'/'))
    return serve(request);
  return HttpReply::error(405, QStringLiteral("method_not_allowed"));
}

HttpReply MenuImagesModule::receive(const HttpRequest &request) {
  // The store is not the API: a client that sends its token here leaks it.
  if (!request.header("authorization").isEmpty())
    return storageRefusal(403, QStringLiteral("access_denied"),
                          QStringLiteral("The store takes no Authorization header."));
  const std::optional<std::vector<FormPart>> parts =
      parseMultipartForm(request.header("content-type"), request.body);
  if (!parts || parts->empty())
    return storageRefusal(400, QStringLiteral("malformed_form"),
                          QStringLiteral("The body is no multipart form."));
  // back() relies on the empty check above. Which form is meant is known only from the "key" part,
  // so it is searched for before the fields can be compared in order.
  const FormPart &file = parts->back();
  if (file.name != QLatin1String("file"))
    return storageRefusal(403, QStringLiteral("access_denied"),
                          QStringLiteral("The file must be the form's last part."));
  QString key;
  for (const FormPart &part : *parts)
    if (part.name == QLatin1String("key")) key = QString::fromUtf8(part.data);
  const auto pending = m_pending.constFind(key);
  if (pending == m_pending.cend())
    return storageRefusal(403, QStringLiteral("access_denied"), QStringLiteral("Unknown form."));
  // Exactly the signed fields, in the signed order, then the file.
  bool same = parts->size() == pending->fields.size() + 1;
  // The count is compared first, so the index stays within the parts: four signed fields and the
  // file make five. `same` in the loop condition stops at the first difference. A field sent with
  // a file name also counts as different.
  for (size_t i = 0; same && i < pending->fields.size(); ++i) {
    const FormPart &part = (*parts)[i];
    same = part.fileName.isEmpty() && part.name == pending->fields[i].first &&
           QString::fromUtf8(part.data) == pending->fields[i].second;
  }
  if (!same)
    return storageRefusal(403, QStringLiteral("access_denied"),
                          QStringLiteral("The form's fields differ from the signed ones."));
  if (QString::fromLatin1(file.contentType) != pending->contentType)
    return storageRefusal(403, QStringLiteral("access_denied"),
                          QStringLiteral("The file's type differs from the signed one."));
  // Exactly 2097152 bytes still pass. An empty file gets the same error code as one that is too
  // large.
  if (file.data.isEmpty() || file.data.size() > kMaxImageBytes)
    return storageRefusal(400, QStringLiteral("entity_too_large"),
                          QStringLiteral("A picture has 1 byte to 2 MiB."));
  // The object must be copied out before the erase, which invalidates `pending`. Erasing makes the
  // form good for one successful upload; a refused post returns earlier and leaves the form usable
  // for another try.
  m_objects.insert(key, {pending->tenantId, pending->target, pending->contentType, file.data});
  m_pending.erase(pending);
  return HttpReply::noContent();
}

HttpReply MenuImagesModule::serve(const HttpRequest &request) const {
  // Skips "/storage" and the slash after it, nine characters; the rest, slashes included, is the
  // key.
  const QString key = request.path.mid(kStoragePath.size() + 1);
  const auto object = m_objects.constFind(key);
  if (object == m_objects.cend()) return HttpReply::error(404, QStringLiteral("not_found"));
  return HttpReply::raw(200, object->contentType.toLatin1(), object->bytes);
}
